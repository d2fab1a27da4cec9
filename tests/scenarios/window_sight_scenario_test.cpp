// Scenario: the windows the pilot opens over the map stay on the screen until they close.
// The map is redrawn every 200 ms straight into the screen; a window in front of it that
// is open but painted over is no use to the pilot. Each picture's sight twin tells "seen"
// (the picture shows what the window drew) from "open".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario_run.h"

namespace scenario {
namespace {

// The first line of a sight twin (the window in front) and whether it says "seen".
struct FrontSight {
  bool seen = false;
  std::string line;
};

FrontSight Front(const std::vector<std::string>& sight) {
  if (sight.empty()) return {};
  return {sight.front().rfind("seen | ", 0) == 0, sight.front()};
}

TEST(WindowSightScenario, ContextMenusAndTheMainMenuAreSeenOverTheMap) {
  ScenarioRun run("WindowSight");
  run.SetReplay(false);  // on the ground: the map stands still
  // Key 193 twice: task editing; a long press on the map: its context menu, held open
  // over several map frames; Esc closes it and the corner ends the editing. Then "View
  // after" twice: the profile screen, and its context menu the same way. Last the main
  // menu from the corner.
  run.SetScript("wait 9000\n"
                "key 193\nkey 193\nwait 1000\n"
                "down 120 160\nwait 1500\n"
                "screenshot " + run.ScriptPicture("task_menu.png") + "\n"
                "key 27\nwait 500\nup 120 160\nwait 500\n"
                "tap 236 4\nwait 1000\n"
                "key 37\nwait 600\nkey 37\nwait 800\n"
                "down 120 160\nwait 1500\n"
                "screenshot " + run.ScriptPicture("profile_menu.png") + "\n"
                "key 27\nwait 500\nup 120 160\nwait 500\n"
                "tap 236 4\nwait 1200\n"
                "screenshot " + run.ScriptPicture("main_menu.png") + "\n"
                "key 27\nwait 500\n");
  ASSERT_TRUE(run.Run(24, 24));

  const struct {
    const char* picture;
    std::vector<std::string> window;  // what the window in front shows, as its twin reads
  } cases[] = {
      {"task_menu.png",
       {"WP insert", "Delete WP", "WP lock", "WP from list", "Config WP", "CP", "Task", "Optimization"}},
      {"profile_menu.png", {"Soaring begins", "Soaring ends", "OLC Sprint Start", "Reset"}},
      {"main_menu.png", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    const std::vector<std::string> window = run.ScriptPictureWindow(c.picture);
    ASSERT_FALSE(window.empty()) << "no window in front of the map";
    if (!c.window.empty()) {
      EXPECT_EQ(window, c.window);
    }
    // Open is not enough: the picture shows what the window drew, not the map over it.
    const FrontSight front = Front(run.ScriptPictureSight(c.picture));
    EXPECT_TRUE(front.seen) << front.line;
    EXPECT_NE(front.line.find(window.front()), std::string::npos) << front.line;
  }
}

}  // namespace
}  // namespace scenario
