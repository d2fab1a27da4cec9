// The wind and MacCready dialogs run headless: what the pilot taps reaches the wind store,
// final glide, the polar and the info boxes.
#include <cmath>

#include "pocket/dialogs/dlg_mac_cready.h"
#include "pocket/dialogs/dlg_wind.h"
#include "pocket/infobox/thumb_graphic.h"
#include "pocket/infobox/thumb_rows.h"
#include "pocket/infobox/thumb_single.h"
#include "pocket/infobox/thumb_type.h"
#include "utility_dialog_fixture.h"
#include "pocket/core/tests/reference_geodesy.h"

namespace {

using utiltest::Messages;
using utiltest::UtilityDialogTest;

using reference::kDeg;
constexpr double kKm = 1.0 / 6371.0;  // radians of arc per km

// Band centres of the grid for the label font (its half height is about 9 pixels).
int BandY(int band) { return 9 - 52 * band + 207 + 26; }

class WindDialogTest : public UtilityDialogTest {
 protected:
  void SetUp() override {
    UtilityDialogTest::SetUp();
    // Measured winds from the west, stronger with height.
    for (int b = 0; b < CWind::kBands; ++b) wind_->aPipes[b].Add(1000, 20.0f + 5 * b, float(270 * kDeg), int16_t(200 + 400 * b));
  }
};

TEST_F(WindDialogTest, ManualWindDraggedOverAllBandsIsFlownByFinalGlide) {
  std::string script = "screenshot wind_measured.png\n";
  script += "tap 78 " + std::to_string(BandY(0)) + "\n";  // the manual column takes over
  script += "down 78 " + std::to_string(BandY(0)) + "\n";
  for (int b = 1; b <= 4; ++b) script += "move 78 " + std::to_string(BandY(b)) + "\n";
  script += "up 78 " + std::to_string(BandY(4)) + "\n";
  for (int i = 0; i < 3; ++i) script += TapUnits(68, 74, 18, 18);  // speed "+ +"
  script += TapUnits(51, 0, 34, 8);                                  // "Wind from"
  for (int i = 0; i < 2; ++i) script += TapUnits(50, 74, 18, 18);  // direction "- -": 0 -> 350 -> 340
  script += "screenshot wind_manual.png\n";
  script += TapUnits(29, 95, 57, 14);
  Run(script);
  CDlgWind dialog;
  ASSERT_EQ(dialog.DoModal(), IDOK);

  EXPECT_EQ(wind_->iWindMode, 1);
  for (int b = 0; b < CWind::kBands; ++b) {
    EXPECT_NEAR(wind_->afManualWind[b][0], 340 * kDeg, 1e-5) << b;
    EXPECT_FLOAT_EQ(wind_->afManualWind[b][1], 30) << b;
  }
  EXPECT_EQ(static_cast<CThumbWindGraphic*>(display_->GetThumb(ThumbWindGraphic))->ModeLetter(), L'M');

  // A 20 km leg flown towards 340 degrees meets the manual wind head on in every band.
  float needed = 0, time = 0, distance = 0;
  const double endLat = 20 * std::cos(340 * kDeg) * kKm, endLon = 20 * std::sin(340 * kDeg) * kKm;
  GlideLeg(endLat, endLon, 500, 0, 0, FALSE, needed, time, distance);
  const float v = polar_->afSpeedToFly[polar_->MacCreadyIndex(-1)];
  const double ratio = (v - 30) / polar_->SinkAt(v);
  EXPECT_NEAR(needed, 500 + 20 / ratio * 1000, 2.0);
}

TEST_F(WindDialogTest, CopyWithoutSelectionTakesAllMeasuredBandsAndEscStoresNothing) {
  Run(TapUnits(50, 42, 36, 14) + "screenshot wind_copied.png\n" + TapUnits(1, 95, 29, 14));
  CDlgWind dialog;
  ASSERT_EQ(dialog.DoModal(), kPageEsc);
  EXPECT_TRUE(dialog.m_manual);
  for (int b = 0; b < CWind::kBands; ++b) {
    EXPECT_FLOAT_EQ(dialog.m_table[5 + b][1], dialog.m_table[b][1]) << b;
    EXPECT_FLOAT_EQ(dialog.m_table[5 + b][1], 20.0f + 5 * b) << b;
    EXPECT_EQ(wind_->afManualWind[b][1], 0) << b;
  }
  EXPECT_EQ(wind_->iWindMode, 0);
}

TEST_F(WindDialogTest, StepButtonsWaitForAManualBand) {
  // In the measured column the steps and the copy button's opposite stay disabled: a tap
  // on a greyed "+ +" reaches the dialog beside the bands, which only clears the selection.
  Run("tap 26 " + std::to_string(BandY(2)) + "\n" + TapUnits(68, 74, 18, 18) + TapUnits(29, 95, 57, 14));
  CDlgWind dialog;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FALSE(dialog.m_manual);
  for (bool selected : dialog.m_selectedBand) EXPECT_FALSE(selected);
  EXPECT_EQ(dialog.SelectedField(), -1);
  EXPECT_EQ(wind_->iWindMode, 0);
  for (int b = 0; b < CWind::kBands; ++b) EXPECT_EQ(wind_->afManualWind[b][1], 0);
}

// The bar spans from 3 pixels below the top to 3 above the OK button, right of "+".
constexpr int kBarX = 205;
constexpr int kBarTop = 3;

TEST_F(UtilityDialogTest, MacCreadyBarSetsTheSpeedToFlyAndTheInfoBox) {
  bogOptimiseMcForGoal = TRUE;
  polar_->SetMacCready(1.0f);
  const float before = polar_->afSpeedToFly[polar_->MacCreadyIndex(-1)];
  Run("screenshot mc_metric_optimised.png\n" "tap " + std::to_string(kBarX) + " " + std::to_string(kBarTop + 1) +
      "\n" + TapUnits(1, 53, 18, 23) + "screenshot mc_metric.png\n" + TapUnits(29, 95, 57, 14));
  CDlgMacCready dialog;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_NEAR(polar_->GetMacCready(), 4.9f, 1e-5);  // the top of the bar, then "-"
  EXPECT_FALSE(bogOptimiseMcForGoal);               // any manual change ends the optimisation
  EXPECT_NEAR(static_cast<CThumbFloat*>(display_->GetThumb(ThumbMC))->Stored(), 4.9f, 1e-5);
  float airspeed = 0;
  polar_->GlideWithWind(0, 0, &airspeed, nullptr, nullptr);
  EXPECT_EQ(airspeed, polar_->afSpeedToFly[polar_->MacCreadyIndex(4.9f)]);
  EXPECT_GT(airspeed, before);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(UtilityDialogTest, MacCreadyInKnotsBottomOfTheBarAndTheInstrumentWarning) {
  gUnitChoice[3] = 8;  // knots
  igFlightComputer = 0x81;
  igInputFlags |= 0x400;
  polar_->SetMacCready(2.0f);
  const RECT ok = Pixels(RECT{29, 95, 86, 109});
  Run("screenshot mc_knots.png\n" "tap " + std::to_string(kBarX) + " " + std::to_string(ok.top - 4) + "\n" +
      TapUnits(1, 53, 18, 23) + TapUnits(29, 95, 57, 14));
  CDlgMacCready dialog;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_NEAR(dialog.m_value, -1.0f, 1e-5);  // -0.5 m/s in knots, one decimal; "-" stays at the bottom
  EXPECT_NEAR(polar_->GetMacCready(), -1.0f / 1.9438445f, 1e-5);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].substr(0, 8), L"WARNING:");
}

TEST_F(UtilityDialogTest, MacCreadyEscKeepsTheValue) {
  polar_->SetMacCready(1.5f);
  Run(TapUnits(44, 53, 18, 23) + TapUnits(1, 95, 29, 14));
  CDlgMacCready dialog;
  ASSERT_EQ(dialog.DoModal(), kPageEsc);
  EXPECT_FLOAT_EQ(polar_->GetMacCready(), 1.5f);
}

}  // namespace
