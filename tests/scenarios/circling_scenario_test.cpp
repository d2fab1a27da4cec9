// Scenario: the pilot switches the automatic circle mode on in the settings (main menu,
// "Settings": "Automatic circle mode", target "Climb", two circles), then flies straight,
// circles in a thermal and flies on. The circling screen comes up once the glider has
// circled and gives way to the map again when it leaves the thermal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "scenario_run.h"
#include "tools/demo-data/demo_flight.h"

namespace scenario {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Straight east at 30 m/s, four left circles of 110 m radius (28 s a turn) drifting with
// the demo wind, straight east again; a fix every 2 s, west of the airfield.
std::string ThermalFlight() {
  constexpr double kEarthM = 6371000.0;
  const double wind = demo::kWindKmh / 3.6;  // from the west: the drift is east
  std::string igc = "AXXXCIRC Scenario thermal\r\nHFDTE150726\r\nHFGTYGLIDERTYPE:Demo 15\r\n";
  int t = 12 * 3600;
  double x = -4000, y = 0, altitude = 1500;
  const auto fix = [&] {
    igc += IgcFix(t, demo::kAirfieldLat + y / kEarthM * 180 / kPi,
                  demo::kAirfieldLon + x / (kEarthM * std::cos(demo::kAirfieldLat * kPi / 180)) * 180 / kPi,
                  int(std::lround(altitude)));
    t += 2;
  };
  const auto straight = [&](int fixes) {
    for (int i = 0; i < fixes; ++i, x += 2 * (30 + wind), altitude -= 2) fix();
  };
  straight(30);
  const double radius = 110, step = 2 * 2 * kPi / 28;
  double centreX = x, centreY = y + radius, angle = -kPi / 2;  // the centre to the left (north)
  for (int i = 0; i < 4 * 14; ++i) {
    angle += step;
    centreX += 2 * wind;
    x = centreX + radius * std::cos(angle);
    y = centreY + radius * std::sin(angle);
    altitude += 4;
    fix();
  }
  straight(40);
  return igc;
}

TEST(CirclingScenario, TheCirclingScreenComesUpInTheThermalAndGoesWhenTheGliderLeavesIt) {
  ScenarioRun run("Circling");
  run.RemoveAirspaces();
  run.ReplayOwnFlight("thermal.igc", ThermalFlight());
  run.SetScript(AutomaticCircleModeOn("screenshot ticked.png\n"));

  // The start-up, the settings and the replay (126 fixes), however long they take: the run
  // ends once the map has shown the flight in a few pictures after the circling screen.
  std::vector<bool> circlingShots{false}, flyingShots{false};  // by shot, from 1
  ASSERT_TRUE(run.RunUntil(1, [&](int shots) {
    int lastCircling = 0, flyingAfter = 0;
    for (int shot = 1; shot <= shots; ++shot) {
      if (size_t(shot) == circlingShots.size()) {
        circlingShots.push_back(ShowsTheCirclingScreen(e2e::ReadPng(run.ShotFolder() / ScreenshotName(shot))));
        flyingShots.push_back(run.Box(shot, "GS").find_first_of("0123456789") != std::string::npos);
      }
      if (circlingShots[size_t(shot)]) {
        lastCircling = shot;
        flyingAfter = 0;
      } else if (lastCircling != 0 && flyingShots[size_t(shot)]) {
        ++flyingAfter;
      }
    }
    return flyingAfter >= 3;
  }));

  // The tick leaves the whole settings page drawn: its OK button (dark text on grey) too.
  const e2e::Picture ticked = e2e::ReadPng(run.ShotFolder() / "ticked.png");
  ASSERT_EQ(ticked.width, 240);
  int dark = 0;
  for (int y = 282; y < 312; ++y)
    for (int x = 170; x < 236; ++x) dark += (ticked.At(x, y) & 0xC0C0C0) == 0;
  EXPECT_GT(dark, 10) << "the settings page lost its OK button when the box was ticked";

  int firstMap = 0, firstCircling = 0, lastCircling = 0, mapAfter = 0;
  for (int shot = 1; shot <= run.Shots(); ++shot) {
    const bool circling = ShowsTheCirclingScreen(e2e::ReadPng(run.ShotFolder() / ScreenshotName(shot)));
    // The map in flight: a ground speed in the boxes and no rings.
    const bool flying = run.Box(shot, "GS").find_first_of("0123456789") != std::string::npos;
    if (circling) {
      if (firstCircling == 0) firstCircling = shot;
      lastCircling = shot;
    } else if (flying) {
      if (firstMap == 0) firstMap = shot;
      if (lastCircling != 0 && mapAfter == 0) mapAfter = shot;
    }
  }
  EXPECT_NE(firstMap, 0) << "the map never showed the flight";
  ASSERT_NE(firstCircling, 0) << "the circling screen never came up";
  EXPECT_LT(firstMap, firstCircling) << "the flight starts straight, on the map";
  EXPECT_GT(mapAfter, lastCircling) << "the map did not come back after the thermal";
}

}  // namespace
}  // namespace scenario
