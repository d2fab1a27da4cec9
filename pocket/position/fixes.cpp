// The fix store's life cycle, the first and the recovered fixes, and its read-only views.
#include "fixes.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

#include "base/base.h"
#include "fix_index_users.h"
#include "fix_store_links.h"
#include "flight_date.h"
#include "pocket/core/atmosphere.h"
#include "pocket/core/data_folders.h"
#include "pocket/core/geodesy.h"
#include "pocket/core/log_file.h"
#include "pocket/core/none_markers.h"
#include "pocket/core/number_helpers.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"
#include "pocket/flight/opti_lock.h"
#include "recovery_file.h"

CFixes gFixes;

CFixes::CFixes() {
  // The per-fix arrays are stale beyond iLastFix and never read there; they start zeroed
  // only so that a debugger shows no noise.
  std::memset(dLat, 0, sizeof dLat);
  std::memset(dLon, 0, sizeof dLon);
  std::memset(shAltBaro, 0, sizeof shAltBaro);
  std::memset(shAltGps, 0, sizeof shAltGps);
  std::memset(shAltTerrain, 0, sizeof shAltTerrain);
  std::memset(shVario10, 0, sizeof shVario10);
  std::memset(shClimbAvg10, 0, sizeof shClimbAvg10);
  std::memset(shOldIndex, 0, sizeof shOldIndex);
  std::memset(lTime, 0, sizeof lTime);
  std::memset(fMapX, 0, sizeof fMapX);
  std::memset(fMapY, 0, sizeof fMapY);
  std::memset(dUnitVec, 0, sizeof dUnitVec);
  std::memset(iDrawFlag, 0, sizeof iDrawFlag);
  std::memset(byTaskMark, 0xff, sizeof byTaskMark);
  std::memset(iIndexRing, 0, sizeof iIndexRing);
  // gFixes is built during static initialisation, when the program folder text may not
  // exist yet: the sound path waits for the first Reset (or the first warning).
  ResetFlight();
}

void CFixes::Reset() {
  ResetFlight();
  // A new flight no longer goes on with a recovered one in the recovery file.
  if (CRecoveryFile* recorder = pRecorder ? pRecorder : pgRecoveryFile) recorder->boContinuesRecovered = FALSE;
  sGearDownSound = sgProgramFolder + L"geardown.wav";
}

void CFixes::ResetFlight() {
  iLastFix = -1;
  shAltBaroMin = shAltGpsMin = 32767;
  shAltBaroMax = shAltGpsMax = -32767;
  fGsMax = -1;
  iSoaringStart = iSoaringEnd = iSprintStart = iSprintEnd = 0;
  bSoaringEndFollows = 1;
  for (int i = 0; i < kFixRing; ++i) {
    fTrackRing[i] = 0;
    fGsRing[i] = 0;
    lDtRing[i] = 0;
  }
  iRingPos = kFixRing - 1;  // the first stored fix lands at position 0
  iIdxInteg = iIdxApprox = 0;
  lDayOffset = 0;
  fTrackLast = 0;
  lDtLast = -1;
  shThinEnd = -1;
  shThinPasses = 0;
  bAltChecked = 0;
  bQnhResetLogged = 0;
  fQnh = 1013.2f;
  bGearArmed = 0;
}

void CFixes::ProjectFix(int n) {
  for (int p = 0; p < kFixProjections; ++p)
    FixStoreLinks().LatLonToPixel(p, dLat[n], dLon[n], fMapX[n][p], fMapY[n][p]);
  const UnitVector v = ToUnitVector(dLat[n], dLon[n]);
  dUnitVec[n][0] = v.x;
  dUnitVec[n][1] = v.y;
  dUnitVec[n][2] = v.z;
}

// A fix that lands on its predecessor's screen pixel at a zoom level is not drawn there.
void CFixes::SetDrawFlags(int n) {
  for (int k = 0; k < kDrawLevels; ++k) {
    const int p = k < kFixProjections ? k : kFixProjections - 1;
    const double s = FixStoreLinks().ZoomScale(k);
    int flag = 1;
    if (n > 0 && IntFloor(double(fMapX[n][p]) * s) == IntFloor(double(fMapX[n - 1][p]) * s) &&
        IntFloor(double(fMapY[n][p]) * s) == IntFloor(double(fMapY[n - 1][p]) * s))
      flag = 0;
    iDrawFlag[k][n] = flag;
  }
}

void CFixes::RecomputeVisibility() {
  for (int n = 1; n <= iLastFix; ++n) SetDrawFlags(n);
}

void CFixes::ReprojectFixes() {
  for (int n = 0; n <= iLastFix; ++n) ProjectFix(n);
  RecomputeVisibility();
}

void CFixes::LogMidnight() {
  WriteLogLine(L"I: Time went across midnight: lTimeNew=%d < lTimeLast=%d!\r\n", lTimeNew, lTimeLast);
}

void CFixes::AddFirstFix(int32_t t, double lat, double lon, int16_t baro, int16_t gps) {
  lTimeFirst = t;
  WriteLogLine(L"I: First fix @ %s = %d = %d\r\n", FormatTimeOfDay(t).GetString(), t, int(GetTickCount()));
  lTimeLast = 0;
  shAltBaroMin = shAltBaroMax = baro;
  shAltGpsMin = shAltGpsMax = gps;
  dLat[0] = lat;
  dLon[0] = lon;
  shAltBaro[0] = baro;
  shAltGps[0] = gps;
  lTime[0] = 0;
  ProjectFix(0);
  for (int k = 0; k < kDrawLevels; ++k) iDrawFlag[k][0] = 1;
  iLastFix = 0;
  dLatPrev = lat;
  dLonPrev = lon;
  lNextQuarter = (t / 900 + 1) * 900 - t;
  FixStoreLinks().ProjectCurrentPosition();
  FixStoreLinks().UpdateProfileAxes();
  FixIndexUsers().ClearRoutes();
  FixIndexUsers().ResetTaskCompletion();
  tFlightDate = DeviceClockTime();
}

void CFixes::AddRecoveredFix(const int32_t* t, const double* lat, const double* lon, const int16_t* baro,
                             const int16_t* gps, const int16_t* climb10, const int16_t* vario10) {
  lTimeNew = *t - lTimeFirst + lDayOffset;
  if (lTimeNew < 0) {
    lDayOffset += 86400;
    lTimeNew = *t - lTimeFirst + lDayOffset;
    LogMidnight();
  }
  if (iLastFix >= FIX_CAPACITY - 1) {
    FixStoreLinks().LockTiles();
    {
      CSingleLock opti(&gOptiLock, TRUE);
      Thin(1);
    }
    FixStoreLinks().UnlockTiles();
  }
  const int n = iLastFix + 1;
  dLat[n] = *lat;
  dLon[n] = *lon;
  shAltBaro[n] = *baro;
  shAltGps[n] = *gps;
  lTime[n] = lTimeNew;
  ProjectFix(n);
  SetDrawFlags(n);
  // Both climb fields come back as the B record holds them: the average climb into the
  // average, the climb rate into the rate.
  shVario10[n] = *vario10;
  shClimbAvg10[n] = *climb10;
  shAltTerrain[n] = int16_t(FixStoreLinks().TerrainElevation(float(*lat), float(*lon)));
  byTaskMark[n] = 0xff;
  // A recovered fix counts in the flight's figures as a live one: the test at QUIT whether
  // a flight was flown reads them, and the flight that goes on measures from this fix.
  NoteAltitudeExtremes(*baro, *gps);
  if (lTimeNew > lTimeLast) fGsMax = std::max(fGsMax, DerivedGroundSpeed(*lat, *lon, lTimeNew - lTimeLast));
  dLatPrev = *lat;
  dLonPrev = *lon;
  lTimeLast = lTimeNew;
  iLastFix = n;
}

void CFixes::NoteAltitudeExtremes(int16_t baro, int16_t gps) {
  if (baro > shAltBaroMax) shAltBaroMax = baro;
  if (baro < shAltBaroMin) shAltBaroMin = baro;
  if (gps > shAltGpsMax) shAltGpsMax = gps;
  if (gps < shAltGpsMin) shAltGpsMin = gps;
}

float CFixes::DerivedGroundSpeed(double lat, double lon, int32_t dt) const {
  return float(GreatCircleDistance(dLatPrev, dLonPrev, lat, lon)) / float(dt) * 3600.0f;
}

void CFixes::CopyFix(int16_t dst, int16_t src) {
  dLat[dst] = dLat[src];
  dLon[dst] = dLon[src];
  shAltBaro[dst] = shAltBaro[src];
  shAltGps[dst] = shAltGps[src];
  shAltTerrain[dst] = shAltTerrain[src];
  shVario10[dst] = shVario10[src];
  shClimbAvg10[dst] = shClimbAvg10[src];
  shOldIndex[dst] = shOldIndex[src];
  lTime[dst] = lTime[src];
  for (int p = 0; p < kFixProjections; ++p) {
    fMapX[dst][p] = fMapX[src][p];
    fMapY[dst][p] = fMapY[src][p];
  }
  for (int c = 0; c < 3; ++c) dUnitVec[dst][c] = dUnitVec[src][c];
  byTaskMark[dst] = byTaskMark[src];
}

float CFixes::GetAltitude(int kind, int i, BOOL fallback) const {
  if (i == -1) i = iLastFix;
  if (i < 0 || i >= FIX_CAPACITY) return -FLT_MAX;
  CFixStoreLinks& links = FixStoreLinks();
  const bool baroValid = links.BaroValid();
  const bool gpsValid = links.GpsValid();
  const bool baroThere = baroValid && shAltBaro[i] != kNoAltitude;
  const float correctedGps = float(shAltGps[i]) + fgGeoidCorrection;
  auto qnhAltitude = [&] { return float(shAltBaro[i]) - PressureToAltitude(fQnh); };
  switch (kind) {
    case 0:
      if (baroThere) return qnhAltitude();
      if (fallback && gpsValid) return correctedGps;
      return -FLT_MAX;
    case 1:
      return baroThere ? float(shAltBaro[i]) : -FLT_MAX;
    case 2:
      return gpsValid ? float(shAltGps[i]) : -FLT_MAX;
    case 3:
      if (baroThere) return float(shAltBaro[i]);
      if (fallback && gpsValid) return correctedGps + PressureToAltitude(fQnh);
      return -FLT_MAX;
    case 4:
      if (links.AltitudeSource() == 0) return GetAltitude(0, i, fallback);
      return gpsValid ? correctedGps : -FLT_MAX;
    case 5:
      return gpsValid ? correctedGps : -FLT_MAX;
    default:
      return -FLT_MAX;
  }
}

int CFixes::FindFixByTime(int32_t t) const {
  if (t < 0) return -1;
  // An empty store has no fix at any time: "later than the newest fix".
  if (iLastFix < 0 || t > lTime[iLastFix]) return -2;
  if (iLastFix <= 1) return 0;
  int low = 0, high = iLastFix;  // lTime[low] <= t always holds (lTime[0] = 0)
  while (low < high) {
    const int mid = (low + high + 1) / 2;
    if (lTime[mid] <= t)
      low = mid;
    else
      high = mid - 1;
  }
  return low;
}

float CFixes::GetDensityCorrectedSpeed() const {
  const float altitude = GetAltitude(4, -1, TRUE);
  return TasToIas(DensityAltitude(altitude, 9999.9f), GetGroundSpeed());
}

int CFixes::GetHistoryEntry(int k, float& track, float& groundSpeed, int32_t& timeStep) const {
  int pos = iRingPos - k;
  while (pos < 0) pos += kFixRing;
  pos %= kFixRing;
  track = fTrackRing[pos];
  groundSpeed = fGsRing[pos];
  timeStep = lDtRing[pos];
  return iIndexRing[pos];
}

int CFixes::GetHistoryVector(int k, float& bearing, float& distance, int32_t& span, int16_t& climb) const {
  float track = 0, gs = 0;
  int32_t dt = 0;
  const int o = GetHistoryEntry(k, track, gs, dt);
  if (gs == 0 || iLastFix < 0) return 0;
  const int n = iLastFix;
  bearing = float(GreatCircleCourse(dLat[n], dLon[n], dLat[o], dLon[o])) - fTrackRing[iRingPos];
  distance = float(GreatCircleDistance(dLat[n], dLon[n], dLat[o], dLon[o]));
  span = lTime[n] - lTime[o];
  climb = shClimbAvg10[o];
  return 1;
}

int CFixes::GetHistoryTurn(int k, float& turn, float& track, int32_t& span, int16_t& climb) const {
  float gs = 0;
  int32_t dt = 0;
  const int o = GetHistoryEntry(k, track, gs, dt);
  if (gs == 0 || iLastFix < 0) return 0;
  const int n = iLastFix;
  turn = AngleDiff(track, fTrackRing[iRingPos]);
  span = lTime[n] - lTime[o];
  climb = shClimbAvg10[o];
  return 1;
}

// IOptiFixSource: what the optimisations and the task checker read and write.
bool CFixes::DeliversPressureAltitude() const { return FixStoreLinks().BaroValid(); }
bool CFixes::DeliversGpsAltitude() const { return FixStoreLinks().GpsValid(); }
