#include "pocket/dialogs/airspace_alarm_logic.h"

#include <cstdlib>

#include "pocket/core/number_helpers.h"
#include "pocket/core/text_format.h"
#include "pocket/flight/airspace_store.h"
#include "pocket/flight/airspace_warnings.h"

int TakeAlarmAirspace() {
  const int16_t pending = igAlarmAirspace;
  const int16_t positive = static_cast<int16_t>(std::abs(pending));
  igAlarmAirspace = positive;
  return positive - 1;
}

void CloseAlarmAirspace(int index) { igAlarmAirspace = static_cast<int16_t>(-index - 1); }

CString AlarmNameLine(const SAirspace& airspace) {
  const CString& name = airspace.name;
  CString part;
  const int first = name.Find(L':');
  if (first >= 0) {
    const int next = name.Find(L':', first + 1);
    part = next >= 0 ? name.Mid(first + 1, next - first - 1) : name.Mid(first + 1);
  }
  if (part.IsEmpty()) part = name;
  return part + L" (" + gAirspaceClasses[airspace.cls & 0x0f].name + L")";
}

AlarmFields AlarmFieldsOf(const SAirspace& airspace, unsigned intervalSeconds) {
  AlarmFields f;
  f.value[kAlarmFloor] = float(AltitudeForDisplay(f.flightLevel[kAlarmFloor], airspace.floor, kAlarmFeetUnit));
  f.value[kAlarmCeiling] = float(AltitudeForDisplay(f.flightLevel[kAlarmCeiling], airspace.ceiling, kAlarmFeetUnit));
  f.value[kAlarmQuiet] = float(intervalSeconds);
  f.ignore = (airspace.cls & kAirspaceHidden) != 0;
  return f;
}

float AlarmLimitMetres(float value, BOOL flightLevel) {
  return flightLevel ? value * kMetresPerFlightLevel : value / kAlarmFeetPerMetre;
}

void StepAlarmField(AlarmFields& f, int field, bool coarse, bool up) {
  if (field < kAlarmCeiling || field > kAlarmQuiet) return;
  float& v = f.value[field];
  const float sign = up ? 1.0f : -1.0f;
  if (field == kAlarmQuiet) {
    const bool long_ = v > 300;
    SnapToNextMultiple(v, sign * (coarse ? (long_ ? 300.0f : 60.0f) : (long_ ? 60.0f : 10.0f)));
    if (v < 10) v = 10;
    if (v > 7200) v = 7200;
  } else {
    const BOOL fl = f.flightLevel[field];
    const float old = v;
    float next = v;
    SnapToNextMultiple(next, sign * (fl ? (coarse ? 5.0f : 1.0f) : (coarse ? 500.0f : 100.0f)));
    const float ceiling = field == kAlarmCeiling ? AlarmLimitMetres(next, fl)
                                                 : AlarmLimitMetres(f.value[kAlarmCeiling], f.flightLevel[kAlarmCeiling]);
    const float floor = field == kAlarmFloor ? AlarmLimitMetres(next, fl)
                                             : AlarmLimitMetres(f.value[kAlarmFloor], f.flightLevel[kAlarmFloor]);
    v = ceiling < floor ? old : next;
    if (v < 0) v = 0;
  }
  RoundDecimalsInPlaceF(v, 2);
}

void SwitchAlarmFlightLevel(AlarmFields& f, int field, BOOL on) {
  if (field != kAlarmCeiling && field != kAlarmFloor) return;
  if (f.flightLevel[field] == on) return;
  f.flightLevel[field] = on;
  float& v = f.value[field];
  v = on ? v * 0.01f : v * 100.0f;
  RoundDecimalsInPlaceF(v, on ? 0 : -2);
}

void ResetAlarmLimit(AlarmFields& f, int field, const SAirspace& airspace) {
  if (field != kAlarmCeiling && field != kAlarmFloor) return;
  const float asRead = field == kAlarmCeiling ? airspace.ceilingAsRead : airspace.floorAsRead;
  float v = float(AltitudeForDisplay(f.flightLevel[field], asRead, kAlarmFeetUnit));
  RoundDecimalsInPlaceF(v, f.flightLevel[field] ? 0 : -2);
  f.value[field] = v;
}

CString AlarmFieldText(const AlarmFields& f, int field) {
  if (field == kAlarmQuiet) return FormatMinutes(f.value[kAlarmQuiet]);  // minutes and seconds
  return FormatAltitudeText(f.flightLevel[field], f.value[field], kAlarmFeetUnit);
}

namespace {

float StoredMetres(float value, BOOL flightLevel) {
  return flightLevel ? -(value * kMetresPerFlightLevel) : value / kAlarmFeetPerMetre;
}

}  // namespace

BOOL ApplyAlarmOk(CAirspace& store, int index, const AlarmFields& f, CWatchedAirspaces* watched, DWORD now) {
  SAirspace& a = store[index];
  a.cls = static_cast<uint8_t>(f.ignore ? (a.cls | kAirspaceHidden) : (a.cls & ~kAirspaceHidden));
  const float ceiling = StoredMetres(f.value[kAlarmCeiling], f.flightLevel[kAlarmCeiling]);
  const float floor = StoredMetres(f.value[kAlarmFloor], f.flightLevel[kAlarmFloor]);
  BOOL changed = FALSE;
  if (ceiling != a.ceiling || floor != a.floor) {
    a.ceiling = ceiling;
    a.floor = floor;
    store.FormatLimits(index);
    if (watched != nullptr) watched->Forget(index);
    changed = TRUE;
  }
  a.nextAlarmTick = now + static_cast<DWORD>(f.value[kAlarmQuiet] * 1000.0f);
  return changed;
}

void ApplyAlarmEsc(SAirspace& airspace, unsigned intervalSeconds, DWORD now) {
  airspace.nextAlarmTick = now + static_cast<DWORD>(intervalSeconds) * 1000u;
}
