// Scenario: a real cross-country flight (tests/data/flights, a paraglider's) replayed on a
// device laid out round it, with the automatic circle mode switched on as a pilot does it
// (main menu, "Settings", "Automatic circle mode", target "Climb"). The replay is the
// flight's own records round one of its thermals: a glide, three or so tight circles of a
// real climb (drifting, with the noise of a real logger) and the glide on. The circling
// screen comes up while the flight circles and gives way to the map when it glides on;
// the map shows no measured wind before the thermal and the measured wind's arrow after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "scenario_run.h"
#include "tools/demo-data/flight_device.h"

namespace scenario {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::string RealFlight() {
  return e2e::ReadFile(fs::path(SORVANE_SOURCE_DIR) / "tests" / "data" / "flights" /
                       "alps-paraglider-2019-06-08.igc");
}

// 10:05:20 to 10:08:10 UTC: the end of a long glide, a thermal from about 10:06 for a
// minute, the glide on.
constexpr int kFrom = 10 * 3600 + 5 * 60 + 20;
constexpr int kTo = 10 * 3600 + 8 * 60 + 10;

double HeadingDeg(const demo::FlightFix& a, const demo::FlightFix& b) {
  const double north = b.lat - a.lat, east = (b.lon - a.lon) * std::cos(a.lat * kPi / 180);
  return std::atan2(east, north) * 180 / kPi;
}

// When the flight itself circles, from its records: the fixes around which the track turns
// by more than half a circle, one way, within 20 s (a full circle in 40 s at most; the
// glides turn far less). First and last such time of day.
struct Span {
  int from = -1;
  int to = -1;
};
Span CirclingOfTheFlight(const std::vector<demo::FlightFix>& fixes) {
  std::vector<double> turn(fixes.size(), 0);  // heading change arriving at fix i
  for (size_t i = 2; i < fixes.size(); ++i)
    turn[i] = std::remainder(HeadingDeg(fixes[i - 1], fixes[i]) - HeadingDeg(fixes[i - 2], fixes[i - 1]), 360.0);
  Span span;
  for (size_t i = 0; i < fixes.size(); ++i) {
    double sum = 0;
    for (size_t j = 0; j < fixes.size(); ++j)
      if (std::abs(fixes[j].second - fixes[i].second) <= 10) sum += turn[j];
    if (std::abs(sum) < 180) continue;
    if (span.from < 0) span.from = fixes[i].second;
    span.to = fixes[i].second;
  }
  return span;
}

// On the map a measured wind is drawn as a green arrow beside the glider, the only pure
// green there but for the GPS lamp in the top right corner.
bool ShowsAMeasuredWind(const e2e::Picture& picture) {
  int green = 0;
  for (int y = 80; y < picture.height - 60; ++y)
    for (int x = 0; x < picture.width; ++x) green += picture.At(x, y) == 0x00FF00;
  return green > 20;
}

// The GPS altitude the GPSAlt box shows, or -1.
int ShownAltitude(const std::string& line) {
  int metres = 0;
  return std::sscanf(line.c_str(), "GPSAlt | %d m", &metres) == 1 ? metres : -1;
}

TEST(RealFlightScenario, TheCirclingScreenFollowsTheFlightsThermalAndTheWindShowsAfterIt) {
  const std::string flight = demo::IgcBetween(RealFlight(), kFrom, kTo);
  const std::vector<demo::FlightFix> fixes = demo::FlightFixes(flight);
  ASSERT_GT(fixes.size(), 150u);
  const Span thermal = CirclingOfTheFlight(fixes);
  // The records' own thermal: about a minute of circling in the middle of the cut.
  ASSERT_GT(thermal.from, kFrom + 30);
  ASSERT_GT(thermal.to, thermal.from + 40);
  ASSERT_LT(thermal.to, kTo - 40);

  ScenarioRun run("RealFlight");
  ASSERT_TRUE(demo::WriteFlightDevice(run.Device(), 256, flight, demo::FlightDevicePlan{}));
  run.ReplayOwnFlight("real-flight.igc", flight);
  run.SetScript(AutomaticCircleModeOn());

  // Each shot's place in the flight: the second of the day of the fix whose GPS altitude the
  // GPSAlt box shows, the first one with it at or after the shot before's; -1 when the box
  // shows none.
  const auto placeShots = [&](int shots) {
    std::vector<int> seconds(size_t(shots) + 1, -1);
    size_t at = 0;
    for (int shot = 1; shot <= shots; ++shot) {
      const int shown = ShownAltitude(run.Box(shot, "GPSAlt"));
      if (shown < 0) continue;
      size_t found = at;
      while (found < fixes.size() && found < at + 40 && fixes[found].altitude != shown) ++found;
      if (found == fixes.size() || found == at + 40) continue;
      at = found;
      seconds[size_t(shot)] = fixes[at].second;
    }
    return seconds;
  };
  // The start-up and the settings, then the replay, however long it takes: the run ends once
  // the pictures have followed the flight well into the glide after the thermal.
  ASSERT_TRUE(run.RunUntil(1, [&](int shots) {
    const std::vector<int> seconds = placeShots(shots);
    return std::count_if(seconds.begin(), seconds.end(), [&](int s) { return s > thermal.to + 30; }) >= 3;
  }));

  int mapBefore = 0, circling = 0, mapAfter = 0, windBefore = 0, windAfter = 0;
  int firstCircling = -1, lastCircling = -1;
  const std::vector<int> seconds = placeShots(run.Shots());
  for (int shot = 1; shot <= run.Shots(); ++shot) {
    const int second = seconds[size_t(shot)];
    if (second < 0) continue;
    const e2e::Picture picture = e2e::ReadPng(run.ShotFolder() / ScreenshotName(shot));
    if (ShowsTheCirclingScreen(picture)) {
      ++circling;
      if (firstCircling < 0) firstCircling = second;
      lastCircling = second;
    } else if (second < thermal.from) {
      ++mapBefore;
      windBefore += ShowsAMeasuredWind(picture);
    } else if (second > thermal.to + 30) {
      ++mapAfter;
      windAfter += ShowsAMeasuredWind(picture);
    }
  }
  ASSERT_GT(mapBefore, 0) << "no map shown in the glide before the thermal";
  ASSERT_GT(circling, 0) << "the circling screen never came up (the flight circles from " << thermal.from << " s to "
                         << thermal.to << " s of the day)";
  EXPECT_GE(firstCircling, thermal.from) << "the circling screen came up before the flight circled";
  EXPECT_LE(lastCircling, thermal.to + 30) << "the circling screen stayed up in the glide";
  EXPECT_GT(mapAfter, 0) << "the map did not come back in the glide after the thermal";
  EXPECT_EQ(windBefore, 0) << "a measured wind before any circling";
  EXPECT_EQ(windAfter, mapAfter) << "the wind measured in the thermal is not shown on the map after it";
}

}  // namespace
}  // namespace scenario
