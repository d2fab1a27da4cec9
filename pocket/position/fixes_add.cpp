// CFixes::AddFix: stores one fix and runs the per-fix work in its fixed order.
#include <cfloat>

#include "fix_index_users.h"
#include "fix_store_links.h"
#include "fixes.h"
#include "flarm.h"
#include "host/sound.h"
#include "pocket/core/data_folders.h"
#include "pocket/core/geodesy.h"
#include "pocket/core/main_window.h"
#include "pocket/core/none_markers.h"
#include "pocket/core/quadratic_fit.h"
#include "pocket/core/settings_vars.h"
#include "pocket/flight/airspace_store.h"
#include "pocket/flight/airspace_warnings.h"
#include "pocket/flight/opti_lock.h"
#include "pocket/flight/wind_store.h"
#include "recovery_file.h"
#include "ui/window_api.h"

namespace {
constexpr int kMaxFitPoints = 40;
constexpr int kFlightComputerConnected = 0x80;
constexpr uint32_t kWindFromInstrument = 0x1;

// Holds the tiles lock through the links for one scope.
class CTilesLockScope {
 public:
  CTilesLockScope() { FixStoreLinks().LockTiles(); }
  ~CTilesLockScope() { FixStoreLinks().UnlockTiles(); }
  CTilesLockScope(const CTilesLockScope&) = delete;
  CTilesLockScope& operator=(const CTilesLockScope&) = delete;
};
}  // namespace

int CFixes::AddFix(int32_t t, double lat, double lon, int16_t baro, int16_t gps, float gs, float track,
                   float /*averager*/, float vario) {
  // 1-2: time of the fix and the jump check (from the third fix on).
  lTimeNew = t - lTimeFirst + lDayOffset;
  if (iLastFix > 0) {
    const float d = float(GreatCircleDistance(dLat[iLastFix], dLon[iLastFix], lat, lon));
    const double speed = double(d) / (double(lTimeNew - lTime[iLastFix]) * (1.0 / 3600.0));
    if (1200.0f < float(speed)) return 0;
  }
  // 3-5: repeated time, midnight, time step.
  if (lTimeNew == lTimeLast) return 1;
  if (lTimeNew < 0) {
    lDayOffset += 86400;
    lTimeNew = t - lTimeFirst + lDayOffset;
    LogMidnight();
  }
  lDtLast = lTimeNew - lTimeLast;
  // 6: make room.
  if (iLastFix >= FIX_CAPACITY - 1) ThinWhenFull();
  // 7-8.
  iNewFix = iLastFix + 1;
  const int n = iNewFix;
  dLatNew = lat;
  dLonNew = lon;
  shAltBaroNew = baro;
  shAltGpsNew = gps;
  NoteAltitudeExtremes(baro, gps);
  // 9: derived ground speed and track.
  if (gs == -1.0f) gs = DerivedGroundSpeed(lat, lon, lDtLast);
  if (fGsMax < gs) fGsMax = gs;
  if (track == -1.0f) track = float(GreatCircleCourse(dLatPrev, dLonPrev, lat, lon));
  // 10-11.
  if (++iRingPos >= kFixRing) iRingPos = 0;
  fTrackRing[iRingPos] = track;
  fGsRing[iRingPos] = gs;
  lDtRing[iRingPos] = lDtLast;
  iIndexRing[iRingPos] = n;
  StoreNewFix(n);

  float climbAvg = 0;
  int32_t newWind = 0;
  {
    // 12-22 under the tiles lock.
    CTilesLockScope tiles;
    if (bSoaringEndFollows) iSoaringEnd = n;
    if (pgWind) {
      newWind = pgWind->ProcessCircling(track, gs);
      if ((igFlightComputer & kFlightComputerConnected) && (igInputFlags & kWindFromInstrument))
        newWind = pgWind->fLastSampleSpeed > 0 ? 1 : 0;
    }
    int32_t ageInteg = 0, ageApprox = 0;
    MoveWindowIndices(n, ageInteg, ageApprox);
    float deltaH = 0;
    climbAvg = ComputeClimbs(n, vario, ageInteg, ageApprox, deltaH);
    CFixStoreLinks& links = FixStoreLinks();
    for (FixThumb box : {FixThumb::Alt, FixThumb::AltBaro, FixThumb::AltGps, FixThumb::AltRadar, FixThumb::Gs,
                         FixThumb::Track})
      links.Refresh(box);
    fTrackLast = track;
    UpdateClimbBoxes(n, ageInteg, climbAvg, deltaH);
    UpdateWindBoxes();
    if (pgWind && lNextQuarter <= lTimeNew) {
      pgWind->AddHistoryEntry(lTimeNew);
      lNextQuarter += 900;
    }
    // 18: the fix counts from here on.
    dLatPrev = lat;
    dLonPrev = lon;
    lTimeLast = lTimeNew;
    iLastFix = n;
    AdviseChecklist(n);
    AdviseGearDown(n);
    const float h = GetAltitude(4, -1, TRUE);
    if (pgWind && h != -FLT_MAX) {
      const int16_t hb = int16_t(h + 100.0f);
      if (!(pgWind->fTopAltitude > float(hb))) pgWind->SetAltitudeRange(hb);
    }
    UpdateNavigation();
  }
  // 23-26.
  if (!bAltChecked) bAltChecked = CheckAltitudes(iLastFix);
  UpdateAirspaceWarnings(gAirspace);
  if (!FixStoreLinks().ReplayActive()) RecordFix(t, lat, lon, baro, gps, climbAvg, vario, newWind);
  if (pgFlarm) pgFlarm->AgeTraffic(lTimeNew);
  return 1;
}

void CFixes::ThinWhenFull() {
  {
    CTilesLockScope tiles;
    CSingleLock opti(&gOptiLock, TRUE);
    Thin(1);
    iIdxInteg = iIdxApprox = iLastFix;
    while (iIdxInteg > 0 && lTimeNew - lTime[iIdxInteg - 1] < igIntegrationIntervall) --iIdxInteg;
    while (iIdxApprox > 0 && lTimeNew - lTime[iIdxApprox - 1] < igApproxIntervall) --iIdxApprox;
  }
  FixStoreLinks().InvalidateTrackLayers();
}

void CFixes::StoreNewFix(int n) {
  dLat[n] = dLatNew;
  dLon[n] = dLonNew;
  shAltBaro[n] = shAltBaroNew;
  shAltGps[n] = shAltGpsNew;
  shAltTerrain[n] = int16_t(FixStoreLinks().TerrainElevation(float(dLatNew), float(dLonNew)));
  lTime[n] = lTimeNew;
  byTaskMark[n] = 0xff;
  ProjectFix(n);
  SetDrawFlags(n);
}

// Each index names the newest fix that is more than the interval older than the new fix.
void CFixes::MoveWindowIndices(int n, int32_t& ageInteg, int32_t& ageApprox) {
  while (iIdxInteg + 1 < n && lTimeNew - lTime[iIdxInteg + 1] > igIntegrationIntervall) ++iIdxInteg;
  ageInteg = lTimeNew - lTime[iIdxInteg];
  while (iIdxApprox + 1 < n && lTimeNew - lTime[iIdxApprox + 1] > igApproxIntervall) ++iIdxApprox;
  ageApprox = lTimeNew - lTime[iIdxApprox];
}

// Climb rate and average climb of fix n, then the quadratic smoothing of the newer half
// of the approximation window. vario comes back derived when it was FLT_MAX. Result: the
// average climb (m/s); deltaH: the altitude difference over the integration window.
float CFixes::ComputeClimbs(int n, float& vario, int32_t ageInteg, int32_t ageApprox, float& deltaH) {
  const bool baro = FixStoreLinks().BaroValid();
  const int16_t* alt = baro ? shAltBaro : shAltGps;
  if (vario == FLT_MAX)
    vario = lDtLast != 0 ? (float(alt[n]) - float(alt[n - 1])) / float(lDtLast) : 0.0f;
  const int16_t* integ = (baro && shAltBaro[iIdxInteg] == kNoAltitude) ? shAltGps : alt;
  deltaH = float(integ[n]) - float(integ[iIdxInteg]);
  const float a = ageInteg != 0 ? deltaH / float(ageInteg) : 0.0f;
  shVario10[n] = int16_t(int(vario * 10.0));
  shClimbAvg10[n] = int16_t(int(a * 10.0));
  if (ageApprox >= igApproxIntervall) {
    int m = n - iIdxApprox + 1;
    if (m > kMaxFitPoints) m = kMaxFitPoints;
    static thread_local double x[kMaxFitPoints], y[kMaxFitPoints];
    for (int j = 0; j < m; ++j) {
      x[j] = double(lTime[iIdxApprox + j] - lTime[iIdxApprox]);
      y[j] = double(shClimbAvg10[iIdxApprox + j]);
    }
    double c[3] = {0, 0, 0};
    FitQuadratic(c, m, x, y);
    for (int j = m / 2; j < m; ++j) shClimbAvg10[iIdxApprox + j] = int16_t(int(c[0] + x[j] * (c[1] + x[j] * c[2])));
  }
  return a;
}

void CFixes::UpdateClimbBoxes(int n, int32_t ageInteg, float climbAvg, float deltaH) {
  CFixStoreLinks& links = FixStoreLinks();
  if (ageInteg < igIntegrationIntervall) {
    links.SetState(FixThumb::LD, 2);
    links.SetState(FixThumb::Averager, 2);
    return;
  }
  if (links.GetState(FixThumb::LD) != -1) {
    links.SetState(FixThumb::LD, -2);
    links.SetState(FixThumb::Averager, -2);
  }
  const float dI = float(GreatCircleDistance(dLat[iIdxInteg], dLon[iIdxInteg], dLat[n], dLon[n]));
  links.SetValue(FixThumb::LD, deltaH != 0 ? -1000.0f * dI / deltaH : 0.0f);
  links.SetValue(FixThumb::Averager, climbAvg);
}

void CFixes::UpdateWindBoxes() {
  if (!pgWind) return;
  float speed = 0, direction = 0;
  if (pgWind->iWindMode == 1) {
    pgWind->UpdateManualWind();
    speed = pgWind->fManCurSpeed;
    direction = pgWind->fManCurDirection;
  } else {
    pgWind->UpdateCurrentWind();
    speed = pgWind->fCurSpeed;
    direction = pgWind->fCurDirection;
  }
  for (FixThumb box : {FixThumb::WindNumeric, FixThumb::WindGraphic}) {
    FixStoreLinks().SetField(box, 0, speed);
    FixStoreLinks().SetField(box, 1, direction);
  }
}

// After the logger connection the pilot is shown the selected checklist once, at fix 10.
void CFixes::AdviseChecklist(int n) {
  CFixStoreLinks& links = FixStoreLinks();
  if (n != 10 || !bogChecklistAfterLogger || links.PendingChecklist() != -2 || links.SelectedChecklist() <= -2)
    return;
  links.SetPendingChecklist(links.SelectedChecklist());
  if (!links.ChecklistOpen() && pgMainWnd) PostMessage(pgMainWnd, WM_COMMAND, kCommandChecklist, 0);
}

// Sounds once per descent below the gear-down height; re-arms 100 m above it.
void CFixes::AdviseGearDown(int n) {
  if (!bogGearCheck || shAltTerrain[n] == kNoElevation) return;
  const float h = GetAltitude(4, -1, TRUE);
  if (h == -FLT_MAX) return;
  const float agl = h - float(shAltTerrain[n]);
  CFixStoreLinks& links = FixStoreLinks();
  if (bGearArmed && agl < fgGearDownHeight) {
    if (sGearDownSound.IsEmpty()) sGearDownSound = sgProgramFolder + L"geardown.wav";
    sndPlaySound(sGearDownSound.GetString(), SND_ASYNC);
    bGearArmed = 0;
    if (bogGearCheckWithChecklist && links.GearDownChecklist() > -1) {
      links.SetPendingChecklist(links.GearDownChecklist());
      if (!links.ChecklistOpen() && pgMainWnd) PostMessage(pgMainWnd, WM_COMMAND, kCommandChecklist, 0);
    }
  } else if (!bGearArmed && fgGearDownHeight + 100.0f < agl) {
    bGearArmed = 1;
  }
}

// Fixes 0..4 are never recorded; the sixth fix starts the recording.
void CFixes::RecordFix(int32_t t, double lat, double lon, int16_t baro, int16_t gps, float climbAvg, float vario,
                       int32_t newWind) {
  CRecoveryFile* recorder = pRecorder ? pRecorder : pgRecoveryFile;
  if (!recorder) return;
  // A recovered flight has its header already: it goes on with B records, however few of
  // its fixes came back into the store.
  if (iLastFix > 5 || (iLastFix == 5 && recorder->boContinuesRecovered))
    recorder->WriteBRecord(t, lat, lon, baro, gps, climbAvg, vario, newWind);
  else if (iLastFix == 5)
    recorder->StartRecording(t, lat, lon, baro, gps);
}
