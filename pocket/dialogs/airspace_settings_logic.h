// The rules of the two airspace settings dialogs apart from their windows: the nine warning
// distances (red <= yellow <= green in every row) with the quiet time, and the class
// filter with the maximum altitude.
#pragma once
#include <cstdint>

#include "base/cstring.h"
#include "base/wintypes.h"

// Distances dialog: fields 0..2 horizontal, 3..5 below, 6..8 above (red, yellow, green),
// field 9 the quiet time in seconds.
inline constexpr int kDistanceFields = 10;
struct DistanceFields {
  float value[kDistanceFields] = {};
  BOOL alarmDialog = FALSE;
  BOOL alarmSound = FALSE;
};
// From the settings, in the display units (altitude and distance factors).
DistanceFields DistanceFieldsFromSettings(double altitudeFactor, double distanceFactor);
// The row order rule for one field (it may change the value).
void OrderDistanceField(DistanceFields& fields, int field);
void StepDistanceField(DistanceFields& fields, int field, bool coarse, bool up);
CString DistanceFieldText(const DistanceFields& fields, int field);
// OK: thresholds, watch ranges, interval and flags.
void ApplyDistanceFields(const DistanceFields& fields, double altitudeFactor, double distanceFactor);

// Classes dialog.
struct AirspaceClassBox {
  int id;
  const wchar_t* text;
  short x, y;
  uint16_t bit;
};
inline constexpr int kClassBoxes = 16;
extern const AirspaceClassBox kAirspaceClassBoxes[kClassBoxes];

struct MaxAltitudeField {
  float value = 0;
  BOOL flightLevel = FALSE;
};
MaxAltitudeField MaxAltitudeFromSetting(float maxAltitude, int altitudeUnit);
void SwitchMaxAltitudeFlightLevel(MaxAltitudeField& field, BOOL on, double altitudeFactor);
void StepMaxAltitude(MaxAltitudeField& field, bool coarse, bool up);
// Metres as the setting keeps them (negative for a flight level).
float MaxAltitudeMetres(const MaxAltitudeField& field, double altitudeFactor);

struct ClassesApplied {
  BOOL maxAltitudeChanged = FALSE;
  BOOL layersRedrawn = FALSE;
};
// OK: the maximum altitude (the pseudo airspace rewritten and forgotten by the watch list),
// the class mask and the show-all flag (the airspace layers of both map screens redrawn).
ClassesApplied ApplyAirspaceClasses(const MaxAltitudeField& field, double altitudeFactor, uint16_t mask, BOOL showAll);
