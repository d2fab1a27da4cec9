// The goal memory in the running program: every way of leaving it with Esc before a goal
// button was pressed (after a new goal from the GoTo list, a task loaded from the task
// list, or the GoTo page's "X") switches back to the goal in use and leaves every goal
// slot as it was.
#include "screen_picture.h"
#include "program_dialog_fixture.h"

#include "pocket/core/main_menu_table.h"
#include "pocket/dialogs/dlg_goals_goto.h"
#include "pocket/dialogs/goal_memory_model.h"
#include "pocket/flight/task.h"
#include "pocket/flight/task_commands.h"
#include "pocket/flight/waypoint_store.h"
#include "pocket/flight/wind_store.h"
#include "pocket/map/display.h"
#include "pocket/position/fixes.h"

namespace apptest {
namespace {

// The goal memory's close button, in dialog units.
const std::string kGoalsEsc = TapDlu(70, 102);

class GoalMemoryProgramTest : public ProgramDialogTest {
 protected:
  void SetUp() override {
    ProgramDialogTest::SetUp();
    ASSERT_NE(pgTasks, nullptr);
    SWaypoint w;
    ClearWaypoint(w);
    w.name = L"Zell";
    w.latitude = 0.82f;
    w.longitude = 0.22f;
    w.kind = 0;
    ASSERT_TRUE(gWaypoint.Append(w));
  }
  // Six goals, slot 3 in use, and one planned task.
  void SetGoals() {
    for (int i = 0; i < kGoalSlots; ++i) SetTask(CTasks::kFirstGoal + i, i == 3 ? L"Before" : L"Other", i + 1);
    SetTask(1, L"Planned", 3);
    pgTasks->iNextFree = 2;
    SetGoalDialogMode(3);
    SetPrevGoalDialogMode(-1);
    SelectGoal(3);
  }
  void SetTask(int n, const wchar_t* name, int points) {
    STask& t = pgTasks->tasks[n];
    t.name = name;
    for (int p = 0; p < points; ++p) {
      ClearWaypoint(t.points[p].waypoint);
      t.points[p].waypoint.name = name;
    }
    t.count = points;
  }
};

TEST_F(GoalMemoryProgramTest, EscBeforeChoosingKeepsEverySlotAndSwitchesBack) {
  struct Case {
    const char* path;
    int entry;
    std::string script;  // up to the goal memory, which is then left with Esc
  };
  const Case cases[] = {
      {"Task list, Load task", 13, TapDlu(21, 88)},
      {"GoTo, X", 5, TapDlu(10, 40)},
      {"GoTo, List, a waypoint", 5, TapDlu(69, 40) + "text Zell\nkey 13\n" + TapDlu(57, 102)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    SetGoals();
    Drive(c.entry, c.script + "screenshot goal_memory_esc.png\n" + kGoalsEsc);
    EXPECT_EQ(GoalDialogMode(), 3);
    EXPECT_EQ(pgTasks->iCurrent, CTasks::kFirstGoal + 3);
    for (int i = 0; i < kGoalSlots; ++i) {
      const STask& t = pgTasks->tasks[CTasks::kFirstGoal + i];
      EXPECT_EQ(t.name.Str(), i == 3 ? L"Before" : L"Other") << i;
      EXPECT_EQ(t.count, i + 1) << i;
    }
  }
}

// A task taken from the task list ("Edit") and stored on a goal button stays that list
// task: leaving the task editing that follows offers to save the change to the list, and
// "Yes" writes it to the list task and turnpoint.txt. A goal made from a waypoint has no
// list task, so nothing is offered.
TEST_F(GoalMemoryProgramTest, AListTaskStoredOnAGoalButtonIsSavedBackAfterEditing) {
  const std::string kGoalButton2 = TapDlu(43, 28);
  const std::wstring kSaveQuestion =
      L"Would you like to save all changes applied to the task permanently (in turnpoint.txt)?";
  SetGoals();
  QuestionAnswer() = kIdYes;
  Drive(13, TapDlu(54, 88) + "screenshot goal_memory_list_task.png\n" + kGoalButton2 + kGoalsEsc);
  ASSERT_EQ(pgTasks->iCurrent, CTasks::kFirstGoal + 2);
  EXPECT_EQ(GetActiveTaskIndex(), 1);
  ASSERT_EQ(pgDisplay->cTaskEditMode, 1) << "Edit goes on to task editing";
  ASSERT_EQ(pgTasks->tasks[0].count, 3);
  pgTasks->DeletePoint(2, 0);
  Messages().clear();
  Run("tap 236 4\n");  // the corner ends the editing
  EXPECT_EQ(pgDisplay->cTaskEditMode, 0);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], kSaveQuestion);
  EXPECT_EQ(pgTasks->tasks[1].count, 2);
  EXPECT_EQ(pgTasks->tasks[CTasks::kFirstGoal + 2].count, 2);
  const std::string file = ReadText(root_ / "qv_Data" / "turnpoint.txt");
  EXPECT_NE(file.find("Planned"), std::string::npos) << file;

  // The same button given a waypoint from the GoTo list: no list task behind it any more.
  Drive(5, TapDlu(69, 40) + "text Zell\nkey 13\n" + TapDlu(57, 102) + kGoalButton2 + kGoalsEsc);
  ASSERT_EQ(pgTasks->iCurrent, CTasks::kFirstGoal + 2);
  EXPECT_EQ(pgTasks->tasks[CTasks::kFirstGoal + 2].name.Str(), L"Zell");
  EXPECT_EQ(GetActiveTaskIndex(), -1);
  ExecuteMenuEntry(33);  // "Task current"
  ASSERT_EQ(pgDisplay->cTaskEditMode, 1);
  Messages().clear();
  Run("tap 236 4\n");
  EXPECT_EQ(pgDisplay->cTaskEditMode, 0);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(pgTasks->tasks[1].count, 2);
}

// Deleting a list task moves the later ones down; the goal buttons follow them, so that an
// edited goal is never saved over the task that took the deleted one's place.
TEST_F(GoalMemoryProgramTest, GoalButtonsFollowTheTaskListWhenATaskIsDeleted) {
  SetGoals();
  SetTask(2, L"Second", 2);
  SetTask(3, L"Third", 2);
  pgTasks->iNextFree = 4;
  // Tasks 2 and 3 loaded from the list onto buttons 1 and 2, as "Load task" does.
  const struct {
    int task, slot;
  } loads[] = {{2, 1}, {3, 2}};
  for (const auto& load : loads) {
    SelectTask(load.task);
    EnterGoalDialogMode(kGoalAssignTask);
    host_->ResetQuit();
    ASSERT_TRUE(host_->Script(TapDlu(43, 6 + 11 * load.slot) + kGoalsEsc));
    RunGoalMemory(nullptr);
    EXPECT_TRUE(host_->ScriptDone());
    SelectGoal(load.slot);
    EXPECT_EQ(GetActiveTaskIndex(), load.task);
  }
  pgTasks->DeleteTask(2);  // the task list's "X" on "Second"
  ASSERT_EQ(pgTasks->tasks[2].name.Str(), L"Third");
  SelectGoal(1);
  EXPECT_EQ(GetActiveTaskIndex(), -1);
  SelectGoal(2);
  EXPECT_EQ(GetActiveTaskIndex(), 2);
}

TEST_F(GoalMemoryProgramTest, DetailsScrollAndTheCloseButtonHidesButStillCloses) {
  // An airfield with everything the details show, and the glider 12 km south-west of it.
  SetGoals();
  STask& goal = pgTasks->tasks[CTasks::kFirstGoal + 2];
  goal.name = L"Home field";
  goal.count = 1;
  goal.current = 0;
  SWaypoint& p = goal.points[0].waypoint;
  ClearWaypoint(p);
  p.name = L"Home field";
  p.kind = 0;
  p.latitude = 0.8378f;
  p.longitude = 0.1920f;
  p.elevation = 512;
  p.frequency = 22500;  // 122.500 MHz
  p.runwayDirection = 0.4363f;  // 25 degrees: runway 03/21
  p.runwayCodes = 0x11;          // asphalt, the first direction preferred
  p.runwayLength = 800;
  p.comment = L"PPR<br>Tower 122.5";
  p.code = L"EDXY";
  // A name too wide for the 20-pixel font is written in the 16-pixel one.
  pgTasks->tasks[CTasks::kFirstGoal + 5].name = L"OBERHAUSEN NORD WEST AIRFIELD";
  SelectGoal(2);
  SetGoalDialogMode(2);
  gFixes.iLastFix = 0;
  gFixes.dLat[0] = p.latitude - 0.0013;
  gFixes.dLon[0] = p.longitude - 0.0020;
  ASSERT_NE(pgWind, nullptr);
  pgWind->iWindMode = 1;
  for (auto& band : pgWind->afManualWind) {
    band[0] = 4.7f;  // from the west
    band[1] = 25.0f;
  }

  const RECT details = [] {
    RECT r{1, 68, 85, 109};  // below the goal buttons, in dialog units
    MapDialogRect(nullptr, &r);
    return r;
  }();
  const int x = (details.left + details.right) / 2;
  const std::string drag = "down " + std::to_string(x) + " 300\nmove " + std::to_string(x) + " 250\nwait 150\nmove " +
                           std::to_string(x) + " 200\nwait 150\nup " + std::to_string(x) + " 200\n";
  Drive(22, "screenshot goal_memory_details.png\n" + drag + "screenshot goal_memory_scrolled.png\n" +
                "wait 6500\nscreenshot goal_memory_close_hidden.png\n" + drag + drag +
                "screenshot goal_memory_picture.png\n" + kGoalsEsc);
  gFixes.iLastFix = -1;
  EXPECT_EQ(GoalDialogMode(), 2);  // the tap on the hidden button's place closed the dialog

  const ScreenPicture opened("goal_memory_details.png"), scrolled("goal_memory_scrolled.png"),
      hidden("goal_memory_close_hidden.png");
  ASSERT_TRUE(opened.Valid() && scrolled.Valid() && hidden.Valid());
  const RECT close = [] {
    RECT r{56, 95, 85, 109};
    MapDialogRect(nullptr, &r);
    return r;
  }();
  // The close button shows its grey face at first; later the details show through.
  const COLORREF face = opened.At(close.left + 4, close.top + 4);
  EXPECT_NE(face, RGB(255, 255, 255));
  EXPECT_EQ(hidden.At(close.left + 4, close.top + 4), RGB(255, 255, 255));
  // Goal buttons: "Other" (slot 0) in capitals and ascenders of the 20-pixel font, the long
  // name (slot 5) in the smaller one.
  RECT slot0{1, 1, 85, 12}, slot5{1, 56, 85, 67};
  MapDialogRect(nullptr, &slot0);
  MapDialogRect(nullptr, &slot5);
  const int large = opened.TallestInkRun(slot0.left + 3, slot0.top + 3, slot0.right - 3, slot0.bottom - 3);
  const int small = opened.TallestInkRun(slot5.left + 3, slot5.top + 3, slot5.right - 3, slot5.bottom - 3);
  EXPECT_GT(large, small);
  EXPECT_GT(small, 6);
  // The drag moved the details up by what the content allowed.
  int moved = 0;
  for (int y = details.top; y < details.bottom; ++y)
    if (opened.InkCount(details.left, y, close.left, y + 1) > 0) ++moved;
  EXPECT_GT(moved, 0);
  bool differs = false;
  for (int y = details.top; y < details.bottom && !differs; ++y)
    for (int px = details.left; px < close.left && !differs; ++px) differs = opened.At(px, y) != scrolled.At(px, y);
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace apptest
