// Scenarios of a circle airspace of 3 NM radius across the corner of four map tiles:
// - the map is drawn in 256-pixel tiles, each of which draws the airspaces whose box touches
//   it: the pilot sees the circle whole, its arcs in all four tiles, and a tap inside it, in
//   a tile other than the one of its centre, lists it among the airspaces at that place;
// - the airspace file styles the circle's class: the circle is drawn in that pen and brush.
//
// The glider stands north-east of the circle (a GPS test file of a standing receiver), so
// the north-up map at the sample settings' zoom level 0 shows both. Level 0 of the demo
// device is the demo area (47.6 to 48.2 N, 11.0 to 11.9 E) as one picture of 512 x 512
// pixels at one screen pixel each, so a tile corner lies at its middle (47.9 N, 11.45 E),
// and the glider stands at screen pixel (120, 160) of the sample settings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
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

// Whether the picture has a pixel of that kind within two pixels of (x, y).
template <class Kind>
bool PixelNear(const e2e::Picture& picture, double x, double y, Kind kind) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const int px = int(std::lround(x)) + dx, py = int(std::lround(y)) + dy;
      if (px >= 0 && py >= 0 && px < picture.width && py < picture.height && kind(picture.At(px, py))) return true;
    }
  return false;
}

// Whether the picture has the outline's black within two pixels of (x, y).
bool OutlineNear(const e2e::Picture& picture, double x, double y) {
  return PixelNear(picture, x, y, [](uint32_t c) { return c == 0x000000; });
}

// The circle's outline on the screen: its radius in pixels east-west and north-south.
Pixel CircleRadii() {
  return {kRadiusKm / kKmPerDegreeLat / std::cos(kCentre.lat * kPi / 180) * kPixelsPerDegreeLon,
          kRadiusKm / kKmPerDegreeLat * kPixelsPerDegreeLat};
}
Pixel OnTheCircle(double fraction, int degrees) {
  const Pixel centre = OnScreen(kCentre), radii = CircleRadii();
  const double a = degrees * kPi / 180;
  return {centre.x + fraction * radii.x * std::cos(a), centre.y - fraction * radii.y * std::sin(a)};
}

// The GPS test file of a glider standing north-east of the circle.
void StandNorthEastOfTheCircle(ScenarioRun& run) {
  std::string standing;
  for (int second = 0; second < 300; ++second) standing += GpsSecond(second, kGlider.lat, kGlider.lon, 0, 0, 600);
  e2e::WriteFile(run.Device() / "NMEA.txt", standing);
  run.SetReplay(false);
}

// The circle airspace of class R, after the demo area's airspaces; `before` goes ahead of it.
void AddTheCircle(const ScenarioRun& run, const std::string& before = {}) {
  e2e::WriteFile(run.Data() / "airspace.txt",
                 e2e::ReadFile(run.Data() / "airspace.txt") + before +
                     "AC R\r\nAN TILE CORNER RANGE\r\nAL GND\r\nAH FL195\r\nV X=47:53:47 N 011:31:00 E\r\nDC 3\r\n");
}

TEST(AirspaceTilesScenario, ACircleAcrossTileBordersIsDrawnWholeAndATapInsideListsIt) {
  ScenarioRun run("AirspaceTiles");
  AddTheCircle(run);
  StandNorthEastOfTheCircle(run);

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
  int samples[2][2] = {}, drawn[2][2] = {};
  for (int degrees = 0; degrees < 360; degrees += 2) {
    const auto [x, y] = OnTheCircle(1, degrees);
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

// The file styles class R with a block of no point: a pen of width 3 in pure blue, with a
// cyan brush or none. The circle is drawn with them. Without a brush the pen is drawn as
// it is: the outline is pure blue. A filled airspace darkens the map by its brush colour
// (the map's pixels masked by it), and its pen is drawn the same way: the outline keeps
// only the map's blue, the inside loses its red. With the built-in tools of class R (a
// black pen, no brush) the outline would be black and the inside the map's.
TEST(AirspaceTilesScenario, TheFilesStyleOfItsClassDrawsTheCircle) {
  const auto black = [](uint32_t c) { return c == 0x000000; };
  const auto pureBlue = [](uint32_t c) { return c == 0x0000FF; };
  const auto maskedBlue = [](uint32_t c) { return (c & 0xFFFF00) == 0 && (c & 0xFF) != 0; };
  const auto withoutRed = [](uint32_t c) { return (c & 0xFF0000) == 0; };
  const auto withRed = [](uint32_t c) { return (c & 0xFF0000) != 0; };
  struct Case {
    const char* brush;
    std::function<bool(uint32_t)> outline, inside;
  } cases[] = {
      {"SB -1,-1,-1", pureBlue, withRed},
      {"SB 0,255,255", maskedBlue, withoutRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.brush);
    ScenarioRun run(std::string("AirspaceTilesStyled") + (c.brush[3] == '-' ? "Unfilled" : "Filled"));
    AddTheCircle(run, std::string("AC R\r\nSP 0,3,0,0,255\r\n") + c.brush + "\r\n");
    StandNorthEastOfTheCircle(run);

    // Whether the circle's outline is drawn in pixels of that kind: most of its points
    // (every 2 degrees) have one near them, and most points a fifth of the radius outside
    // it have none (a screen of that colour is no outline).
    const auto outlineShows = [](const e2e::Picture& picture, const std::function<bool(uint32_t)>& kind) {
      int on = 0, outside = 0, all = 0;
      for (int degrees = 0; degrees < 360; degrees += 2, ++all) {
        const auto [x, y] = OnTheCircle(1, degrees);
        on += PixelNear(picture, x, y, kind);
        const auto [ox, oy] = OnTheCircle(1.2, degrees);
        outside += PixelNear(picture, ox, oy, kind);
      }
      return on * 5 >= all * 4 && outside * 2 < all;
    };
    // The run ends at the first of the clock's pictures that shows the circle drawn in the
    // style's pen or the built-in one.
    int drawnIn = 0;
    ASSERT_TRUE(run.RunUntil(2, [&](int shots) {
      if (shots == 0) return false;
      const e2e::Picture picture = e2e::ReadPng(run.ShotFolder() / ScreenshotName(shots));
      if (picture.width == 0 || (!outlineShows(picture, c.outline) && !outlineShows(picture, black))) return false;
      drawnIn = shots;
      return true;
    }));
    const e2e::Picture map = e2e::ReadPng(run.ShotFolder() / ScreenshotName(drawnIn));
    EXPECT_TRUE(outlineShows(map, c.outline)) << "the outline is not in the style's blue in " << ScreenshotName(drawnIn);

    // Inside: two rings of points (every 10 degrees, at half and four fifths of the radius);
    // a few may lie under the task.
    int inside = 0, filled = 0;
    for (double fraction : {0.5, 0.8})
      for (int degrees = 0; degrees < 360; degrees += 10, ++inside) {
        const auto [x, y] = OnTheCircle(fraction, degrees);
        filled += c.inside(map.At(int(std::lround(x)), int(std::lround(y))));
      }
    EXPECT_GE(filled * 5, inside * 4) << filled << " of " << inside << " points inside the circle as the brush leaves them in "
                                      << ScreenshotName(drawnIn);
  }
}

}  // namespace
}  // namespace scenario
