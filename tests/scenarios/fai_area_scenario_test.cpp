// Scenario: the FAI area's preview in its dialog shows the leg as the map does, north up,
// with the area on the side of the leg where the map draws it. The glider flies north-east
// from the home airfield and ends its flight near a restricted airspace; once its alarm
// comes, the pilot closes it and switches the FAI area on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "pilot_script.h"
#include "scenario_run.h"
#include "tools/demo-data/demo_flight.h"

namespace scenario {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The preview's colours: the leg (a blue 3-pixel line) and the area's fill.
constexpr uint32_t kLegBlue = 0x0000FF;
constexpr uint32_t kAreaGreen = 0xA0FFA0;

// Decimal degrees of a point `km` to the north-east of the demo airfield.
double NorthEastLat(double km) { return demo::kAirfieldLat + km / std::sqrt(2.0) / 6371.0 * 180 / kPi; }
double NorthEastLon(double km) {
  return demo::kAirfieldLon + km / std::sqrt(2.0) / (6371.0 * std::cos(demo::kAirfieldLat * kPi / 180)) * 180 / kPi;
}

// The restricted airspace ahead: a circle of 0.5 NM (0.93 km) round the point 17 km to the
// north-east of the airfield.
constexpr double kAirspaceKm = 17;

// 15.8 km to the north-east, a fix every 100 m. The flight ends 0.3 km short of the
// airspace's border, within the 0.5 km of the alarm that brings up its dialog.
std::string FlightTowardsTheAirspace() {
  std::string igc = "AXXXFAI Scenario FAI leg\r\nHFDTE150726\r\nHFGTYGLIDERTYPE:Demo 15\r\n";
  for (int fix = 0; fix <= 158; ++fix)
    igc += IgcFix(12 * 3600 + 2 * fix, NorthEastLat(fix * 0.1), NorthEastLon(fix * 0.1), 1500);
  return igc;
}

// "DD:MM:SS" (with `digits` digits of degrees) of decimal degrees.
std::string OpenAirCoordinate(double degrees, int digits) {
  const long seconds = std::lround(degrees * 3600);
  char text[32];
  std::snprintf(text, sizeof text, "%0*ld:%02ld:%02ld", digits, seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

struct Spot {
  double x = 0, y = 0;
};

TEST(FaiAreaScenario, ThePreviewShowsTheLegNorthUpWithTheAreaOnTheMapsSide) {
  ScenarioRun run("FaiArea");
  run.RemoveAirspaces();
  e2e::WriteFile(run.Data() / "airspace.txt", "AC R\r\nAN FAI SCENARIO\r\nAL GND\r\nAH FL195\r\nV X=" +
                                                  OpenAirCoordinate(NorthEastLat(kAirspaceKm), 2) + " N " +
                                                  OpenAirCoordinate(NorthEastLon(kAirspaceKm), 3) + " E\r\nDC 0.5\r\n");
  run.ReplayOwnFlight("fai-leg.igc", FlightTowardsTheAirspace());
  // The alarm, whenever the replay gets there (its Esc), then the FAI area dialog (page 1,
  // button 1): "ON", and the preview.
  run.SetScript(std::string(e2e::kStartUpOver) + "waitwindow 200000 FAI SCENARIO\ntap 40 296\nwaitgone Airspace\n" +
                e2e::OpenMenuPage(1) + e2e::TapMenuButton(1, "FAI area") + "tap 120 22\n" + e2e::UntilShown("OFF") +
                "screenshot " + run.ScriptPicture("fai.png") + "\ntap 160 296\nwaitgone FAI area\n");
  ASSERT_TRUE(run.Run(240, 240));  // the script ends the run

  const e2e::Picture picture = e2e::ReadPng(run.ScriptPicture("fai.png"));
  ASSERT_EQ(picture.width, 240);
  // The leg's two ends: its leftmost and rightmost blue pixels. The take-off lies south-west
  // of the glider: north up, the leg rises to the right.
  Spot west{1e9, 0}, east{-1, 0}, area;
  size_t areaPixels = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const uint32_t pixel = picture.At(x, y);
      if (pixel == kLegBlue && x < west.x) west = {double(x), double(y)};
      if (pixel == kLegBlue && x > east.x) east = {double(x), double(y)};
      if (pixel == kAreaGreen) area.x += x, area.y += y, ++areaPixels;
    }
  ASSERT_GT(east.x, west.x + 10) << "no leg in the preview";
  EXPECT_LT(east.y, west.y) << "the leg falls to the north-east: the preview is upside down";
  // The area lies left of the course from take-off to glider, as the map draws it while
  // "Other side" is chosen (its setting at start): a negative cross product on the screen.
  ASSERT_GT(areaPixels, 50u) << "no area in the preview";
  area.x /= double(areaPixels), area.y /= double(areaPixels);
  const double cross = (east.x - west.x) * (area.y - west.y) - (east.y - west.y) * (area.x - west.x);
  EXPECT_LT(cross, 0) << "the area lies right of the course";
}

}  // namespace
}  // namespace scenario
