// The single-value kinds: formats, units, rounding, limits and the "none" markers.
#include <cmath>

#include "thumb_fixture.h"

namespace {

using SingleValue = ThumbFixture;

struct PushCase {
  int type;
  int speedUnit, verticalUnit, distanceUnit, altitudeUnit;
  float value;
  LPCTSTR text;
  LPCTSTR unit;
};

TEST_F(SingleValue, PushedValuesAreFormattedInTheChosenUnits) {
  const PushCase cases[] = {
      {ThumbTAS, 0, 4, 1, 5, 123.4f, L"123", L"km/h"},
      {ThumbTAS, 7, 4, 1, 5, 100.0f, L"54", L"kts"},
      {ThumbTAS, 9, 4, 1, 5, 100.0f, L"62", L"mph"},
      {ThumbTAS, 0, 4, 1, 5, FLT_MAX, L"---", L"km/h"},
      {ThumbQNH, 0, 4, 1, 5, 1013.25f, L"1013", L"hPa"},
      {ThumbTC, 0, 4, 1, 5, 1.5707964f, L"90", L"\x00b0"},
      {ThumbLD, 0, 4, 1, 5, 37.6f, L"  38", L" "},
      {ThumbLD, 0, 4, 1, 5, 0.0f, L"***", L" "},
      {ThumbLD, 0, 4, 1, 5, 500.0f, L"***", L" "},
      {ThumbLD, 0, 4, 1, 5, -3.0f, L"***", L" "},
      {ThumbLD, 0, 4, 1, 5, FLT_MAX, L"***", L" "},
      {ThumbAverager, 0, 4, 1, 5, -2.5f, L"- 2.5", L"m/s"},
      {ThumbAverager, 0, 4, 1, 5, 12.4f, L"+ 12", L"m/s"},
      {ThumbAverager, 0, 4, 1, 5, 0.0f, L"+ 0.0", L"m/s"},
      {ThumbAverager, 0, 8, 1, 5, 2.0f, L"+ 3.9", L"kts"},
      {ThumbAverager, 0, 10, 1, 5, 2.0f, L"+ 3.9", L"100f/m"},
      {ThumbMC, 0, 4, 1, 5, 1.5f, L"1.5", L"m/s"},
      {ThumbMC, 0, 8, 1, 5, 1.0f, L"1.9", L"kts"},
      {ThumbOptiTriangle, 0, 4, 1, 5, 312.46f, L"312.5", L"km"},
      {ThumbOptiOLCjojo, 0, 4, 1, 5, 999.96f, L"1000.0", L"km"},
      {ThumbOptiDMStJojo, 0, 4, 1, 5, 1000.0f, L"1000", L"km"},
      {ThumbOptiAAT, 0, 4, 2, 5, 100.0f, L"54.0", L"NM"},
      {ThumbOptiAAT, 0, 4, 3, 5, 100.0f, L"62.1", L"SM"},
      {ThumbOptiOLCjojo, 0, 4, 1, 5, -123.4f, L"-123.4", L"km"},  // yo-yo row's sign flag
      {ThumbOptiTriangle, 0, 4, 1, 5, -FLT_MAX, L"---", L"km"},
  };
  for (const PushCase& c : cases) {
    gUnitChoice[QuantitySpeed] = c.speedUnit;
    gUnitChoice[QuantityVertical] = c.verticalUnit;
    gUnitChoice[QuantityDistance] = c.distanceUnit;
    gUnitChoice[QuantityAltitude] = c.altitudeUnit;
    auto box = Make(c.type);
    box->SetValue(c.value);
    EXPECT_EQ(box->ValueText(), Str(c.text)) << c.type << " " << c.value;
    EXPECT_EQ(box->UnitText(), Str(c.unit)) << c.type << " " << c.value;
  }
}

TEST_F(SingleValue, PulledValuesComeFromTheFixStore) {
  struct Case {
    int type;
    float gs, track, alt4;
    int altitudeUnit;
    LPCTSTR text;
    LPCTSTR unit;
  } cases[] = {
      {ThumbGS, 9.96f, 0, 0, 5, L"10.0", L"km/h"},  // the format is chosen before rounding
      {ThumbGS, 10.0f, 0, 0, 5, L"10", L"km/h"},
      {ThumbGS, FLT_MAX, 0, 0, 5, L"---", L"km/h"},
      {ThumbTrack, 0, 0.5f, 0, 5, L"028", L"\x00b0"},
      {ThumbTrack, 0, 0.0f, 0, 5, L"000", L"\x00b0"},
      {ThumbAlt, 0, 0, 1234.4f, 5, L"1234", L"m MSL"},
      {ThumbAlt, 0, 0, 1000.0f, 6, L"3280", L"ft MSL"},
      {ThumbAlt, 0, 0, -FLT_MAX, 5, L"XXX", L"m MSL"},
  };
  for (const Case& c : cases) {
    gUnitChoice[QuantityAltitude] = c.altitudeUnit;
    sources.groundSpeed = c.gs;
    sources.track = c.track;
    sources.altitude[4] = c.alt4;
    auto box = Make(c.type);
    box->Refresh();
    EXPECT_EQ(box->ValueText(), Str(c.text)) << c.type;
    EXPECT_EQ(box->UnitText(), Str(c.unit)) << c.type;
  }
}

TEST_F(SingleValue, ChangingTheSpeedUnitRedrawsTheUnitLine) {
  auto box = Make(ThumbTAS);
  box->SetValue(100);
  EXPECT_EQ(box->UnitText(), Str(L"km/h"));
  gUnitChoice[QuantitySpeed] = 7;
  box->Update();
  EXPECT_EQ(box->ValueText(), Str(L"54"));
  EXPECT_EQ(box->UnitText(), Str(L"kts"));
}

TEST_F(SingleValue, MacCreadyDrawsWhileHidden) {
  auto box = Make(ThumbMC);
  box->iShown = 0;
  box->SetValue(2.0f);
  EXPECT_EQ(box->ValueText(), Str(L"2.0"));
  EXPECT_EQ(box->iShown, 0);
}

TEST_F(SingleValue, AltRadarShowsClearanceOrNotAvailable) {
  auto box = Make(ThumbAltRadar);
  sources.altitude[4] = 1500.7f;
  sources.elevation = 700;
  box->Refresh();
  EXPECT_EQ(box->ValueText(), Str(L"800"));
  EXPECT_EQ(box->UnitText(), Str(L"m AGL"));
  sources.elevation = -32768;
  box->Refresh();
  EXPECT_EQ(box->GetState(), ThumbStateNotAvailable);
  EXPECT_EQ(box->UnitText(), Str(L"N/A"));
  // Terrain again, but no altitude: no number made of the marker.
  sources.elevation = 500;
  sources.altitude[4] = -FLT_MAX;
  box->Refresh();
  EXPECT_EQ(box->GetState(), -1);
  EXPECT_EQ(box->ValueText(), Str(L"---"));
}

TEST_F(SingleValue, TimeOfDayAndDayWrap) {
  struct Case {
    int seconds;
    LPCTSTR value, unit;
  } cases[] = {{86399, L"23:59", L":59"}, {86400, L"00:00", L":00"}, {3725, L"01:02", L":05"}};
  auto box = Make(ThumbTimeGPS);
  for (const Case& c : cases) {
    sources.time = c.seconds;
    box->Refresh();
    EXPECT_EQ(box->ValueText(), Str(c.value)) << c.seconds;
    EXPECT_EQ(box->UnitText(), Str(c.unit)) << c.seconds;
  }
  // No time while a state text is shown: the state stays; a known time replaces it.
  box->SetState(ThumbStateNotReceiving);
  sources.time = -1;
  box->Refresh();
  EXPECT_EQ(box->UnitText(), Str(L"n.Recv."));
  sources.time = 60;
  box->Refresh();
  EXPECT_EQ(box->ValueText(), Str(L"00:01"));
  // Value mode before any time: no number from the -1 marker.
  auto fresh = Make(ThumbTimeGPS);
  sources.time = -1;
  fresh->Refresh();
  EXPECT_EQ(fresh->ValueText(), Str(L"--:--"));
}

TEST_F(SingleValue, StartGateTimes) {
  struct Case {
    int seconds;
    LPCTSTR value, unit;
    bool highlighted;
  } cases[] = {{-125, L"00:02", L":05", true},
               {3725, L"01:02", L":05", false},
               {360000, L"**:**", L":**", false}};
  auto box = Make(ThumbStartGate);
  for (const Case& c : cases) {
    box->SetInt(c.seconds);
    EXPECT_EQ(box->ValueText(), Str(c.value)) << c.seconds;
    EXPECT_EQ(box->UnitText(), Str(c.unit)) << c.seconds;
    EXPECT_EQ(box->ValueHighlighted(), c.highlighted) << c.seconds;
  }
}

TEST_F(SingleValue, StartGateIgnoresStatesAfterTheStartButComesBackToValues) {
  auto box = Make(ThumbStartGate);
  box->SetState(ThumbStateNoValue);
  sources.started = true;
  box->SetState(ThumbStateNotConnected);
  EXPECT_EQ(box->GetState(), ThumbStateNoValue);
  box->SetState(ThumbStateInvalidate);
  box->SetInt(65);
  EXPECT_EQ(box->ValueText(), Str(L"00:01"));
}

TEST_F(SingleValue, QnhStateTwoAndBackRedrawsTheUnit) {
  auto box = Make(ThumbQNH);
  box->SetValue(1013);
  box->SetState(ThumbStateNoValue);
  EXPECT_EQ(box->UnitText(), Str(L"---"));
  box->SetState(ThumbStateInvalidate);
  box->Update();
  EXPECT_EQ(box->UnitText(), Str(L"hPa"));
}

}  // namespace
