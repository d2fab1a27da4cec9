// The arithmetic of the settings pages, apart from their windows: the step sizes, the
// altitude page's QNH search, the unit lists' places, the packing of the flight-computer
// switches into their setting bytes and the GPS page's device defaults and live-view text. The pages call these; tests call them directly.
#pragma once
#include "base/cstring.h"
#include "base/wintypes.h"
#include "pocket/dialogs/step_buttons.h"

// --- Altitude pages ---------------------------------------------------------------------

// Fields of the first altitude page.
enum AltitudeField { kFieldBaro = 0, kFieldGps = 1, kFieldSafety = 2, kFieldQnh = 3, kFieldYellow = 4 };
inline constexpr int kAltitudeFields = 5;

// The signed step of a button on a field of the first page, for the tap count and the
// field's current value (the safety heights step finer up to 200).
float AltitudeStep(int field, int button, int count, float value);
// The same for the second page (0 height above ground, 1 geoid correction).
float Altitude2Step(int field, int button, int count);

// The values of the first page, in the shown units (QNH in hPa).
struct AltitudeValues {
  float field[kAltitudeFields] = {};
  float pressureAltitude = 0;  // m, of the latest fix
  bool hasPressure = false;    // the position input delivers a pressure altitude
  float altitudeFactor = 1;    // metres to the altitude unit
  float arrivalFactor = 1;     // metres to the arrival-height unit
};
// One step on a field of the first page with its limits, rounding and coupling: a new
// barometric altitude looks for the QNH that gives it (and is refused when none lies in
// 970..1050 hPa), a new QNH gives the barometric altitude.
void StepAltitudeField(AltitudeValues& values, int field, float step);
// The safety heights' upper limit: 800 m in the arrival-height unit, rounded to hundreds.
float SafetyHeightLimit(float arrivalFactor);
// One step on a field of the second page; `metres` when the altitude unit is metres.
void StepAltitude2Field(float& value, int field, float step, bool metres);

// --- Units pages --------------------------------------------------------------------------

// The place of unit `unit` in quantity row `row` of the choice table, -1 when it has none.
int UnitPlace(int row, int unit);
// The unit at place `place` of row `row`, -1 for an empty or missing place.
int UnitAtPlace(int row, int place);
// The VOR box's altitude list: the altitude row followed by "FL" (unit 11).
int VorAltitudePlace(int unit);
int VorAltitudeUnitAt(int place);
inline constexpr int kUnitFlightLevel = 11;
// The variation in whole degrees; a western value gets "--" in front of its minus sign.
CString VariationText(float degrees);
// "-" and "+" of the variation: one degree at a time, not past -170 and 170.
float StepVariation(float degrees, bool up);

// --- Flight computer and operation mode pages ---------------------------------------------

inline constexpr int kFlightComputerOn = 0x80;
inline constexpr int kSwitchOn = 0x80;
// The circle-mode targets in list order ("Climb", "no chng.", "Zoom 3" .. "Zoom 7") and the
// value each stands for: bits 0..2 the zoom level (0 unchanged), bits 3..4 the screen.
inline constexpr int kCircleTargets = 7;
extern const int kCircleTargetValues[kCircleTargets];
// The list position of the target a circle mode holds, -1 when no target has its value.
int CircleTargetPosition(BYTE circleMode);
// The level (0 red, 1 yellow, 2 green) held in bits 5..6 of the circle mode and in bits
// 0..1 of the wind setting.
int CircleLevel(BYTE circleMode);
int WindLevel(BYTE windFrom);
// The circle mode from a list value and level (-1: no selection, the stored part is kept;
// a level past green counts as green), on with bit 7.
BYTE PackCircleMode(BYTE previous, int targetValue, int level, bool on);
BYTE PackWindFrom(BYTE previous, int level, bool on);
// The flight-computer setting: on, the kind + 0x80 (kindChanged when the kind differs
// from the one stored); off, only the on bit cleared.
int PackFlightComputer(int previous, bool on, int kind, bool& kindChanged);
// The automatic checklist index: the chosen entry's value (-1 "<Select checklist>") when
// the box is checked, else -2.
int PackAutomaticChecklist(bool checked, int chosenValue);
// The page button texts of the settings cycle.
CString FlightComputerPageText(bool computerOn);
CString OperationModePageText(bool computerOn);

// --- GPS interface page -------------------------------------------------------------------

inline constexpr int kSpeedChoices = 8;
extern const int kSpeedList[kSpeedChoices];
// The list index of a speed, -1 when it is not in the list.
int SpeedIndex(int baud);
struct PortDefaults {
  int baud;
  int port;
};
// The speed and port number a device kind brings along when it is chosen.
PortDefaults DeviceDefaults(int kind);
// Device kinds whose speed the pilot chooses; the SiRF switch only for the user-defined one.
bool SpeedChoosable(int kind);
inline bool SirfChoosable(int kind) { return kind == 0; }
// Appends received bytes to the live view's text and keeps its last 1900 characters;
// FALSE when nothing was received.
inline constexpr int kLiveViewKeep = 1900;
BOOL AppendLiveText(CString& view, const CString& received);
