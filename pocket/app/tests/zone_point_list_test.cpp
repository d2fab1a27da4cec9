// The zone editor's point list in the running program, opened by "Config WP" in task
// editing: points that lie on top of the edited one on the map carry the " (*)" mark.
#include "screen_picture.h"
#include "program_dialog_fixture.h"

#include "pocket/flight/task.h"
#include "pocket/map/display.h"

namespace apptest {
namespace {

using ZonePointListTest = ViewTest;

TEST_F(ZonePointListTest, PointsWithinTenPixelsOfTheEditedOneAreMarked) {
  StartQuiet();
  ASSERT_NE(pgDisplay, nullptr);
  ASSERT_NE(pgTasks, nullptr);
  pgDisplay->cTaskEditMode = 1;
  igCurrentScreen = 0;
  igZoomLevel[0] = 5;  // beyond the last projection: projection 3 counts
  // Point 1 lies 6 pixels from point 0 in projection 3 (far apart in the others), point 2
  // 30 pixels away.
  STask& task = pgTasks->tasks[0];
  pgTasks->ClearTask(0);
  task.count = 3;
  const float where[3][2] = {{100, 100}, {106, 100}, {130, 100}};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < kProjectionCount; ++k)
      task.points[i].waypoint.projected[k] = {where[i][0] * (k == 3 ? 1 : 10 + k), where[i][1]};
  links_.SetSelectedTaskPoint(0);
  links_.menuChoice = 32828;  // "Config WP"
  Run("hold 100 150 700\n" + TapDlu(18, 7) + "screenshot zone_point_list.png\n" + TapDlu(18, 7) + TapDlu(14, 102));
  pgDisplay->cTaskEditMode = 0;

  const ScreenPicture shot("zone_point_list.png");
  ASSERT_TRUE(shot.Valid());
  // The dropped list under the field: row 0 (the edited point, "#1 (*)") stands
  // highlighted, then "#2 (*)" and "#3", rows of equal height. The mark is what lies right
  // of the number (x 19..40).
  const COLORREF highlight = shot.At(50, 25);
  ASSERT_NE(highlight, RGB(255, 255, 255)) << "the list did not drop down";
  int bottom = 25;  // of the highlighted row
  while (shot.At(50, bottom + 1) == highlight) ++bottom;
  int border = bottom + 2;  // the list's lower edge, a line across it
  while (border < 200 && shot.InkCount(5, border, 60, border + 1) < 55) ++border;
  const int pitch = (border - bottom - 1) / 2;
  const int top = bottom + 1 - pitch;
  ASSERT_GE(pitch, 10);
  EXPECT_GT(shot.Count(RGB(255, 255, 255), 19, top, 40, bottom + 1), 5);  // white text on the highlight
  EXPECT_GT(shot.InkCount(19, top + pitch, 40, top + 2 * pitch), 5);
  EXPECT_EQ(shot.InkCount(19, top + 2 * pitch, 40, top + 3 * pitch), 0);
}

}  // namespace
}  // namespace apptest
