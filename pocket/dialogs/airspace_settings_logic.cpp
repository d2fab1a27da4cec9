#include "pocket/dialogs/airspace_settings_logic.h"

#include <cmath>

#include "pocket/core/number_helpers.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"
#include "pocket/flight/airspace_store.h"
#include "pocket/flight/airspace_warnings.h"
#include "pocket/map/tiles.h"
#include "pocket/map/tiles_lock.h"

namespace {

float Clamp(float v, float low, float high) { return v < low ? low : v > high ? high : v; }

}  // namespace

DistanceFields DistanceFieldsFromSettings(double altitudeFactor, double distanceFactor) {
  DistanceFields f;
  for (int i = 0; i < 3; ++i) {
    f.value[6 + i] = float(gThresholdsAbove[i] * altitudeFactor);
    f.value[i] = float(gThresholdsHoriz[i] * distanceFactor);
    f.value[3 + i] = float(gThresholdsBelow[i] * altitudeFactor);
  }
  f.value[9] = float(igAlarmInterval);
  f.alarmDialog = bogAlarmDialog;
  f.alarmSound = bogAlarmSound;
  return f;
}

void OrderDistanceField(DistanceFields& f, int field) {
  if (field < 0 || field > 8) return;
  float* row = &f.value[field / 3 * 3];
  switch (field % 3) {
    case 0:
      if (row[0] > row[1]) row[0] = row[1];
      break;
    case 1:
      if (row[1] < row[0]) row[1] = row[0];
      if (row[1] > row[2]) row[1] = row[2];
      break;
    default:
      if (row[2] < row[1]) row[2] = row[1];
      break;
  }
}

void StepDistanceField(DistanceFields& f, int field, bool coarse, bool up) {
  if (field < 0 || field >= kDistanceFields) return;
  float& v = f.value[field];
  const float sign = up ? 1.0f : -1.0f;
  float step = 0, low = 0, high = 0;
  if (field <= 2) {
    step = coarse ? (v <= 2 ? 0.5f : 1.0f) : (v <= 0.3f ? 0.01f : 0.1f);
    low = 0.05f, high = 20;
  } else if (field <= 8) {
    step = coarse ? (v <= 100 ? 10.0f : 50.0f) : (v <= 20 ? 1.0f : 2.0f);
    low = 5, high = 3000;
  } else {
    step = coarse ? (v <= 300 ? 60.0f : 300.0f) : (v <= 300 ? 10.0f : 60.0f);
    low = 10, high = 3600;
  }
  SnapToNextMultiple(v, sign * step);
  v = Clamp(v, low, high);
  RoundDecimalsInPlaceF(v, 2);
  OrderDistanceField(f, field);
}

CString DistanceFieldText(const DistanceFields& f, int field) {
  if (field == 9) return FormatMinutes(f.value[9]);  // minutes and seconds
  const float v = f.value[field];
  CString text;
  text.Format(v < 1 ? L"%.2f " : v < 10 ? L"%.1f " : L"%.0f ", v);
  return text;
}

void ApplyDistanceFields(const DistanceFields& f, double altitudeFactor, double distanceFactor) {
  for (int i = 0; i < 3; ++i) {
    gThresholdsAbove[i] = float(f.value[6 + i] / altitudeFactor);
    gThresholdsHoriz[i] = float(f.value[i] / distanceFactor);
    gThresholdsBelow[i] = float(f.value[3 + i] / altitudeFactor);
  }
  gRangeHoriz = 2 * gThresholdsHoriz[2];
  gRangeAbove = 2 * gThresholdsAbove[2];
  gRangeBelow = 2 * gThresholdsBelow[2];
  igAlarmInterval = static_cast<uint16_t>(f.value[9]);
  bogAlarmDialog = f.alarmDialog;
  bogAlarmSound = f.alarmSound;
}

const AirspaceClassBox kAirspaceClassBoxes[kClassBoxes] = {
    {1141, L"A", 1, 7, 0x0001},           {1143, L"B", 21, 7, 0x0002},
    {1145, L"C", 41, 7, 0x0004},          {1144, L"D", 61, 7, 0x0008},
    {1142, L"E", 1, 15, 0x0010},          {1146, L"F", 21, 15, 0x0020},
    {1156, L"G", 41, 15, 0x1000},         {1157, L"Danger (Q)", 1, 23, 0x2000},
    {1150, L"TMZ", 61, 23, 0x0100},       {1147, L"Restric. (R)", 1, 31, 0x0040},
    {1149, L"CTR", 61, 31, 0x0080},       {1158, L"Prohibited (P)", 1, 39, 0x4000},
    {1159, L"GP", 61, 39, 0x8000},        {1148, L"Glider (GLD)", 1, 47, 0x0200},
    {1151, L"UKN", 61, 47, 0x0400},       {1153, L"Max alt.", 1, 72, 0x0800},
};

MaxAltitudeField MaxAltitudeFromSetting(float maxAltitude, int altitudeUnit) {
  MaxAltitudeField f;
  f.value = float(AltitudeForDisplay(f.flightLevel, maxAltitude, altitudeUnit));
  return f;
}

void SwitchMaxAltitudeFlightLevel(MaxAltitudeField& f, BOOL on, double altitudeFactor) {
  if (f.flightLevel == on) return;
  f.flightLevel = on;
  if (on) {
    f.value = float(f.value / altitudeFactor * 0.0328);
    RoundDecimalsInPlaceF(f.value, 0);
  } else {
    f.value = float(f.value / 0.0328 * altitudeFactor);
    RoundDecimalsInPlaceF(f.value, -2);
  }
}

void StepMaxAltitude(MaxAltitudeField& f, bool coarse, bool up) {
  const float step = f.flightLevel ? (coarse ? 5.0f : 1.0f) : (coarse ? 500.0f : 100.0f);
  SnapToNextMultiple(f.value, up ? step : -step);
  if (f.value < 0) f.value = 0;
  RoundDecimalsInPlaceF(f.value, 0);
}

float MaxAltitudeMetres(const MaxAltitudeField& f, double altitudeFactor) {
  return f.flightLevel ? -(f.value * kMetresPerFlightLevel) : float(f.value / altitudeFactor);
}

ClassesApplied ApplyAirspaceClasses(const MaxAltitudeField& field, double altitudeFactor, uint16_t mask, BOOL showAll) {
  ClassesApplied applied;
  const float metres = MaxAltitudeMetres(field, altitudeFactor);
  // The field shows the setting converted to the display unit; converting back untouched
  // may miss the stored float by a rounding step, which is no change.
  if (std::fabs(metres - gMaxAltitude) > 0.01f) {
    gMaxAltitude = metres;
    if (igMaxAltitudeAirspace >= 0) {
      gAirspace.SetMaxAltitude(igMaxAltitudeAirspace, metres);
      if (pgWatchedAirspaces != nullptr) pgWatchedAirspaces->Forget(igMaxAltitudeAirspace);
    }
    applied.maxAltitudeChanged = TRUE;
  }
  if (mask != gAirspaceClassMask || (showAll != 0) != (bogShowAllAirspaces != 0)) {
    gAirspaceClassMask = mask;
    bogShowAllAirspaces = showAll;
    CSingleLock lock(&gTilesLock, TRUE);
    if (pgTiles != nullptr)
      for (int screen = 0; screen < 2; ++screen) pgTiles->InvalidateLayer(1, screen, -1);
    applied.layersRedrawn = TRUE;
  }
  return applied;
}
