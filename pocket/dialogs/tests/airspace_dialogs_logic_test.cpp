// The airspace alarm's fields and protocol, the warning distances and the class filter.
#include <gtest/gtest.h>

#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"
#include "pocket/dialogs/airspace_alarm_logic.h"
#include "pocket/dialogs/airspace_settings_logic.h"
#include "pocket/flight/airspace_store.h"
#include "pocket/flight/airspace_warnings.h"

namespace {

SAirspace Record(const wchar_t* name, uint8_t cls, float floor, float ceiling) {
  SAirspace a{};
  a.name = name;
  a.cls = cls;
  a.floor = a.floorAsRead = floor;
  a.ceiling = a.ceilingAsRead = ceiling;
  return a;
}

TEST(AirspaceAlarm, NameLine) {
  const struct {
    const wchar_t* name;
    const wchar_t* shown;
  } cases[] = {
      {L"ED-R 123:Truppen\u00fcbungsplatz:extra", L"Truppen\u00fcbungsplatz (R)"},
      {L"EDR123: Hohenfels", L" Hohenfels (R)"},
      {L"Hohenfels", L"Hohenfels (R)"},
      {L"Hohenfels:", L"Hohenfels: (R)"},
      {L"%s%n:%d", L"%d (R)"},  // shown as text, never as a format
  };
  for (const auto& c : cases) EXPECT_EQ(AlarmNameLine(Record(c.name, kClassR, 0, 1000)), CString(c.shown)) << c.name;
}

TEST(AirspaceAlarm, PendingIndexAndClose) {
  igAlarmAirspace = 8;
  EXPECT_EQ(TakeAlarmAirspace(), 7);
  CloseAlarmAirspace(7);
  EXPECT_EQ(igAlarmAirspace.load(), -8);
  EXPECT_EQ(TakeAlarmAirspace(), 7);  // "last airspace warning" reopens it
  EXPECT_EQ(igAlarmAirspace.load(), 8);
  igAlarmAirspace = 0;
}

TEST(AirspaceAlarm, CeilingStepsStopAtTheFloor) {
  // Floor 5,450 ft, ceiling FL 56.
  AlarmFields f = AlarmFieldsOf(Record(L"x", kClassD, 5450 / 3.28f, -56 * kMetresPerFlightLevel), 60);
  ASSERT_TRUE(f.flightLevel[kAlarmCeiling]);
  EXPECT_NEAR(f.value[kAlarmCeiling], 56, 0.01);
  StepAlarmField(f, kAlarmCeiling, false, false);
  EXPECT_FLOAT_EQ(f.value[kAlarmCeiling], 55);
  StepAlarmField(f, kAlarmCeiling, false, false);  // FL 54 lies below the floor: refused
  EXPECT_FLOAT_EQ(f.value[kAlarmCeiling], 55);
  f.value[kAlarmCeiling] = 57;
  f.value[kAlarmFloor] = 5000;
  StepAlarmField(f, kAlarmFloor, true, true);  // floor 5,500 ft is still below FL 57
  EXPECT_FLOAT_EQ(f.value[kAlarmFloor], 5500);
  StepAlarmField(f, kAlarmFloor, true, true);  // 6,000 ft would lie above it
  EXPECT_FLOAT_EQ(f.value[kAlarmFloor], 5500);
  f.value[kAlarmFloor] = 50;
  StepAlarmField(f, kAlarmFloor, false, false);
  EXPECT_FLOAT_EQ(f.value[kAlarmFloor], 0);
  StepAlarmField(f, kAlarmFloor, false, false);  // never below 0
  EXPECT_FLOAT_EQ(f.value[kAlarmFloor], 0);
  f.value[kAlarmCeiling] = 55;
  EXPECT_EQ(AlarmFieldText(f, kAlarmCeiling), CString(L"FL 55"));
}

TEST(AirspaceAlarm, QuietTimeSteps) {
  AlarmFields f;
  const struct {
    float from;
    bool coarse, up;
    float to;
  } cases[] = {{290, false, true, 300}, {300, false, true, 310}, {310, false, true, 360}, {10, false, false, 10},
               {7190, true, true, 7200}, {300, true, true, 360}, {360, true, false, 300}, {15, true, false, 10}};
  for (const auto& c : cases) {
    f.value[kAlarmQuiet] = c.from;
    StepAlarmField(f, kAlarmQuiet, c.coarse, c.up);
    EXPECT_FLOAT_EQ(f.value[kAlarmQuiet], c.to) << c.from;
  }
  f.value[kAlarmQuiet] = 300;
  EXPECT_EQ(AlarmFieldText(f, kAlarmQuiet), CString(L"5:00 min"));
}

TEST(AirspaceAlarm, FlightLevelBoxAndReset) {
  AlarmFields f = AlarmFieldsOf(Record(L"x", kClassC, 1000 / 3.28f, 4500 / 3.28f), 60);
  SwitchAlarmFlightLevel(f, kAlarmCeiling, TRUE);
  EXPECT_FLOAT_EQ(f.value[kAlarmCeiling], 45);
  SwitchAlarmFlightLevel(f, kAlarmCeiling, FALSE);
  EXPECT_FLOAT_EQ(f.value[kAlarmCeiling], 4500);
  f.value[kAlarmFloor] = 1234;
  ResetAlarmLimit(f, kAlarmFloor, Record(L"x", kClassC, 1049 / 3.28f, 0));
  EXPECT_FLOAT_EQ(f.value[kAlarmFloor], 1000);
  EXPECT_EQ(AlarmFieldText(f, kAlarmCeiling), CString(L"4.500 ft"));
}

TEST(AirspaceAlarm, OkStoresLimitsIgnoreAndQuietTimeEscOnlyTheSettingsInterval) {
  CAirspace& store = gAirspace;
  const int index = store.GetLastIndex() + 1;
  ASSERT_LT(index, CAirspace::kMaxAirspaces);
  store[index] = Record(L"D:Test", kClassD, 1000 / 3.28f, 3000 / 3.28f);

  AlarmFields f = AlarmFieldsOf(store[index], 120);
  ApplyAlarmOk(store, index, f, nullptr, 1000);
  EXPECT_FALSE(store[index].cls & kAirspaceHidden);
  EXPECT_EQ(store[index].nextAlarmTick, 1000u + 120000u);

  f.ignore = TRUE;
  f.value[kAlarmCeiling] = 3500;
  f.value[kAlarmQuiet] = 600;
  EXPECT_TRUE(ApplyAlarmOk(store, index, f, nullptr, 5000));
  EXPECT_NEAR(store[index].ceiling, 3500 / 3.28f, 0.01);
  EXPECT_TRUE(store[index].cls & kAirspaceHidden);
  EXPECT_EQ(store[index].nextAlarmTick, 5000u + 600000u);

  ApplyAlarmEsc(store[index], 90, 7000);
  EXPECT_EQ(store[index].nextAlarmTick, 7000u + 90000u);
  EXPECT_NEAR(store[index].ceiling, 3500 / 3.28f, 0.01);
  store[index] = SAirspace{};
}

TEST(AirspaceDistances, StepsLimitsAndRowOrder) {
  DistanceFields f;
  f.value[0] = 0.30f, f.value[1] = 1.0f, f.value[2] = 2.0f;
  StepDistanceField(f, 0, false, true);
  EXPECT_FLOAT_EQ(f.value[0], 0.31f);
  StepDistanceField(f, 0, false, true);
  EXPECT_FLOAT_EQ(f.value[0], 0.40f);
  f.value[0] = 0.95f;
  StepDistanceField(f, 0, false, true);
  EXPECT_FLOAT_EQ(f.value[0], 1.00f);
  StepDistanceField(f, 0, false, true);  // red never above yellow
  EXPECT_FLOAT_EQ(f.value[0], 1.00f);
  f.value[0] = 0.05f;
  StepDistanceField(f, 0, false, false);
  EXPECT_FLOAT_EQ(f.value[0], 0.05f);

  f.value[6] = 100, f.value[7] = 2000, f.value[8] = 3000;
  StepDistanceField(f, 8, true, true);
  EXPECT_FLOAT_EQ(f.value[8], 3000);
  f.value[9] = 3500;
  StepDistanceField(f, 9, true, true);
  EXPECT_FLOAT_EQ(f.value[9], 3600);  // the dialog's own limit
  EXPECT_EQ(DistanceFieldText(f, 0), CString(L"0.05 "));
  f.value[2] = 2.5f;
  EXPECT_EQ(DistanceFieldText(f, 2), CString(L"2.5 "));
  f.value[1] = 0.5f;
  EXPECT_EQ(DistanceFieldText(f, 1), CString(L"0.50 "));
  EXPECT_EQ(DistanceFieldText(f, 8), CString(L"3000 "));
}

TEST(AirspaceDistances, OkWritesThresholdsRangesAndFlags) {
  ResetSettingsDefaults();
  DistanceFields f = DistanceFieldsFromSettings(3.28, 1.0);  // feet, km
  f.value[2] = 3;
  f.value[8] = 984;  // 300 m in feet
  f.value[9] = 125.7f;
  f.alarmSound = !bogAlarmSound;
  const BOOL sound = f.alarmSound;
  ApplyDistanceFields(f, 3.28, 1.0);
  EXPECT_FLOAT_EQ(gThresholdsHoriz[2], 3);
  EXPECT_FLOAT_EQ(gRangeHoriz, 6);
  EXPECT_NEAR(gThresholdsAbove[2], 300, 0.01);
  EXPECT_NEAR(gRangeAbove, 600, 0.02);
  EXPECT_EQ(igAlarmInterval, 125);
  EXPECT_EQ(bogAlarmSound, sound);
  ResetSettingsDefaults();
}

TEST(AirspaceClasses, MaxAltitudeFlightLevelSwitchAndSteps) {
  // FL 100 shown in feet and in metres.
  MaxAltitudeField f{100, TRUE};
  SwitchMaxAltitudeFlightLevel(f, FALSE, 3.28);
  EXPECT_FLOAT_EQ(f.value, 10000);
  EXPECT_EQ(FormatAltitudeText(f.flightLevel, f.value, 6), CString(L"10.000 ft"));
  f = MaxAltitudeField{100, TRUE};
  SwitchMaxAltitudeFlightLevel(f, FALSE, 1.0);
  EXPECT_FLOAT_EQ(f.value, 3000);
  SwitchMaxAltitudeFlightLevel(f, TRUE, 1.0);
  EXPECT_FLOAT_EQ(f.value, 98);
  f = MaxAltitudeField{0, FALSE};
  StepMaxAltitude(f, false, false);
  EXPECT_FLOAT_EQ(f.value, 0);
  StepMaxAltitude(f, true, true);
  EXPECT_FLOAT_EQ(f.value, 500);
  EXPECT_FLOAT_EQ(MaxAltitudeMetres(MaxAltitudeField{50, TRUE}, 1.0), -50 * kMetresPerFlightLevel);
}

TEST(AirspaceClasses, OkRedrawsTheLayersOnlyWhenTheFilterChanged) {
  ResetSettingsDefaults();
  gMaxAltitude = 3000;
  const MaxAltitudeField same = MaxAltitudeFromSetting(gMaxAltitude, 5);
  ClassesApplied a = ApplyAirspaceClasses(same, 1.0, gAirspaceClassMask, bogShowAllAirspaces);
  EXPECT_FALSE(a.layersRedrawn);
  EXPECT_FALSE(a.maxAltitudeChanged);
  const uint16_t without = static_cast<uint16_t>(gAirspaceClassMask & ~0x0800);
  a = ApplyAirspaceClasses(same, 1.0, without, bogShowAllAirspaces);
  EXPECT_TRUE(a.layersRedrawn);
  EXPECT_EQ(gAirspaceClassMask, without);
  EXPECT_FALSE(a.maxAltitudeChanged);  // unchecking "Max alt." keeps the altitude
  ResetSettingsDefaults();
}

}  // namespace
