// Scenario: final glide to a goal. On the airfield the pilot makes Corven Hill (a turnpoint
// 30 km north-east, the way the demo flight goes) the goal: GoTo, "List", the keyboard, the
// waypoint list, and the goal put on the first goal button. On tow the Final glide box,
// titled with the goal's name, shows the arrival height over the goal and the time to it;
// the pilot raises MacCready in its dialog and the arrival drops, lowers it and the arrival
// rises again. Zoomed in, the map shows the arrival height at the home airfield beside it,
// rising while the tow climbs faster than the glide back would cost.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "scenario_run.h"

namespace scenario {
namespace {

// The goal, chosen before the replay moves the glider.
constexpr const char* kChooseTheGoal =
    "wait 3000\n"
    "tap 236 4\n"    // main menu #1
    "wait 500\n"
    "tap 200 45\n"   // GoTo
    "wait 800\n"
    "tap 200 115\n"  // List: the keyboard
    "wait 800\n"
    "text CORVEN\n"
    "wait 200\n"
    "tap 15 15\n"    // OK: the waypoints found
    "wait 800\n"
    "tap 160 297\n"  // Goto: the goal memory
    "wait 800\n"
    "tap 120 15\n"   // the first goal button takes the goal
    "wait 800\n"
    "tap 205 290\n"  // OK
    "wait 500\n";

// Main menu #1, "MC", a tap on the dialog's bar at that height (the top is the greatest
// value), OK.
std::string SetMacCready(int barY) {
  return "tap 236 4\n"
         "wait 500\n"
         "tap 40 205\n"
         "wait 800\n"
         "tap 207 " + std::to_string(barY) + "\n"
         "wait 200\n"
         "tap 160 297\n"
         "wait 500\n";
}

// What the Final glide box titled with the goal's name shows: "Corven Hill | -327 0:13 | m :37".
struct FinalGlide {
  bool shown = false;
  int arrival = 0;
  std::string time;
};

FinalGlide FinalGlideOf(const std::vector<std::string>& boxes) {
  const std::regex goal(R"(Corven Hill \| (-?[0-9]+) ([0-9]:[0-9][0-9]) \| m :[0-9][0-9])");
  std::smatch m;
  for (const std::string& line : boxes)
    if (std::regex_match(line, m, goal)) return {true, std::stoi(m[1]), m[2]};
  return {};
}

std::string McOf(const std::vector<std::string>& boxes) {
  for (const std::string& line : boxes)
    if (line.rfind("MC | ", 0) == 0) return line;
  return {};
}

TEST(FinalGlideScenario, TheArrivalAtTheGoalDropsWithAHigherMacCreadyAndRisesWithALowerOne) {
  ScenarioRun run("FinalGlide");
  run.SetReplaySpeed(9);
  run.SetScript(std::string(kChooseTheGoal) + "wait 20000\n" +
                "screenshot " + run.ScriptPicture("mc-start.png") + "\n" + SetMacCready(30) +
                "screenshot " + run.ScriptPicture("mc-high.png") + "\n" + SetMacCready(225) +
                "screenshot " + run.ScriptPicture("mc-low.png") + "\n" + "wait 500\n");
  ASSERT_TRUE(run.Run(50, 50));

  const auto start = run.ScriptPictureBoxes("mc-start.png");
  const auto high = run.ScriptPictureBoxes("mc-high.png");
  const auto low = run.ScriptPictureBoxes("mc-low.png");
  const FinalGlide atStart = FinalGlideOf(start), atHigh = FinalGlideOf(high), atLow = FinalGlideOf(low);
  ASSERT_TRUE(atStart.shown && atHigh.shown && atLow.shown)
      << "no Final glide box for the goal:\n" << ::testing::PrintToString(start) << ::testing::PrintToString(high)
      << ::testing::PrintToString(low);
  EXPECT_EQ(McOf(start), "MC | 1.0 | m/s");
  // The glider climbs on tow towards the goal, which by itself raises the arrival by some
  // tens of metres between two pictures; a faster glide at a higher MacCready costs
  // hundreds over the 20 km.
  EXPECT_LT(atHigh.arrival, atStart.arrival - 150) << McOf(high);
  EXPECT_GT(atLow.arrival, atHigh.arrival + 150) << McOf(low);
}

// The arrival height the map shows at a waypoint in a picture of the script (its
// "waypoint | label" line, "--" marking a height below the safety altitude); false when the
// map shows none there.
bool MapArrival(const std::vector<std::string>& labels, const std::string& waypoint, int& metres) {
  const std::regex label(R"((--)?([0-9]+) m)");
  std::smatch m;
  for (const std::string& line : labels) {
    if (line.rfind(waypoint + " | ", 0) != 0) continue;
    const std::string text = line.substr(waypoint.size() + 3);
    if (!std::regex_match(text, m, label)) continue;
    metres = std::stoi(m[2]) * (m[1].matched ? -1 : 1);
    return true;
  }
  return false;
}

TEST(FinalGlideScenario, ZoomedInTheMapShowsTheArrivalHeightAtTheHomeAirfield) {
  ScenarioRun run("MapArrival");
  run.SetReplaySpeed(9);
  // Two steps in with the cursor key, then two pictures early on tow, while the airfield is
  // still on the screen.
  run.SetScript("wait 3000\n"
                "key 40\n"
                "wait 300\n"
                "key 40\n"
                "wait 10000\n"
                "screenshot " + run.ScriptPicture("tow-1.png") + "\n"
                "wait 3000\n"
                "screenshot " + run.ScriptPicture("tow-2.png") + "\n"
                "wait 500\n");
  ASSERT_TRUE(run.Run(30, 30));

  int first = 0, second = 0;
  ASSERT_TRUE(MapArrival(run.ScriptPictureMap("tow-1.png"), "Velmark", first))
      << ::testing::PrintToString(run.ScriptPictureMap("tow-1.png"));
  ASSERT_TRUE(MapArrival(run.ScriptPictureMap("tow-2.png"), "Velmark", second))
      << ::testing::PrintToString(run.ScriptPictureMap("tow-2.png"));
  EXPECT_GT(second, first + 10);
}

}  // namespace
}  // namespace scenario
