#include "polar.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <iterator>

#include "base/ticks_time.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/data_folders.h"
#include "pocket/core/geodesy.h"
#include "pocket/core/line_file.h"
#include "pocket/core/log_file.h"
#include "pocket/core/number_helpers.h"
#include "pocket/core/quadratic_fit.h"
#include "pocket/core/settings_vars.h"
#include "final_glide.h"
#include "final_glide_links.h"
#include "waypoint_store.h"

CPolar* pgPolar = nullptr;

namespace {
constexpr int kMaxFilePoints = 29;
// What a polar file's numbers can sensibly be; beyond them a number is damage.
constexpr double kMaxPolarMass = 2000;   // kg, also for the ballast
constexpr double kMaxPolarSpeed = 400;   // km/h
constexpr double kMaxPolarSink = 20;     // m/s

// The file-reading texts of the polar (string table 57347, 57348, 57349, 57660).
constexpr const wchar_t* kPolarTitle = L"Polar";
constexpr const wchar_t* kPolarFile = L"Polar file";
constexpr const wchar_t* kNotFound = L" not found";
constexpr const wchar_t* kContainsErrors = L"contains errors";

void ClearEntry(SReachable& e) {
  e.iWaypoint = -1;
  e.fArrival = -FLT_MAX;
  e.fDistance = -1;
  e.fDeviation = -1;
  e.dwTick = 0;
}

bool IsEmpty(const SReachable& e) { return e.iWaypoint == -1; }

// The next token of a polar-file line: cut at the first "," when there is one, else at
// the first tab, else at the first blank.
CString NextToken(CString& rest) {
  int cut = rest.Find(L',');
  if (cut < 0) cut = rest.Find(L'\t');
  if (cut < 0) cut = rest.Find(L' ');
  CString token;
  if (cut < 0) {
    token = rest;
    rest.Empty();
  } else {
    token = rest.Left(cut);
    rest = rest.Mid(cut + 1);
  }
  token.Trim();
  return token;
}

// A polar name is looked up in the data folders; it must not be able to name a file
// elsewhere.
bool IsPlainFileName(const CString& name) {
  return name.FindOneOf(L"\\/:") < 0 && name.Find(L"..") < 0 && !name.IsEmpty();
}
}  // namespace

CPolar::CPolar() {
  ClearAllReachable();
  Reset();
}

void CPolar::Reset() {
  m_chosenName.Empty();
  m_fellBack = FALSE;
  SetBuiltin(0);
  ResetMass();
  ResetBugs();
  Recalculate();
}

BOOL CPolar::SetBuiltin(int n) {
  if (!PolarRowHasFigures(n)) return FALSE;
  sDesc = gPolarTypes[n];
  iPointCount = 3;
  adSpeed[0] = sDesc.v1;
  adSpeed[1] = sDesc.v2;
  adSpeed[2] = sDesc.v3;
  adSink[0] = sDesc.w1;
  adSink[1] = sDesc.w2;
  adSink[2] = sDesc.w3;
  return TRUE;
}

void CPolar::Load(const CString& name) {
  if (name.GetLength() >= 4 && name.Right(4) == L".plr")
    LoadFile(name);
  else
    LoadBuiltin(name);
}

void CPolar::LoadBuiltin(const CString& typeName) {
  Reset();
  m_chosenName = typeName;
  bool listed = false;
  for (int n = 0; n < igPolarTypeCount && n < kPolarTypeCount && !listed; ++n) {
    if (typeName == gPolarTypes[n].name) {
      listed = true;
      // A row without figures cannot be flown: the default row stays, and the pilot must
      // know that the computer does not fly his glider.
      m_fellBack = !SetBuiltin(n);
      if (m_fellBack) ReportTypeWithoutFigures(typeName);
    }
  }
  if (!listed) {
    // A name of no row (another program's table, a typing error) flies the default row as
    // well; the setting stays the pilot's.
    m_fellBack = TRUE;
    WriteLogLine(L"W: Polar '%s' is no type of this program; flying with '%s' instead.\r\n", typeName.GetString(),
                 gPolarTypes[0].name);
  }
  ResetMass();
  Recalculate();
}

void CPolar::ReportTypeWithoutFigures(const CString& typeName) {
  WriteLogLine(L"W: Polar '%s' has no figures in this program; flying with '%s' instead.\r\n", typeName.GetString(),
               gPolarTypes[0].name);
  // Told once a run: every later load of the same settings would only repeat it.
  static std::atomic<bool> told{false};
  if (told.exchange(true)) return;
  CoreMessageBox(L"The glider type '" + typeName + L"' has no polar figures in pocket*Sorvane.\r\n\r\nThe " +
                     CString(gPolarTypes[0].name) + L" polar is used instead: load a polar file (.plr) for your glider.",
                 0);
}

void CPolar::FileError(const CString& typeName) {
  CoreMessageBox(CString(kPolarFile) + L"'" + typeName + L"'" + kContainsErrors + L"!", 0);
  m_fileError = TRUE;
  m_fellBack = TRUE;
  SetBuiltin(0);
  // The file's mass stays, unless it is none at all (that would make every figure NaN).
  if (!(fTakeOffMass > 0)) ResetMass();
  Recalculate();
}

BOOL CPolar::FitIsUsable() const {
  // A sink polar opens downwards; anything else (a singular fit, a zero mass) cannot give
  // a best glide or a speed to fly.
  return std::isfinite(fC0) && std::isfinite(fC1) && std::isfinite(fC2) && fC2 < 0 ? TRUE
                                                                                     : FALSE;
}

void CPolar::LoadFile(const CString& name) {
  Reset();
  m_fileError = FALSE;
  m_chosenName = name;
  // Until the file gave a polar, the default row flies in its place.
  m_fellBack = TRUE;
  sPolarName = name;
  const CString typeName = name.Left(39);
  std::wcsncpy(sDesc.name, typeName.GetString(), 39);
  sDesc.name[39] = 0;
  // Without a file the default row flies, under its own name: the name shown is the polar
  // flown (the settings keep the pilot's file all the same).
  if (!IsPlainFileName(name)) {
    WriteLogLine(L"W: Polar name '%s' refused: not a plain file name\r\n", name.GetString());
    CoreMessageBox(CString(kPolarFile) + L"'" + typeName + L"'" + kNotFound + L"!", 0);
    m_fileError = TRUE;
    SetBuiltin(0);
    return;
  }
  const CString path = FindDataFile(name + L".txt", kPolarTitle, FALSE);
  if (path.IsEmpty()) {
    SetBuiltin(0);
    return;
  }
  CLineFile file(path);
  if (!file.Open(kModeRead, FALSE)) {
    CoreMessageBox(CString(kPolarFile) + L"'" + typeName + L"'" + kNotFound + L"!", 0);
    m_fileError = TRUE;
    SetBuiltin(0);
    return;
  }
  // The numbers form one sequence across lines: mass, ballast, then speed/sink pairs. A file
  // without any (an empty one) has no point, like a file with too few of them.
  iPointCount = 0;
  int position = 0;
  double speed = 0;
  bool error = false;
  bool badMass = false;
  while (!error) {
    CString line = file.ReadLine();
    const bool last = file.GetState() >= kLineEof;
    line.Trim();
    if (!line.IsEmpty() && line[0] != L'*') {
      while (!line.IsEmpty()) {
        const CString token = NextToken(line);
        if (token.IsEmpty()) continue;
        const double value = std::wcstod(token.GetString(), nullptr);
        if (position == 0) {
          badMass = !(value > 0 && value <= kMaxPolarMass);
          fTakeOffMass = float(value);
          sDesc.mass = float(value);
          iPointCount = 0;
        } else if (position == 1) {
          if (!(value >= 0 && value <= kMaxPolarMass)) {
            WriteLogLine(L"W: Polar file '%s': ballast %s out of range, none taken\r\n", name.GetString(),
                         token.GetString());
            sDesc.ballast = 0;
          } else {
            sDesc.ballast = float(value);
          }
        } else if (position % 2 == 0) {
          speed = value;
          if (speed < 10) {
            error = true;
            break;
          }
        } else if (!(speed <= kMaxPolarSpeed) || !(std::fabs(value) <= kMaxPolarSink)) {
          // One damaged point would bend the whole fitted polar: it is left out.
          WriteLogLine(L"W: Polar file '%s': point %g km/h, %s m/s out of range, skipped\r\n", name.GetString(),
                       speed, token.GetString());
        } else {
          const int slot = iPointCount < kMaxFilePoints ? iPointCount : kMaxFilePoints;
          adSpeed[slot] = speed;
          adSink[slot] = value > 0 ? -value : value;
          if (iPointCount < kMaxFilePoints) ++iPointCount;
        }
        ++position;
      }
    }
    if (last) break;
  }
  file.Close();
  if (badMass) {
    WriteLogLine(L"W: Polar file '%s': mass %g kg out of range\r\n", name.GetString(), double(sDesc.mass));
    fTakeOffMass = 0;  // FileError takes the default mass
    FileError(typeName);
    return;
  }
  if (error || iPointCount < 3) {
    if (!error)
      WriteLogLine(L"W: Polar file '%s' has %d points, at least 3 are needed\r\n",
                   name.GetString(), iPointCount);
    FileError(typeName);
    return;
  }
  Recalculate();
  if (!FitIsUsable()) {
    WriteLogLine(L"W: Polar file '%s' gives no usable polar\r\n", name.GetString());
    FileError(typeName);
    return;
  }
  m_fellBack = FALSE;
}

CString CPolar::StoredName() const { return m_chosenName.IsEmpty() ? CString(sDesc.name) : m_chosenName; }

CString CPolar::GetIniText(BOOL typeOnly) const {
  if (typeOnly) return CString(sDesc.name);
  return CString(L"Polar=") + sDesc.name;
}

void CPolar::SetFromCoefficients(double a, double b, double c) {
  iBugs = 0;
  for (int i = 0; i < kMaxPoints; ++i) adSpeed[i] = adSink[i] = 0;
  if (a == 0 || b == 0) return;
  fC2 = float(a / 3.6);
  fC1 = float(b);
  fC0 = float(c * 3.6);
  BuildMacCreadyTable();
}

int CPolar::AddPoint(double speed, double sink) {
  if (iPointCount < kMaxPoints) {
    adSpeed[iPointCount] = speed;
    adSink[iPointCount] = sink;
    ++iPointCount;
    return 1;
  }
  iPointCount = kMaxPoints;
  return 0;
}

void CPolar::Recalculate() {
  const int n = iPointCount;
  if (n < 3) return;  // nothing to fit; the polar stays as it is
  double c[3] = {0, 0, 0};
  FitQuadratic(c, n, adSpeed, adSink);
  fC0 = float(c[0]);
  fC1 = float(c[1]);
  fC2 = float(c[2]);
  fMinSinkSpeed = -(fC1 / (2 * fC2));
  // The description shows the fitted polar at rounded speeds (still m/s here).
  sDesc.v1 = float(RoundDecimals(adSpeed[0], -1));
  sDesc.v2 = float(RoundDecimals(adSpeed[n / 2], -1));
  sDesc.v3 = float(RoundDecimals(adSpeed[n - 1], -1));
  sDesc.w1 = -SinkAt(sDesc.v1);
  sDesc.w2 = -SinkAt(sDesc.v2);
  sDesc.w3 = -SinkAt(sDesc.v3);
  // A heavier glider flies the same polar faster by sqrt(mass ratio); then to km/h.
  const float k = float(std::sqrt(double(fTakeOffMass)) / std::sqrt(double(sDesc.mass)));
  fC2 = float(fC2 / k * 3.6);
  fC1 = float(fC1 * 3.6);
  fC0 = float(fC0 * k * 3.6);
  BuildMacCreadyTable();
}

void CPolar::BuildMacCreadyTable() {
  for (int i = 0; i < kMcSteps; ++i) {
    const float m = float(i * 0.1 - 0.5);
    const float h = float(m * 3.6);
    float found = -1;
    float best = 0;
    bool any = false;
    for (float v = fMinSpeed; v <= fMaxSpeed; v += 0.1f) {
      const float s = SinkAt(v) + h;
      if (!(s > 0)) {
        found = -1;
        break;
      }
      const float r = v / s;
      if (!any || r >= best) {
        best = r;
        found = v;
        any = true;
      }
    }
    afSpeedToFly[i] = found;
    if (found == -1) {
      afGlideRatio[i] = -1;
      afCrossCountry[i] = -1;
    } else {
      const float s = SinkAt(found);
      afGlideRatio[i] = found / s;
      afCrossCountry[i] = m > 0 ? found * h / (s + h) : -1;
    }
  }
}

namespace {
double BugFactor(int32_t bugs) { return 1 + bugs / 100.0; }

float SinkWithBugFactor(float c2, float c1, float c0, float v, double bugFactor) {
  return float(-(c2 * v * v + c1 * v + c0) * bugFactor);
}

// This thread's last best-glide search. A leg walks up through wind bands that often share
// one wind and asks the same search again for each; the key holds every value the search
// depends on, so a changed polar, bug setting or speed range never answers from it.
struct BestGlideSearch {
  uint32_t key[8] = {};
  bool valid = false;
  float speed = 0;
  float ratio = 0;
};
thread_local BestGlideSearch tLastBestGlide;
}  // namespace

float CPolar::SinkAt(float v) const { return SinkWithBugFactor(fC2, fC1, fC0, v, BugFactor(iBugs)); }

float CPolar::SpeedForSink(float w) const {
  const double ww = -std::fabs(double(w));
  const double bf = 1 + iBugs / 100.0;
  const double t = -(double(fC1) / fC2) * 0.5;
  const double d = t * t - (fC0 * bf - 3.6 * ww) / (fC2 * bf);
  if (d < 0) return -1;
  return float(t + std::sqrt(d));
}

float CPolar::GlideRatioAt(float u, float v) const {
  return -(v + u) / (fW2 * v * v + fW1 * v + fW0);
}

float CPolar::BestGlideSpeed(float u) const {
  return std::sqrt((fW2 * u * u - fW1 * u + fW0) / fW2) - u;
}

float CPolar::SpeedForGlideRatio(float u, float g) const {
  if (g == 0 || fW2 == 0) return FLT_MAX;
  const float d = -1 / g - fW1;
  const float disc = d * d + 4 * fW2 * (-(u / g) - fW0);
  if (!(disc >= 0)) return FLT_MAX;  // no airspeed reaches that ratio
  return (d - std::sqrt(disc)) / (2 * fW2);
}

float CPolar::MacCreadyForSpeed(float v) const { return float((fW0 - fW2 * v * v) / 3.6); }

void CPolar::ScaleToGlideRatio(float g) {
  const float vStar = std::sqrt(fC0 / fC2);
  const float f = vStar / ((-2 * fC0 - fC1 * vStar) * g);
  fW2 = fC2 * f;
  fW1 = fC1 * f;
  fW0 = fC0 * f;
}

int CPolar::MacCreadyIndex(float m) const {
  if (m == -1) m = fMacCready;
  int i = IntFloor((double(m) + 0.5) * 10);
  if (i < 0) i = 0;
  if (i > kMcSteps - 1) i = kMcSteps - 1;
  return i;
}

float CPolar::MacCreadyForTableSpeed(float v) const {
  int i = 0;
  while (i < kMcSteps && !(v <= afSpeedToFly[i])) ++i;
  return float(i * 0.1 - 0.5);
}

float CPolar::GetCrossCountrySpeed() const { return afCrossCountry[MacCreadyIndex(-1)]; }

float CPolar::GlideWithWind(float angle, float windSpeed, float* airspeed, float* sink,
                            float* crossCountry) const {
  const float q = std::sin(angle) * std::sin(angle) * windSpeed * windSpeed;
  const float head = std::cos(angle) * windSpeed;
  const int i = MacCreadyIndex(-1);
  const float v = afSpeedToFly[i];
  const float s = SinkAt(v);
  const float ground = std::sqrt(v * v - q) - head;
  const float x = afCrossCountry[i];
  if (airspeed) *airspeed = v;
  if (sink) *sink = s;
  if (crossCountry) *crossCountry = x == -1 ? -1 : std::sqrt(x * x - q) - head;
  return ground / s;
}

float CPolar::BestGlideWithWind(float angle, float windSpeed, float* airspeed, float* sink,
                                float* crossCountry) {
  const float q = std::sin(angle) * std::sin(angle) * windSpeed * windSpeed;
  const float head = std::cos(angle) * windSpeed;
  const double bugFactor = BugFactor(iBugs);
  const uint32_t key[8] = {std::bit_cast<uint32_t>(q),        std::bit_cast<uint32_t>(head),
                           std::bit_cast<uint32_t>(fC2),      std::bit_cast<uint32_t>(fC1),
                           std::bit_cast<uint32_t>(fC0),      std::bit_cast<uint32_t>(fMinSpeed),
                           std::bit_cast<uint32_t>(fMaxSpeed), uint32_t(iBugs)};
  BestGlideSearch& last = tLastBestGlide;
  float v = 0, ratio = 0;
  if (last.valid && std::equal(std::begin(key), std::end(key), std::begin(last.key))) {
    v = last.speed;
    ratio = last.ratio;
  } else {
    float low = fMinSpeed, high = fMaxSpeed;
    float r1 = 0, r2 = 0;
    do {
      const float mid = (high + low) / 2;
      const float mid2 = mid + 0.1f;
      r1 = (std::sqrt(mid * mid - q) - head) / SinkWithBugFactor(fC2, fC1, fC0, mid, bugFactor);
      r2 = (std::sqrt(mid2 * mid2 - q) - head) / SinkWithBugFactor(fC2, fC1, fC0, mid2, bugFactor);
      if (r1 < r2)
        low = mid;
      else
        high = mid;
    } while (high - low > 0.1f);
    v = (high + low) / 2;
    ratio = (r1 + r2) / 2;
    std::copy(std::begin(key), std::end(key), std::begin(last.key));
    last.valid = true;
    last.speed = v;
    last.ratio = ratio;
  }
  fBestGlideWindSpeed = v;
  if (airspeed) *airspeed = v;
  if (sink) *sink = SinkWithBugFactor(fC2, fC1, fC0, v, bugFactor);
  if (crossCountry) {
    const float x = afCrossCountry[MacCreadyIndex(MacCreadyForTableSpeed(v))];
    *crossCountry = x == -1 ? -1 : std::sqrt(x * x - q) - head;
  }
  return ratio;
}

// ---- reachable waypoints ------------------------------------------------------------

void CPolar::ClearReachable(int entry) {
  if (entry >= 0 && entry < kReachable) ClearEntry(aReachable[entry]);
}

void CPolar::ClearAllReachable() {
  for (SReachable& e : aReachable) ClearEntry(e);
}

float CPolar::ArrivalAtWaypoint(int n, BOOL bestGlide, float* deviation, float* distance) {
  if (distance) *distance = -1;
  if (n < 0 || n >= gWaypoint.GetCount()) return kNoElevation;
  const SWaypoint& wp = gWaypoint[n];
  if (wp.elevation == kNoElevation) return kNoElevation;
  CFinalGlideLinks& links = FinalGlideLinks();
  if (links.WindTopAltitude() <= wp.elevation + 100) links.SetWindAltitudeRange(wp.elevation + 100);
  double fixLat = 0, fixLon = 0;
  if (!links.LatestFix(fixLat, fixLon)) return kNoElevation;
  const double lat = float(fixLat), lon = float(fixLon);
  if (deviation) {
    *deviation = fCurrentCourse >= 0
                     ? std::fabs(AngleDiff(fCurrentCourse,
                                           float(GreatCircleCourse(lat, lon, wp.latitude, wp.longitude))))
                     : -1;
  }
  float needed = 0, time = 0, dist = 0;
  GlideLeg(wp.latitude, wp.longitude, wp.elevation, lat, lon, bestGlide, needed, time, dist);
  if (distance) *distance = wp.kind == 3 ? dist : -dist;
  return links.AltitudeInUse() - needed;
}

void CPolar::UpdateReachable(BOOL force) {
  const uint32_t now = GetTickCount();
  if (now < dwLastRefresh)
    for (SReachable& e : aReachable) e.dwTick = 0;
  dwLastRefresh = now;
  for (int i = 0; i < kReachable; ++i) {
    SReachable& e = aReachable[i];
    if (IsEmpty(e)) continue;
    if (!force) {
      const uint32_t age = now - e.dwTick;
      // Far waypoints are refreshed less often, every one at least every 10 s.
      if (double(age) <= std::fabs(e.fDistance) * 200 && age <= 10000) continue;
    }
    e.dwTick = now;
    float deviation = -1, distance = -1;
    const int n = e.iWaypoint;
    e.fArrival = ArrivalAtWaypoint(n, bogOptimiseMcForMap, &deviation, &distance);
    e.fDistance = distance;
    const bool outside = n >= 0 && n < gWaypoint.GetCount() && gWaypoint[n].kind == 3;
    if (e.fArrival < lBestGlideAlt && !outside)
      ClearEntry(e);
    else
      e.fDeviation = fCurrentCourse == -1 ? -1 : deviation;
  }
}

void CPolar::InsertReachable(int n, float arrival, float distance, float deviation) {
  for (const SReachable& e : aReachable)
    if (e.iWaypoint == n) return;
  int target = kReachable - 1;
  if (distance > 0) {
    // At most three kind-3 waypoints stay, the nearest first.
    int seen = 0;
    for (int i = 0; i < kReachable; ++i) {
      SReachable& e = aReachable[i];
      if (IsEmpty(e) || e.fDistance < 0) break;
      ++seen;
      if (seen == 3) target = 2;
      if (seen > 3) ClearEntry(e);
    }
  }
  SReachable& slot = aReachable[target];
  if (arrival < lBestGlideAlt) {
    ClearEntry(slot);
  } else {
    slot.fArrival = arrival;
    slot.fDistance = distance;
    slot.fDeviation = deviation;
    slot.iWaypoint = n;
    slot.dwTick = GetTickCount();
  }
  // Insertion sort: the order is not a strict weak one (ties put B first), which a
  // library sort may not be given; 30 entries are few.
  for (int i = 1; i < kReachable; ++i) {
    for (int j = i; j > 0 && CompareReachable(aReachable[j - 1], aReachable[j]) > 0 &&
                    CompareReachable(aReachable[j], aReachable[j - 1]) < 0;
         --j) {
      const SReachable t = aReachable[j];
      aReachable[j] = aReachable[j - 1];
      aReachable[j - 1] = t;
    }
  }
}

int CPolar::CompareReachable(const SReachable& a, const SReachable& b) const {
  const bool ea = IsEmpty(a), eb = IsEmpty(b);
  if (ea || eb) return ea == eb ? 0 : (ea ? 1 : -1);
  const bool pa = a.fDistance >= 0, pb = b.fDistance >= 0;
  if (pa != pb) return pa ? -1 : 1;
  if (pa) return a.fDistance < b.fDistance ? -1 : 1;
  const float limit = float(lBestGlideAlt);
  const bool ra = a.fArrival >= limit, rb = b.fArrival >= limit;
  if (ra != rb) return ra ? -1 : 1;
  if (!ra) return 0;
  if (fCurrentCourse == -1) return a.fArrival > b.fArrival ? -1 : 1;
  const bool fa = a.fDeviation >= fDeviationLimit && -a.fDistance >= fFarDistance;
  const bool fb = b.fDeviation >= fDeviationLimit && -b.fDistance >= fFarDistance;
  if (fa != fb) return fa ? 1 : -1;
  return a.fArrival > b.fArrival ? -1 : 1;
}
