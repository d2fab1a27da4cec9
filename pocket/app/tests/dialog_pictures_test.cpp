// What the pilot reads in the utility dialogs of the running program: each opened from its
// main-menu entry, photographed, and the picture looked at where a fault would show.
#include "screen_picture.h"
#include "view_fixture.h"

#include <cfloat>

#include "pocket/core/settings_vars.h"
#include "pocket/flight/task_completion.h"
#include "pocket/position/fixes.h"

namespace apptest {
namespace {

std::string TapDlu(int x, int y) {
  RECT r{x, y, x, y};
  MapDialogRect(nullptr, &r);
  return "tap " + std::to_string(r.left) + " " + std::to_string(r.top) + "\n";
}

class DialogPictureTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    SetViewLinks(nullptr);  // the program's own links: the dialogs run
    StartQuiet();
  }
  // Runs main-menu entry `entry` with `script` (which photographs and leaves the dialog).
  void Drive(int entry, const std::string& script) {
    host_->ResetQuit();
    ASSERT_TRUE(host_->Script(script));
    ExecuteMenuEntry(entry);
    EXPECT_TRUE(host_->ScriptDone()) << script;
  }
};

TEST_F(DialogPictureTest, StatisticsTaskPageWithoutAnyAltitudeShowsDashes) {
  ASSERT_NE(pgTaskCompletion, nullptr);
  gFixes.iLastFix = -1;  // no fix: neither start fix has an altitude
  pgTaskCompletion->iState = CTaskCompletion::kFirstLeg;
  pgTaskCompletion->aPoints[0].iFixBefore = -1;
  pgTaskCompletion->aPoints[0].iCrossingFix = -1;
  igStatisticsPage = 1;
  Drive(46, "screenshot statistics_task_no_altitude.png\n" + TapDlu(71, 103));
  pgTaskCompletion->iState = CTaskCompletion::kWaitingForStart;
  const ScreenPicture shot("statistics_task_no_altitude.png");
  ASSERT_TRUE(shot.Valid());
  // The row under "Start gate crossing (UTC)": its label ends before x = 160 and "---"
  // stands at the right edge; nothing is written between them.
  EXPECT_GT(shot.InkCount(0, 42, 160, 58), 50);
  EXPECT_GT(shot.InkCount(205, 42, 235, 58), 0);
  EXPECT_EQ(shot.InkCount(160, 42, 205, 58), 0);
}

}  // namespace
}  // namespace apptest
