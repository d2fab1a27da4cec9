// The airspace alarm's protocol apart from its dialog: which airspace a posted alarm
// names, the name line, the three fields (ceiling, floor in feet or flight levels, and the
// quiet time) with their steps and limits, and what OK and Esc do to the airspace record,
// the watch list and the alarm state.
#pragma once
#include <cstdint>

#include "base/cstring.h"
#include "base/wintypes.h"

struct SAirspace;
class CAirspace;
class CWatchedAirspaces;

enum AlarmField { kAlarmCeiling = 0, kAlarmFloor = 1, kAlarmQuiet = 2 };
inline constexpr float kAlarmFeetPerMetre = 3.28f;
inline constexpr int kAlarmFeetUnit = 6;

// The pending alarm's airspace: igAlarmAirspace made positive in place, minus one.
int TakeAlarmAirspace();
// The close of the dialog: igAlarmAirspace := -index - 1 (alarm closed).
void CloseAlarmAirspace(int index);

// The part of the name between its first ":" and the next (the whole name when that is
// empty), then " (" class name ")".
CString AlarmNameLine(const SAirspace& airspace);

struct AlarmFields {
  float value[3] = {};   // ceiling, floor (feet or flight level), quiet time (s)
  BOOL flightLevel[2] = {};
  BOOL ignore = FALSE;
};

AlarmFields AlarmFieldsOf(const SAirspace& airspace, unsigned intervalSeconds);
// Metres of a shown limit, positive for a flight level (for comparisons).
float AlarmLimitMetres(float value, BOOL flightLevel);
// A step button (fine or coarse, negative for the "-" buttons) on one field.
void StepAlarmField(AlarmFields& fields, int field, bool coarse, bool up);
// The "FL" box of field 0 or 1 switched.
void SwitchAlarmFlightLevel(AlarmFields& fields, int field, BOOL on);
// "Reset": the limit as read from the airspace file.
void ResetAlarmLimit(AlarmFields& fields, int field, const SAirspace& airspace);
// The text of a field.
CString AlarmFieldText(const AlarmFields& fields, int field);

// OK: ignore flag, changed limits (limits text rebuilt, the airspace forgotten by the
// watch list) and the quiet time from now. TRUE when the limits changed.
BOOL ApplyAlarmOk(CAirspace& store, int index, const AlarmFields& fields, CWatchedAirspaces* watched, DWORD now);
// Esc: only the quiet time of the setting.
void ApplyAlarmEsc(SAirspace& airspace, unsigned intervalSeconds, DWORD now);
