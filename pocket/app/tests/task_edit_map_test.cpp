// Task editing on the map as a pilot does it in the running program, through the headless
// input script: "Task current" from main-menu page #2 starts it, a turnpoint's marker is
// dragged with the stylus, dropped on a waypoint (and snapped to it when the pilot says
// yes), and the top-right corner ends it; asked whether to keep the change, the pilot says
// yes and finds it in turnpoint.txt. Pictures: task_edit_*.png in the working folder.
//
// The worker threads are stopped: the test paints each frame itself, so the markers the
// stylus grabs are where the last frame drew them, whatever the machine's speed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app_fixture.h"
#include "demo_map_fixture.h"
#include "gdi/gdi_api.h"
#include "pocket/app/veltar_view.h"
#include "pocket/core/geodesy.h"
#include "pocket/core/main_window.h"
#include "pocket/flight/task.h"
#include "pocket/flight/task_commands.h"
#include "pocket/flight/task_links.h"
#include "pocket/flight/waypoint_store.h"
#include "pocket/infobox/thumb.h"
#include "pocket/infobox/thumb_type.h"
#include "pocket/map/display.h"
#include "pocket/map/projections.h"
#include "pocket/map/tiles.h"
#include "pocket/map/thread_2d.h"
#include "pocket/map/tiles_lock.h"
#include "pocket/position/fixes.h"
#include "tools/demo-data/demo_device.h"
#include "tools/demo-data/demo_navdata.h"

namespace apptest {
namespace {

const std::string kOpenTaskEditing =
    "tap 236 4\n"     // top-right corner: main menu page #1
    "tap 40 300\n"    // ">>>": page #2
    "tap 200 120\n";  // "Task current"

class TaskEditMap : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(demo::WriteDemoDevice(root_, kDemoBaseSize));
    ASSERT_TRUE(demo::WriteDemoNavData(root_));
    ASSERT_TRUE(Start());
    StopWorkerThreads();
    bogThread2DRunning = TRUE;
    ASSERT_NE(pgDisplay, nullptr);
    gFixes.Reset();  // on the ground, no flight: the map stays where the test puts it
    igActiveTask = 1;
    LoadDemoNavigationData();
    ScreenIndex() = 0;
    pgDisplay->SetZoomLevel(1);  // waypoint labels are shown: a dropped marker may snap
  }
  void TearDown() override {
    bogThread2DRunning = FALSE;
    AppTest::TearDown();
  }

  CVeltarview* View() { return dynamic_cast<CVeltarview*>(CWnd::FromHandlePermanent(pgMainWnd)); }

  // A frame with its tiles drawn; the task overlay records where the markers are.
  void Frame(const std::string& shot) {
    CDC& dc = *View()->ClientDC();
    for (int round = 0; round < 6; ++round) {
      pgDisplay->Paint(dc);
      CSingleLock lock(&gTilesLock, TRUE);
      for (int i = 0; i < LEN_TILE_PIPE; ++i) pgTiles->RenderNext();
    }
    pgDisplay->Paint(dc);
    Run("screenshot " + (fs::current_path() / ("task_edit_" + shot + ".png")).string());
  }
  void Run(const std::string& script) {
    ASSERT_TRUE(host_->Script(script));
    host_->RunPending();
    host_->ResetQuit();
  }
  static POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  static std::string At(const char* what, POINT p) {
    return std::string(what) + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
  }
  // Where a waypoint stands on the current (north-up) screen.
  static POINT OnScreen(const SWaypoint& w) {
    const int s = ScreenIndex();
    const int level = pgDisplay->aiZoomLevel[s];
    float x = 0, y = 0;
    gProjections.LatLonToPixel(std::min(level, 3), w.latitude, w.longitude, x, y);
    const double f = GetZoomFactor(s, level);
    return {int(x * f - pgDisplay->adOriginX[s]), int(pgDisplay->adOriginY[s] - y * f)};
  }
};

// The navigation boxes take the names of the activated task and its target point; a task
// without a name gives them back their own titles.
TEST_F(TaskEditMap, TheActiveTaskNamesTheNavigationBoxes) {
  const STask& task = pgTasks->tasks[1];
  ASSERT_FALSE(task.name.IsEmpty());
  const CString point = task.points[task.current].waypoint.name;
  EXPECT_EQ(pgDisplay->GetThumb(ThumbGoal)->Title(), task.name);
  EXPECT_EQ(pgDisplay->GetThumb(ThumbGoal2)->Title(), task.name);
  EXPECT_EQ(pgDisplay->GetThumb(ThumbNextWP)->Title(), point);
  EXPECT_EQ(pgDisplay->GetThumb(ThumbTC)->Title(), point);

  pgTasks->ClearTask(2);
  SelectTask(2);
  EXPECT_EQ(pgDisplay->GetThumb(ThumbGoal)->Title(), CString(L"Final glide"));
  EXPECT_EQ(pgDisplay->GetThumb(ThumbNextWP)->Title(), CString(L"Next WP"));
  EXPECT_EQ(pgDisplay->GetThumb(ThumbTC)->Title(), CString(L"Bear"));
}

TEST_F(TaskEditMap, AMarkerDraggedOntoAWaypointSnapsAndTheChangeIsSavedOnLeaving) {
  Run(kOpenTaskEditing);
  ASSERT_EQ(pgDisplay->cTaskEditMode, 1) << "task editing did not start from the menu";
  EXPECT_FALSE(pgDisplay->boMiddleThumbsShown) << "the middle boxes cover the task points";
  Frame("1_editing");
  ASSERT_GE(pgDisplay->iTaskLabelCount, 3);
  ASSERT_GE(pgTasks->tasks[0].count, 3);
  EXPECT_EQ(pgDisplay->iSelectedTaskPoint, pgTasks->tasks[0].current);

  // Turnpoint 1 is dropped on the nearest waypoint that is not in the task; the view is
  // moved so that both are on the screen.
  const STask& task = pgTasks->tasks[0];
  const POINT point1 = OnScreen(task.points[1].waypoint);
  int target = -1;
  long best = 0;
  for (int w = 0; w < gWaypoint.GetCount(); ++w) {
    bool inTask = false;
    for (int i = 0; i < task.count; ++i) inTask = inTask || task.points[i].waypoint.name == gWaypoint[w].name;
    const POINT p = OnScreen(gWaypoint[w]);
    const long d = long(p.x - point1.x) * (p.x - point1.x) + long(p.y - point1.y) * (p.y - point1.y);
    if (!inTask && (target < 0 || d < best)) target = w, best = d;
  }
  ASSERT_GE(target, 0);
  const POINT there = OnScreen(gWaypoint[target]);
  pgDisplay->adOriginX[0] += (point1.x + there.x) / 2 - 120;
  pgDisplay->adOriginY[0] -= (point1.y + there.y) / 2 - 160;
  Frame("2_moved_view");
  const POINT grab = Centre(pgDisplay->arcTaskLabels[1]);
  const POINT drop = OnScreen(gWaypoint[target]);
  // The marker's centre follows the stylus where it was grabbed (10 pixels in).
  const POINT release{drop.x + grab.x - pgDisplay->arcTaskLabels[1].left - 10,
                      drop.y + grab.y - pgDisplay->arcTaskLabels[1].top - 10};
  QuestionAnswer() = kIdYes;  // "Select '...' as turnpoint?"
  Run(At("down", grab) + At("move", {(grab.x + release.x) / 2, (grab.y + release.y) / 2}) + At("move", release) +
      At("up", release));
  EXPECT_EQ(pgDisplay->iGrabbedLabel, -1);
  EXPECT_EQ(pgDisplay->iLastTappedLabel, 1);
  EXPECT_EQ(pgTasks->tasks[0].points[1].waypoint.name, gWaypoint[target].name);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), L"Select '" + gWaypoint[target].name.Str() + L"' as turnpoint?");
  // A snapped point is locked: its marker carries the lock.
  EXPECT_TRUE(pgTasks->tasks[0].points[1].locked);
  Frame("3_snapped");
  // The marker to the middle of the screen, clear of the boxes at the top and bottom.
  const POINT middle = Centre(pgDisplay->arcTaskLabels[1]);
  pgDisplay->adOriginX[0] += middle.x - 120;
  pgDisplay->adOriginY[0] -= middle.y - 160;
  Frame("3_snapped");
  const RECT marker = pgDisplay->arcTaskLabels[1];
  HDC screen = View()->ClientDC()->GetSafeHdc();
  int lockPixels = 0;  // the padlock's yellow, nowhere else near the marker
  for (int y = marker.top - 16; y < marker.bottom + 16; ++y)
    for (int x = marker.left - 16; x < marker.right + 16; ++x) lockPixels += GetPixel(screen, x, y) == RGB(255, 255, 0);
  EXPECT_GT(lockPixels, 20);

  // The corner ends the editing; the pilot keeps the change.
  Run("tap 236 4\n");
  EXPECT_EQ(pgDisplay->cTaskEditMode, 0);
  EXPECT_TRUE(pgDisplay->boMiddleThumbsShown) << "the middle column as the pilot had it";
  const std::string file = ReadText(root_ / "qv_Data" / "turnpoint.txt");
  EXPECT_EQ(pgTasks->tasks[1].points[1].waypoint.name, gWaypoint[target].name);
  std::string name;
  for (wchar_t c : gWaypoint[target].name.Str()) name.push_back(char(c));
  EXPECT_NE(file.find(name), std::string::npos) << file;
  Frame("4_left");
}

// A tap-and-hold on the map while the task is edited opens the task menu at the stylus;
// "WP insert" puts a free map point after the selected one, where the stylus rested.
TEST_F(TaskEditMap, TheHoldMenuInsertsAMapPointWhereTheStylusRested) {
  Run(kOpenTaskEditing);
  ASSERT_EQ(pgDisplay->cTaskEditMode, 1);
  Frame("5_before_insert");
  const int count = pgTasks->tasks[0].count;
  const int selected = pgDisplay->iSelectedTaskPoint;
  const POINT press{60, 150};
  // The menu opens while the stylus rests; the cursor keys choose its first item.
  Run(At("down", press) + "wait 800\n" + "screenshot " + (fs::current_path() / "task_edit_6_menu.png").string() +
      "\nkey 40\nkey 13\n" + At("up", press));
  Frame("7_inserted");
  ASSERT_EQ(pgTasks->tasks[0].count, count + 1);
  const STaskPoint& made = pgTasks->tasks[0].points[selected + 1];
  EXPECT_EQ(made.waypoint.name, CString(L"qv"));
  const POINT at = OnScreen(made.waypoint);
  EXPECT_LE(std::abs(at.x - press.x), 1);
  EXPECT_LE(std::abs(at.y - press.y), 1);
  EXPECT_EQ(pgDisplay->iSelectedTaskPoint, selected + 1);
}

// On the altitude profile the hold menu offers the flight's marks; "Reset" makes the whole
// flight the soaring part again.
TEST_F(TaskEditMap, TheProfileHoldMenuResetsTheSoaringMarks) {
  ScreenIndex() = 2;
  gFixes.iLastFix = 40;  // the marks only, no fixes are drawn
  gFixes.iSoaringStart = 10;
  gFixes.iSoaringEnd = 20;
  gFixes.bSoaringEndFollows = 0;
  Frame("8_profile");
  const POINT press{120, 160};
  Run(At("down", press) + "wait 800\n" + "screenshot " + (fs::current_path() / "profile_menu.png").string() +
      "\nkey 40\nkey 40\nkey 40\nkey 40\nkey 13\n" + At("up", press));
  gFixes.iLastFix = -1;
  EXPECT_EQ(gFixes.iSoaringStart, 0);
  EXPECT_EQ(gFixes.iSoaringEnd, 40);
  EXPECT_EQ(gFixes.bSoaringEndFollows, 1);
  ScreenIndex() = 0;
}

// Activating the planned task forgets the goal slot shown so far (kept as the previous one)
// and makes the planned task the current one.
TEST_F(TaskEditMap, ActivatingThePlannedTaskLeavesTheGoalSlot) {
  pgTasks->tasks[0] = pgTasks->tasks[1];
  pgDisplay->iGoalSlot = 3;
  ActivateGoal(nullptr, -1);
  EXPECT_EQ(pgDisplay->iGoalSlot, -1);
  EXPECT_EQ(pgDisplay->iPrevGoalSlot, 3);
  EXPECT_EQ(pgTasks->iCurrent, 0);
}

// What the task cannot take is refused and logged, and the task stays as it was: a point
// beyond the 20 a task holds, and a marker dropped beyond the edge of the map.
TEST_F(TaskEditMap, AFullTaskAndADropOffTheMapAreRefused) {
  Run(kOpenTaskEditing);
  ASSERT_EQ(pgDisplay->cTaskEditMode, 1);
  Frame("9_full_task");
  STask& task = pgTasks->tasks[0];
  while (task.count < STask::kMaxPoints) pgTasks->InsertPoint(kZoneCylinder, task.count - 1, task.points[0].waypoint, FALSE, 0);
  const STaskPoint before = task.points[1];
  Run(At("down", {60, 150}) + "wait 800\nkey 40\nkey 13\n" + At("up", {60, 150}));
  EXPECT_EQ(task.count, STask::kMaxPoints);
  EXPECT_NE(LogText().find("has 20 points already"), std::string::npos);

  const int level = pgDisplay->aiZoomLevel[0];
  const double width = gProjections.Get(std::min(level, 3)).iWidth * GetZoomFactor(0, level);
  pgTasks->MovePoint(1, int(width - pgDisplay->adOriginX[0]) + 50, 100, level, 0);  // 50 pixels past the east edge
  EXPECT_EQ(task.points[1].waypoint.latitude, before.waypoint.latitude);
  EXPECT_EQ(task.points[1].waypoint.longitude, before.waypoint.longitude);
  EXPECT_NE(LogText().find("dropped outside the map"), std::string::npos);
}

// Editing AAT targets, a target dragged beyond its area stops on the area's edge; one
// dropped inside stays where it was dropped.
TEST_F(TaskEditMap, AnAatTargetDraggedOutOfItsAreaStopsOnItsEdge) {
  pgTasks->tasks[0] = pgTasks->tasks[1];
  STaskPoint& point = pgTasks->tasks[0].points[1];
  const SWaypoint centre = point.waypoint;
  point.zoneKind = kZoneAat;
  point.zoneLat = centre.latitude;
  point.zoneLon = centre.longitude;
  point.innerRadius = 0;
  point.outerRadius = 3;
  point.from = -0.8f;  // a sector of 92 degrees round north
  point.to = 0.8f;
  pgDisplay->cTaskEditMode = 2;
  const int level = pgDisplay->aiZoomLevel[0];
  const POINT at = OnScreen(centre);
  const int km = TaskLinks().ScreenPixelsForKm(1);
  ASSERT_GT(km, 0);
  struct Drop {
    const char* what;
    int kmNorth;
    double kmFromCentre;
  };
  for (const Drop& d : {Drop{"beyond the area", 9, 3.0}, Drop{"inside the area", 2, 2.0}}) {
    SCOPED_TRACE(d.what);
    pgTasks->MovePoint(1, at.x, at.y - d.kmNorth * km, level, 0);
    const double moved = GreatCircleDistance(centre.latitude, centre.longitude, point.waypoint.latitude, point.waypoint.longitude);
    EXPECT_NEAR(moved, d.kmFromCentre, 0.1);
  }
  pgDisplay->cTaskEditMode = 0;
}

}  // namespace
}  // namespace apptest
