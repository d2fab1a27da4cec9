// The settings pages' arithmetic without their windows: tap counting, the altitude steps
// and limits, the QNH search, the unit places, the variation, the packing of the flight
// computer switches and the GPS page's defaults and live-view text.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "pocket/core/atmosphere.h"
#include "pocket/dialogs/settings_steps.h"

namespace {

TEST(TapCounter, QuickPressesOnOneFieldCountUpAndAnythingElseStartsAgain) {
  // Each press gives the field, the tick in milliseconds and the expected count, which is the
  // number of quick presses before it. The rows build on each other, because one counter takes
  // them all in order.
  struct Press {
    int field;
    DWORD at;
    int count;
  } presses[] = {
      {0, 1000, 0}, {0, 1400, 1}, {0, 1800, 2}, {0, 2200, 3}, {0, 2600, 4},  // five quick presses
      {0, 3100, 0},                                                          // 500 ms later
      {0, 3200, 1}, {2, 3300, 0},                                            // another field
      {2, 0xFFFFFF00u, 0}, {2, 0x00000010u, 1},                              // across the tick wrap
  };
  // A gap of 400 ms still counts on and one of 500 ms starts again. Across the wrap, the unsigned
  // difference 0x10 - 0xFFFFFF00 is 0x110, or 272 ms, so the count goes on.
  TapCounter taps;
  for (const Press& p : presses) {
    SCOPED_TRACE(p.at);
    EXPECT_EQ(taps.Press(p.field, p.at), p.count);
  }
}

TEST(AltitudeSteps, StepsGrowWithTheTapCountAndTheSafetyHeights) {
  // The field's value matters only for the safety heights: at 200 the count is ignored and the
  // steps stay at 1 and 20, while above it they are 2 and 50, growing to 5 and 100. The other
  // fields grow with the count alone, at 5 and again at 10 for the steps that have a third size.
  struct Case {
    int field, button, count;
    float value, step;
  } cases[] = {
      {kFieldBaro, kStepPlus, 0, 0, 1},          {kFieldBaro, kStepPlus, 5, 0, 5},
      {kFieldBaro, kStepMinus, 12, 0, -5},       {kFieldBaro, kStepPlusPlus, 4, 0, 20},
      {kFieldBaro, kStepPlusPlus, 9, 0, 50},     {kFieldBaro, kStepMinusMinus, 10, 0, -100},
      {kFieldQnh, kStepPlus, 0, 1000, 0.1f},     {kFieldQnh, kStepPlus, 5, 1000, 0.2f},
      {kFieldQnh, kStepMinus, 10, 1000, -0.5f},  {kFieldQnh, kStepPlusPlus, 0, 1000, 1},
      {kFieldQnh, kStepPlusPlus, 7, 1000, 5},    {kFieldQnh, kStepMinusMinus, 11, 1000, -10},
      {kFieldSafety, kStepPlus, 9, 200, 1},      {kFieldSafety, kStepPlusPlus, 12, 200, 20},
      {kFieldYellow, kStepPlus, 0, 201, 2},      {kFieldYellow, kStepPlus, 5, 201, 5},
      {kFieldSafety, kStepMinusMinus, 0, 300, -50}, {kFieldSafety, kStepPlusPlus, 5, 300, 100},
      {kFieldGps, kStepPlus, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "field " << c.field << " button " << c.button << " count " << c.count);
    EXPECT_FLOAT_EQ(AltitudeStep(c.field, c.button, c.count, c.value), c.step);
  }
  // Page 2: the height above ground steps faster from the sixth press; the geoid correction never.
  EXPECT_EQ(Altitude2Step(0, kStepPlus, 4), 2);
  // Count 4 is the fifth press and count 5 the sixth, so this pair of lines marks the exact place
  // where the step grows.
  EXPECT_EQ(Altitude2Step(0, kStepMinus, 5), -10);
  EXPECT_EQ(Altitude2Step(0, kStepPlusPlus, 5), 50);
  EXPECT_EQ(Altitude2Step(1, kStepMinusMinus, 9), -10);
  EXPECT_EQ(Altitude2Step(1, kStepPlus, 9), 1);
}

TEST(AltitudeSteps, ElevenQuickPlusPlusPressesOnTheBarometricAltitude) {
  AltitudeValues v;
  v.hasPressure = true;
  v.pressureAltitude = 200;
  v.field[kFieldQnh] = 1013.2f;
  v.field[kFieldBaro] = 0;
  TapCounter taps;
  std::vector<float> values;
  for (int press = 0; press < 11; ++press) {
    // Presses 100 ms apart, so the count runs from 0 to 10 and passes both places where the step
    // grows.
    const int count = taps.Press(kFieldBaro, DWORD(1000 + 100 * press));
    StepAltitudeField(v, kFieldBaro, AltitudeStep(kFieldBaro, kStepPlusPlus, count, v.field[kFieldBaro]));
    values.push_back(v.field[kFieldBaro]);
  }
  // Five steps of 20 reach 100 and five of 50 reach 350. The eleventh is a step of 100, which
  // lands on the next multiple of 100, so it gives 400 and not 450.
  EXPECT_EQ(values, (std::vector<float>{20, 40, 60, 80, 100, 150, 200, 250, 300, 350, 400}));
}

// A pressure altitude of 500 m at the standard QNH. The barometric altitude is the pressure
// altitude less the standard altitude of the QNH, so raising one raises the other.
class QnhSearch : public testing::Test {
 protected:
  void SetUp() override {
    v_.hasPressure = true;
    v_.pressureAltitude = 500;
    v_.field[kFieldQnh] = 1013.2f;
  }
  AltitudeValues v_;
};

TEST_F(QnhSearch, TheBarometricAltitudeFindsItsQnhOrIsRefused) {
  v_.field[kFieldBaro] = 499;
  StepAltitudeField(v_, kFieldBaro, 1);
  EXPECT_EQ(v_.field[kFieldBaro], 500);
  // At 500 the barometric and the pressure altitude agree, which is the case at standard pressure.
  EXPECT_FLOAT_EQ(v_.field[kFieldQnh], 1013.2f);

  v_.field[kFieldBaro] = 700;  // 200 m higher than standard: a higher QNH
  StepAltitudeField(v_, kFieldBaro, 20);
  EXPECT_EQ(v_.field[kFieldBaro], 720);
  // 720 is 220 m above the pressure altitude, so the QNH found is the pressure at a standard
  // altitude of -220 m.
  EXPECT_NEAR(v_.field[kFieldQnh], AltitudeToPressure(-220), 0.05f);

  // No QNH between 970 and 1050 hPa makes 5000 m of a 500 m pressure altitude.
  v_.field[kFieldBaro] = 4999;
  // A refused step must leave both fields alone, so the QNH is noted before the attempt.
  const float qnh = v_.field[kFieldQnh];
  StepAltitudeField(v_, kFieldBaro, 1);
  EXPECT_EQ(v_.field[kFieldBaro], 4999);
  EXPECT_EQ(v_.field[kFieldQnh], qnh);
}

TEST_F(QnhSearch, TheQnhStopsAtItsLimitsAndMovesTheBarometricAltitude) {
  struct Case {
    float from, step, to;
  } cases[] = {{1049.9f, 0.5f, 1050.0f}, {1050.0f, 10, 1050.0f}, {970.1f, -0.5f, 970.0f}, {1013.0f, 0.1f, 1013.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    v_.field[kFieldQnh] = c.from;
    StepAltitudeField(v_, kFieldQnh, c.step);
    EXPECT_FLOAT_EQ(v_.field[kFieldQnh], c.to);
    // The altitude is worked out from the limited QNH and not from the requested one, then rounded
    // to whole metres.
    EXPECT_EQ(v_.field[kFieldBaro], std::round(500 - PressureToAltitude(c.to)));
  }
  // In feet the barometric altitude follows in feet.
  v_.altitudeFactor = 3.28f;
  v_.field[kFieldQnh] = 1013.1f;
  StepAltitudeField(v_, kFieldQnh, 0.1f);
  // The factor is applied before the rounding. Rounding the metres first could be off by a foot or
  // two.
  EXPECT_EQ(v_.field[kFieldBaro], std::round((500 - PressureToAltitude(1013.2f)) * 3.28f));
}

TEST(AltitudeLimits, SafetyHeightsGeoidAndGearHeight) {
  AltitudeValues v;
  // 790 plus 20 would be 810, but the height ends at 800.
  v.field[kFieldSafety] = 790;
  StepAltitudeField(v, kFieldSafety, 20);
  EXPECT_EQ(v.field[kFieldSafety], 800);
  v.arrivalFactor = 3.28f;  // feet: 800 m is 2624 ft, limited to 2600
  v.field[kFieldYellow] = 2590;
  StepAltitudeField(v, kFieldYellow, 50);
  EXPECT_EQ(v.field[kFieldYellow], 2600);
  v.field[kFieldYellow] = 0;
  // A safety height does not go below zero.
  StepAltitudeField(v, kFieldYellow, -20);
  EXPECT_EQ(v.field[kFieldYellow], 0);

  // 995 plus 10 gives 1000 in feet as well as in metres, so a step of ten lands on a multiple of
  // ten and not on 1005. A step of 0 only rounds to a whole number: -19.6 becomes -20.
  struct Case {
    int field;
    float from, step;
    bool metres;
    float to;
  } cases[] = {{0, 995, 10, true, 1000},   {0, 995, 10, false, 1000}, {0, 2995, 10, false, 3000},
               {0, 1, -2, true, 0},        {1, 195, 10, true, 200},   {1, -195, -10, true, -200},
               {1, 795, 10, false, 800},   {1, -66, 0, false, -66},   {1, -19.6f, 0, true, -20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.field << " from " << c.from);
    float value = c.from;
    // The value is changed in place; the flag tells whether the limits are those for metres or for
    // feet.
    StepAltitude2Field(value, c.field, c.step, c.metres);
    EXPECT_EQ(value, c.to);
  }
}

TEST(UnitPlaces, EveryUnitReopensOnItsOwnPlace) {
  for (int row = 0; row < 6; ++row)
    for (int place = 0; place < 4; ++place) {
      const int unit = UnitAtPlace(row, place);
      // Rows have fewer units than places, and an empty place answers -1. Those have no unit to
      // look up again.
      if (unit < 0) continue;
      EXPECT_EQ(UnitPlace(row, unit), place) << "row " << row;
    }
  EXPECT_EQ(UnitAtPlace(3, UnitPlace(3, 14)), 14);  // m/min
  // Unit 11 is not offered in row 0. It belongs to the separate VOR altitude list, where it has
  // place 2.
  EXPECT_EQ(UnitPlace(0, 11), -1);
  EXPECT_EQ(UnitAtPlace(2, 3), -1);  // an empty place
  EXPECT_EQ(UnitAtPlace(2, -1), -1);  // no selection
  EXPECT_EQ(VorAltitudePlace(11), 2);
  EXPECT_EQ(VorAltitudeUnitAt(2), 11);
  EXPECT_EQ(VorAltitudeUnitAt(VorAltitudePlace(6)), 6);
}

TEST(Variation, TextAndSteps) {
  EXPECT_EQ(VariationText(-5), CString(L"---5"));
  EXPECT_EQ(VariationText(5), CString(L"5"));
  EXPECT_EQ(VariationText(2.4f), CString(L"2"));
  // A step adds a whole degree and keeps the fraction, although the text shows only the rounded
  // value.
  EXPECT_FLOAT_EQ(StepVariation(2.4f, true), 3.4f);
  // The variation stops at 170 degrees on either side; a step at the limit leaves it unchanged.
  EXPECT_EQ(StepVariation(170, true), 170);
  EXPECT_EQ(StepVariation(-170, false), -170);
  EXPECT_EQ(StepVariation(-169, false), -170);
}

TEST(FlightComputerFlags, PackingAndUnpacking) {
  // The target takes the low five bits, the level the next two and 0x80 means on: 24 + 32 + 128 =
  // 184.
  EXPECT_EQ(PackCircleMode(0, 24, 1, true), 184);  // Climb, yellow, on
  EXPECT_EQ(PackCircleMode(0, 13, 2, false), 13 + 64);
  EXPECT_EQ(CircleTargetPosition(184), 0);
  EXPECT_EQ(CircleLevel(184), 1);
  EXPECT_EQ(CircleTargetPosition(0x80 | 9), -1);  // no target has 9
  // No selection keeps the stored part; nothing leaves its bits.
  EXPECT_EQ(PackCircleMode(184, -1, -1, false), 56);
  // 0x7F holds target bits 0x1F and level 3. Level 3 is read as 2, so 0x40 is written back in
  // place of 0x60.
  EXPECT_EQ(PackCircleMode(0x7F, -1, -1, true), 0x80 | 0x1F | 0x40);  // stored level 3 reads green
  EXPECT_EQ(PackWindFrom(0, 2, true), 0x82);
  // The wind setting keeps its level in the lowest bits and limits it the same way: the stored 3
  // comes back as 2.
  EXPECT_EQ(PackWindFrom(0x83, -1, false), 2);
  EXPECT_EQ(WindLevel(0x81), 1);

  bool changed = false;
  EXPECT_EQ(PackFlightComputer(0x00, true, 1, changed), 0x81);
  EXPECT_TRUE(changed);
  // The stored kind is compared without the on bit, so switching the same computer on again does
  // not count as a change and has no reason to clear the instrument inputs.
  EXPECT_EQ(PackFlightComputer(0x01, true, 1, changed), 0x81);  // off and on again, same kind
  EXPECT_FALSE(changed);
  EXPECT_EQ(PackFlightComputer(0x82, false, 0, changed), 0x02);  // off keeps the kind
  EXPECT_FALSE(changed);
  // changed is written on each call, also when it becomes false, so one variable can serve the
  // whole sequence.
  EXPECT_EQ(PackFlightComputer(0x81, true, 2, changed), 0x82);
  EXPECT_TRUE(changed);

  EXPECT_EQ(PackAutomaticChecklist(true, -1), -1);
  EXPECT_EQ(PackAutomaticChecklist(true, 3), 3);
  // -2 means switched off and drops the selected checklist, while -1 means switched on with no
  // checklist chosen yet.
  EXPECT_EQ(PackAutomaticChecklist(false, 3), -2);
  EXPECT_EQ(FlightComputerPageText(true), CString(L"1/3 >>>"));
  EXPECT_EQ(OperationModePageText(false), CString(L"2/2 >>>"));
}

TEST(GpsInterface, DeviceDefaultsSpeedsAndTheLiveText) {
  struct Case {
    int kind, baud, port;
  } cases[] = {{10, 57600, 1}, {12, 57600, 8}, {16, 19200, 1}, {20, 19200, 1}, {17, 38400, 1}, {22, 38400, 8},
               {21, 9600, 1},  {13, 4800, 6},  {18, 4800, 5},  {0, 4800, 1},   {15, 4800, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(DeviceDefaults(c.kind).baud, c.baud);
    EXPECT_EQ(DeviceDefaults(c.kind).port, c.port);
    // Each default speed must be in the list of speeds, or the page would have no entry to select
    // for that device.
    EXPECT_GE(SpeedIndex(c.baud), 0);
  }
  EXPECT_EQ(SpeedIndex(115200), 7);
  EXPECT_EQ(SpeedIndex(4321), -1);
  for (int kind : {0, 12, 13, 15}) EXPECT_TRUE(SpeedChoosable(kind));
  EXPECT_FALSE(SpeedChoosable(10));

  CString view;
  // An empty chunk changes nothing and answers false, so the caller can tell that there is no new
  // text to show.
  EXPECT_FALSE(AppendLiveText(view, CString()));
  CString chunk;
  // Two chunks of 1000 characters and the closing END make 2003, more than the view keeps. The
  // oldest text is dropped from the front and the newest stays at the end.
  for (int i = 0; i < 1000; ++i) chunk += wchar_t(L'a' + i % 26);
  EXPECT_TRUE(AppendLiveText(view, chunk));
  EXPECT_TRUE(AppendLiveText(view, chunk));
  EXPECT_TRUE(AppendLiveText(view, L"END"));
  EXPECT_EQ(view.GetLength(), kLiveViewKeep);
  EXPECT_EQ(view.Right(3), CString(L"END"));
}

}  // namespace
