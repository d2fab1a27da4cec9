/*
 * Works out what a tap or a choice on the settings pages changes, without touching a window. For
 * the altitudes the caller first asks for a signed step and then passes it to a step function,
 * which snaps, limits and rounds the value in place and keeps barometric altitude and QNH coupled.
 * The rest converts between list positions and stored values, with -1 for no match or no
 * selection, and packs switches into the bits of a setting.
 */
#include "pocket/dialogs/settings_steps.h"

#include <algorithm>
#include <cfloat>

#include "pocket/core/atmosphere.h"
#include "pocket/core/number_helpers.h"
#include "pocket/core/settings_names.h"

namespace {

float Signed(int button, float magnitude) { return IsDownStep(button) ? -magnitude : magnitude; }

// Steps by the tap count: presses 1 to 5, 6 to 10, from 11.
float ByCount(int count, float first, float second, float third) {
  return count < 5 ? first : count < 10 ? second : third;
}

float Clamp(float value, float low, float high) { return std::min(std::max(value, low), high); }

}  // namespace

float AltitudeStep(int field, int button, int count, float value) {
  const bool coarse = IsCoarseStep(button);
  switch (field) {
    case kFieldBaro:
      return Signed(button, coarse ? ByCount(count, 20, 50, 100) : ByCount(count, 1, 5, 5));
    case kFieldQnh:
      return Signed(button, coarse ? ByCount(count, 1, 5, 10) : ByCount(count, 0.1f, 0.2f, 0.5f));
    case kFieldSafety:
    case kFieldYellow:
      // The value before the step decides: "+ +" at 200 still steps by 20, and from 220 on the
      // coarse step is 50, later 100.
      if (value <= 200) return Signed(button, coarse ? 20 : 1);
      return Signed(button, coarse ? ByCount(count, 50, 100, 100) : ByCount(count, 2, 5, 5));
    default:
      return 0;  // the GPS altitude is shown only
  }
}

float Altitude2Step(int field, int button, int count) {
  const bool coarse = IsCoarseStep(button);
  if (field == 0) return Signed(button, coarse ? (count < 5 ? 20 : 50) : (count < 5 ? 2 : 10));
  if (field == 1) return Signed(button, coarse ? 10 : 1);
  return 0;
}

float SafetyHeightLimit(float arrivalFactor) {
  // With 3.28084 feet to the metre, 2624.7 rounds to 26 hundreds, so the limit is 2600.
  return float(IntRound(800.0 * arrivalFactor / 100.0) * 100);
}

void StepAltitudeField(AltitudeValues& v, int field, float step) {
  if (field < 0 || field >= kAltitudeFields || field == kFieldGps) return;
  float& value = v.field[field];
  const float before = value;
  SnapToNextMultiple(value, step);
  switch (field) {
    case kFieldBaro: {
      value = Clamp(value, -100, 5000);
      RoundDecimalsInPlaceF(value, 0);
      // The QNH under which the pressure altitude reads as the entered altitude.
      const float qnh = AltitudeToPressure(v.pressureAltitude - value / v.altitudeFactor);
      // FLT_MAX means that no QNH was found. The old altitude is put back and the QNH is left
      // alone, so the two still belong together.
      if (qnh == FLT_MAX) {
        value = before;
        return;
      }
      v.field[kFieldQnh] = qnh;
      // The altitude isn't derived again from the rounded QNH, so the pilot's entry stands as
      // stepped.
      RoundDecimalsInPlaceF(v.field[kFieldQnh], 1);
      return;
    }
    case kFieldQnh:
      value = Clamp(value, 970, 1050);
      RoundDecimalsInPlaceF(value, 1);
      // Without a pressure altitude there is nothing to derive from, and the barometric field
      // keeps its value.
      if (v.hasPressure) {
        v.field[kFieldBaro] = (v.pressureAltitude - PressureToAltitude(value)) * v.altitudeFactor;
        RoundDecimalsInPlaceF(v.field[kFieldBaro], 0);
      }
      return;
    default:  // the safety heights
      value = Clamp(value, 0, SafetyHeightLimit(v.arrivalFactor));
      RoundDecimalsInPlaceF(value, 0);
      return;
  }
}

void StepAltitude2Field(float& value, int field, float step, bool metres) {
  SnapToNextMultiple(value, step);
  if (field == 0)
    value = Clamp(value, 0, metres ? 1000 : 3000);
  else
    value = metres ? Clamp(value, -200, 200) : Clamp(value, -800, 800);
  RoundDecimalsInPlaceF(value, 0);
}

int UnitPlace(int row, int unit) {
  if (row < 0 || row >= 7) return -1;
  // An empty place is -1 in the table; the test on `unit` keeps a negative unit from matching it.
  for (int place = 0; place < 4; ++place)
    if (gUnitChoiceTable[row][place] == unit && unit >= 0) return place;
  return -1;
}

int UnitAtPlace(int row, int place) {
  if (row < 0 || row >= 7 || place < 0 || place >= 4) return -1;
  return gUnitChoiceTable[row][place];
}

// Place 2 is the flight level in both directions, whatever row 0 of the table holds there.
int VorAltitudePlace(int unit) { return unit == kUnitFlightLevel ? 2 : UnitPlace(0, unit); }

int VorAltitudeUnitAt(int place) { return place == 2 ? kUnitFlightLevel : UnitAtPlace(0, place); }

CString VariationText(float degrees) {
  CString text;
  text.Format(L"%.0f", degrees);
  if (degrees < 0) text = L"--" + text;
  return text;
}

float StepVariation(float degrees, bool up) {
  if (up) return degrees < 170 ? degrees + 1 : degrees;
  return degrees > -170 ? degrees - 1 : degrees;
}

// 11 is 8 + 3, screen 1 with zoom 3; 24 is screen 3 and 8 is screen 1, both with the zoom
// unchanged.
const int kCircleTargetValues[kCircleTargets] = {24, 8, 11, 12, 13, 14, 15};

int CircleTargetPosition(BYTE circleMode) {
  for (int i = 0; i < kCircleTargets; ++i)
    if (kCircleTargetValues[i] == (circleMode & 0x1F)) return i;
  return -1;
}

int CircleLevel(BYTE circleMode) { return std::min((circleMode >> 5) & 3, 2); }

int WindLevel(BYTE windFrom) { return std::min(windFrom & 3, 2); }

BYTE PackCircleMode(BYTE previous, int targetValue, int level, bool on) {
  const int target = targetValue >= 0 ? (targetValue & 0x1F) : (previous & 0x1F);
  const int lvl = level >= 0 ? std::min(level, 2) : CircleLevel(previous);
  // Target 11 at level 1, switched on, gives 11 + 32 + 128 = 171. The target stays below 32 and
  // the level at most 2, so the parts never overlap and adding equals setting bits.
  return BYTE(target + 32 * lvl + (on ? kSwitchOn : 0));
}

BYTE PackWindFrom(BYTE previous, int level, bool on) {
  const int lvl = level >= 0 ? std::min(level, 2) : WindLevel(previous);
  return BYTE(lvl + (on ? kSwitchOn : 0));
}

int PackFlightComputer(int previous, bool on, int kind, bool& kindChanged) {
  kindChanged = false;
  // Off ignores the chosen kind and keeps the stored one for the next time; on without a selection
  // just sets the bit. Neither reports a changed kind.
  if (!on || kind < 0) return on ? previous | kFlightComputerOn : previous & ~kFlightComputerOn;
  // From a stored 0x82, kind 3 differs from 2, so it counts as changed and 0x83 is returned.
  kindChanged = kind != (previous & ~kFlightComputerOn);
  return kind + kFlightComputerOn;
}

int PackAutomaticChecklist(bool checked, int chosenValue) {
  if (!checked) return -2;
  // -2 is kept for the unchecked box, so anything lower than -1 becomes -1.
  return chosenValue >= -1 ? chosenValue : -1;
}

CString FlightComputerPageText(bool computerOn) { return computerOn ? L"1/3 >>>" : L"1/2 >>>"; }

CString OperationModePageText(bool computerOn) { return computerOn ? L"3/3 >>>" : L"2/2 >>>"; }

const int kSpeedList[kSpeedChoices] = {4800, 7200, 9600, 14400, 19200, 38400, 57600, 115200};

int SpeedIndex(int baud) {
  for (int i = 0; i < kSpeedChoices; ++i)
    if (kSpeedList[i] == baud) return i;
  return -1;
}

// Each speed here also stands in kSpeedList, so SpeedIndex finds it; a new default needs its entry
// there too.
PortDefaults DeviceDefaults(int kind) {
  switch (kind) {
    case 10: return {57600, 1};
    case 12: return {57600, 8};
    case 16:
    case 20: return {19200, 1};
    case 17: return {38400, 1};
    case 22: return {38400, 8};
    case 21: return {9600, 1};
    case 13: return {4800, 6};
    case 18: return {4800, 5};
    default: return {4800, 1};
  }
}

bool SpeedChoosable(int kind) { return kind == 0 || kind == 12 || kind == 13 || kind == 15; }

BOOL AppendLiveText(CString& view, const CString& received) {
  if (received.IsEmpty()) return FALSE;
  view += received;
  // The oldest text goes first: 1890 characters and 30 received ones lose 20 at the front.
  if (view.GetLength() > kLiveViewKeep) view = view.Right(kLiveViewKeep);
  return TRUE;
}
