#include "thumb_sources.h"

#include <atomic>
#include <cfloat>

#include "base/ticks_time.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/none_markers.h"
#include "pocket/core/settings_vars.h"
#include "pocket/flight/airspace_store.h"
#include "pocket/flight/airspace_warnings.h"
#include "pocket/flight/final_glide.h"
#include "pocket/flight/optimizations.h"
#include "pocket/flight/polar.h"
#include "pocket/flight/task.h"
#include "pocket/flight/task_completion.h"
#include "pocket/map/alt_radar.h"
#include "pocket/map/display.h"
#include "pocket/map/projections.h"
#include "pocket/map/zoom_table.h"
#include "pocket/position/fixes.h"
#include "pocket/position/thread_pos.h"

namespace {

CThumbSources gProgramSources;
CThumbSources* pgSources = nullptr;

// The level the map's warning frame uses; the map reads it when it draws the frame.
std::atomic<int> igWarningLevel{3};

int LastFix() { return gFixes.iLastFix; }

}  // namespace

CThumbSources& ThumbSources() { return pgSources ? *pgSources : gProgramSources; }
void SetThumbSources(CThumbSources* sources) { pgSources = sources; }

float CThumbSources::GroundSpeed() { return gFixes.GetGroundSpeed(); }
float CThumbSources::Track() { return gFixes.GetTrack(); }
float CThumbSources::Altitude(int kind, bool fallback) {
  return LastFix() >= 0 ? gFixes.GetAltitude(kind, -1, fallback ? TRUE : FALSE) : -FLT_MAX;
}
int CThumbSources::FixElevation() {
  const int i = LastFix();
  return i >= 0 && i < FIX_CAPACITY ? gFixes.shAltTerrain[i] : kNoElevation;
}

int CThumbSources::ScreenCentreElevation() {
  if (pgDisplay == nullptr || pgAltRadar == nullptr) return kNoElevation;
  const int screen = ScreenIndex() >= 0 && ScreenIndex() < kMapScreens ? ScreenIndex() : 0;
  const int zoom = pgDisplay->aiZoomLevel[screen];
  double f = GetZoomFactor(screen, zoom);
  if (f == 0) f = 1.0;
  const float x = float((pgDisplay->adOriginX[screen] + 120) / f);
  const float y = float((pgDisplay->adOriginY[screen] - 160) / f);
  // Levels 3 to 6 share level 3's map file and its projection.
  const int projection = zoom < 0 ? 0 : zoom > 3 ? 3 : zoom;
  float lat = 0, lon = 0;
  gProjections.PixelToLatLonF(projection, x, y, lat, lon);
  return pgAltRadar->GetElevation(lat, lon);
}

int CThumbSources::TimeOfDay() { return pgThreadPos != nullptr ? pgThreadPos->Record().time : -1; }
float CThumbSources::GliderDirection() { return gFixes.fTrackLast; }

bool CThumbSources::StartRecognised() {
  return pgTaskCompletion != nullptr && pgTaskCompletion->iState != CTaskCompletion::kWaitingForStart;
}

CString CThumbSources::TaskName() {
  if (pgTasks == nullptr) return CString();
  const int n = GetActiveTaskIndex();
  return CTasks::Valid(n) ? pgTasks->tasks[n].name : CString();
}

SLeagueWindow CThumbSources::LeagueWindow() {
  SLeagueWindow window;
  if (pgOptimizations == nullptr) return window;
  const SOptiRoute& row = pgOptimizations->aRoute[COptimizations::kSprintRow];
  if (row.iCount < 1) return window;
  const int first = row.aiPoint[0], last = row.aiPoint[row.iCount - 1];
  if (first < 0 || last < 0 || first >= FIX_CAPACITY || last >= FIX_CAPACITY) return window;
  window.heightDifference = COptimizations::FixAltitude(last) - COptimizations::FixAltitude(first);
  window.elapsed = gFixes.lTime[last] - gFixes.lTime[first];
  window.distance = row.fDistance;
  return window;
}

float CThumbSources::SpeedForSink(float w) { return pgPolar != nullptr ? pgPolar->SpeedForSink(w) : -1.0f; }

SQuennetFigures CThumbSources::Quennet() {
  SQuennetFigures q;
  if (pgQuennet == nullptr) return q;
  q.valid = pgQuennet->fValid != 0;
  q.requiredGlide = pgQuennet->fRequiredGlide;
  q.bestGlide = pgQuennet->fBestGlide;
  q.macCready = pgQuennet->fRequiredMacCready;
  q.speed = pgQuennet->fRequiredSpeed;
  q.arrival = pgQuennet->fArrival;
  q.turnAngle = pgQuennet->fTurnAngle;
  q.distance = pgQuennet->fDistance;
  return q;
}

bool CThumbSources::AirspaceAltitudeValid() { return bogAirspaceVertical.load() != FALSE; }

const SAirspaceWatch* CThumbSources::RankedSlot(int row) {
  static const int kSlot[3] = {CWatchedAirspaces::kBelowSlot, CWatchedAirspaces::kHorizontalSlot,
                               CWatchedAirspaces::kAboveSlot};
  if (pgWatchedAirspaces == nullptr || row < 0 || row > 2) return nullptr;
  return &pgWatchedAirspaces->slots[kSlot[row]];
}

const SAirspaceWatch* CThumbSources::AlarmSlot(int level, int row) {
  return pgWatchedAirspaces != nullptr ? pgWatchedAirspaces->GetAlarmSlot(level, row) : nullptr;
}

CString CThumbSources::AirspaceName(int index) {
  return index >= 0 && index <= gAirspace.GetLastIndex() ? gAirspace[index].name : CString();
}
CString CThumbSources::AirspaceLimits(int index) {
  return index >= 0 && index <= gAirspace.GetLastIndex() ? gAirspace[index].limits : CString();
}
float CThumbSources::AirspaceRange() { return gRangeHoriz; }
void CThumbSources::SetMapWarningLevel(int level) {
  igWarningLevel = level;
  // The map draws its line to the nearest airspace in the colour of the box's level.
  if (pgDisplay != nullptr) pgDisplay->pNearestAirspacePen = level >= 0 && level < 5 ? &gAirspaceAlarmPens[level] : nullptr;
}
DWORD CThumbSources::Ticks() { return ::GetTickCount(); }
