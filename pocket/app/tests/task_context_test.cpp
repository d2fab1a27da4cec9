// The task-editing context menu: opened by tap-and-hold in task editing, its commands work
// on task 0 at the selected point.
#include "view_fixture.h"

#include <string>

#include "pocket/app/task_links_app.h"
#include "pocket/dialogs/tests/script_lines.h"
#include "pocket/flight/optimizations.h"
#include "pocket/flight/task.h"
#include "pocket/flight/task_links.h"
#include "pocket/map/display.h"
#include "pocket/position/fixes.h"

namespace apptest {
namespace {

// Map pixels become positions 1/1000 rad apart; the last map point asked for is kept.
struct MapLinks : CNullTaskLinks {
  bool MapToLatLon(int zoomLevel, float x, float y, float& lat, float& lon) override {
    level = zoomLevel;
    mapX = x;
    mapY = y;
    lat = y * 0.001f;
    lon = x * 0.001f;
    return true;
  }
  int level = -1;
  float mapX = 0, mapY = 0;
};

class TaskContextTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    StartQuiet();
    SetTaskLinks(&taskLinks_);
    ASSERT_NE(pgDisplay, nullptr);
    ASSERT_NE(pgTasks, nullptr);
    pgDisplay->cTaskEditMode = 1;
    igCurrentScreen = 0;
  }
  void TearDown() override {
    if (pgDisplay != nullptr) pgDisplay->cTaskEditMode = 0;
    gFixes.iLastFix = -1;
    ViewTest::TearDown();
    InstallTaskLinks();  // the program's own again
  }
  MapLinks taskLinks_;
  void Choose(UINT command) {
    links_.menuChoice = command;
    Run("hold 100 150 700");
  }
};

TEST_F(TaskContextTest, InsertAtTheLongPressThenDeleteAndEmptyTheTask) {
  // The long press at (100, 150) on a map at zoom factor 2 with its origin at (40, 600).
  igZoomLevel[0] = 1;
  const double factor = 2.0;
  std::memcpy(gZoomRows[0][1] + 8, &factor, sizeof factor);
  gMapOriginX[0] = 40;
  gMapOriginY[0] = 600;
  Choose(32814);  // "WP insert"
  EXPECT_EQ(taskLinks_.level, 1);
  EXPECT_FLOAT_EQ(taskLinks_.mapX, 70.0f);   // (100 + 40) / 2
  EXPECT_FLOAT_EQ(taskLinks_.mapY, 225.0f);  // (600 - 150) / 2
  ASSERT_EQ(links_.Names(), (std::vector<std::string>{"menu"}));
  EXPECT_EQ(links_.calls[0].a, 139);
  EXPECT_EQ(pgTasks->GetPointCount(0), 1);
  Choose(32815);  // "Insert CP"
  EXPECT_EQ(pgTasks->GetPointCount(0), 2);
  EXPECT_EQ(links_.SelectedTaskPoint(), 1);  // the selection follows the insertions
  EXPECT_EQ(pgTasks->tasks[0].points[1].zoneKind, kZoneCheckPoint);
  Choose(32835);  // "WP lock"
  EXPECT_TRUE(pgTasks->IsPointLocked(1, 0));
  Choose(32802);  // "Delete WP"
  EXPECT_EQ(links_.SelectedTaskPoint(), 0);
  Choose(32817);  // Task "Delete"
  EXPECT_EQ(pgTasks->GetPointCount(0), 0);
  Choose(32828);  // "Config WP" on an empty task: nothing
  EXPECT_EQ(links_.Names().back(), "menu");
}

TEST_F(TaskContextTest, ConfigWpEditsTheZoneOfTheSelectedPointAndTheTaskIsComputedAgain) {
  UseMetricUnits();  // "+ +" adds 10 km
  Choose(32814);
  Choose(32815);  // point 1: a check point of 1 km
  ASSERT_EQ(links_.SelectedTaskPoint(), 1);
  const float before = pgTasks->tasks[0].points[1].outerRadius;
  // "Config WP", then in the zone editor: the outer radius, "+ +" and OK.
  links_.menuChoice = 32828;
  Run("hold 100 150 700\n" + TapAt(19, 28, 24, 9) + TapAt(73, 77, 13, 17) + TapAt(29, 95, 57, 14));
  EXPECT_FLOAT_EQ(before, 1.0f);
  EXPECT_FLOAT_EQ(pgTasks->tasks[0].points[1].outerRadius, 10.0f);
  EXPECT_EQ(links_.SelectedTaskPoint(), 1);
}

TEST_F(TaskContextTest, TheOptimisedTriangleBecomesATaskFromFiftyKilometres) {
  ASSERT_NE(pgOptimizations, nullptr);
  SOptiRoute& row = pgOptimizations->aRoute[COptimizations::kTriangleRow];
  const SOptiRoute saved = row;
  gFixes.iLastFix = 2;
  for (int i = 0; i < 3; ++i) {
    gFixes.dLat[i] = 0.83 + 0.004 * i;
    gFixes.dLon[i] = 0.2 + 0.006 * (i % 2);
    row.aiPoint[i] = i;
  }
  row.fDistance = 49.9f;
  Choose(32822);
  EXPECT_EQ(Messages().size(), 1u);  // under 50 km: refused
  EXPECT_NE(pgTasks->tasks[0].name, CString(L"DMSt Triangle"));
  row.fDistance = 55.0f;
  Choose(32822);
  const STask& task = pgTasks->tasks[0];
  EXPECT_EQ(task.name, CString(L"DMSt Triangle"));
  EXPECT_EQ(task.count, 4);
  EXPECT_EQ(task.closed, 1);
  EXPECT_EQ(task.current, 2);
  EXPECT_FLOAT_EQ(task.points[1].waypoint.latitude, 0.834f);
  EXPECT_EQ(task.points[3].index, 3);
  EXPECT_FLOAT_EQ(task.points[3].waypoint.longitude, task.points[0].waypoint.longitude);
  row = saved;
}

}  // namespace
}  // namespace apptest
