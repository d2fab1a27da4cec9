// The goal memory in the running program: every way of leaving it with Esc before a goal
// button was pressed (after a new goal from the GoTo list, a task loaded from the task
// list, or the GoTo page's "X") switches back to the goal in use and leaves every goal
// slot as it was.
#include "view_fixture.h"

#include "pocket/core/main_menu_table.h"
#include "pocket/dialogs/goal_memory_model.h"
#include "pocket/flight/task.h"
#include "pocket/flight/task_commands.h"
#include "pocket/flight/waypoint_store.h"

namespace apptest {
namespace {

std::string TapDlu(int x, int y) {
  RECT r{x, y, x, y};
  MapDialogRect(nullptr, &r);
  return "tap " + std::to_string(r.left) + " " + std::to_string(r.top) + "\n";
}

// The goal memory's close button, in dialog units.
const std::string kGoalsEsc = TapDlu(70, 102);

class GoalMemoryProgramTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    SetViewLinks(nullptr);  // the program's own links: the dialogs run
    StartQuiet();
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
  void Drive(int entry, const std::string& script) {
    host_->ResetQuit();
    ASSERT_TRUE(host_->Script(script));
    ExecuteMenuEntry(entry);
    EXPECT_TRUE(host_->ScriptDone()) << script;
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

}  // namespace
}  // namespace apptest
