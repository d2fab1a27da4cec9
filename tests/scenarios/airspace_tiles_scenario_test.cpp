// Scenario: a circle airspace of 3 NM radius across the corner of four map tiles. The map
// is drawn in 256-pixel tiles, each of which draws the airspaces whose box touches it: the
// pilot sees the circle whole, its arcs in all four tiles, and a tap inside it, in a tile
// other than the one of its centre, lists it among the airspaces at that place.
//
// The glider stands north-east of the circle (a GPS test file of a standing receiver), so
// the north-up map at the sample settings' zoom level 0 shows both. Level 0 of the demo
// device is the demo area (47.6 to 48.2 N, 11.0 to 11.9 E) as one picture of 512 x 512
// pixels at one screen pixel each, so a tile corner lies at its middle (47.9 N, 11.45 E),
// and the glider stands at screen pixel (120, 160) of the sample settings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scenario_run.h"

namespace scenario {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPixelsPerDegreeLon = 512 / 0.9;
constexpr double kPixelsPerDegreeLat = 512 / 0.6;
constexpr double kKmPerDegreeLat = 6371 * kPi / 180;
constexpr double kGliderX = 120, kGliderY = 160;

struct Place {
  double lat, lon;
};
struct Pixel {
  double x, y;
};

// The circle's centre lies 38 pixels east of the tile corner, farther than the box of a
// circle measured at about a pixel per km (as the program's map links once left it) with
// the margin of 0.05 degree of longitude for the pen would reach (34 pixels), nearer than
// its radius (42), and 3 pixels south of it; the glider stands north-east of the circle,
// outside it.
constexpr Place kCorner{47.9, 11.45};
constexpr Place kCentre{47 + 53 / 60.0 + 47 / 3600.0, 11 + 31 / 60.0};  // 47:53:47 N 011:31:00 E
constexpr Place kGlider{47.943264, 11.613347};
constexpr double kRadiusKm = 3 * 1.852;

Pixel OnScreen(const Place& p) {
  return {kGliderX + (p.lon - kGlider.lon) * kPixelsPerDegreeLon, kGliderY - (p.lat - kGlider.lat) * kPixelsPerDegreeLat};
}

// Whether the picture has the outline's black within two pixels of (x, y).
bool OutlineNear(const e2e::Picture& picture, double x, double y) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const int px = int(std::lround(x)) + dx, py = int(std::lround(y)) + dy;
      if (px >= 0 && py >= 0 && px < picture.width && py < picture.height && picture.At(px, py) == 0x000000) return true;
    }
  return false;
}

TEST(AirspaceTilesScenario, ACircleAcrossTileBordersIsDrawnWholeAndATapInsideListsIt) {
  ScenarioRun run("AirspaceTiles");
  e2e::WriteFile(run.Data() / "airspace.txt",
                 e2e::ReadFile(run.Data() / "airspace.txt") +
                     "AC R\r\nAN TILE CORNER RANGE\r\nAL GND\r\nAH FL195\r\nV X=47:53:47 N 011:31:00 E\r\nDC 3\r\n");
  std::string standing;
  for (int second = 0; second < 300; ++second) standing += GpsSecond(second, kGlider.lat, kGlider.lon, 0, 0, 600);
  e2e::WriteFile(run.Device() / "NMEA.txt", standing);
  run.SetReplay(false);

  const Pixel centre = OnScreen(kCentre), corner = OnScreen(kCorner);
  // Inside the circle, west of where that box would end.
  const Pixel tap{centre.x - 37, centre.y + 6};
  // The start-up and the tiles' rendering are long over when the pilot looks and taps.
  run.SetScript(std::string("wait 20000\nscreenshot map.png\ntap ")
                    .append(std::to_string(std::lround(tap.x)))
                    .append(" ")
                    .append(std::to_string(std::lround(tap.y)))
                    .append("\nwait 1500\nscreenshot tap.png\nkey 27\nwait 500\n"));
  ASSERT_TRUE(run.Run(120, 60));

  // The outline, sampled every 2 degrees, in each of the four tiles (points within two
  // pixels of a border are left out): nearly every sample shows it; where another airspace,
  // the task or a label covers it a few may not.
  const e2e::Picture map = e2e::ReadPng(run.ShotFolder() / "map.png");
  ASSERT_GT(map.width, 0) << "no picture of the map";
  const double radiusY = kRadiusKm / kKmPerDegreeLat * kPixelsPerDegreeLat;
  const double radiusX = kRadiusKm / kKmPerDegreeLat / std::cos(kCentre.lat * kPi / 180) * kPixelsPerDegreeLon;
  int samples[2][2] = {}, drawn[2][2] = {};
  for (int degrees = 0; degrees < 360; degrees += 2) {
    const double a = degrees * kPi / 180;
    const double x = centre.x + radiusX * std::cos(a), y = centre.y - radiusY * std::sin(a);
    if (std::fabs(x - corner.x) < 2 || std::fabs(y - corner.y) < 2) continue;
    const int east = x > corner.x, south = y > corner.y;
    ++samples[east][south];
    drawn[east][south] += OutlineNear(map, x, y);
  }
  const char* names[2][2] = {{"north-west", "south-west"}, {"north-east", "south-east"}};
  for (int east = 0; east < 2; ++east)
    for (int south = 0; south < 2; ++south) {
      ASSERT_GE(samples[east][south], 3) << names[east][south];
      EXPECT_GE(drawn[east][south] * 5, samples[east][south] * 4)
          << "the circle's arc in the " << names[east][south] << " tile: " << drawn[east][south] << " of "
          << samples[east][south] << " points drawn";
    }

  // The tap's list names the airspace, with its limits on the next line.
  const std::string listed = e2e::ReadFile(run.ShotFolder() / "tap.window.txt");
  EXPECT_NE(listed.find("R:TILE CORNER RANGE\n   GND-FL 195\n"), std::string::npos) << listed;
}

}  // namespace
}  // namespace scenario
