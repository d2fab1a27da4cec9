// Scenario: on tow, the pilot runs a checklist whose item asks for the altimeter with %ALT%
// and %QNH%. The item shows the altitude the glider flies at and the QNH the program flies
// with, as the BaroAlt box shows them, not "N/A".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>

#include "scenario_run.h"

namespace scenario {
namespace {

// What the BaroAlt box shows in a picture ("BaroAlt | 1081 m | 3546 ft | 35.46 FL"): the QNH
// altitude in metres and the flight level; found false without the box.
struct BaroBox {
  bool found = false;
  int altitude = 0;
  double flightLevel = 0;
};

BaroBox BaroAltitude(const std::vector<std::string>& boxes) {
  const std::regex baro(R"(BaroAlt \| (-?[0-9]+) m \| -?[0-9]+ ft \| (-?[0-9.]+) FL)");
  std::smatch m;
  for (const std::string& line : boxes)
    if (std::regex_match(line, m, baro)) return {true, std::stoi(m[1]), std::stod(m[2])};
  return {};
}

// The pressure of the standard atmosphere at `metres`, hPa.
double StandardPressure(double metres) { return 1013.25 * std::pow(1.0 - 2.25577e-5 * metres, 5.25588); }

TEST(ChecklistScenario, AnItemShowsTheAltitudeFlownAndTheQnhInUse) {
  ScenarioRun run("Checklist");
  e2e::WriteFile(run.Device() / "qv_Prog" / "Checklists.txt",
                 "1: Before landing\r\n2: Altimeter %ALT%%/%QNH %QNH%\r\n2: Gear down\r\n");
  // The info-box group with the BaroAlt box (top-left corner), then, on tow, main menu #2,
  // "Check-- list", the first checklist (OK); a picture of its first item; "Esc" back to
  // the main menu (a picture of it), and its "Esc" back to the map. The flight stands still
  // while a dialog is open.
  run.SetReplaySpeed(9);
  run.SetScript(std::string(e2e::kStartUpOver) +
                "tap 3 3\n"
                "wait 20000\n"
                "screenshot " + run.ScriptPicture("before.png") + "\n"
                "tap 236 4\n"
                "wait 500\n"
                "tap 40 298\n"
                "wait 400\n"
                "tap 40 205\n"
                "wait 800\n"
                "tap 160 297\n"
                "wait 800\n"
                "screenshot " + run.ScriptPicture("item.png") + "\n"
                "tap 30 290\n"
                "wait 800\n"
                "screenshot " + run.ScriptPicture("menu.png") + "\n"
                "tap 160 300\n"
                "wait 300\n"
                "screenshot " + run.ScriptPicture("after.png") + "\n"
                "wait 1000\n");
  // The script ends the run; the bound is for a run that went wrong.
  ASSERT_TRUE(run.Run(240, 240));

  // "Esc" gave the checklist up and left the pilot in the main menu that ran it.
  const std::vector<std::string> menu = run.ScriptPictureWindow("menu.png");
  ASSERT_FALSE(menu.empty()) << "the map, not the main menu, after Esc in the checklist";
  EXPECT_EQ(menu.front(), "Main menu");
  EXPECT_NE(std::find(menu.begin(), menu.end(), "Menu #2"), menu.end()) << ::testing::PrintToString(menu);

  // The item's two lines, as the checklist shows them.
  const std::vector<std::string> item = run.ScriptPictureWindow("item.png");
  std::smatch alt, qnh;
  const auto find = [&](const std::regex& pattern, std::smatch& m) {
    for (const std::string& line : item)
      if (std::regex_match(line, m, pattern)) return true;
    return false;
  };
  ASSERT_TRUE(find(std::regex(R"(Altimeter (-?[0-9]+) m)"), alt)) << ::testing::PrintToString(item);
  ASSERT_TRUE(find(std::regex(R"(QNH ([0-9.]+) hPa)"), qnh)) << ::testing::PrintToString(item);
  // The altitude flown when the pilot opened the checklist: the glider climbs on tow, so it
  // lies between what the BaroAlt box showed just before and just after.
  const int altitude = std::stoi(alt[1]);
  const BaroBox before = BaroAltitude(run.ScriptPictureBoxes("before.png"));
  const BaroBox after = BaroAltitude(run.ScriptPictureBoxes("after.png"));
  ASSERT_TRUE(before.found) << "no BaroAlt box before the checklist";
  ASSERT_TRUE(after.found) << "no BaroAlt box after the checklist";
  EXPECT_GT(before.altitude, 1000) << "the glider is not yet on tow";
  EXPECT_GE(altitude, before.altitude - 1);
  EXPECT_LE(altitude, after.altitude + 1);
  // The QNH is the one by which the box turns the pressure altitude (its flight level) into
  // the QNH altitude: the standard pressure at the height of the one above the other
  // (within the rounding of the box's figures).
  const double pressureAltitude = before.flightLevel * 100 * 0.3048;
  EXPECT_NEAR(std::stod(qnh[1]), StandardPressure(pressureAltitude - before.altitude), 0.3);
}

}  // namespace
}  // namespace scenario
