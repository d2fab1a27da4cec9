// The soaring and sprint marks set from the menu and the profile, and the replay controls.
#include "view_fixture.h"

#include "pocket/app/flight_marks.h"
#include "pocket/flight/optimizations.h"
#include "pocket/position/fixes.h"
#include "pocket/position/pos_source.h"

namespace apptest {
namespace {

class FlightMarksTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    StartQuiet();
    SetMarks(-1, 0, 0, 0, 0, 1);
  }
  void TearDown() override {
    SetMarks(-1, 0, 0, 0, 0, 1);
    igReplaySpeed = 1;
    ViewTest::TearDown();
  }
  static void SetMarks(int last, int start, int end, int sprintStart, int sprintEnd, int follows) {
    gFixes.iLastFix = last;
    gFixes.iSoaringStart = start;
    gFixes.iSoaringEnd = end;
    gFixes.iSprintStart = sprintStart;
    gFixes.iSprintEnd = sprintEnd;
    gFixes.bSoaringEndFollows = follows;
  }
};

TEST_F(FlightMarksTest, MenuMarksNeedFixesAndAYes) {
  MenuSoaringStart();  // no fix: no question
  gFixes.iLastFix = 0;
  MenuSoaringEnd();  // the end needs two fixes
  EXPECT_TRUE(Messages().empty());

  SetMarks(10, 0, 10, 2, 10, 1);
  QuestionAnswer() = kIdNo;
  MenuSoaringStart();
  EXPECT_EQ(gFixes.iSoaringStart, 0);
  QuestionAnswer() = kIdYes;
  MenuSoaringStart();
  EXPECT_EQ(gFixes.iSoaringStart, 10);
  EXPECT_EQ(gFixes.iSprintStart, 10);  // raised with it
  SetMarks(12, 3, 12, 3, 12, 1);
  MenuSoaringEnd();
  EXPECT_EQ(gFixes.iSoaringEnd, 12);
  EXPECT_EQ(gFixes.bSoaringEndFollows, 0);
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"Set beginning of soaring NOW?", L"Set beginning of soaring NOW?",
                                                   L"Set end of soaring NOW?"}));
}

TEST_F(FlightMarksTest, SprintStartStaysWithinTheSoaringMarks) {
  SetMarks(3, 5, 8, 0, 8, 0);
  EXPECT_EQ(MenuOlcLigaStart(), 1);
  EXPECT_EQ(gFixes.iSprintStart, 5);  // before the soaring start
  EXPECT_EQ(gFixes.iLastFix, 3);     // the fix store itself is not changed
  bogOptiRowOn[1] = TRUE;
  ProfileSprintStart(9);
  EXPECT_EQ(gFixes.iSprintStart, 8);  // after the soaring end
  EXPECT_TRUE(Messages().empty());
  bogOptiRowOn[1] = FALSE;
  QuestionAnswer() = kIdYes;
  ProfileSprintStart(6);
  EXPECT_TRUE(bogOptiRowOn[1]);
  EXPECT_EQ(gFixes.iSprintStart, 6);
  gFixes.iLastFix = -1;
  EXPECT_EQ(MenuOlcLigaStart(), 0);
}

TEST_F(FlightMarksTest, ProfileMarksInTheWrongOrderAreRefused) {
  SetMarks(20, 5, 10, 5, 10, 0);
  ProfileSoaringBegins(10);  // at the soaring end
  ProfileSoaringEnds(5);     // at the soaring start
  EXPECT_EQ(gFixes.iSoaringStart, 5);
  EXPECT_EQ(gFixes.iSoaringEnd, 10);
  EXPECT_EQ(Messages(), (std::vector<std::wstring>{L"Soaring begins AFTER soaring ends!",
                                                   L"Soaring begins AFTER soaring ends!"}));
  ProfileSoaringBegins(-1);  // before the first fix: nothing
  ProfileSoaringBegins(7);
  ProfileSoaringEnds(9);
  EXPECT_EQ(gFixes.iSoaringStart, 7);
  EXPECT_EQ(gFixes.iSprintStart, 7);
  EXPECT_EQ(gFixes.iSoaringEnd, 9);
  ProfileMarksReset();
  EXPECT_EQ(gFixes.iSoaringStart, 0);
  EXPECT_EQ(gFixes.iSoaringEnd, 20);
  EXPECT_EQ(gFixes.bSoaringEndFollows, 1);
  EXPECT_EQ(gFixes.iSprintStart, 7);  // left as it was
}

TEST_F(FlightMarksTest, ReplaySpeedStaysWithinZeroAndNine) {
  igReplaySpeed = 0;
  EXPECT_TRUE(RunReplayControl(1));
  EXPECT_EQ(igReplaySpeed, 0);
  igReplaySpeed = 9;
  EXPECT_TRUE(RunReplayControl(3));
  EXPECT_EQ(igReplaySpeed, 9);
  igReplaySpeed = 1;
  RunReplayControl(1);
  EXPECT_EQ(igReplaySpeed, 0);
  QuestionAnswer() = kIdNo;
  EXPECT_TRUE(RunReplayControl(2));  // the replay goes on
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_FALSE(RunReplayControl(0));
}

TEST_F(FlightMarksTest, ReplayControlsAnswerTapsOnlyWhileAReplayRuns) {
  struct ReplayLinks : FakeViewLinks {
    int ReplayControlAt(int, int) override { return 3; }
  } links;
  SetViewLinks(&links);
  igReplaySpeed = 4;
  Run("wait 300\ntap 120 160");
  EXPECT_EQ(igReplaySpeed, 4);  // a quick tap instead
  EXPECT_EQ(links.Names(), (std::vector<std::string>{"candidates"}));
  bogReplayActive = TRUE;
  Run("wait 300\ntap 120 160");
  bogReplayActive = FALSE;
  EXPECT_EQ(igReplaySpeed, 5);
  EXPECT_EQ(links.calls.size(), 1u);
  SetViewLinks(&links_);
}

}  // namespace
}  // namespace apptest
