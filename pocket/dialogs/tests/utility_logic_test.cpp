// The utility dialogs' logic without windows: band grid hit tests and wind steps, the
// MacCready bar, the mass band and bugs, the coefficient report, the polar list and graph
// axes, the IGC list, the Quennet calculator, the FLARM lists, the circling-screen fields,
// the instrument pages' bits, the info text and the zoom-table reset.
#include <gtest/gtest.h>
#include <numbers>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "kernel/device_folder.h"
#include "kernel/path_namespace.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"
#include "pocket/dialogs/climb_maximizer_fields.h"
#include "pocket/dialogs/dlg_reset_defaults.h"
#include "pocket/dialogs/flarm_choices.h"
#include "pocket/dialogs/igc_file_list.h"
#include "pocket/dialogs/info_text.h"
#include "pocket/dialogs/input_page_boxes.h"
#include "pocket/dialogs/mc_bar.h"
#include "pocket/dialogs/polar_edit.h"
#include "pocket/dialogs/quennet_calc.h"
#include "pocket/dialogs/wind_grid.h"
#include "pocket/flight/polar.h"

namespace {

namespace fs = std::filesystem;
constexpr double kKnots = 1.9438444924406046;

TEST(WindGrid, StepsSnapWrapAndClamp) {
  struct Case {
    float value, step, direction, speed;
  };
  const Case cases[] = {
      {355, 10, 0, 360},   // the direction wraps past north; the speed has no upper limit
      {0, -1, 359, 0},     // below north wraps; the speed stays at 0
      {3, -10, 0, 0},      // the next multiple of 10 below 3 is 0
      {359, 1, 0, 360},    //
      {12.4f, 1, 13, 13},  // onto the next whole unit
      {20, 10, 30, 30},    // from a multiple to the next one
      {25, -10, 20, 20},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StepWindDirection(c.value, c.step), c.direction) << c.value << " " << c.step;
    EXPECT_EQ(StepWindSpeed(c.value, c.step), c.speed) << c.value << " " << c.step;
  }
}

TEST(WindGrid, EveryCellIsHitWhereItIsDrawnAndOnlyInTheColumnInForce) {
  for (int h : {0, 13, 18, 22})
    for (int column = 0; column < 2; ++column)
      for (int band = 0; band < kWindBands; ++band) {
        const RECT cell = WindCellRect(column, band, h);
        const int x = (cell.left + cell.right) / 2, y = (cell.top + cell.bottom) / 2;
        EXPECT_EQ(WindBandAt(x, y, h, column == 1), band) << h << " " << column << " " << band;
        EXPECT_EQ(WindBandAt(x, y, h, column != 1), -1) << h << " " << column << " " << band;
      }
  // Above the top label and below the lowest boundary nothing is hit; band 4 is on top.
  EXPECT_EQ(WindBandAt(70, 8, 18, true), -1);
  EXPECT_EQ(WindBandAt(70, 9, 18, true), 4);
  EXPECT_EQ(WindBandAt(70, 9 + 5 * 52 - 1, 18, true), 0);
  EXPECT_EQ(WindBandAt(70, 9 + 5 * 52, 18, true), -1);
  EXPECT_EQ(WindBandAt(105, 100, 18, true), -1);
  EXPECT_EQ(WindBandAt(52, 100, 18, false), WindBandAt(52, 100, 18, true));  // the shared edge belongs to both
}

TEST(McBar, RangeMappingAndStepsStayWithinTheBounds) {
  const McBar metric = McBar::ForUnit(1.0f, 3, 263);
  EXPECT_FLOAT_EQ(metric.minimum, -0.5f);
  EXPECT_FLOAT_EQ(metric.maximum, 5.0f);
  EXPECT_EQ(metric.RowOf(metric.minimum), 263);
  EXPECT_EQ(metric.RowOf(metric.maximum), 3);
  EXPECT_FLOAT_EQ(metric.ValueAt(263), -0.5f);  // the very bottom is the minimum
  EXPECT_FLOAT_EQ(metric.ValueAt(3), 5.0f);     // the very top the maximum
  for (float v : {-0.5f, 0.0f, 1.5f, 2.7f, 4.9f}) EXPECT_NEAR(metric.ValueAt(metric.RowOf(v)), v, 0.05) << v;
  EXPECT_FLOAT_EQ(metric.StepUp(5.0f), 5.0f);
  EXPECT_FLOAT_EQ(metric.StepDown(-0.5f), -0.5f);
  EXPECT_NEAR(metric.StepUp(1.0f), 1.1f, 1e-6);
  EXPECT_NEAR(metric.StepDown(1.0f), 0.9f, 1e-6);

  const std::vector<float> lines = metric.ScaleValues();
  ASSERT_EQ(lines.size(), 11u);  // -0.5 .. 4.5, none at the top
  EXPECT_FLOAT_EQ(lines.front(), -0.5f);
  EXPECT_FLOAT_EQ(lines.back(), 4.5f);

  const McBar knots = McBar::ForUnit(float(kKnots), 3, 263);
  EXPECT_NEAR(knots.minimum, -0.97, 0.01);
  EXPECT_NEAR(knots.maximum, 9.72, 0.01);
  const std::vector<float> knotLines = knots.ScaleValues();
  EXPECT_FLOAT_EQ(knotLines.front(), -0.5f);
  EXPECT_FLOAT_EQ(knotLines.back(), 9.0f);
  EXPECT_EQ(knots.ValueAt(263), float(std::round(knots.minimum * 10) / 10));
}

TEST(McBar, FiguresShowPlaceholdersForEmptyTableEntries) {
  EXPECT_EQ(McFigureText(-1, L"km/h"), CString(L". / ."));
  EXPECT_EQ(McFigureText(123.46f, L"km/h"), CString(L"123.5 km/h"));
  EXPECT_EQ(McFigureText(42.0f, nullptr), CString(L"42.0"));
}

TEST(PolarEdit, MassStepsStayInsideTheAcceptanceBandAndBugsAreClamped) {
  struct Case {
    float shown, step, factor, result;
  };
  // Reference mass 300 kg, 150 kg ballast: 225 kg to 562.5 kg.
  const Case cases[] = {
      {560, 10, 1, 560},  // 570 kg is above the band: refused
      {550, 10, 1, 560},
      {562, 1, 1, 562},   // 563 kg is above
      {230, -10, 1, 230}, // 220 kg is below
      {226, -1, 1, 225},
      {1200, 10, 2.2046226f, 1210},  // lbs: 549 kg
      {1240, 10, 2.2046226f, 1240},  // 1250 lbs = 567 kg: refused
  };
  for (const Case& c : cases)
    EXPECT_EQ(StepTakeOffMass(c.shown, c.step, c.factor, 300, 150), c.result) << c.shown << " " << c.step;

  const float bugs[][3] = {{95, 10, 100}, {5, -10, 0}, {50, 1, 51}, {0, -1, 0}, {100, 1, 100}, {33, -10, 30}};
  for (const auto& b : bugs) EXPECT_EQ(StepBugs(b[0], b[1]), b[2]) << b[0] << " " << b[1];
}

TEST(PolarEdit, CoefficientReportShowsTheFitAndPositiveSinks) {
  CPolar polar;
  polar.LoadBuiltin(L"ASH 26E");
  const CString text = PolarCoefficientText(polar, 12);
  CString expected;
  expected.Format(L"Takeoff mass = %.0f kg\r\n(Bug factor doesn't matter!)\r\n\r\nCoefficients\r\na = %12.8f\r\n",
                  polar.fTakeOffMass, polar.fC2);
  EXPECT_EQ(text.Left(expected.GetLength()), expected);
  EXPECT_GE(text.Find(L"\r\n\r\nSpeed/Sink\r\n"), 0);
  const int points = text.Find(L"Speed/Sink\r\n") + 12;
  const CString tail = text.Mid(points);
  EXPECT_EQ(tail.Find(L'-'), -1) << tail.Str();  // sinks shown positive
  EXPECT_GE(tail.Find(L"km/h"), 0);
  int lines = 1;
  for (int i = 0; i < tail.GetLength(); ++i) lines += tail[i] == L'\n';
  EXPECT_EQ(lines, 3);
}

class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    root_ = fs::temp_directory_path() / ("utility_logic_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(root_);
    fs::create_directories(root_);
    std::ofstream(root_ / "device.conf") << "";
    platform::SetProcessNamespace(platform::PathNamespace::Pocket);
    ASSERT_TRUE(platform::SetDeviceRoot(root_));
  }
  void TearDown() override { fs::remove_all(root_); }
  void Touch(const fs::path& relative) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << "x";
  }
  fs::path root_;
};

using PolarChoicesTest = ScratchFolder;

TEST_F(PolarChoicesTest, UserFilesEndInPlrAndBuiltInTypesFollowSorted) {
  Touch("qv_Data/zz Mine.plr.txt");
  Touch("qv_Data/Alpha.plr.txt");
  Touch("qv_Data/notes.txt");
  igPolarTypeCount = kPolarTypeCount;
  const std::vector<CString> choices = PolarChoices(L"\\qv_Data");
  auto has = [&](const wchar_t* name) { return std::find(choices.begin(), choices.end(), CString(name)) != choices.end(); };
  EXPECT_TRUE(has(L"zz Mine.plr"));
  EXPECT_TRUE(has(L"Alpha.plr"));
  EXPECT_FALSE(has(L"notes"));
  EXPECT_TRUE(has(L"ASH 26E"));
  EXPECT_TRUE(has(L"ASK 21"));
  EXPECT_FALSE(has(L"Zuni II"));  // a type without figures cannot be flown
  for (size_t i = 1; i < choices.size(); ++i) EXPECT_LE(choices[i - 1].CompareNoCase(choices[i]), 0);
  EXPECT_FALSE(PolarChoices(L"").empty());
}

TEST(PolarGraphAxes, BandsAndGridFollowTheUnits) {
  CPolar polar;
  polar.LoadBuiltin(L"ASH 26E");
  struct Case {
    int speedUnit, verticalUnit;
    float units;
    int grid;
  };
  const Case cases[] = {{0, 4, 5, 20}, {8, 8, 10, 10}, {9, 10, 10, 10}};
  for (const Case& c : cases) {
    const PolarGraphAxes axes = ComputePolarGraphAxes(polar, 240, 320, c.speedUnit, c.verticalUnit);
    EXPECT_EQ(axes.units, c.units) << c.verticalUnit;
    EXPECT_EQ(axes.gridStep, c.grid) << c.speedUnit;
    EXPECT_FLOAT_EQ(axes.yScale * axes.units, 320);
    EXPECT_EQ(axes.X(axes.vmin), 0);
    EXPECT_EQ(axes.X(axes.vmax), 240);
    // The axis reaches the speed where the polar sinks 4 m/s.
    EXPECT_GT(polar.SinkAt(axes.vmax / float(gUnitFactor[c.speedUnit])), 14.4f - 1e-3f);
  }
  EXPECT_EQ(PolarSinkLabel(1, 4), CString(L"1.0 m/s"));
  EXPECT_EQ(PolarSinkLabel(2, 10), CString(L"200 ft/min"));
  EXPECT_EQ(PolarSinkLabel(3, 8), CString(L"3.0 kts"));
}

using IgcListTest = ScratchFolder;

TEST_F(IgcListTest, EachNameOnceFromTheFirstRootAndThePathKeptBesideTheText) {
  Touch("Storage Card/qv_Data/same.igc");
  Touch("qv_Data/same.igc");
  Touch("qv_Data/flight (2).igc");
  Touch("qv_Data/flight.igc");
  Touch("qv_Data/%s%n.igc");
  Touch("qv_Data/notes.txt");
  const CString roots[2] = {L"\\Storage Card", L""};
  const std::vector<IgcListEntry> entries = CollectIgcFiles(roots, 2);
  ASSERT_EQ(entries.size(), 4u);
  int same = 0;
  for (const IgcListEntry& e : entries) {
    if (e.fileName == L"same.igc") {
      ++same;
      EXPECT_EQ(e.root, 0);
      EXPECT_EQ(e.text, CString(L"same.igc (\\Storage Card)"));
    }
    // The path comes from the entry's own name and root, never from its text.
    const CString path = IgcEntryPath(roots, 2, e);
    EXPECT_EQ(path, roots[e.root] + L"\\qv_Data\\" + e.fileName);
    if (e.fileName == L"%s%n.igc") { EXPECT_EQ(e.text, CString(L"%s%n.igc ()")); }  // shown as it is named
  }
  EXPECT_EQ(same, 1);
  EXPECT_EQ(IgcEntryPath(roots, 2, IgcListEntry{}), CString());
  EXPECT_TRUE(CollectIgcFiles(roots, 0).empty());
}

TEST(QuennetCalc, StepsRespectEachFieldsLimits) {
  struct Case {
    int field, button;
    float from, to;
  };
  const Case cases[] = {
      {kQuennetBugLd, 2, 7, 6},     {kQuennetBugLd, 3, 79, 80},    {kQuennetBugLd, 3, 41, 42},
      {kQuennetIas, 3, 295, 300},   {kQuennetIas, 0, 60, 60},      {kQuennetWind, 2, -145, -150},
      {kQuennetWind, 1, 3.5f, 4},   {kQuennetBallast, 2, -45, -50}, {kQuennetBallast, 3, 245, 250},
  };
  for (const Case& c : cases) {
    QuennetCalc calc;
    calc.selected = c.field;
    calc.value[c.field] = c.from;
    calc.Step(c.button);
    EXPECT_EQ(calc.value[c.field], c.to) << c.field << " " << c.button << " " << c.from;
  }
  QuennetCalc none;
  none.value[0] = 100;
  none.Step(3);
  EXPECT_EQ(none.value[0], 100);
}

TEST(QuennetCalc, TimerComparesGroundWithAirspeedAndAppliesBallastAndRatio) {
  CPolar polar;
  polar.LoadBuiltin(L"ASH 26E");
  QuennetCalc calc;
  calc.value[kQuennetWind] = -20;
  calc.value[kQuennetBugLd] = 40;
  calc.value[kQuennetBallast] = 0;
  QuennetFigures f = calc.Tick(120, 1, 1, polar);
  EXPECT_FLOAT_EQ(calc.value[kQuennetIas], 140);  // ground minus the wind shown
  EXPECT_FLOAT_EQ(polar.fTakeOffMass, polar.sDesc.mass);
  EXPECT_FLOAT_EQ(f.windKmh, -20);
  EXPECT_GT(f.bestSpeed, 0);
  EXPECT_NEAR(f.glideRatio, polar.GlideRatioAt(-20, f.bestSpeed), 1e-4);

  calc.selected = kQuennetIas;
  calc.value[kQuennetIas] = 100;
  calc.value[kQuennetBallast] = 50;
  f = calc.Tick(120, 1, 1, polar);
  EXPECT_FLOAT_EQ(calc.value[kQuennetWind], 20);  // the wind follows ground minus IAS
  EXPECT_FLOAT_EQ(polar.fTakeOffMass, polar.sDesc.mass + 50);
  const float headwindRatio = QuennetCalc{{0, -20, 40, 0}, -1}.Tick(120, 1, 1, polar).glideRatio;
  EXPECT_GT(f.glideRatio, headwindRatio);  // a tail wind glides further over ground

  // Knots: the wind shown converts back to km/h.
  QuennetCalc knots;
  knots.value[kQuennetWind] = 10;
  knots.value[kQuennetBugLd] = 40;
  const QuennetFigures k = knots.Tick(100, float(kKnots), 1, polar);
  EXPECT_NEAR(k.windKmh, 10 / kKnots, 1e-4);
  EXPECT_NEAR(knots.value[kQuennetIas], (100 - 10 / kKnots) * kKnots, 1e-3);
}

TEST(FlarmChoices, BreakTextsAndTheEntryChosenForAStoredBreak) {
  EXPECT_EQ(FlarmBreakText(10000), CString(L"10 seconds"));
  EXPECT_EQ(FlarmBreakText(60000), CString(L"60 seconds"));
  EXPECT_EQ(FlarmBreakText(120000), CString(L"2 minutes"));
  EXPECT_EQ(FlarmBreakText(300000), CString(L"5 minutes"));
  const int cases[][2] = {{45000, 2}, {5000, 0}, {400000, 7}, {60000, 3}, {10000, 0}, {299999, 6}};
  for (const auto& c : cases) EXPECT_EQ(FlarmBreakIndex(c[0]), c[1]) << c[0];
}

TEST(ClimbMaximizerFields, AngleConversionsAndSteps) {
  EXPECT_NEAR(ClimbAngleShown(float(270 * std::numbers::pi / 180)), 90, 1e-3);  // the default
  EXPECT_NEAR(ClimbAngleShown(float(-270 * std::numbers::pi / 180)), 90, 1e-3);
  EXPECT_NEAR(ClimbAngleStored(0, true), 2 * std::numbers::pi, 1e-5);
  EXPECT_NEAR(ClimbAngleStored(0, false), -2 * std::numbers::pi, 1e-5);
  EXPECT_NEAR(ClimbAngleStored(120, true), 240 * std::numbers::pi / 180, 1e-5);
  EXPECT_NEAR(ClimbAngleShown(ClimbAngleStored(37, false)), 37, 1e-3);

  const float angles[][3] = {{118, 3, 120}, {120, 1, 120}, {3, 2, 0}, {0, 0, 0}, {42, 3, 45}, {45, 2, 40}};
  for (const auto& a : angles) EXPECT_EQ(StepClimbAngle(a[0], int(a[1])), a[2]) << a[0] << " " << a[1];

  const float metric[][3] = {{1.0f, 0, 1.0f}, {19.5f, 3, 20.0f}, {6.0f, 1, 6.1f}, {6.0f, 2, 5.0f}};
  for (const auto& r : metric) EXPECT_FLOAT_EQ(StepClimbRange(r[0], int(r[1]), 1), r[2]) << r[0];
  // In knots the field runs from 1.9 to 38.9.
  EXPECT_FLOAT_EQ(StepClimbRange(2.0f, 0, float(kKnots)), 1.9f);
  EXPECT_FLOAT_EQ(StepClimbRange(1.9f, 0, float(kKnots)), 1.9f);
  EXPECT_FLOAT_EQ(StepClimbRange(38.8f, 1, float(kKnots)), 38.9f);
  EXPECT_FLOAT_EQ(StepClimbRange(38.9f, 3, float(kKnots)), 38.9f);
}

TEST(InputPageBoxes, APageStoresOnlyItsOwnBits) {
  const uint32_t flarm = 0x10000 | 0x40000;
  const auto& c302 = InputBoxesOf(1);
  std::vector<bool> checked(c302.size(), false);
  checked[0] = true;  // wind
  EXPECT_EQ(StoreInputBoxes(flarm | 0x10 | 0x4, c302, checked), flarm | 0x4 | 0x1);
  const auto& b500 = InputBoxesOf(2);
  EXPECT_EQ(StoreInputBoxes(0xFFFFFFFFu, b500, std::vector<bool>(b500.size(), false)),
            0xFFFFFFFFu & ~(0x10u | 0x400u | 0x1000u | 0x4000u | 0x80000u));
  EXPECT_TRUE(InputBoxesOf(3).empty());
  const float steps[][3] = {{95, 3, 100}, {3, 2, 0}, {70, 0, 69}, {70, 1, 71}};
  for (const auto& s : steps) EXPECT_EQ(StepWindConfidence(s[0], int(s[1])), s[2]);
}

TEST(InfoText, DateBlockFirstWithoutAFixAndInTheLanguagesOrder) {
  InfoInputs in;
  in.year = 2026;
  in.month = 7;
  in.day = 4;
  in.sunrise = L"04:12:00";
  in.sunset = L"19:40:00";
  in.deviceId = L"ABC123";
  const CString english = BuildInfoText(in);
  EXPECT_EQ(english.Left(16), CString(L"Date\r\n  07-04-20"));
  EXPECT_GE(english.Find(L"UTC times\r\n  04:12:00 Sunrise\r\n  19:40:00 Sunset\r\n"), 0);
  EXPECT_EQ(english.Right(16), CString(L"CPU-ID\r\n  ABC123"));
  in.german = true;
  EXPECT_GE(BuildInfoText(in).Find(L"04.07.2026"), 0);
  in.hasFix = true;
  in.fixLat = 0.8;
  in.fixLon = 0.15;
  const CString withFix = BuildInfoText(in);
  EXPECT_EQ(withFix.Left(10), CString(L"Position\r\n"));
  EXPECT_GE(withFix.Find(FormatLatitude(0.8) + L"/" + FormatLongitude(0.15)), 0);
  EXPECT_GE(withFix.Find(L"   /"), 0);
}

TEST(ZoomReset, FactorsDoubleFromAnEighthAndOwnMapFilesKeepTheirScale) {
  const double expected[kZoomLevels] = {0.125, 0.25, 0.5, 1, 2, 4, 8, 16};
  for (int level = 0; level < kZoomLevels; ++level) {
    EXPECT_EQ(DefaultZoomFactor(level, false), expected[level]) << level;
    EXPECT_EQ(DefaultZoomFactor(level, true), level <= 2 ? 1.0 : expected[level]) << level;
  }
}

}  // namespace
