// The navigation boxes of the newest fix and the QNH calibration on the ground.
#include <cfloat>
#include <cmath>

#include "fix_store_links.h"
#include "fixes.h"
#include "pocket/core/atmosphere.h"
#include "pocket/core/geodesy.h"
#include "pocket/core/log_file.h"
#include "pocket/core/none_markers.h"
#include "pocket/core/number_helpers.h"
#include "pocket/core/settings_vars.h"
#include "pocket/flight/final_glide.h"
#include "pocket/flight/polar.h"
#include "pocket/flight/task.h"
#include "pocket/flight/waypoint_store.h"

namespace {
constexpr float kTwoPi = float(2 * kPi);
constexpr int kFlightLevelUnit = 11;
constexpr FixThumb kNavBoxes[] = {FixThumb::Goal, FixThumb::Goal2, FixThumb::NextWP, FixThumb::Quennet,
                                  FixThumb::VOR,  FixThumb::ETA};
}  // namespace

void CFixes::UpdateNavigation() {
  if (iLastFix < 0) return;
  CFixStoreLinks& links = FixStoreLinks();
  const int n = iLastFix;
  const STask* task = nullptr;
  if (pgTasks) {
    const int index = links.TaskEditing() ? 0 : pgTasks->iCurrent;
    if (CTasks::Valid(index)) task = &pgTasks->tasks[index];
  }
  if (!task || task->count <= 0) {
    fBearingNext = 0;
    if (links.GetState(FixThumb::TC) == 2) return;
    links.SetState(FixThumb::TC, 2);
    if (pgPolar)
      pgPolar->fCurrentCourse =
          n < 30 ? -1.0f : float(GreatCircleCourse(dLat[n - 30], dLon[n - 30], dLat[n], dLon[n]));
    for (FixThumb box : kNavBoxes) links.SetState(box, 2);
    return;
  }
  if (links.GoalBoxesPlaced() && pgArrival) pgArrival->Update();
  if (links.QuennetBoxPlaced() && pgQuennet) pgQuennet->Update();
  if (links.PortStatus() == 3 && links.GetState(FixThumb::TC) != -1) {
    links.SetState(FixThumb::TC, -2);
    for (FixThumb box : kNavBoxes) links.SetState(box, -2);
  }
  int current = task->current;
  if (current < 0 || current >= task->count) current = task->count - 1;
  const SWaypoint& point = task->points[current].waypoint;
  const double pLat = point.latitude, pLon = point.longitude;
  fBearingNext = float(GreatCircleCourse(dLat[n], dLon[n], pLat, pLon));
  const float dP = float(GreatCircleDistance(dLat[n], dLon[n], pLat, pLon));

  float turn = fBearingNext - fTrackLast;
  if (turn < -float(kPi))
    turn += kTwoPi;
  else if (turn >= float(kPi))
    turn -= kTwoPi;
  if (pgQuennet) pgQuennet->fTurnAngle = turn;

  links.SetValue(FixThumb::TC, fBearingNext);
  if (pgPolar) pgPolar->fCurrentCourse = fBearingNext;
  const float safety = pgPolar ? pgPolar->fSafetyAltitude : 0.0f;
  if (pgArrival) {
    links.SetField(FixThumb::Goal, 0, -(safety + pgArrival->fAltitudeDiff));
    links.SetField(FixThumb::Goal, 1, float(pgArrival->iElevationKnown));
    links.SetField(FixThumb::Goal, 2, float(pgArrival->lTimeToFinish));
    links.SetField(FixThumb::Goal2, 0, pgArrival->fDistance);
  }
  links.SetField(FixThumb::NextWP, 0, turn);
  links.SetField(FixThumb::NextWP, 1, dP);
  links.SetField(FixThumb::NextWP, 2, fBearingNext);
  links.Refresh(FixThumb::Quennet);

  const float radial = float(WrapAngle(double(fBearingNext) + kPi - fgMagVariation));
  links.SetField(FixThumb::VOR, 0, radial);
  links.SetField(FixThumb::VOR, 1, dP);
  links.SetField(FixThumb::VOR, 2, GetAltitude(igVorAltUnit == kFlightLevelUnit ? 3 : 0, -1, TRUE));

  if (links.IsShown(FixThumb::ETA)) {
    const float c = float(GreatCircleCourse(dLat[iIdxInteg], dLon[iIdxInteg], dLat[n], dLon[n]));
    const float d = float(GreatCircleDistance(dLat[iIdxInteg], dLon[iIdxInteg], dLat[n], dLon[n]));
    const int32_t span = lTimeNew - lTime[iIdxInteg];
    // No time over the window or no speed made good: no arrival time (rather than inf/NaN).
    const float v = span > 0 ? float(double(d) / (double(span) * (1.0 / 3600.0))) : 0.0f;
    const float vmg = std::cos(AngleDiff(fBearingNext, c)) * v;
    const float eta = vmg != 0 ? dP / vmg * 3600.0f : FLT_MAX;
    links.SetField(FixThumb::ETA, 0, eta);
    links.SetField(FixThumb::ETA, 1, eta == FLT_MAX ? FLT_MAX : float(links.RecordTimeOfDay()) + eta);
    links.SetField(FixThumb::ETA, 2, vmg);
  }
}

int CFixes::CheckAltitudes(int i) {
  if (i < 5) return 0;
  const double d = GreatCircleDistance(dLat[i], dLon[i], dLat[i - 5], dLon[i - 5]);
  if (5.0 < d / (double(lTime[i] - lTime[i - 5]) * (1.0 / 3600.0))) return 0;
  for (int j = 1; j <= 5; ++j) {
    if (std::abs(shAltBaro[i] - shAltBaro[i - j]) > 10) return 0;
    if (std::abs(shAltGps[i] - shAltGps[i - j]) > 20) return 0;
  }
  const float lat = float(dLat[i]), lon = float(dLon[i]);
  bool airportThere = false, gpsThere = false, terrainThere = false;
  float airport = 0, terrain = 0;
  float distance = 0;
  const int nearest = gWaypoint.FindNearest(lat, lon, distance);
  if (nearest >= 0 && distance <= 2.0f && gWaypoint[nearest].elevation != kNoElevation) {
    airportThere = true;
    airport = gWaypoint[nearest].elevation;
  }
  const float gps = shAltGps[i];
  gpsThere = shAltGps[i] != kNoAltitude;
  const int t = FixStoreLinks().TerrainElevation(lat, lon);
  if (t >= -10 && t <= 8000) {
    terrainThere = true;
    terrain = float(t);
  }
  const bool refThere = terrainThere || airportThere || gpsThere;
  const float ref = terrainThere ? terrain : (airportThere ? airport : gps);
  if (refThere && std::fabs(gps - ref) > 30.0f) {
    auto text = [](bool there, float value) {
      CString s;
      if (there)
        s.Format(L"%.0f", double(value));
      else
        s = L"N/A";
      return s;
    };
    WriteLogLine(L"I: Critical difference between at least two true altitudes: GPS alt=%s, Airport alt=%s, "
                 L"Terrain alt=%s\r\n",
                 text(gpsThere, gps).GetString(), text(airportThere, airport).GetString(),
                 text(terrainThere, terrain).GetString());
  }
  if (refThere && shAltBaro[i] != kNoAltitude) {
    fQnh = AltitudeToPressure(float(shAltBaro[i]) - ref);
    if (fQnh == FLT_MAX) {
      fQnh = 1013.2f;
      if (!bQnhResetLogged) {
        WriteLogLine(L"E: Unrealistic QNH was reset to 1013.2 hPA: shAltBaro=%d; fElev=%.0f; Diff=%.0f\r\n",
                     int(shAltBaro[i]), double(ref), double(float(shAltBaro[i]) - ref));
        bQnhResetLogged = 1;
      }
      return 0;
    }
  }
  return 1;
}
