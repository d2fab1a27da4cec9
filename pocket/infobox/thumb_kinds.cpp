#include "thumb_kinds.h"

#include <cmath>

#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"
#include "thumb_texts.h"
#include "thumb_type.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Unit choices of the settings, by role.
enum UnitRole { kAltitudeUnit = 0, kDistanceUnit = 2, kClimbUnit = 3, kSpeedUnit = 4 };

int UnitOf(int role) {
  const int unit = gUnitChoice[role];
  return unit >= 0 && unit < kUnitCount ? unit : 0;
}

CString Fmt(LPCTSTR format, double value) {
  CString text;
  text.Format(format, value);
  return text;
}

int Degrees(double radians) {
  int degrees = int(std::lround(radians * 180.0 / kPi)) % 360;
  return degrees < 0 ? degrees + 360 : degrees;
}

// hh:mm of a time of day or a duration in seconds; a negative value keeps its sign.
CString HoursMinutes(double seconds) {
  const long s = std::lround(seconds);
  const long a = s < 0 ? -s : s;
  CString text;
  text.Format(L"%s%ld:%02ld", s < 0 ? L"-" : L"", a / 3600, (a / 60) % 60);
  return text;
}

CString MinutesSeconds(long seconds) {
  const long a = seconds < 0 ? -seconds : seconds;
  CString text;
  text.Format(L"%s%ld:%02ld", seconds < 0 ? L"-" : L"", a / 60, a % 60);
  return text;
}

void Distance(float km, CString& text, CString& unit) {
  const int u = UnitOf(kDistanceUnit);
  text = Fmt(L"%.1f", km * gUnitFactor[u]);
  unit = gUnitName[u];
}

}  // namespace

// --- shared value and field behaviour -------------------------------------------------

void CThumbSingleValue::SetValue(float value) {
  fValue = value;
  bHasValue = true;
  Update();
}

void CThumbSingleValue::Update() {
  if (!bHasValue) {
    CThumb::Update();
    return;
  }
  CString text, unit;
  Format(fValue, text, unit);
  if (iState >= 0) {
    sValue = text;
    sUnit = unit;
    return;
  }
  iState = ThumbStateValue;
  sValue = text;
  sUnit = unit;
  Redraw();
}

CThumbFieldSet::CThumbFieldSet(HDC screen, const int widths[kThumbSegments], int height, LPCTSTR title,
                               int fieldCount)
    : CThumb(screen, widths, height, title), iFieldCount(fieldCount) {}

void CThumbFieldSet::SetField(int field, float value) {
  if (field < 0 || field >= iFieldCount) {
    CThumb::SetField(field, value);
    return;
  }
  afField[field] = value;
  if (field == iFieldCount - 1) {
    bHasFields = true;
    CString text, unit;
    Format(text, unit);
    ShowValue(text, unit);
  }
}

void CThumbFieldSet::Update() {
  if (!bHasFields) {
    CThumb::Update();
    return;
  }
  CString text, unit;
  Format(text, unit);
  sValue = text;
  sUnit = unit;
  Redraw();
}

// --- constructors ------------------------------------------------------------------------

#define PLAIN(Name, title) \
  Name::Name(HDC screen, const int widths[kThumbSegments], int height) : CThumb(screen, widths, height, title) {}
#define VALUE(Name, title)                                                  \
  Name::Name(HDC screen, const int widths[kThumbSegments], int height)      \
      : CThumbSingleValue(screen, widths, height, title) {}
#define FIELDS(Name, title, count)                                          \
  Name::Name(HDC screen, const int widths[kThumbSegments], int height)      \
      : CThumbFieldSet(screen, widths, height, title, count) {}

PLAIN(CThumbGS, L"GS")
VALUE(CThumbTAS, L"TAS")
VALUE(CThumbQNH, L"QNH")
PLAIN(CThumbTrack, L"Track")
VALUE(CThumbTC, ThumbText(kTextBear, L"Bear"))
VALUE(CThumbOptiTriangle, L"Drei")
VALUE(CThumbOptiOLCjojo, L"OLC Yo-yo")
VALUE(CThumbLD, L"L/D")
PLAIN(CThumbAlt, L"---")
FIELDS(CThumbPlanTask, L"Task", 5)
VALUE(CThumbAverager, L"Avg.")
PLAIN(CThumbTimeGPS, L"UTC")
FIELDS(CThumbWindGraphic, L"", 3)
FIELDS(CThumbWindNumeric, L"Wind", 3)
FIELDS(CThumbGoal, ThumbText(kTextFinalGlide, L"Final glide"), 3)
VALUE(CThumbMC, L"MC")
PLAIN(CThumbNearestAS, L"Airspace")
PLAIN(CThumbAltRadar, L"Radar")
VALUE(CThumbOptiDMStJojo, L"DMST Yo-yo")
PLAIN(CThumbAltBaro, L"BaroAlt")
FIELDS(CThumbNextWP, ThumbText(kTextNextWp, L"Next WP"), 3)
PLAIN(CThumbStartGate, L"Start")
PLAIN(CThumbAltGPS, L"GPSAlt")
PLAIN(CThumbQuennet, L"Quennet")
FIELDS(CThumbGoal2, ThumbText(kTextFinalGlide, L"Final glide"), 1)
FIELDS(CThumbFlarm, L"", 2)
PLAIN(CThumbOptiOLCliga, L"OLC Liga")
VALUE(CThumbOptiAAT, L"AAT")
FIELDS(CThumbETA, L"ETA", 3)

#undef PLAIN
#undef VALUE
#undef FIELDS

CThumbVOR::CThumbVOR(HDC screen, const int widths[kThumbSegments], int height)
    : CThumbFieldSet(screen, widths, height, L"VOR", 3),
      iAltUnit(igVorAltUnit),
      iDistUnit(igVorDistUnit),
      iSpeedUnit(igEtaSpeedUnit) {}

// --- value formatting ----------------------------------------------------------------------

void CThumbTAS::Format(float kmh, CString& text, CString& unit) const {
  const int u = UnitOf(kSpeedUnit);
  text = Fmt(L"%.0f", kmh * gUnitFactor[u]);
  unit = gUnitName[u];
}

void CThumbQNH::Format(float hpa, CString& text, CString& unit) const {
  text = Fmt(L"%.0f", hpa);
  unit = L"hPa";
}

void CThumbTC::Format(float radians, CString& text, CString& unit) const {
  text.Format(L"%03d", Degrees(radians));
  unit = L"\x00b0";
}

void CThumbOptiTriangle::Format(float km, CString& text, CString& unit) const { Distance(km, text, unit); }
void CThumbOptiOLCjojo::Format(float km, CString& text, CString& unit) const { Distance(km, text, unit); }
void CThumbOptiDMStJojo::Format(float km, CString& text, CString& unit) const { Distance(km, text, unit); }
void CThumbOptiAAT::Format(float km, CString& text, CString& unit) const { Distance(km, text, unit); }

void CThumbLD::Format(float ratio, CString& text, CString& unit) const {
  text = Fmt(L"%.0f", ratio);
  unit.Empty();
}

void CThumbAverager::Format(float ms, CString& text, CString& unit) const {
  const int u = UnitOf(kClimbUnit);
  text = Fmt(L"%+.1f", ms * gUnitFactor[u]);
  unit = gUnitName[u];
}

void CThumbMC::Format(float ms, CString& text, CString& unit) const {
  const int u = UnitOf(kClimbUnit);
  text = Fmt(L"%.1f", ms * gUnitFactor[u]);
  unit = gUnitName[u];
}

void CThumbStartGate::SetInt(int seconds) { ShowValue(MinutesSeconds(seconds), L"min"); }

// --- field formatting ----------------------------------------------------------------------

void CThumbWindNumeric::Format(CString& text, CString& unit) const {
  const int u = UnitOf(kSpeedUnit);
  text.Format(L"%03d/%.0f", Degrees(afField[1]), afField[0] * gUnitFactor[u]);
  unit = afField[2] != 0 ? CString(L"manual") : CString(gUnitName[u]);
}

void CThumbWindGraphic::Format(CString& text, CString& unit) const {
  const int u = UnitOf(kSpeedUnit);
  text.Format(L"%03d", Degrees(afField[1]));
  unit = Fmt(L"%.0f", afField[0] * gUnitFactor[u]);
}

void CThumbGoal::Format(CString& text, CString& unit) const {
  const int u = UnitOf(kAltitudeUnit);
  text = Fmt(L"%+.0f", afField[0] * gUnitFactor[u]);
  unit = HoursMinutes(afField[2]);
  if (afField[1] == 0) unit += L" ?";  // the finish elevation is not known
}

void CThumbGoal2::Format(CString& text, CString& unit) const { Distance(afField[0], text, unit); }

void CThumbNextWP::Format(CString& text, CString& unit) const {
  Distance(afField[1], text, unit);
  CString bearing;
  bearing.Format(L" %03d\x00b0", Degrees(afField[2]));
  unit += bearing;
}

void CThumbFlarm::Format(CString& text, CString& unit) const {
  if (afField[1] == -1.0f) {  // no alarm target
    text.Empty();
    unit.Empty();
    return;
  }
  text.Format(L"%03d", Degrees(afField[1]));
  unit = Fmt(L"%+.0f m", afField[0]);
}

void CThumbVOR::Format(CString& text, CString& unit) const {
  const int d = iDistUnit >= 0 && iDistUnit < kUnitCount ? iDistUnit : 1;
  const int a = iAltUnit >= 0 && iAltUnit < kUnitCount ? iAltUnit : 5;
  text.Format(L"%03d %.1f", Degrees(afField[0]), afField[1] * gUnitFactor[d]);
  unit.Format(L"%s %.0f %s", gUnitName[d], afField[2] * gUnitFactor[a], gUnitName[a]);
}

void CThumbETA::Format(CString& text, CString& unit) const {
  text = HoursMinutes(afField[1]);
  unit = HoursMinutes(afField[0]);
}

void CThumbPlanTask::Format(CString& text, CString& unit) const {
  Distance(afField[0], text, unit);
  if (afField[2] != 0) unit += L" FAI";
}

// --- the time box ---------------------------------------------------------------------------

int (*CThumbTimeGPS::pfTimeOfDay)() = nullptr;

int CThumbTimeGPS::Refresh() {
  if (!iShown) return 0;
  const int seconds = pfTimeOfDay ? pfTimeOfDay() : -1;
  if (seconds < 0) {
    SetState(ThumbStateRedraw);
    return 0;
  }
  CString hm, ss;
  hm.Format(L"%02d:%02d", seconds / 3600 % 24, seconds / 60 % 60);
  ss.Format(L":%02d", seconds % 60);
  ShowValue(hm, ss);
  return 1;
}

void CThumbTimeGPS::ShowPdaTitle() { SetTitle(ThumbText(kTextPda, L"PDA")); }

// --- the factory -----------------------------------------------------------------------------

CThumb* CreateThumb(int type, HDC screen) {
  // Segment widths of each kind (the box is their sum wide and 50 high).
  static const int kWidths[kThumbTypeCount][kThumbSegments] = {
      {42}, {42}, {54}, {42}, {42}, {45}, {45}, {42}, {50}, {42, 42, 42, 42},
      {42}, {50}, {50}, {78}, {44, 44}, {50}, {232}, {50}, {45}, {88},
      {38, 44, 38}, {50}, {88}, {232}, {44}, {20, 50}, {100}, {45}, {100}, {100},
  };
  if (type < 0 || type >= kThumbTypeCount) return nullptr;
  const int* w = kWidths[type];
  const int h = kThumbHeight;
  switch (type) {
    case ThumbGS: return new CThumbGS(screen, w, h);
    case ThumbTAS: return new CThumbTAS(screen, w, h);
    case ThumbQNH: return new CThumbQNH(screen, w, h);
    case ThumbTrack: return new CThumbTrack(screen, w, h);
    case ThumbTC: return new CThumbTC(screen, w, h);
    case ThumbOptiTriangle: return new CThumbOptiTriangle(screen, w, h);
    case ThumbOptiOLCjojo: return new CThumbOptiOLCjojo(screen, w, h);
    case ThumbLD: return new CThumbLD(screen, w, h);
    case ThumbAlt: return new CThumbAlt(screen, w, h);
    case ThumbPlanTask: return new CThumbPlanTask(screen, w, h);
    case ThumbAverager: return new CThumbAverager(screen, w, h);
    case ThumbTimeGPS: return new CThumbTimeGPS(screen, w, h);
    case ThumbWindGraphic: return new CThumbWindGraphic(screen, w, h);
    case ThumbWindNumeric: return new CThumbWindNumeric(screen, w, h);
    case ThumbGoal: return new CThumbGoal(screen, w, h);
    case ThumbMC: return new CThumbMC(screen, w, h);
    case ThumbNearestAS: return new CThumbNearestAS(screen, w, h);
    case ThumbAltRadar: return new CThumbAltRadar(screen, w, h);
    case ThumbOptiDMStJojo: return new CThumbOptiDMStJojo(screen, w, h);
    case ThumbAltBaro: return new CThumbAltBaro(screen, w, h);
    case ThumbNextWP: return new CThumbNextWP(screen, w, h);
    case ThumbStartGate: return new CThumbStartGate(screen, w, h);
    case ThumbAltGPS: return new CThumbAltGPS(screen, w, h);
    case ThumbQuennet: return new CThumbQuennet(screen, w, h);
    case ThumbGoal2: return new CThumbGoal2(screen, w, h);
    case ThumbFlarm: return new CThumbFlarm(screen, w, h);
    case ThumbOptiOLCliga: return new CThumbOptiOLCliga(screen, w, h);
    case ThumbOptiAAT: return new CThumbOptiAAT(screen, w, h);
    case ThumbVOR: return new CThumbVOR(screen, w, h);
    case ThumbETA: return new CThumbETA(screen, w, h);
  }
  return nullptr;
}
