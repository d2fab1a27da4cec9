// The fix store: every accepted position fix of the current flight, as parallel arrays of
// at most 5000 fixes, with what is derived from each fix (ground speed, track, climb, the
// smoothed average climb, map pixels, draw flags), the flight's statistics and rings of the
// last 50 fixes. AddFix is also the per-fix heartbeat that drives wind, thermals, info
// boxes, checklist and gear-down advice, final glide, QNH check, airspace warnings, the
// recorder and the FLARM ageing, in that order.
//
// Units: radians, whole metres, km, km/h, m/s, seconds.
//
// Threads: the position thread writes (holding the position-source lock); the optimisation
// thread reads under gOptiLock, the tile and paint threads under gTilesLock. A new fix's
// entries are written before iLastFix is raised inside the tiles lock, so a reader under
// that lock sees only complete fixes. Nothing is allocated after construction.
#pragma once
#include <cstdint>
#include <ctime>

#include "base/cstring.h"
#include "base/wintypes.h"
#include "pocket/core/app_commands.h"  // kCommandChecklist, posted when a fix opens the checklist
#include "pocket/flight/opti_fix_source.h"
#include "pocket/flight/wind_fix_source.h"

class CRecoveryFile;

inline constexpr int FIX_CAPACITY = 5000;
inline constexpr int kFixRing = 50;
inline constexpr int kDrawLevels = 8;
inline constexpr int kFixProjections = 4;

class CFixes : public IWindFixSource, public IOptiFixSource {
 public:
  CFixes();
  ~CFixes() override = default;
  CFixes(const CFixes&) = delete;
  CFixes& operator=(const CFixes&) = delete;

  void Reset();
  void AddFirstFix(int32_t t, double lat, double lon, int16_t baro, int16_t gps);
  // 0 = rejected as an impossible jump; 1 = handled (stored, or a repeated time ignored).
  int AddFix(int32_t t, double lat, double lon, int16_t baro, int16_t gps, float gs, float track,
             float averager, float vario);
  // A fix read back from the recovery file: stored without the per-fix fan-out. climb10 is
  // the average climb and vario10 the climb rate, both in 0.1 m/s.
  void AddRecoveredFix(const int32_t* t, const double* lat, const double* lon, const int16_t* baro,
                       const int16_t* gps, const int16_t* climb10, const int16_t* vario10);
  void UpdateNavigation();
  int CheckAltitudes(int i);
  void Thin(int16_t start);
  void CopyFix(int16_t dst, int16_t src);
  void RecomputeVisibility();
  void ReprojectFixes();
  // The newest fix's position (radians); false while the store is empty.
  bool NewestPosition(double& lat, double& lon) const {
    if (iLastFix < 0) return false;
    lat = dLat[iLastFix];
    lon = dLon[iLastFix];
    return true;
  }

  // IWindFixSource and IOptiFixSource.
  float GetAltitude(int kind, int i, BOOL fallback) const override;
  int GetHistoryEntry(int k, float& track, float& groundSpeed, int32_t& timeStep) const override;
  int LastFix() const override { return iLastFix; }
  int32_t TimeLast() const override { return lTimeLast; }
  int32_t TimeOf(int fix) const override { return lTime[fix]; }
  void PositionOf(int fix, double& lat, double& lon) const override {
    lat = dLat[fix];
    lon = dLon[fix];
  }

  // IOptiFixSource.
  int SoaringStart() const override { return iSoaringStart; }
  int SoaringEnd() const override { return iSoaringEnd; }
  int SprintStart() const override { return iSprintStart; }
  int SprintEnd() const override { return iSprintEnd; }
  void SetSoaringStart(int fix) override { iSoaringStart = fix; }
  void SetSoaringEnd(int fix) override { iSoaringEnd = fix; }
  void SetSprintStart(int fix) override { iSprintStart = fix; }
  void SetSprintEnd(int fix) override { iSprintEnd = fix; }
  double Lat(int fix) const override { return dLat[fix]; }
  double Lon(int fix) const override { return dLon[fix]; }
  const double* UnitVec(int fix) const override { return dUnitVec[fix]; }
  int32_t Time(int fix) const override { return lTime[fix]; }
  int32_t TimeFirst() const override { return lTimeFirst; }
  float MapX(int fix, int projection) const override { return fMapX[fix][projection]; }
  float MapY(int fix, int projection) const override { return fMapY[fix][projection]; }
  bool DeliversPressureAltitude() const override;
  bool DeliversGpsAltitude() const override;
  uint8_t TaskMark(int fix) const override { return byTaskMark[fix]; }
  void SetTaskMark(int fix, uint8_t mark) override { byTaskMark[fix] = mark; }
  int OldIndex(int fix) const override { return shOldIndex[fix]; }
  void SetOldIndex(int fix, int oldIndex) override { shOldIndex[fix] = int16_t(oldIndex); }

  int FindFixByTime(int32_t t) const;
  float GetGroundSpeed() const { return fGsRing[iRingPos]; }
  float GetTrack() const { return fTrackRing[iRingPos]; }
  float GetDensityCorrectedSpeed() const;
  int GetHistoryVector(int k, float& bearing, float& distance, int32_t& span, int16_t& climb) const;
  int GetHistoryTurn(int k, float& turn, float& track, int32_t& span, int16_t& climb) const;

  // The recorder the fan-out writes to; null means pgRecoveryFile.
  CRecoveryFile* pRecorder = nullptr;

  int32_t iLastFix = -1;
  double dLat[FIX_CAPACITY];
  double dLon[FIX_CAPACITY];
  int16_t shAltBaro[FIX_CAPACITY];
  int16_t shAltGps[FIX_CAPACITY];
  int16_t shAltTerrain[FIX_CAPACITY];
  int16_t shVario10[FIX_CAPACITY];
  int16_t shClimbAvg10[FIX_CAPACITY];
  int16_t shOldIndex[FIX_CAPACITY];
  int32_t lTime[FIX_CAPACITY];
  float fMapX[FIX_CAPACITY][kFixProjections];
  float fMapY[FIX_CAPACITY][kFixProjections];
  double dUnitVec[FIX_CAPACITY][3];
  int32_t iDrawFlag[kDrawLevels][FIX_CAPACITY];
  uint8_t byTaskMark[FIX_CAPACITY];
  int32_t lTimeFirst = 0;
  float fTrackLast = 0;
  int16_t shAltBaroMin = 0, shAltBaroMax = 0;
  int16_t shAltGpsMin = 0, shAltGpsMax = 0;
  float fGsMax = -1;
  int32_t iSoaringStart = 0;
  int32_t iSoaringEnd = 0;
  int32_t iSprintStart = 0;
  int32_t iSprintEnd = 0;
  int32_t bSoaringEndFollows = 1;
  int32_t tFlightDate = 0;  // device clock of the flight's date, 32-bit time_t
  int32_t lTimeLast = 0;
  float fQnh = 1013.2f;
  int32_t bAltChecked = 0;
  float fBearingNext = 0;
  int32_t bGearArmed = 0;
  double dLatPrev = 0, dLonPrev = 0;
  double dLatNew = 0, dLonNew = 0;
  int16_t shAltBaroNew = 0, shAltGpsNew = 0;
  int32_t lTimeNew = 0;
  int32_t iNewFix = 0;
  float fTrackRing[kFixRing];
  float fGsRing[kFixRing];
  int32_t lDtRing[kFixRing];
  int32_t iIndexRing[kFixRing];
  int32_t iRingPos = kFixRing - 1;
  int32_t iIdxInteg = 0;
  int32_t iIdxApprox = 0;
  int32_t lDayOffset = 0;
  int32_t lDtLast = -1;
  int32_t lNextQuarter = 0;
  int16_t shThinEnd = -1;
  int16_t shThinPasses = 0;
  int32_t bQnhResetLogged = 0;
  CString sGearDownSound;

 private:
  // Reset without the gear-down sound path.
  void ResetFlight();
  // Steps of AddFix (fixes_add.cpp).
  void StoreNewFix(int n);
  void MoveWindowIndices(int n, int32_t& ageInteg, int32_t& ageApprox);
  float ComputeClimbs(int n, float& vario, int32_t ageInteg, int32_t ageApprox, float& deltaH);
  void UpdateClimbBoxes(int n, int32_t ageInteg, float climbAvg, float deltaH);
  void UpdateWindBoxes();
  void AdviseChecklist(int n);
  void AdviseGearDown(int n);
  void RecordFix(int32_t t, double lat, double lon, int16_t baro, int16_t gps, float climbAvg,
                 float vario, int32_t newWind);
  void ThinWhenFull();
  // Shared by the add operations.
  void NoteAltitudeExtremes(int16_t baro, int16_t gps);
  // km/h from the previous stored fix over dt seconds.
  float DerivedGroundSpeed(double lat, double lon, int32_t dt) const;
  void ProjectFix(int n);
  void SetDrawFlags(int n);
  void LogMidnight();
};

extern CFixes gFixes;
