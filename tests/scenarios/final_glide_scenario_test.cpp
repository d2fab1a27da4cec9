// Scenario: final glide to a goal. On the airfield the pilot makes Corven Hill (a turnpoint
// 30 km north-east, the way the demo flight goes) the goal: GoTo, "List", the keyboard, the
// waypoint list, and the goal put on the first goal button. On tow the Final glide box,
// titled with the goal's name, shows the arrival height over the goal and the time to it;
// the pilot raises MacCready in its dialog and the arrival drops, lowers it and the arrival
// rises again. Zoomed in, the map shows the arrival height at the home airfield beside it,
// rising while the tow climbs faster than the glide back would cost.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "scenario_run.h"

namespace scenario {
namespace {

// The goal, chosen once the start-up is over, before the replay moves the glider far.
const std::string kChooseTheGoal =
    std::string(e2e::kStartUpOver) +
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
  run.SetScript(kChooseTheGoal + "wait 20000\n" +
                "screenshot " + run.ScriptPicture("mc-start.png") + "\n" + SetMacCready(30) +
                "screenshot " + run.ScriptPicture("mc-high.png") + "\n" + SetMacCready(225) +
                "screenshot " + run.ScriptPicture("mc-low.png") + "\n" + "wait 500\n");
  // The script ends the run; the bound is for a run that went wrong.
  ASSERT_TRUE(run.Run(240, 240));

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

// The GPS altitude a picture shows (its box: "GPSAlt | 1226 m | - 913 m | = 313 m"); -1 when
// it shows none.
int ShownAltitude(const std::string& line) {
  int metres = 0;
  return std::sscanf(line.c_str(), "GPSAlt | %d m", &metres) == 1 ? metres : -1;
}

TEST(FinalGlideScenario, ZoomedInTheMapShowsTheArrivalHeightAtTheHomeAirfield) {
  ScenarioRun run("MapArrival");
  run.SetReplaySpeed(9);
  // Two steps in with the cursor key once the start-up is over; then the clock's pictures
  // early on tow, while the airfield is still on the screen.
  run.SetScript(std::string(e2e::kStartUpOver) + "key 40\nkey 40\n");
  // Two pictures of the map with the airfield's arrival height on tow (higher than the
  // glider stood on the airfield), the second at least 75 m higher than the first, however
  // fast the replay goes.
  constexpr int kHigher = 75;
  struct Labelled {
    int altitude;
    int metres;
  };
  const auto labelled = [&](int shots) {
    std::vector<Labelled> found;
    int onTheGround = -1;
    for (int shot = 1; shot <= shots; ++shot) {
      int metres = 0;
      const int altitude = ShownAltitude(run.Box(shot, "GPSAlt"));
      if (altitude < 0) continue;
      if (onTheGround < 0) onTheGround = altitude;
      if (altitude > onTheGround && MapArrival(run.ScriptPictureMap(ScreenshotName(shot)), "Velmark", metres))
        found.push_back({altitude, metres});
    }
    return found;
  };
  const auto pair = [&](const std::vector<Labelled>& found, Labelled& first, Labelled& later) {
    if (found.empty()) return false;
    first = found.front();
    for (const Labelled& l : found)
      if (l.altitude >= first.altitude + kHigher) {
        later = l;
        return true;
      }
    return false;
  };
  Labelled first{}, later{};
  ASSERT_TRUE(run.RunUntil(1, [&](int shots) { return pair(labelled(shots), first, later); }));
  ASSERT_TRUE(pair(labelled(run.Shots()), first, later));
  EXPECT_GT(later.metres, first.metres + 10) << "at " << first.altitude << " m and " << later.altitude << " m";
}

}  // namespace
}  // namespace scenario
