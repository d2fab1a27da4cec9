// The glider and polar dialogs, the polar list and the polar graph run headless.
#include <algorithm>
#include <string>
#include <vector>

#include "pocket/core/data_folders.h"
#include "pocket/dialogs/dlg_polar.h"
#include "pocket/dialogs/dlg_polar_graph.h"
#include "pocket/dialogs/polar_edit.h"
#include "pocket/position/fixes.h"
#include "utility_dialog_fixture.h"

namespace {

using utiltest::Messages;
using utiltest::UtilityDialogTest;

class PolarDialogTest : public UtilityDialogTest {
 protected:
  void SetUp() override {
    UtilityDialogTest::SetUp();
    // A user polar that sorts right after the built-in "ASH 26E".
    coretest::WriteBytes(root_ / "qv_Data" / "ASH 26F.plr.txt", "350,100\r\n80,-0.6\r\n120,-1.0\r\n160,-2.0\r\n");
  }
  // "...", then a tap on the current entry and one entry down, then the list's OK. The list
  // opens unscrolled with rows 14 pixels high; where the current entry stands depends on
  // which built-in types carry figures, so its row is looked up in the same list.
  std::string ChooseNextPolar(const std::string& shot) const {
    const std::vector<CString> choices = PolarChoices(FindDataFolderWith(L"*.plr.txt", L"Polaren", TRUE));
    const auto current = std::find(choices.begin(), choices.end(), polar_->GetIniText(TRUE));
    EXPECT_NE(current, choices.end());
    const int row = int(current - choices.begin());
    return TapUnits(72, 2, 14, 23) + (shot.empty() ? "" : "screenshot " + shot + "\n") + "tap 60 " +
           std::to_string(7 + 14 * row) + "\nkey 40\n" + TapUnits(29, 95, 57, 14);
  }
};

TEST_F(PolarDialogTest, MassBugsCoefficientsGraphAndAChosenPolarFileIsFlown) {
  const float builtinSpeed = polar_->afSpeedToFly[20];
  std::string script = "screenshot polar_dialog.png\n";
  script += TapUnits(68, 74, 18, 18);  // mass "+ +" (mass is chosen at opening)
  script += TapUnits(50, 27, 20, 16);  // "Bugs"
  script += TapUnits(68, 74, 18, 18);
  script += "screenshot polar_dialog_edited.png\n";
  script += TapUnits(32, 74, 17, 18);  // "abc"
  script += TapUnits(1, 74, 30, 18) + "screenshot polar_graph_from_dialog.png\n" + TapUnits(1, 95, 85, 14);
  script += ChooseNextPolar("polar_file_list.png");
  script += "screenshot polar_dialog_file.png\n" + TapUnits(29, 95, 57, 14);
  Run(script);
  CDlgPolar dialog;
  ASSERT_EQ(dialog.DoModal(), IDOK);

  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].substr(0, 25), L"Takeoff mass = 490 kg\r\n(B");  // stored before the report
  EXPECT_EQ(polar_->GetIniText(TRUE), CString(L"ASH 26F.plr"));
  EXPECT_FLOAT_EQ(polar_->fTakeOffMass, 350);  // the new polar brings its own mass
  EXPECT_EQ(polar_->iBugs, 0);
  EXPECT_NE(polar_->afSpeedToFly[20], builtinSpeed);
  EXPECT_EQ(polar_->iPointCount, 3);
}

TEST_F(PolarDialogTest, EscAfterChoosingAnotherPolarPutsBackPolarMassAndBugs) {
  polar_->fTakeOffMass = 500;
  polar_->iBugs = 5;
  polar_->Recalculate();
  const float sink = polar_->SinkAt(150);
  Run(TapUnits(68, 74, 18, 18) + ChooseNextPolar("") + TapUnits(1, 95, 29, 14));
  CDlgPolar dialog;
  ASSERT_EQ(dialog.DoModal(), kPageEsc);
  EXPECT_EQ(polar_->GetIniText(TRUE), CString(L"ASH 26E"));
  EXPECT_FLOAT_EQ(polar_->fTakeOffMass, 500);
  EXPECT_EQ(polar_->iBugs, 5);
  EXPECT_FLOAT_EQ(polar_->SinkAt(150), sink);
}

TEST_F(PolarDialogTest, BugsAreStoredOnOkAndTheMassAtOnce) {
  Run(TapUnits(68, 57, 18, 18) + TapUnits(50, 44, 21, 10) + TapUnits(68, 57, 18, 18) + TapUnits(68, 57, 18, 18) +
      "screenshot polar_before_ok.png\n" + TapUnits(29, 95, 57, 14));
  CDlgPolar dialog;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FLOAT_EQ(polar_->fTakeOffMass, 488);
  EXPECT_EQ(polar_->iBugs, 2);
  EXPECT_FLOAT_EQ(quennet_->fReferenceGlide, quennet_->BestGlideRatio());  // reset with the new polar
}

TEST_F(PolarDialogTest, PolarGraphInThreeUnitSetsAndFromTheInstrument) {
  struct Case {
    int speed, vertical;
    const char* shot;
  };
  const Case cases[] = {{0, 4, "polar_graph_metric.png"}, {7, 8, "polar_graph_knots.png"},
                        {9, 10, "polar_graph_mph_fpm.png"}};
  for (const Case& c : cases) {
    gUnitChoice[4] = c.speed;
    gUnitChoice[3] = c.vertical;
    host_->ResetQuit();
    Run(std::string("screenshot ") + c.shot + "\n" + TapUnits(1, 95, 85, 14));
    CDlgPolarGraph graph;
    EXPECT_EQ(graph.DoModal(), IDOK) << c.shot;
  }
  // The user polar with its points, and the instrument's polar without a reference curve.
  gUnitChoice[4] = 0;
  gUnitChoice[3] = 4;
  polar_->Load(L"ASH 26F.plr");
  host_->ResetQuit();
  Run("screenshot polar_graph_file.png\n" + TapUnits(1, 95, 85, 14));
  CDlgPolarGraph file;
  EXPECT_EQ(file.DoModal(), IDOK);
  gFlightComputerNames[0] = L"QOMA QM22";
  igFlightComputer = 0x80;
  igInputFlags |= 0x4;
  CPolar nimbus;
  nimbus.LoadBuiltin(L"Nimbus 4");
  polar_->SetFromCoefficients(nimbus.fC2 * 3.6, nimbus.fC1, nimbus.fC0 / 3.6);
  polar_->lInstrumentPolarTime = 1000;
  gFixes.iLastFix = 0;
  gFixes.lTime[0] = 1125;  // received 2 min 5 s ago
  host_->ResetQuit();
  Run("screenshot polar_graph_instrument.png\n" + TapUnits(1, 95, 85, 14));
  CDlgPolarGraph instrument;
  EXPECT_EQ(instrument.DoModal(), IDOK);
  gFixes.iLastFix = -1;
}

}  // namespace
