// The zone editor, the planning pages, the lists and the goal pages on the headless
// screen, driven by taps, with a screenshot of each.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/headless.h"
#include "mfc/framework.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/dialog_helpers.h"
#include "pocket/core/settings_vars.h"
#include "pocket/dialogs/dlg_aat_fai.h"
#include "pocket/dialogs/dlg_goals_goto.h"
#include "pocket/dialogs/dlg_nav_lists.h"
#include "pocket/dialogs/dlg_task_point_zone.h"
#include "pocket/dialogs/dlg_tasks.h"
#include "pocket/dialogs/goto_actions.h"
#include "pocket/flight/fai_area.h"
#include "pocket/flight/optimizations.h"
#include "pocket/flight/polar.h"
#include "pocket/flight/task.h"
#include "pocket/flight/task_commands.h"
#include "pocket/position/fixes.h"
#include "pocket/dialogs/tests/script_lines.h"

namespace {

using platform::host::HeadlessHost;

int AnswerYes(const CString&, UINT) { return kIdYes; }

// A working task of three points on a line to the north-east, and a small waypoint store.
struct NavFixture : ::testing::Test {
  std::unique_ptr<CTasks> tasks = std::make_unique<CTasks>();
  int goalMemoryRuns = 0;

  void SetUp() override {
    ResetSettingsDefaults();
    pgTasks = tasks.get();
    GoToDialogHooks() = GoToHooks{};
    GoToDialogHooks().goalMemory = [this](HWND) { ++goalMemoryRuns; };
    STask& t = tasks->tasks[0];
    t.count = 3;
    t.name = L"Triangle";
    for (int i = 0; i < 3; ++i) {
      STaskPoint& p = t.points[i];
      p.index = int16_t(i);
      p.waypoint.latitude = 0.88f + 0.004f * i;
      p.waypoint.longitude = 0.17f + 0.006f * (i == 1);
      p.waypoint.name.Format(L"TP%d", i + 1);
      SetZoneDefaults(p, kZoneCylinder, 0, 0);
    }
    SetZoneDefaults(t.points[1], kZoneSector, 0, 0);
    t.points[1].innerRadius = -0.5f;  // a keyhole
    tasks->iNextFree = 1;
  }
  void TearDown() override {
    pgTasks = nullptr;
    GoToDialogHooks() = GoToHooks{};
    SetCoreMessageHandler(nullptr);
  }
};

TEST_F(NavFixture, ZoneEditorStepsTheOuterRadiusAndOkWritesTask0) {
  HeadlessHost host;
  CDlgTaskPointZone dialog(*tasks);
  dialog.m_selectedPoint = 1;
  // Outer radius (5 km): "+ +" gives 10, then OK.
  host.Script(TapAt(19, 28, 24, 9) + TapAt(73, 77, 13, 17) + ShotIntoScreens("zone_sector") + TapAt(29, 95, 57, 14));
  EXPECT_EQ(dialog.DoModal(), 1);
  EXPECT_FLOAT_EQ(tasks->tasks[0].points[1].outerRadius, 10);
  EXPECT_FLOAT_EQ(tasks->tasks[0].points[1].innerRadius, -0.5f);
  EXPECT_EQ(dialog.m_selectedPoint, 1);
}

TEST_F(NavFixture, ZoneEditorEscKeepsTask0AndAFreeLineOfZeroLengthsDraws) {
  STaskPoint& p = tasks->tasks[0].points[2];
  SetZoneDefaults(p, kZoneFreeLine, 0, 1);
  p.innerRadius = 0;
  p.outerRadius = 0;
  HeadlessHost host;
  CDlgTaskPointZone dialog(*tasks);
  dialog.m_selectedPoint = 2;
  host.Script(ShotIntoScreens("zone_free_line") + TapAt(1, 95, 28, 14));
  EXPECT_EQ(dialog.DoModal(), 0);
  EXPECT_EQ(tasks->tasks[0].points[2].zoneKind, kZoneFreeLine);
}

TEST_F(NavFixture, AatPageSwitchesModeAndSteps) {
  HeadlessHost host;
  CDlgAat dialog;
  // "Target arrival", then "+ +": 2:00:00 -> 2:01:00.
  host.Script(TapAt(1, 24, 50, 9) + TapAt(68, 76, 18, 18) + ShotIntoScreens("aat") + TapAt(29, 95, 57, 14));
  EXPECT_EQ(dialog.DoModal(), 1);
  EXPECT_EQ(dialog.Plan().windowMode, 0);
  EXPECT_FLOAT_EQ(dialog.Plan().arrival, 7260);
  EXPECT_FLOAT_EQ(dialog.Plan().window, 3600);
}

TEST_F(NavFixture, FaiAreaOkWritesTheChoiceEscKeepsIt) {
  CFaiArea area;
  pgFaiArea = &area;
  auto optimizations = std::make_unique<COptimizations>();
  pgOptimizations = optimizations.get();
  SOptiRoute& row = optimizations->aRoute[COptimizations::kTriangleRow];
  optimizations->aiLastFix[COptimizations::kTriangleRow] = 12;
  gFixes.iLastFix = 12;
  const float xs[3] = {40, 160, 90}, ys[3] = {200, 190, 60};
  for (int i = 0; i < 3; ++i) {
    row.aiPoint[i] = 2 + 4 * i;
    gFixes.fMapX[row.aiPoint[i]][0] = xs[i];
    gFixes.fMapY[row.aiPoint[i]][0] = ys[i];
  }
  row.afLeg[0] = 60, row.afLeg[1] = 55, row.afLeg[2] = 50;
  row.fShownLegLength = 60;
  row.iShownLeg = 0;
  {
    HeadlessHost host;
    CDlgFaiArea dialog;
    // "ON", "Reached 1. turnpoint", "Next", then OK.
    host.Script(TapAt(1, 1, 84, 14) + TapAt(1, 33, 20, 10) + TapAt(44, 45, 41, 14) + ShotIntoScreens("fai_area") +
                TapAt(29, 95, 57, 14));
    EXPECT_EQ(dialog.DoModal(), 1);
  }
  EXPECT_EQ(area.boFaiAreaShown, 1);
  EXPECT_EQ(area.boFirstTurnpointReached, 1);
  EXPECT_EQ(area.iFaiLeg, 1);
  {
    HeadlessHost host;
    CDlgFaiArea dialog;
    host.Script(TapAt(1, 1, 84, 14) + TapAt(1, 95, 29, 14));  // "OFF", then Esc
    EXPECT_EQ(dialog.DoModal(), 0);
  }
  EXPECT_EQ(area.boFaiAreaShown, 1);
  pgFaiArea = nullptr;
  pgOptimizations = nullptr;
  gFixes.iLastFix = -1;
}

TEST_F(NavFixture, WaypointSearchListsMatchesAndGotoAnswersTheRow) {
  {
    const wchar_t* names[] = {L"Saal", L"Stade", L"Stendal", L"Sylt", L"M\u00fcnchen-Riem", L"Am Stadion"};
    for (int i = 0; i < 6; ++i) {
      SWaypoint w;
      ClearWaypoint(w);
      w.name = names[i];
      w.kind = static_cast<uint8_t>(i % 3);
      w.latitude = 0.9f + 0.001f * i;
      w.longitude = 0.15f;
      w.elevation = static_cast<int16_t>(i == 2 ? kNoElevation : 100 + i);
      gWaypoint.Append(w);
    }
    gWaypoint.SortAndMerge();
  }
  gKeyboardPreset.text = L"STA";
  bogFullTextSearch = TRUE;
  gWaypointKindFilter = 0x0F;
  HeadlessHost host;
  CDlgWaypointSearch dialog;
  host.Script(ShotIntoScreens("waypoint_search") + TapAt(29, 95, 57, 14));
  EXPECT_EQ(dialog.DoModal(), 1);
  ASSERT_EQ(dialog.Result().rows.size(), 3u);  // Stade, separator, Am Stadion
  EXPECT_EQ(gWaypoint[igWaypointSearchResult].name, CString(L"Stade"));
}

TEST_F(NavFixture, BestGlidesListsTheReachableFieldsAndGotoMakesTheGoal) {
  auto polar = std::make_unique<CPolar>();
  pgPolar = polar.get();
  for (auto& r : polar->aReachable) r.iWaypoint = -1;
  int airport = -1;
  for (int i = 0; i < gWaypoint.GetCount() && airport < 0; ++i)
    if (gWaypoint[i].kind == kWaypointAirport) airport = i;
  if (airport < 0) {
    SWaypoint w;
    ClearWaypoint(w);
    w.name = L"Field";
    w.kind = 0;
    gWaypoint.Append(w);
    airport = gWaypoint.GetCount() - 1;
  }
  gFixes.iLastFix = 0;
  gFixes.dLat[0] = 0.89;
  gFixes.dLon[0] = 0.15;
  SWaypoint near;
  ClearWaypoint(near);
  near.name = L"Near %s field";
  near.kind = kWaypointLandingField;
  near.latitude = 0.8905f;
  near.longitude = 0.1495f;
  near.frequency = 22500;
  gWaypoint.Append(near);
  polar->aReachable[0].iWaypoint = airport;
  polar->aReachable[0].fArrival = 450;
  polar->aReachable[1].iWaypoint = gWaypoint.GetCount() - 1;
  polar->aReachable[1].fArrival = 800;
  HeadlessHost host;
  CDlgBestGlides dialog;
  dialog.m_updateReachable = false;
  host.Script(ShotIntoScreens("best_glides") + TapAt(16, 95, 35, 14) + TapAt(0, 95, 16, 14));
  igBestGlideSort = 0;
  const BOOL before = bogOptimiseMcForGoal;
  EXPECT_EQ(dialog.DoModal(), 0);
  EXPECT_EQ(igBestGlideSort, 1);  // "Sort" toggled it
  ASSERT_EQ(dialog.Rows().size(), 2u);
  EXPECT_EQ(dialog.Rows()[0].texts[1], CString(L"600"));  // by arrival: 800 - 200 m safety first
  EXPECT_EQ(dialog.Rows()[0].texts[2], CString(L"122.500"));
  EXPECT_EQ(bogOptimiseMcForGoal, before);  // Esc restores it
  pgPolar = nullptr;
  gFixes.iLastFix = -1;
  igBestGlideSort = 0;
}

TEST_F(NavFixture, MapTapListsTheNearestWaypointFirstAndMakesItTheGoal) {
  SWaypoint w;
  ClearWaypoint(w);
  for (int i = 0; i < 2; ++i) {
    w.name = i == 0 ? L"Tap far" : L"Tap near";
    w.kind = 2;
    w.latitude = 0.7f + (i == 0 ? 0.002f : 0.0005f);
    w.longitude = 0.1f;
    w.projected[0] = MapPixel{5000.0f + 10 * i, 5000.0f - 10 * i};
    gWaypoint.Append(w);
  }
  HeadlessHost host;
  CDlgTurnpointCandidates dialog;
  dialog.m_tap = TapPosition{0, 5005.0f, 5005.0f, 0.7f, 0.1f};
  host.Script(ShotIntoScreens("map_tap_waypoints") + TapAt(71, 47, 15, 47));
  EXPECT_EQ(dialog.DoModal(), 1);
  ASSERT_EQ(dialog.Candidates().waypoints.size(), 3u);
  EXPECT_EQ(tasks->tasks[0].name, CString(L"Tap near"));  // the second row is chosen at opening
}

TEST_F(NavFixture, MapTapCandidatesMakeTheTappedPointTheGoal) {
  HeadlessHost host;
  CDlgTurnpointCandidates dialog;
  dialog.m_tap = TapPosition{0, 1.0e6f, 1.0e6f, 0.9f, 0.2f};  // far from every waypoint
  host.Script(ShotIntoScreens("map_tap") + TapAt(71, 47, 15, 47));
  EXPECT_EQ(dialog.DoModal(), 1);
  ASSERT_EQ(dialog.Candidates().waypoints.size(), 1u);
  EXPECT_EQ(tasks->iCurrent, 0);
  EXPECT_EQ(tasks->tasks[0].count, 1);
  EXPECT_EQ(tasks->tasks[0].points[0].waypoint.name, CString(L"qv"));
  EXPECT_NEAR(tasks->tasks[0].points[0].waypoint.latitude, 0.9f, 1e-6);
  EXPECT_EQ(goalMemoryRuns, 1);
}

TEST_F(NavFixture, GoalMemoryAssignsTheNewGoalToATappedButton) {
  SWaypoint goal = tasks->tasks[0].points[2].waypoint;
  goal.kind = kWaypointAirport;
  goal.comment = L"Tower 122.5<br>Fuel %s";
  goal.frequency = 22500;
  ActivateGoal(&goal, -1);
  gFixes.iLastFix = 0;
  gFixes.dLat[0] = goal.latitude - 0.001;
  gFixes.dLon[0] = goal.longitude;
  SetGoalDialogMode(kGoalAssign);
  HeadlessHost host;
  CDlgGoals dialog(*tasks);
  host.Script(ShotIntoScreens("goals_assign") + TapAt(1, 23, 84, 11) + ShotIntoScreens("goals_chosen") + TapAt(56, 95, 29, 14));
  EXPECT_EQ(dialog.DoModal(), 0);
  EXPECT_EQ(tasks->tasks[102].name, CString(L"TP3"));
  EXPECT_EQ(tasks->iCurrent, 102);
  EXPECT_EQ(GoalDialogMode(), 2);
  gFixes.iLastFix = -1;
}

TEST_F(NavFixture, GoToEscKeepsTheChecksOkTakesThem) {
  bogTrackLineVisible = TRUE;
  bogFullTextSearch = FALSE;
  {
    HeadlessHost host;
    CDlgGoTo dialog;
    host.Script(TapAt(44, 10, 10, 10) + TapAt(1, 96, 29, 13));  // untick "Visible", Esc
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_TRUE(bogTrackLineVisible);
  }
  HeadlessHost host;
  CDlgGoTo dialog;
  host.Script(TapAt(44, 10, 10, 10) + TapAt(1, 89, 10, 6) + ShotIntoScreens("goto") + TapAt(31, 96, 54, 13));
  EXPECT_EQ(dialog.DoModal(), 1);
  EXPECT_FALSE(bogTrackLineVisible);
  EXPECT_TRUE(bogFullTextSearch);
}

TEST_F(NavFixture, GoToClearOpensTheGoalMemoryAndEmptiesTheWorkingTask) {
  HeadlessHost host;
  CDlgGoTo dialog;
  host.Script(TapAt(1, 32, 20, 16));
  EXPECT_EQ(dialog.DoModal(), 1);
  EXPECT_EQ(tasks->tasks[0].count, 0);
  EXPECT_EQ(GoalDialogMode(), kGoalErase);
  EXPECT_EQ(goalMemoryRuns, 1);
}

struct TaskListFixture2 : NavFixture {
  void SetUp() override {
    NavFixture::SetUp();
    FillTaskList();
  }
  // Task_01 .. Task_04, copies of the working task; the last one without points.
  void FillTaskList() {
    for (int t = 1; t <= 4; ++t) {
      tasks->tasks[t] = tasks->tasks[0];
      tasks->tasks[t].name.Format(L"Task_%02d", t);
      tasks->tasks[t].count = t == 4 ? 0 : 3;
    }
    tasks->iNextFree = 5;
    gTaskSortState = TaskSortState{};
  }
};

TEST_F(TaskListFixture2, RowTapsUnfoldAndFoldAndNewDeleteRenumber) {
  HeadlessHost host;
  CDlgTasks dialog(*tasks);
  ASSERT_TRUE(dialog.CreateIndirect(dialog.m_lpDialogTemplate));
  ASSERT_EQ(dialog.Rows().size(), 4u);
  const int first = dialog.SelectedRow();
  dialog.TapRow(first);  // another task than the last clicked one, nothing unfolded: no change
  EXPECT_EQ(dialog.Rows().size(), 4u);
  dialog.TapRow(first);  // the task last clicked: unfolds
  EXPECT_EQ(dialog.Rows().size(), 7u);
  const int unfolded = dialog.Unfolded();
  EXPECT_GE(unfolded, 1);
  host.Script(ShotIntoScreens("tasks_unfolded"));
  host.RunPending();
  const int other = unfolded == 2 ? 3 : 2;
  for (int row = 0; row < int(dialog.Rows().size()); ++row)
    if (dialog.Rows()[row] == TaskRowValue(other, 0)) {
      dialog.TapRow(row);  // another task while one is unfolded: swaps the unfolded task
      break;
    }
  EXPECT_EQ(dialog.Rows().size(), 7u);
  EXPECT_NE(dialog.Unfolded(), unfolded);
  for (int row = 0; row < int(dialog.Rows().size()); ++row)
    if (PointOfRow(dialog.Rows()[row]) != 0) {
      dialog.TapRow(row);  // points cannot stay selected
      EXPECT_NE(dialog.SelectedRow(), row);
      break;
    }
  const int swapped = dialog.Unfolded();
  for (int row = 0; row < int(dialog.Rows().size()); ++row)
    if (dialog.Rows()[row] == TaskRowValue(swapped, 0)) dialog.TapRow(row);  // again: folds
  EXPECT_EQ(dialog.Rows().size(), 4u);
  dialog.NewTask();
  EXPECT_EQ(tasks->tasks[5].name, CString(L"Task_05"));
  EXPECT_EQ(tasks->iNextFree, 6);
  SetCoreMessageHandler(&AnswerYes);
  for (int row = 0; row < int(dialog.Rows().size()); ++row)
    if (TaskOfRow(dialog.Rows()[row]) == 3) dialog.SelectRow(row);
  dialog.DeleteTask();
  EXPECT_EQ(tasks->iNextFree, 5);
  EXPECT_EQ(dialog.Rows().size(), 4u);
  for (uint32_t r : dialog.Rows()) EXPECT_LE(TaskOfRow(r), 4);
  host.Script(ShotIntoScreens("tasks"));
  host.RunPending();
  dialog.DestroyWindow();
}

// The delete question of the task list runs a message loop; meanwhile another delete may
// change the list beneath it. Answered Yes, the question deletes the task it asked about,
// found again wherever the other delete moved it, and nothing when that task is gone.
struct DeleteMeanwhile {
  CDlgTasks* dialog = nullptr;
  int task = 0;  // the task the other delete takes, while the first question is open
  int questions = 0;
};
DeleteMeanwhile gDeleteMeanwhile;

void SelectTaskRow(CDlgTasks& dialog, int task) {
  for (int row = 0; row < int(dialog.Rows().size()); ++row)
    if (dialog.Rows()[row] == TaskRowValue(task, 0)) dialog.SelectRow(row);
}

int DeleteAnotherTaskFirst(const CString&, UINT) {
  if (++gDeleteMeanwhile.questions == 1) {
    SelectTaskRow(*gDeleteMeanwhile.dialog, gDeleteMeanwhile.task);
    gDeleteMeanwhile.dialog->DeleteTask();
  }
  return kIdYes;
}

TEST_F(TaskListFixture2, ADeleteAnsweredAfterTheListChangedDeletesTheTaskItAskedAbout) {
  struct Case {
    int asked, deletedMeanwhile;
    std::vector<CString> left;
  };
  const Case cases[] = {
      {2, 2, {L"Task_01", L"Task_03", L"Task_04"}},  // gone: nothing more is deleted
      {3, 1, {L"Task_02", L"Task_04"}},              // moved down by one: still found
      {2, 3, {L"Task_01", L"Task_04"}},              // above it: its place is unchanged
      {4, 4, {L"Task_01", L"Task_02", L"Task_03"}},  // the last row, gone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "asked " << c.asked << ", deleted meanwhile " << c.deletedMeanwhile);
    FillTaskList();
    HeadlessHost host;
    CDlgTasks dialog(*tasks);
    ASSERT_TRUE(dialog.CreateIndirect(dialog.m_lpDialogTemplate));
    gDeleteMeanwhile = DeleteMeanwhile{&dialog, c.deletedMeanwhile, 0};
    SetCoreMessageHandler(&DeleteAnotherTaskFirst);
    SelectTaskRow(dialog, c.asked);
    dialog.DeleteTask();
    EXPECT_EQ(gDeleteMeanwhile.questions, 2);
    std::vector<CString> left;
    for (int t = 1; t < tasks->iNextFree; ++t) left.push_back(tasks->tasks[t].name);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(dialog.Rows().size(), c.left.size());
    for (uint32_t r : dialog.Rows()) EXPECT_LT(TaskOfRow(r), tasks->iNextFree);
    dialog.DestroyWindow();
    SetCoreMessageHandler(nullptr);
  }
}

TEST_F(TaskListFixture2, LoadingATaskWithoutPointsSaysSoLoadingAnotherAssignsIt) {
  HeadlessHost host;
  CDlgTasks dialog(*tasks);
  ASSERT_TRUE(dialog.CreateIndirect(dialog.m_lpDialogTemplate));
  for (int row = 0; row < int(dialog.Rows().size()); ++row)
    if (TaskOfRow(dialog.Rows()[row]) == 4) dialog.SelectRow(row);
  dialog.LoadTask();
  EXPECT_EQ(goalMemoryRuns, 0);
  for (int row = 0; row < int(dialog.Rows().size()); ++row)
    if (TaskOfRow(dialog.Rows()[row]) == 2) dialog.SelectRow(row);
  dialog.LoadTask();
  EXPECT_EQ(goalMemoryRuns, 1);
  EXPECT_EQ(tasks->iCurrent, 2);
  EXPECT_EQ(GoalDialogMode(), kGoalAssignTask);
}

}  // namespace
