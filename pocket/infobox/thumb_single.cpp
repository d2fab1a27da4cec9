#include "thumb_single.h"

#include <cmath>

#include "pocket/core/none_markers.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"
#include "thumb_sources.h"
#include "thumb_texts.h"
#include "thumb_units.h"

namespace {

constexpr LPCTSTR kDegreeSign = L"\x00b0";

CString UnitWithSuffix(int unit, LPCTSTR suffix) {
  CString text = UnitName(unit);
  text += suffix;
  return text;
}

}  // namespace

// --- the shared pattern --------------------------------------------------------------------

CThumbFloat::CThumbFloat(HDC screen, const int widths[kThumbSegments], int height, LPCTSTR title)
    : CThumb(screen, widths, height) {
  SetTitle(title);
}

void CThumbFloat::Update() {
  Guard guard(Lock());
  if (!BeginUpdate()) return;
  DrawValue(Format(fValue));
  int cache = 1;
  const CString unit = UnitLine(cache);
  if (aiUnitCache[0] != cache) {
    DrawUnit(unit);
    aiUnitCache[0] = cache;
  }
}

void CThumbPushed::SetValue(float value) {
  Guard guard(Lock());
  fValue = value;
  Update();
}

#define CONSTRUCT(Name, Base, title) \
  Name::Name(HDC screen, const int widths[kThumbSegments], int height) : Base(screen, widths, height, title) {}

CONSTRUCT(CThumbGS, CThumbFloat, L"GS")
CONSTRUCT(CThumbTAS, CThumbPushed, L"TAS")
CONSTRUCT(CThumbQNH, CThumbPushed, L"QNH")
CONSTRUCT(CThumbTrack, CThumbFloat, L"Track")
CONSTRUCT(CThumbTC, CThumbPushed, ThumbText(kTextBear, L"Bear"))
CONSTRUCT(CThumbLD, CThumbPushed, L"L/D")
CONSTRUCT(CThumbAlt, CThumbFloat, L"---")
CONSTRUCT(CThumbAverager, CThumbPushed, L"Avg.")
CONSTRUCT(CThumbMC, CThumbPushed, L"MC")
CONSTRUCT(CThumbOptiTriangle, CThumbPushed, L"Drei")
CONSTRUCT(CThumbOptiOLCjojo, CThumbPushed, L"OLC Yo-yo")
CONSTRUCT(CThumbOptiDMStJojo, CThumbPushed, L"DMST Yo-yo")
CONSTRUCT(CThumbOptiAAT, CThumbPushed, L"AAT")
#undef CONSTRUCT

// --- speeds, angles, ratios -----------------------------------------------------------------

void CThumbGS::Refresh() {
  Guard guard(Lock());
  fValue = ThumbSources().GroundSpeed();
  Update();
}

CString CThumbGS::Format(float kmh) {
  if (IsNone(kmh)) return L"---";
  // The format is chosen before printf rounds: 9.96 shows as 10.0.
  const double shown = kmh * UnitFactor(ThumbUnit(QuantitySpeed));
  return NumberText(shown < 10 ? L"%.1f" : L"%.0f", shown);
}

CString CThumbGS::UnitLine(int& cache) {
  cache = ThumbUnit(QuantitySpeed);
  return UnitName(cache);
}

CString CThumbTAS::Format(float kmh) {
  if (IsNone(kmh)) return L"---";
  return NumberText(L"%.0f", kmh * UnitFactor(ThumbUnit(QuantitySpeed)));
}

CString CThumbTAS::UnitLine(int& cache) {
  cache = ThumbUnit(QuantitySpeed);
  return UnitName(cache);
}

CString CThumbQNH::Format(float hpa) { return IsNone(hpa) ? CString(L"---") : NumberText(L"%.0f", hpa); }
CString CThumbQNH::UnitLine(int& cache) {
  cache = 1;
  return L"hPa";
}

void CThumbTrack::Refresh() {
  Guard guard(Lock());
  fValue = ThumbSources().Track();
  Update();
}

CString CThumbTrack::Format(float radians) {
  if (IsNone(radians)) return L"---";
  CString text;
  text.Format(L"%03d", int(Degrees(radians)));
  return text;
}

CString CThumbTrack::UnitLine(int& cache) {
  cache = 1;
  return kDegreeSign;
}

CString CThumbTC::Format(float radians) {
  return IsNone(radians) ? CString(L"---") : NumberText(L"%.0f", Degrees(radians));
}

CString CThumbTC::UnitLine(int& cache) {
  cache = 1;
  return kDegreeSign;
}

CString CThumbLD::Format(float ratio) {
  if (!(ratio > 0 && ratio < 500)) return L"***";
  CString text;
  text.Format(L"%4d", int(ratio + 0.5f));
  return text;
}

CString CThumbLD::UnitLine(int& cache) {
  cache = 1;
  return L" ";
}

// --- altitude and climb ----------------------------------------------------------------------

void CThumbAlt::Refresh() {
  Guard guard(Lock());
  fValue = ThumbSources().Altitude(4, true);
  Update();
}

CString CThumbAlt::Format(float metres) {
  if (IsNone(metres)) return L"XXX";
  return NumberText(L"%.0f", metres * UnitFactor(ThumbUnit(QuantityAltitude)));
}

CString CThumbAlt::UnitLine(int& cache) {
  cache = ThumbUnit(QuantityAltitude);
  return UnitWithSuffix(cache, L" MSL");
}

CString CThumbAverager::Format(float ms) {
  if (IsNone(ms)) return L"---";
  const float shown = float(ms * UnitFactor(ThumbUnit(QuantityVertical)));
  const float magnitude = std::fabs(shown);
  CString text = shown < 0 ? L"- " : L"+ ";
  text += NumberText(magnitude < 10 ? L"%.1f" : L"%.0f", magnitude);
  return text;
}

CString CThumbAverager::UnitLine(int& cache) {
  cache = ThumbUnit(QuantityVertical);
  return UnitName(cache);
}

void CThumbMC::Update() {
  Guard guard(Lock());
  // The MacCready box draws while hidden as well, so it is right the moment it is shown.
  const int shown = iShown;
  iShown = 1;
  CThumbFloat::Update();
  iShown = shown;
}

CString CThumbMC::Format(float ms) {
  return IsNone(ms) ? CString(L"---") : NumberText(L"%.1f", ms * UnitFactor(ThumbUnit(QuantityVertical)));
}

CString CThumbMC::UnitLine(int& cache) {
  cache = ThumbUnit(QuantityVertical);
  return UnitName(cache);
}

// --- optimisation distances ------------------------------------------------------------------

namespace {

CString OptimisationText(float km) {
  if (IsNone(km)) return L"---";
  const double shown = Single(km * UnitFactor(ThumbUnit(QuantityDistance)));
  return NumberText(shown < 1000 ? L"%.1f" : L"%.0f", shown);
}

}  // namespace

#define OPTIMISATION(Name)                                   \
  CString Name::Format(float km) { return OptimisationText(km); } \
  CString Name::UnitLine(int& cache) {                       \
    cache = ThumbUnit(QuantityDistance);                     \
    return UnitName(cache);                                  \
  }
OPTIMISATION(CThumbOptiTriangle)
OPTIMISATION(CThumbOptiOLCjojo)
OPTIMISATION(CThumbOptiDMStJojo)
OPTIMISATION(CThumbOptiAAT)
#undef OPTIMISATION

// --- height above terrain --------------------------------------------------------------------

CThumbAltRadar::CThumbAltRadar(HDC screen, const int widths[kThumbSegments], int height)
    : CThumb(screen, widths, height) {
  SetTitle(L"Radar");
}

void CThumbAltRadar::Refresh() {
  Guard guard(Lock());
  CThumbSources& sources = ThumbSources();
  const int elevation = bogAirspaceTest ? sources.ScreenCentreElevation() : sources.FixElevation();
  shElevation = int16_t(elevation);
  if (elevation == kNoElevation) {
    iState = ThumbStateNotAvailable;  // drawn by the next Update
  } else {
    SetState(ThumbStateInvalidate);
  }
  const float altitude = sources.Altitude(4, true);
  // Without an altitude there is no clearance to show.
  shClearance = IsNone(altitude) || elevation == kNoElevation ? kNoElevation : int16_t(int(altitude) - elevation);
  Update();
}

void CThumbAltRadar::Update() {
  Guard guard(Lock());
  if (!BeginUpdate()) return;
  const int unit = ThumbUnit(QuantityAltitude);
  DrawValue(shClearance == kNoElevation ? CString(L"---") : NumberText(L"%.0f", shClearance * UnitFactor(unit)));
  if (aiUnitCache[0] != unit) {
    DrawUnit(UnitWithSuffix(unit, L" AGL"));
    aiUnitCache[0] = unit;
  }
}

// --- time of day -----------------------------------------------------------------------------

CThumbTimeGPS::CThumbTimeGPS(HDC screen, const int widths[kThumbSegments], int height)
    : CThumb(screen, widths, height) {
  SetTitle(L"UTC");
}

void CThumbTimeGPS::Refresh() { Update(); }

void CThumbTimeGPS::Update() {
  Guard guard(Lock());
  if (!iShown) return;
  if (iState == ThumbStateInvalidate) iState = ThumbStateValue;
  const int seconds = ThumbSources().TimeOfDay();
  if (seconds < 0 && iState >= 0) {
    SetState(ThumbStateRedraw);
    return;
  }
  if (seconds < 0) {
    // Value mode before the first time is known.
    DrawValue(L"--:--");
    DrawUnit(L":--");
    return;
  }
  // A known time replaces a state text.
  const CString text = FormatSeconds(seconds, TRUE);
  DrawValue(text.Left(5));
  DrawUnit(text.Mid(5, 3));
}

void CThumbTimeGPS::ShowPdaTitle() { SetTitle(ThumbText(kTextPda, L"PDA")); }

// --- start gate ------------------------------------------------------------------------------

CThumbStartGate::CThumbStartGate(HDC screen, const int widths[kThumbSegments], int height)
    : CThumb(screen, widths, height) {
  SetTitle(L"Start");
}

void CThumbStartGate::SetInt(int seconds) {
  Guard guard(Lock());
  lSeconds = seconds;
  Update();
}

void CThumbStartGate::Update() {
  Guard guard(Lock());
  if (!BeginUpdate()) return;
  if (lSeconds < 0) {
    // Before the gate opens (or while the checker lags): highlighted.
    const CString text = L"#" + FormatSeconds(lSeconds == INT32_MIN ? INT32_MAX : -lSeconds, FALSE);
    DrawValue(text.Left(6));
    DrawUnit(text.Mid(6, 3));
  } else {
    const CString text = FormatSeconds(lSeconds, FALSE);
    DrawValue(text.Left(5));
    DrawUnit(text.Mid(5, 3));
  }
}

void CThumbStartGate::SetState(int state) {
  Guard guard(Lock());
  if (state == ThumbStateInvalidate || !ThumbSources().StartRecognised()) CThumb::SetState(state);
}
