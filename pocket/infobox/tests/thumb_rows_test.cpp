// The three-row kinds, the nearest-airspace box, the Quennet box and the picture boxes.
#include <cmath>
#include <vector>

#include "thumb_fixture.h"

namespace {

using RowBoxes = ThumbFixture;
constexpr float kPi = 3.141592654f;

TEST_F(RowBoxes, BarometricAltitudes) {
  struct Case {
    int computer;
    float pressure;
    LPCTSTR feet, level;
  } cases[] = {{0, 1000, L"3280", L"32.80"}, {130, 1000, L"3300", L"33"}, {0, -FLT_MAX, L"---", L"---"}};
  for (const Case& c : cases) {
    igFlightComputer = c.computer;
    sources.altitude[0] = 950;
    sources.altitude[3] = c.pressure;
    auto box = Make<CThumbAltBaro>(ThumbAltBaro);
    box->Refresh();
    EXPECT_EQ(box->RowText(0), Str(L"950"));
    EXPECT_EQ(box->RowText(1), Str(c.feet)) << c.computer;
    EXPECT_EQ(box->RowText(2), Str(c.level)) << c.computer;
    EXPECT_EQ(box->CaptionText(2), Str(L"FL"));
  }
}

TEST_F(RowBoxes, AltitudeStatesFillEveryRow) {
  auto box = Make<CThumbAltGPS>(ThumbAltGPS);
  box->SetState(ThumbStateNoValue);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(box->RowText(i), Str(L"---"));
  box->SetState(ThumbStateNotConnected);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(box->RowText(i), Str(L"XXX"));
  EXPECT_EQ(box->RowLabel(2), Str(L"="));
}

TEST_F(RowBoxes, GpsAltitudeTerrainAndClearance) {
  sources.altitude[5] = 1200;
  sources.elevation = 450;
  auto box = Make<CThumbAltGPS>(ThumbAltGPS);
  box->Refresh();
  EXPECT_EQ(box->RowText(0), Str(L"1200"));
  EXPECT_EQ(box->RowText(1), Str(L"450"));
  EXPECT_EQ(box->RowText(2), Str(L"750"));
  sources.elevation = -32768;  // no terrain: neither elevation nor clearance is a number
  box->Refresh();
  EXPECT_EQ(box->RowText(1), Str(L"---"));
  EXPECT_EQ(box->RowText(2), Str(L"---"));
  gUnitChoice[QuantityAltitude] = 6;
  box->Update();
  EXPECT_EQ(box->RowText(0), Str(L"3936"));
  EXPECT_EQ(box->CaptionText(0), Str(L"ft"));
}

TEST_F(RowBoxes, VorDistanceAndAltitudeFormats) {
  struct Case {
    int distUnit, altUnit;
    float km, metres;
    LPCTSTR distance, altitude;
  } cases[] = {
      {2, 6, 30 / 0.5399568f, 1000, L"30.000", L"3300"},
      {2, 6, 33 / 0.5399568f, 1000, L"33", L"3300"},
      {2, 6, 5 / 0.5399568f, 1000, L"5.0", L"3300"},
      {1, 11, 30, 1500, L"30", L"49"},
      {1, 5, 9.5f, 1449, L"9.5", L"1400"},
  };
  for (const Case& c : cases) {
    igVorDistUnit = c.distUnit;
    igVorAltUnit = c.altUnit;
    auto box = Make<CThumbVOR>(ThumbVOR);
    box->SetField(0, kPi / 2);
    box->SetField(1, c.km);
    box->SetField(2, c.metres);
    EXPECT_EQ(box->RowText(0), Str(L"90"));
    EXPECT_EQ(box->RowText(1), Str(c.distance)) << c.km;
    EXPECT_EQ(box->RowText(2), Str(c.altitude)) << c.metres;
  }
}

TEST_F(RowBoxes, ArrivalTimes) {
  igEtaSpeedUnit = 0;
  auto box = Make<CThumbETA>(ThumbETA);
  box->SetField(0, 5000);
  box->SetField(1, 86400 + 3600);
  box->SetField(2, 80);
  EXPECT_EQ(box->RowText(0), Str(L"01:23"));
  EXPECT_EQ(box->CaptionText(0), Str(L":20"));
  EXPECT_EQ(box->RowText(1), Str(L"01:00"));
  EXPECT_EQ(box->CaptionText(1), Str(L"UTC"));
  EXPECT_EQ(box->RowText(2), Str(L"80"));
  box->SetField(0, -1);
  box->SetField(2, -5);
  EXPECT_EQ(box->RowText(0), Str(L"XX:XX"));
  EXPECT_EQ(box->CaptionText(0), Str(L":XX"));
  EXPECT_EQ(box->RowText(1), Str(L"XX:XX"));
  EXPECT_EQ(box->RowText(2), Str(L"-5"));
  EXPECT_TRUE(box->RowHighlighted(2));
}

TEST_F(RowBoxes, NavigationStatesClearTheRows) {
  auto box = Make<CThumbETA>(ThumbETA);
  box->SetState(ThumbStateOff);
  EXPECT_EQ(box->RowText(1), Str(L"OFF"));
  box->SetState(ThumbStateNoValue);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(box->RowText(i), Str(L"---"));
  box->SetState(ThumbStateInvalidate);
  EXPECT_EQ(box->GetState(), -1);
  box->SetField(2, 50);
  EXPECT_EQ(box->CaptionText(1), Str(L"UTC"));  // the caches were forgotten
}

TEST_F(RowBoxes, LeagueWindowRemainingTimeAndSpeed) {
  struct Case {
    int elapsed;
    float distance;
    LPCTSTR speed, remaining, caption;
  } cases[] = {
      {1800, 100, L"200.0", L"2:00", L"h"},
      {8700, 100, L"41.4", L"05:00", L"min"},
      {0, 0, L"---", L"2:30", L"h"},  // no time in the window yet: no division by zero
      {9500, 100, L"37.9", L"00:00", L"min"},
  };
  for (const Case& c : cases) {
    sources.league = SLeagueWindow{-100, c.elapsed, c.distance};
    sources.ticks = 0;  // the first Update flips the phase on; its sink is out of range
    auto box = Make<CThumbOptiOLCliga>(ThumbOptiOLCliga);
    box->Refresh();
    EXPECT_EQ(box->RowText(0), Str(c.speed)) << c.elapsed;
    EXPECT_EQ(box->RowText(1), Str(L"-100"));
    EXPECT_TRUE(box->RowHighlighted(1));
    EXPECT_EQ(box->RowText(2), Str(c.remaining)) << c.elapsed;
    EXPECT_EQ(box->CaptionText(2), Str(c.caption)) << c.elapsed;
    box->Update();  // the same remaining time again (the stored time is not changed)
    EXPECT_EQ(box->RowText(2), Str(c.remaining)) << c.elapsed;
  }
}

TEST_F(RowBoxes, LeagueWindowAlternatesWithTheSpeedForTheSink) {
  sources.league = SLeagueWindow{3600, 5400, 200};  // 1 m/s over the 3600 s left
  sources.speedForSink = 150;
  auto box = Make<CThumbOptiOLCliga>(ThumbOptiOLCliga);
  box->Refresh();  // phase on
  EXPECT_EQ(box->RowText(2), Str(L"150"));
  EXPECT_EQ(box->CaptionText(2), Str(L"km/h"));
  sources.ticks = 1500;  // phase off
  box->Update();
  EXPECT_EQ(box->RowText(2), Str(L"1:00"));
  EXPECT_EQ(box->CaptionText(2), Str(L"h"));
}

TEST_F(RowBoxes, WindNumbersAndMode) {
  struct Case {
    int unit;
    float kmh;
    int mode;
    LPCTSTR speed, modeText;
  } cases[] = {{7, 20, 0, L"11", L"Automatic"}, {0, 5, 1, L"5.0", L"Manual"}, {0, -1, 0, L"---", L"Automatic"}};
  for (const Case& c : cases) {
    gUnitChoice[QuantitySpeed] = c.unit;
    auto box = Make<CThumbWindNumeric>(ThumbWindNumeric);
    box->SetField(0, c.kmh);
    box->SetField(2, float(c.mode));
    box->SetField(1, kPi);
    EXPECT_EQ(box->RowText(0), Str(c.speed)) << c.kmh;
    EXPECT_EQ(box->RowText(1), Str(L"180"));
    EXPECT_EQ(box->RowText(2), Str(c.modeText)) << c.mode;
  }
}

TEST_F(RowBoxes, WindNumbersStayAsTheyAreWhileAStateIsSet) {
  // The numeric wind box has no state text: a state keeps its rows, pixels included, and
  // new values wait until the state is lifted.
  auto box = Make<CThumbWindNumeric>(ThumbWindNumeric);
  box->SetField(0, 22);
  box->SetField(2, 0);
  box->SetField(1, kPi);
  HDC dc = box->MemoryDC().m_hDC;
  auto pixels = [&] {
    std::vector<COLORREF> all;
    for (int y = 0; y < box->Height(); ++y)
      for (int x = 0; x < box->Width(); ++x) all.push_back(GetPixel(dc, x, y));
    return all;
  };
  const std::vector<COLORREF> before = pixels();
  for (int state : {ThumbStateNoValue, ThumbStateOff, ThumbStateNotConnected, ThumbStateNotAvailable}) {
    box->SetState(state);
    box->SetField(0, 40);
    box->SetField(1, kPi / 2);
    EXPECT_EQ(box->RowText(0), Str(L"22")) << state;
    EXPECT_EQ(box->RowText(1), Str(L"180")) << state;
    EXPECT_TRUE(pixels() == before) << state;
  }
  box->SetState(ThumbStateInvalidate);
  box->Update();
  EXPECT_EQ(box->RowText(0), Str(L"40"));
  EXPECT_EQ(box->RowText(1), Str(L"90"));
}

// --- nearest airspace ---------------------------------------------------------------------------

struct NearestAirspace : ThumbFixture {
  void Fill(int row, int airspace, float distance, uint8_t flags = 0) {
    SAirspaceWatch& s = sources.slots[row];
    s.airspace = airspace;
    s.flags = flags;
    if (row == 0) s.valueB = distance;
    if (row == 1) s.horizontalDistance = distance;
    if (row == 2) s.valueA = distance;
  }
};

TEST_F(NearestAirspace, DistanceTexts) {
  struct Case {
    float km;
    LPCTSTR text;
  } cases[] = {{9.949f, L"9.95"}, {50, L"50.0"}, {120, L"***"}};
  for (const Case& c : cases) {
    Fill(1, 3, c.km);
    auto box = Make<CThumbNearestAS>(ThumbNearestAS);
    box->Refresh();
    EXPECT_EQ(box->RowText(1), Str(c.text)) << c.km;
    EXPECT_EQ(box->RowUnit(1), Str(L"km"));
    EXPECT_TRUE(box->NameText(1).IsEmpty()) << c.km;  // beyond the 4 km scan range: no name
  }
}

TEST_F(NearestAirspace, EmptyRowsAreBlankAndLevelsColourTheRows) {
  Fill(0, 7, 150);
  SAirspaceWatch alarm{};
  sources.alarm[1][0] = &alarm;  // yellow for row 0
  auto box = Make<CThumbNearestAS>(ThumbNearestAS);
  box->Refresh();
  EXPECT_EQ(box->RowText(0), Str(L"150"));
  EXPECT_EQ(box->RowLevel(0), 1);
  EXPECT_EQ(box->RowColour(0), RGB(255, 255, 0));
  EXPECT_TRUE(box->RowText(1).IsEmpty());
  EXPECT_TRUE(box->NameText(1).IsEmpty());
  EXPECT_EQ(box->LowestLevel(), 1);
  EXPECT_EQ(sources.warningLevel, 1);
}

TEST_F(NearestAirspace, ViolationPaintsRedAndNamesIt) {
  Fill(0, 7, 100, kWatchInside);
  Fill(1, 7, 0.5f, kWatchInside | kWatchViolation);
  Fill(2, 7, 200, kWatchInside);
  auto box = Make<CThumbNearestAS>(ThumbNearestAS);
  box->Refresh();
  EXPECT_EQ(box->RowColour(0), RGB(255, 0, 0));
  EXPECT_EQ(box->RowColour(2), RGB(255, 0, 0));
  EXPECT_EQ(box->RowColour(1), RGB(192, 192, 192));  // inside the outline
  EXPECT_EQ(box->NameText(0), Str(L"!!! Airspace violation !!!"));
  EXPECT_EQ(box->NameText(1), Str(L"CTR:Bern"));
  EXPECT_EQ(box->LowestLevel(), 0);
  EXPECT_EQ(sources.warningLevel, 4);
}

TEST_F(NearestAirspace, WithoutAltitudeEveryRowIsSilverAndVerticalRowsShowNoNumber) {
  sources.airspaceAltitude = false;
  Fill(0, 7, 100);
  Fill(1, 7, 2);
  auto box = Make<CThumbNearestAS>(ThumbNearestAS);
  box->Refresh();
  EXPECT_TRUE(box->RowText(0).IsEmpty());
  EXPECT_EQ(box->RowText(1), Str(L"2.00"));
  EXPECT_EQ(box->RowColour(0), RGB(192, 192, 192));
  EXPECT_EQ(box->RowColour(1), RGB(192, 192, 192));
}

TEST_F(NearestAirspace, NamesAlternateWithLimitsEveryOneAndAHalfSeconds) {
  Fill(1, 7, 2);
  auto box = Make<CThumbNearestAS>(ThumbNearestAS);
  sources.ticks = 100;
  box->Refresh();
  const CString first = box->NameText(1);
  sources.ticks = 200;
  box->Update();
  EXPECT_NE(box->NameText(1), first);
  sources.ticks = 1000;  // before the deadline: unchanged
  const CString second = box->NameText(1);
  box->Update();
  EXPECT_EQ(box->NameText(1), second);
}

// --- Quennet ---------------------------------------------------------------------------------------

TEST_F(RowBoxes, QuennetCells) {
  sources.quennet = SQuennetFigures{true, 35.5f, 40, 1.5f, 120, -150, 0.5f, 12.34f};
  auto box = Make<CThumbQuennet>(ThumbQuennet);
  box->Refresh();
  const LPCTSTR texts[6] = {L"35.5", L"1.5", L"120", L"-150", L"29>", L"12.3"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(box->CellText(i), Str(texts[i])) << i;
  EXPECT_TRUE(box->CellHighlighted(3));
  EXPECT_EQ(box->StripText(1), Str(L"m/s"));
  EXPECT_EQ(box->StripText(4), Str(L"\x00b0"));

  sources.quennet = SQuennetFigures{true, 250, 40, 1.5f, 120, 12000, 0, 5};
  box->Update();
  EXPECT_EQ(box->CellText(0), Str(L"***"));
  EXPECT_EQ(box->CellText(1), Str(L"---"));  // above the best glide ratio
  EXPECT_EQ(box->CellText(3), Str(L"****"));

  sources.quennet.valid = false;
  box->Update();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(box->CellText(i), Str(L"n.alt."));
  EXPECT_EQ(box->CellText(4), Str(L"000"));
  EXPECT_EQ(box->CellText(5), Str(L"5.00"));
}

TEST_F(RowBoxes, QuennetUnitChangeRedrawsOnlyThatStrip) {
  auto box = Make<CThumbQuennet>(ThumbQuennet);
  box->Refresh();
  gUnitChoice[QuantityVertical] = 8;
  box->Update();
  EXPECT_EQ(box->StripText(1), Str(L"kts"));
  EXPECT_EQ(box->StripText(2), Str(L"km/h"));
}

// --- pictures -------------------------------------------------------------------------------------

TEST_F(RowBoxes, FlarmTargetSnapsAndClampsItsBar) {
  struct Case {
    float bearing, vertical;
    int drawnBearing, drawnVertical, barY;
  } cases[] = {{93, -35, 100, -30, 32}, {0, -30, 10, -20, 30}, {10, 400, 20, 410, 4}};
  for (const Case& c : cases) {
    auto box = Make<CThumbFlarm>(ThumbFlarm);
    box->SetField(0, c.vertical);
    box->SetField(1, c.bearing);
    EXPECT_EQ(box->DrawnBearing(), c.drawnBearing) << c.bearing;
    EXPECT_EQ(box->DrawnVertical(), c.drawnVertical) << c.vertical;
    EXPECT_EQ(box->BarY(), c.barY) << c.vertical;
  }
}

TEST_F(RowBoxes, FlarmWithoutTargetIsGreen) {
  auto box = Make<CThumbFlarm>(ThumbFlarm);
  box->SetField(1, -1);
  EXPECT_EQ(box->DrawnBearing(), -1);
  EXPECT_EQ(GetPixel(box->MemoryDC().m_hDC, 3, 3), RGB(0, 255, 0));
  box->SetState(ThumbStateNotConnected);
  EXPECT_EQ(box->UnitText(), Str(L"n.Conn."));
}

TEST_F(RowBoxes, WindArrowModeLetterAndRelativeDirection) {
  sources.direction = 1.0f;
  auto box = Make<CThumbWindGraphic>(ThumbWindGraphic);
  box->SetField(0, 20);
  box->SetField(1, 1.0f);  // from straight ahead
  EXPECT_NEAR(box->DrawnRelativeDirection(), 0.0f, 1e-6);
  box->SetField(2, 1);
  EXPECT_EQ(box->ModeLetter(), L'M');
}

}  // namespace
