// The goal memory's modes and the GoTo dialog's actions, with a fake keyboard and fake
// dialogs in the hooks.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "pocket/core/core_messages.h"
#include "pocket/core/dialog_helpers.h"
#include "pocket/core/position_code.h"
#include "pocket/core/settings_vars.h"
#include "pocket/dialogs/goal_memory_model.h"
#include "pocket/dialogs/goto_actions.h"
#include "pocket/flight/task.h"
#include "pocket/flight/task_access.h"
#include "pocket/flight/task_commands.h"

namespace {

std::deque<CString> gTyped;
int gKeyboardRuns = 0;
int FakeKeyboard(HWND) {
  ++gKeyboardRuns;
  gKeyboardPreset.text = gTyped.empty() ? CString() : gTyped.front();
  if (!gTyped.empty()) gTyped.pop_front();
  return 1;
}

std::vector<CString> gMessages;
int RecordMessage(const CString& text, UINT) {
  gMessages.push_back(text);
  return kIdOk;
}

struct GoalFixture : ::testing::Test {
  std::unique_ptr<CTasks> tasks = std::make_unique<CTasks>();
  int goalMemoryRuns = 0;

  void SetUp() override {
    pgTasks = tasks.get();
    gKeyboardRunner = &FakeKeyboard;
    gKeyboardRuns = 0;
    gTyped.clear();
    gMessages.clear();
    SetCoreMessageHandler(&RecordMessage);
    SetGoalDialogMode(0);
    SetPrevGoalDialogMode(-1);
    GoToDialogHooks() = GoToHooks{};
    GoToDialogHooks().goalMemory = [this](HWND) { ++goalMemoryRuns; };
  }
  void TearDown() override {
    pgTasks = nullptr;
    gKeyboardRunner = nullptr;
    SetCoreMessageHandler(nullptr);
    GoToDialogHooks() = GoToHooks{};
  }
  void PointTask(int n, const wchar_t* name, int points) {
    tasks->tasks[n].name = name;
    tasks->tasks[n].count = points;
  }
};

TEST_F(GoalFixture, ShowModeOpenAndCloseChangesNothing) {
  PointTask(102, L"Home", 1);
  SetGoalDialogMode(2);
  CGoalMemoryModel m(*tasks);
  m.Open();
  EXPECT_FALSE(m.Close());
  EXPECT_EQ(GoalDialogMode(), 2);
}

TEST_F(GoalFixture, AssignModeStoresTheNewGoalOnce) {
  PointTask(0, L"Alpha", 1);
  EnterGoalDialogMode(kGoalAssign);
  CGoalMemoryModel m(*tasks);
  m.Open();
  EXPECT_EQ(GoalTitle(m.Selection()), CString(L"Assign one of the above buttons to the new goal!"));
  m.PressSlot(4);
  EXPECT_EQ(tasks->tasks[104].name, CString(L"Alpha"));
  EXPECT_TRUE(m.CloseReadsOk());
  PointTask(0, L"Beta", 1);
  m.PressSlot(1);  // later presses only switch goals
  EXPECT_EQ(tasks->tasks[101].name, CString(L""));
  EXPECT_EQ(tasks->iCurrent, 101);
  EXPECT_TRUE(m.Close());
  EXPECT_EQ(GoalDialogMode(), 1);
}

TEST_F(GoalFixture, LeavingAssignOrEraseWithoutChoosingSwitchesBackAndKeepsEverySlot) {
  // The working task holds the new goal (a waypoint or a loaded task) or, after "X", nothing.
  struct Case {
    int mode;
    const wchar_t* working;
    int points;
  };
  const Case cases[] = {{kGoalAssign, L"New goal", 1}, {kGoalAssignTask, L"Loaded task", 3}, {kGoalErase, L"", 0}};
  for (const Case& c : cases) {
    for (int i = 0; i < kGoalSlots; ++i) PointTask(CTasks::kFirstGoal + i, i == 3 ? L"Before" : L"Other", i + 1);
    PointTask(0, c.working, c.points);
    SetGoalDialogMode(3);
    EnterGoalDialogMode(c.mode);
    EXPECT_EQ(PrevGoalDialogMode(), 3);
    CGoalMemoryModel m(*tasks);
    m.Open();
    EXPECT_TRUE(m.Close());
    EXPECT_EQ(GoalDialogMode(), 3) << c.mode;
    EXPECT_EQ(tasks->iCurrent, 103) << c.mode;
    for (int i = 0; i < kGoalSlots; ++i) {
      EXPECT_EQ(tasks->tasks[CTasks::kFirstGoal + i].name, CString(i == 3 ? L"Before" : L"Other")) << c.mode << " " << i;
      EXPECT_EQ(tasks->tasks[CTasks::kFirstGoal + i].count, i + 1) << c.mode << " " << i;
    }
    EXPECT_FALSE(m.Changed()) << c.mode;
  }
}

TEST_F(GoalFixture, EraseModeEmptiesTheChosenSlot) {
  PointTask(105, L"Old", 1);
  ActivateGoal(nullptr, -1);
  EnterGoalDialogMode(kGoalErase);
  CGoalMemoryModel m(*tasks);
  m.Open();
  EXPECT_EQ(GoalTitle(m.Selection()), CString(L"Choose of the above upper buttons to erase a goal."));
  m.PressSlot(5);
  EXPECT_EQ(tasks->tasks[105].count, 0);
  EXPECT_EQ(tasks->iCurrent, 105);
  EXPECT_EQ(GoalButtonText(5, -1), CString(L"- - -"));
  PointTask(100, L"Field", 1);
  EXPECT_EQ(GoalButtonText(0, 0), CString(L"*Field"));
}

TEST_F(GoalFixture, ListSearchesUntilAChoiceAndTheChoiceBecomesTheGoal) {
  SWaypoint w;
  ClearWaypoint(w);
  w.name = L"Zell";
  w.kind = 0;
  if (gWaypoint.GetCount() == 0) gWaypoint.Append(w);
  std::vector<CString> searched;
  GoToDialogHooks().waypointSearch = [&](HWND) {
    searched.push_back(gKeyboardPreset.text);
    igWaypointSearchResult = searched.size() == 1 ? -2 : 0;  // back to the keyboard once
  };
  gTyped = {L"ze", L"zel"};
  EXPECT_TRUE(GoToFromList(nullptr, TRUE));
  EXPECT_EQ(searched, (std::vector<CString>{L"ZE", L"ZEL"}));
  EXPECT_TRUE(bogFullTextSearch);
  EXPECT_EQ(tasks->iCurrent, 0);
  EXPECT_EQ(tasks->tasks[0].count, 1);
  EXPECT_EQ(tasks->tasks[0].name, gWaypoint[0].name);
  EXPECT_EQ(GoalDialogMode(), kGoalAssign);
  EXPECT_EQ(goalMemoryRuns, 1);

  // An empty text ends the loop without a goal.
  gTyped = {L""};
  goalMemoryRuns = 0;
  EXPECT_TRUE(GoToFromList(nullptr, FALSE));
  EXPECT_EQ(goalMemoryRuns, 0);
}

TEST_F(GoalFixture, PartnerCodesInvalidOnesAskAgain) {
  PointTask(100, L"Home", 1);
  tasks->tasks[100].points[0].waypoint.latitude = 0.85f;
  tasks->tasks[100].points[0].waypoint.longitude = 0.2f;
  SWaypoint record;
  ClearWaypoint(record);
  const CString code = EncodePositionCode(0.85, 0.2, 0.851, 0.2);
  ASSERT_TRUE(PartnerWaypoint(code, 0.85f, 0.2f, record));
  EXPECT_NEAR(record.latitude, 0.851f, 2e-5);
  EXPECT_EQ(record.name, CString(L"Partner"));
  EXPECT_EQ(record.kind, 7);
  for (const wchar_t* bad : {L"ABCD", L"ABCDEF", L"AB1DE", L""}) EXPECT_FALSE(PartnerWaypoint(bad, 0, 0, record)) << bad;
}

TEST_F(GoalFixture, ClearGoalOpensTheEraseMode) {
  PointTask(0, L"Some", 2);
  SetGoalDialogMode(4);
  GoToClearGoal(nullptr);
  EXPECT_EQ(tasks->tasks[0].count, 0);
  EXPECT_EQ(GoalDialogMode(), kGoalErase);
  EXPECT_EQ(PrevGoalDialogMode(), 4);
  EXPECT_EQ(goalMemoryRuns, 1);
}

TEST_F(GoalFixture, TakingTheChecksOver) {
  TakeOverGoToChecks(TRUE, FALSE, TRUE, true);
  EXPECT_TRUE(bogTrackLineFixed);
  EXPECT_FALSE(bogTrackLineVisible);
  EXPECT_TRUE(bogFullTextSearch);
  TakeOverGoToChecks(FALSE, TRUE, FALSE, false);
  EXPECT_FALSE(bogFullTextSearch);
}

}  // namespace
