// The navigation three-row boxes: VOR radial, arrival time, and the OLC league window.
#include <cfloat>
#include <cmath>

#include "pocket/core/number_helpers.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"
#include "thumb_rows.h"
#include "thumb_sources.h"
#include "thumb_units.h"

namespace {

constexpr LPCTSTR kDegreeSign = L"\x00b0";
constexpr int kUnitNauticalMiles = 2;
constexpr int kUnitFlightLevel = 11;
constexpr int kUnitHours = 15;
constexpr int kUnitMinutes = 16;
constexpr DWORD kBlinkMs = 1500;

int VorDistanceUnit() { return CheckedUnit(igVorDistUnit, 1); }
int VorAltitudeUnit() { return CheckedUnit(igVorAltUnit, 5); }
int EtaSpeedUnit() { return CheckedUnit(igEtaSpeedUnit, 0); }

// Seconds as an int for the time formatter; none markers and out-of-range values are none.
bool WholeSeconds(float seconds, int& out) {
  if (!(seconds >= 0 && seconds < 2.0e9f)) return false;
  out = int(seconds);
  return true;
}

}  // namespace

// --- VOR -------------------------------------------------------------------------------------------------

CThumbVOR::CThumbVOR(HDC screen, const int widths[kThumbSegments], int height)
    : CThumbRows(screen, widths, height, L"VOR", {UnitName(VorDistanceUnit()), UnitName(VorAltitudeUnit())}) {}

void CThumbVOR::SetField(int field, float value) {
  Guard guard(Lock());
  switch (field) {
    case 0: fRadial = value; break;
    case 1: fDistance = value; break;
    case 2:
      fAltitude = value;
      Update();
      break;
    default: break;
  }
}

void CThumbVOR::Update() {
  Guard guard(Lock());
  if (!BeginUpdate(iState)) return;
  const int distUnit = VorDistanceUnit(), altUnit = VorAltitudeUnit();
  DrawRow(0, IsNone(fRadial) ? CString(L"---") : NumberText(L"%.0f", Degrees(fRadial)));
  if (IsNone(fDistance)) {
    DrawRow(1, L"---");
  } else {
    const double d = Single(fDistance * UnitFactor(distUnit));
    // Around the 30 NM of a VOR reporting point the pilot wants the exact figure.
    LPCTSTR format = distUnit == kUnitNauticalMiles && d >= 28 && d <= 32 ? L"%.3f" : d < 10 ? L"%.1f" : L"%.0f";
    DrawRow(1, NumberText(format, d));
  }
  if (IsNone(fAltitude))
    DrawRow(2, L"---");
  else if (altUnit == kUnitFlightLevel)
    DrawRow(2, NumberText(L"%.0f", fAltitude * 3.28 * 0.01));
  else
    DrawRow(2, NumberText(L"%.0f", RoundDecimals(fAltitude * UnitFactor(altUnit), -2)));
  if (aiUnitCache[0] != distUnit || aiUnitCache[1] != altUnit) {
    DrawCaption(0, kDegreeSign);
    DrawCaption(1, UnitName(distUnit));
    DrawCaption(2, UnitName(altUnit));
    aiUnitCache[0] = distUnit;
    aiUnitCache[1] = altUnit;
  }
  DrawFrame();
}

// --- ETA -------------------------------------------------------------------------------------------------

CThumbETA::CThumbETA(HDC screen, const int widths[kThumbSegments], int height)
    : CThumbRows(screen, widths, height, L"ETA", {UnitName(EtaSpeedUnit()), L"UTC", L":XX"}) {
  rcValue[2].bottom = rcCaption[2].bottom = iHeight - 1;
}

void CThumbETA::SetField(int field, float value) {
  Guard guard(Lock());
  switch (field) {
    case 0: fTimeToGoal = value; break;
    case 1: fArrival = value; break;
    case 2:
      fSpeed = value;
      Update();
      break;
    default: break;
  }
}

void CThumbETA::Update() {
  Guard guard(Lock());
  if (!BeginUpdate(iState)) return;
  int toGoal = 0, arrival = 0;
  if (WholeSeconds(fTimeToGoal, toGoal)) {
    const CString text = FormatSeconds(toGoal, FALSE);
    DrawRow(0, text.Left(5));
    DrawCaption(0, text.Mid(5, 3));
    DrawRow(1, WholeSeconds(fArrival, arrival) ? FormatSeconds(arrival, TRUE).Left(5) : CString(L"XX:XX"));
  } else {
    DrawRow(0, L"XX:XX");
    DrawCaption(0, L":XX");
    DrawRow(1, L"XX:XX");
  }
  const int unit = EtaSpeedUnit();
  if (IsNone(fSpeed))
    DrawRow(2, L"---");
  else
    DrawRow(2, NumberText(L"%.0f", fSpeed * UnitFactor(unit)), fSpeed <= 0);
  if (aiUnitCache[0] != unit) {
    DrawCaption(1, L"UTC");
    DrawCaption(2, UnitName(unit));
    aiUnitCache[0] = unit;
  }
  DrawFrame();
}

// --- OLC league window ---------------------------------------------------------------------------------

CThumbOptiOLCliga::CThumbOptiOLCliga(HDC screen, const int widths[kThumbSegments], int height)
    : CThumbRows(screen, widths, height, L"OLC Liga",
                 {UnitName(ThumbUnit(QuantitySpeed)), UnitName(ThumbUnit(QuantityAltitude)), L"min"}) {}

void CThumbOptiOLCliga::Refresh() {
  Guard guard(Lock());
  const SLeagueWindow window = ThumbSources().LeagueWindow();
  fHeightDifference = window.heightDifference;
  lElapsed = window.elapsed;
  // No time in the window yet: no speed (rather than a division by zero).
  fSpeed = lElapsed > 0 ? float(window.distance * 3600.0 / lElapsed) : FLT_MAX;
  Update();
}

void CThumbOptiOLCliga::Update() {
  Guard guard(Lock());
  if (!BeginUpdate(iState)) return;
  const int speedUnit = ThumbUnit(QuantitySpeed), altUnit = ThumbUnit(QuantityAltitude);
  DrawRow(0, IsNone(fSpeed) ? CString(L"---") : NumberText(L"%.1f", fSpeed * UnitFactor(speedUnit)));
  const double height = fHeightDifference * UnitFactor(altUnit);
  DrawRow(1, IsNone(fHeightDifference) ? CString(L"---") : NumberText(L"%.0f", height), height < 0);

  const DWORD now = ThumbSources().Ticks();
  if (int32_t(now - dwBlinkDeadline) >= 0) {
    iBlinkPhase = !iBlinkPhase;
    dwBlinkDeadline = now + kBlinkMs;
  }
  // Seconds left of the window; a window overrun counts as none left.
  const int32_t remaining = lElapsed < kWindow ? kWindow - lElapsed : 0;
  int row2Unit = -1;
  if (iBlinkPhase && remaining >= 30) {
    const float sink = fHeightDifference / float(remaining);
    if (sink >= 0.4f && sink <= 4.0f) {
      const float speed = ThumbSources().SpeedForSink(sink);
      if (speed >= 0) {
        DrawRow(2, NumberText(L"%.0f", speed * UnitFactor(speedUnit)));
        row2Unit = speedUnit;
      }
    }
  }
  if (row2Unit < 0) {
    const CString text = FormatSeconds(remaining, FALSE);
    if (remaining >= 3600) {
      DrawRow(2, text.Mid(1, 4));
      row2Unit = kUnitHours;
    } else {
      DrawRow(2, text.Right(5));
      row2Unit = kUnitMinutes;
    }
  }
  if (aiUnitCache[0] != speedUnit || aiUnitCache[1] != altUnit) {
    DrawCaption(0, UnitName(speedUnit));
    DrawCaption(1, UnitName(altUnit));
    aiUnitCache[0] = speedUnit;
    aiUnitCache[1] = altUnit;
  }
  if (aiUnitCache[2] != row2Unit) {
    DrawCaption(2, UnitName(row2Unit));
    aiUnitCache[2] = row2Unit;
  }
  DrawFrame();
}
