// Scenario: on the ground before the flight (no GPS fix, the map stands still), the pilot
// taps the map to see what lies there, north-up and then with the map turned to south-up.
// A quick tap lists the waypoints under the stylus as the map shows them: turned by half a
// circle about the screen's centre, what lay at a point shows at its mirror image, and a
// tap there lists the same waypoints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario_run.h"

namespace scenario {
namespace {

// Two points of the north-up map, each the other's mirror image through the screen's
// centre (120, 160): a corner of the demo task (the turnpoint at the top right) and a
// place left of the task, away from it.
constexpr int kCornerX = 200, kCornerY = 121;
constexpr int kMirrorX = 240 - kCornerX, kMirrorY = 320 - kCornerY;

std::string TapAndLook(int x, int y, const std::string& picture) {
  return "tap " + std::to_string(x) + " " + std::to_string(y) + "\nwaitfor Here\nwait 300\n"
         "screenshot " + picture + "\n"
         "key 27\nwaitgone Here\nwait 500\n";  // Esc: back to the map
}

// The rows of the candidates' point list in a picture's window text: after the airspace
// list's ">>>", up to the point list's own ">>>".
std::vector<std::string> PointRows(const std::vector<std::string>& window) {
  std::vector<std::string> rows;
  int arrows = 0;
  for (const std::string& line : window) {
    if (line == ">>>") {
      ++arrows;
      continue;
    }
    if (arrows == 1) rows.push_back(line.rfind("> ", 0) == 0 ? line.substr(2) : line);
  }
  return rows;
}

TEST(MapTapScenario, ATapOnTheTurnedMapListsWhatTheMapShowsThere) {
  ScenarioRun run("MapTap");
  run.SetReplay(false);
  run.RemoveAirspaces();  // the airspace list stays empty; only the points matter here
  run.SetScript(std::string(e2e::kStartUpOver) +  // the start-up
                TapAndLook(kCornerX, kCornerY, run.ScriptPicture("north_corner.png")) +
                TapAndLook(kMirrorX, kMirrorY, run.ScriptPicture("north_mirror.png")) +
                // Main menu #2, "Map", "South", OK.
                "tap 236 4\nwaitfor Main menu\nwait 300\n"
                "tap 40 298\nwait 600\n"
                "tap 200 205\nwaitfor Map\nwait 300\n"
                "tap 100 108\nwait 300\n"
                "tap 184 290\nwaitgone Map\nwait 1500\n"
                "screenshot " + run.ScriptPicture("south.png") + "\n" +
                TapAndLook(kMirrorX, kMirrorY, run.ScriptPicture("south_corner.png")) +
                TapAndLook(kCornerX, kCornerY, run.ScriptPicture("south_mirror.png")));
  ASSERT_TRUE(run.Run(40, 40));

  const std::vector<std::string> corner = PointRows(run.ScriptPictureWindow("north_corner.png"));
  const std::vector<std::string> mirror = PointRows(run.ScriptPictureWindow("north_mirror.png"));
  // The task corner has its turnpoint beside the tapped point itself ("FREE"); the other
  // place lists other points, or none.
  ASSERT_GE(corner.size(), 2u) << ::testing::PrintToString(corner);
  EXPECT_EQ(corner[0], "FREE");
  ASSERT_FALSE(mirror.empty());
  ASSERT_NE(corner, mirror);
  EXPECT_TRUE(run.ScriptPictureWindow("south.png").empty()) << "the map dialog is still open";

  // South-up, the task corner shows at the mirror point and the other place at the corner.
  EXPECT_EQ(PointRows(run.ScriptPictureWindow("south_corner.png")), corner);
  EXPECT_EQ(PointRows(run.ScriptPictureWindow("south_mirror.png")), mirror);
}

}  // namespace
}  // namespace scenario
