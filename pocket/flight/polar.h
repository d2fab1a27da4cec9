// The glider performance model: the active polar (a built-in type, a polar file or three
// coefficients from an instrument), its quadratic fit scaled for mass and bugs, the
// MacCready tables, the glide queries of the final-glide code, and the list of the best
// reachable waypoints.
//
// Units: speeds km/h; sink rates inside the fitted polar km/h (negative = down); sink
// points and MacCready values m/s; heights m; distances km; angles radians.
#pragma once
#include <cfloat>
#include <cstdint>

#include "base/cstring.h"
#include "polar_table.h"

struct SReachable {
  float fArrival;    // m above the waypoint's elevation; -FLT_MAX when empty
  float fDistance;   // km; positive for kind-3 waypoints, negated for all others; -1 empty
  float fDeviation;  // |course - bearing| (rad); -1 without a current course
  int32_t iWaypoint;  // index in the waypoint store; -1 = empty
  uint32_t dwTick;    // tick count of the last computation
};

class CPolar {
 public:
  static constexpr int kReachable = 30;
  static constexpr int kMcSteps = 56;
  static constexpr int kMaxPoints = 30;

  CPolar();
  virtual ~CPolar() = default;

  void Reset();
  // Copies row n of the built-in table; FALSE (nothing changes) for a row that does not
  // exist or carries no figures.
  BOOL SetBuiltin(int n);
  void ResetMass() { fTakeOffMass = sDesc.mass; }
  void ResetBugs() { iBugs = 0; }
  // A name ending ".plr" is a polar file, any other name a built-in type.
  void Load(const CString& name);
  void LoadBuiltin(const CString& typeName);
  void LoadFile(const CString& name);
  CString GetIniText(BOOL typeOnly) const;
  // The polar the pilot chose, as the settings keep it: the name the last Load asked for,
  // also while the default row flies in its place (a type without figures, a polar file
  // that is missing or refused), so that his choice is never replaced by what the program
  // could fly; the flown type's name when nothing was asked for since the last Reset.
  CString StoredName() const;
  // FALSE when the last Load could not give the polar asked for and the default row flies.
  BOOL FliesChosenPolar() const { return !m_fellBack; }
  void SetFromCoefficients(double a, double b, double c);
  int AddPoint(double speed, double sink);
  void Recalculate();
  void BuildMacCreadyTable();

  void SetMacCready(float m) { fMacCready = m; }
  float GetMacCready() const { return fMacCready; }

  float SinkAt(float v) const;
  float SpeedForSink(float w) const;
  float GlideRatioAt(float u, float v) const;
  float BestGlideSpeed(float u) const;
  // FLT_MAX when no airspeed reaches the glide ratio (or the ratio is 0).
  float SpeedForGlideRatio(float u, float g) const;
  float MacCreadyForSpeed(float v) const;
  void ScaleToGlideRatio(float g);
  int MacCreadyIndex(float m) const;
  float MacCreadyForTableSpeed(float v) const;
  float GetCrossCountrySpeed() const;
  float GlideWithWind(float angle, float windSpeed, float* airspeed, float* sink,
                      float* crossCountry) const;
  float BestGlideWithWind(float angle, float windSpeed, float* airspeed, float* sink,
                          float* crossCountry);

  // The reachable-waypoint list.
  void UpdateReachable(BOOL force);
  void InsertReachable(int waypoint, float arrival, float distance, float deviation);
  void ClearReachable(int entry);
  void ClearAllReachable();
  float ArrivalAtWaypoint(int waypoint, BOOL bestGlide, float* deviation, float* distance);
  int CompareReachable(const SReachable& a, const SReachable& b) const;

  // TRUE when the last polar file was refused (its message was shown, row 0 flies).
  BOOL HadFileError() const { return m_fileError; }

  SReachable aReachable[kReachable];
  float fTakeOffMass = 0;
  int32_t iBugs = 0;
  float fTrueAirspeed = 0;
  float fSafetyAltitude = 200;
  int32_t lBestGlideAlt = -500;
  CString sPolarName;
  float afSpeedToFly[kMcSteps] = {};
  float afCrossCountry[kMcSteps] = {};
  float afGlideRatio[kMcSteps] = {};
  SPolarType sDesc = {};
  float fC2 = 0, fC1 = 0, fC0 = 0;
  float fW2 = 0, fW1 = 0, fW0 = 0;
  int32_t lInstrumentPolarTime = -1;
  float fCurrentCourse = -1;
  double adSpeed[kMaxPoints] = {};
  double adSink[kMaxPoints] = {};
  int32_t iPointCount = 0;
  float fMinSinkSpeed = 0;
  float fMacCready = 1.0f;
  float fMinSpeed = 55;
  float fMaxSpeed = 240;
  float fBestGlideWindSpeed = 0;
  float fDeviationLimit = float(60 / (180 / 3.14159265358979323846));
  float fFarDistance = 25;
  uint32_t dwLastRefresh = 0;

 private:
  BOOL FitIsUsable() const;
  void FileError(const CString& typeName);
  // A stored type of the table that has no figures: logged, and the pilot told once a run.
  static void ReportTypeWithoutFigures(const CString& typeName);
  BOOL m_fileError = FALSE;
  CString m_chosenName;
  BOOL m_fellBack = FALSE;
};

extern CPolar* pgPolar;
