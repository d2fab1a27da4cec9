// Scenario: the windows the pilot opens over the map stay on the screen until they close,
// and the map goes on around them. The paint thread draws a frame every 200 ms into the
// view, whose drawing never reaches what windows in front of it cover; a window that is
// open but painted over, or a map frozen or erased behind a question, is no use to the
// pilot. Each picture's sight twin tells "seen" (the picture shows what the window drew)
// from "covered" and "blank" (nothing but its ground).
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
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

// The sight line of the program's main window (the map view in it).
std::string MapSight(const std::vector<std::string>& sight) {
  for (const std::string& line : sight)
    if (line.find(" | AfxWnd | ") != std::string::npos) return line;
  return {};
}

TEST(WindowSightScenario, ContextMenusAndTheMainMenuAreSeenOverTheMap) {
  ScenarioRun run("WindowSight");
  run.SetReplay(false);  // on the ground: the map stands still
  // Key 193 twice: task editing; a long press on the map: its context menu, held open
  // over several map frames; Esc closes it and the corner ends the editing. Then "View
  // after" twice: the profile screen, and its context menu the same way. Last the main
  // menu from the corner.
  run.SetScript(std::string(e2e::kStartUpOver) +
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
  ASSERT_TRUE(run.Run(240, 240));  // the script ends the run; the bound is for one that went wrong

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

// A window opened over the map in flight (the demo flight replayed): the pictures of the
// screenshot clock, one a second, until two of them show the window in front and the info
// boxes around it tell a different moment of the flight.
struct OverTheMovingMap {
  const char* name;
  std::string opens;   // the pilot's input that opens it, once the start-up is over
  std::string window;  // a line of its window twin (a menu entry may be marked "> ")
};

// Test names and failures name the case.
void PrintTo(const OverTheMovingMap& c, std::ostream* os) { *os << c.name; }

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line || l == "> " + line) return true;
  return false;
}

const OverTheMovingMap kOverTheMovingMap[] = {
    // The replay's stop button: a question that waits for the pilot's answer.
    {"StopReplayQuestion", "tap 203 202\n",
     "Would you like to stop replaying the IGC file and reconnect to the GPS source?"},
    // "View after" twice (the flight profile), then a long press: the profile's context menu.
    {"ProfileMenu", "key 37\nkey 37\ndown 120 160\n", "Soaring begins"},
};

class MapUnderAWindow : public ::testing::TestWithParam<OverTheMovingMap> {};

TEST_P(MapUnderAWindow, TheMapAndItsBoxesGoOnAroundTheWindowAndTheWindowStaysSeen) {
  const OverTheMovingMap& c = GetParam();
  ScenarioRun run(std::string("MapUnder") + c.name);
  run.ShowMessages();  // the question waits for the pilot
  run.SetReplaySpeed(9);
  // The replay is under way (its buttons answer) once its first fix is in.
  run.SetScript(std::string(e2e::kStartUpOver) + "waitlog 60000 I: First fix @\n" + c.opens);
  // The first picture with the window in front and the map seen around it, and a later one
  // whose boxes differ from it.
  std::optional<int> first, later;
  const auto showsIt = [&](int shot) {
    const std::string name = ScreenshotName(shot);
    const std::vector<std::string> window = run.ScriptPictureWindow(name);
    const std::vector<std::string> sight = run.ScriptPictureSight(name);
    return HasLine(window, c.window) && Front(sight).seen &&
           MapSight(sight).rfind("seen | ", 0) == 0 && !run.Boxes(shot).empty();
  };
  const auto done = [&](int shots) {
    for (int shot = first.value_or(0) + 1; shot <= shots; ++shot) {
      if (!showsIt(shot)) continue;
      if (!first) {
        first = shot;
      } else if (run.Boxes(shot) != run.Boxes(*first)) {
        later = shot;
        return true;
      }
    }
    return false;
  };
  ASSERT_TRUE(run.RunUntil(1, done)) << "no two pictures show the window over a map that moves on";
  ASSERT_TRUE(first && later);
  SCOPED_TRACE(ScreenshotName(*first) + " and " + ScreenshotName(*later));
  // The window in front is the one opened, seen whole; the map around it is seen, not left
  // white; its boxes tell two moments of the flight.
  for (const int shot : {*first, *later}) {
    const std::vector<std::string> sight = run.ScriptPictureSight(ScreenshotName(shot));
    EXPECT_TRUE(Front(sight).seen) << Front(sight).line;
    EXPECT_EQ(MapSight(sight).rfind("seen | ", 0), 0u) << MapSight(sight);
  }
  EXPECT_NE(run.Boxes(*first), run.Boxes(*later));
}

INSTANTIATE_TEST_SUITE_P(Flight, MapUnderAWindow, ::testing::ValuesIn(kOverTheMovingMap),
                         [](const ::testing::TestParamInfo<OverTheMovingMap>& info) { return std::string(info.param.name); });

TEST(WindowSightScenario, TheRecoveryQuestionStaysSeenOverTheStartUpWindowsCounts) {
  // An interrupted flight: the start-up offers it back while its window shows the counts.
  ScenarioRun run("RecoverySight");
  e2e::WriteFile(run.Device() / "qv_Prog" / "Rec.txt",
                 "AXXX001\r\nHFDTE181226\r\nB1200004800000N01130000EA0100001000\r\n"
                 "B1200014800100N01130000EA0101001010\r\n");
  run.SetReplay(false);
  run.ShowMessages();  // the question waits for the pilot
  std::optional<int> asked;
  const auto done = [&](int shots) {
    for (int shot = 1; shot <= shots; ++shot)
      if (HasLine(run.ScriptPictureWindow(ScreenshotName(shot)), "Airborne?")) {
        asked = shot;
        // The first picture may have caught the question as it painted itself; the next
        // two, a second apart, show it open.
        return shot + 2 <= shots;
      }
    return false;
  };
  ASSERT_TRUE(run.RunUntil(1, done)) << "no picture shows the recovery question";
  ASSERT_TRUE(asked);
  for (const int shot : {*asked + 1, *asked + 2}) {
    SCOPED_TRACE(ScreenshotName(shot));
    const std::vector<std::string> sight = run.ScriptPictureSight(ScreenshotName(shot));
    ASSERT_GE(sight.size(), 2u);
    // The question in front, then the start-up window with its counts around it.
    EXPECT_TRUE(Front(sight).seen) << Front(sight).line;
    EXPECT_EQ(sight[1].rfind("seen | #32770 | ", 0), 0u) << sight[1];
    EXPECT_TRUE(HasLine(run.ScriptPictureWindow(ScreenshotName(shot)), "Airborne?"));
  }
}

TEST(WindowSightScenario, TheMacCreadyDialogIsSeenWithTheBarItDrawsOutsideItsPaint) {
  ScenarioRun run("MacCreadySight");
  run.SetReplay(false);
  // Main menu #1 from the corner; its MacCready button.
  run.SetScript(std::string(e2e::kStartUpOver) +
                "tap 236 4\nwaitwindow 60000 Menu #1\n"
                "tap 40 207\nwaitfor MacCready\n"
                "screenshot " + run.ScriptPicture("maccready.png") + "\n");
  ASSERT_TRUE(run.Run(240, 240));  // the script ends the run; the bound is for one that went wrong
  const FrontSight front = Front(run.ScriptPictureSight("maccready.png"));
  EXPECT_TRUE(front.seen) << front.line;
  EXPECT_NE(front.line.find("MacCready"), std::string::npos) << front.line;
}

}  // namespace
}  // namespace scenario
