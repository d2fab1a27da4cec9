// The demo device must load through the glide computer's own map code: every zoom level
// finds its file, and the terrain answers the heights the demo area was made with.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "pocket/map/alt_radar.h"
#include "pocket/map/map_files.h"
#include "pocket/map/projections.h"
#include "pocket/map/tests/map_fixture.h"
#include "tools/demo-data/demo_device.h"
#include "tools/demo-data/demo_landscape.h"

namespace {

float Rad(double degrees) { return static_cast<float>(degrees * std::numbers::pi / 180.0); }

class DemoDeviceTest : public maptest::MapTest {};

TEST_F(DemoDeviceTest, MapsAndTerrainLoadAndTerrainGivesTheDemoHeights) {
  constexpr int kBase = 256;
  ASSERT_TRUE(demo::WriteDemoDevice(root_, kBase));
  FindMapFiles();
  gProjections.Load(FALSE);
  const std::string log = LogText();
  for (int level = 0; level < 4; ++level)
    EXPECT_NE(log.find(std::string("ZL")
                           .append(std::to_string(level))
                           .append(" -> \\qv_Data\\pSorvane")
                           .append(std::to_string(level))
                           .append(".map")),
              std::string::npos)
        << log;
  EXPECT_NE(log.find("pSorvaneRA.map -> \\qv_Data\\pSorvaneRA.map"), std::string::npos) << log;
  EXPECT_EQ(log.find("not available"), std::string::npos) << log;
  EXPECT_EQ(log.find("refused"), std::string::npos) << log;

  CAltRadar radar;
  // Pixel centres of the terrain picture: the height there is exactly the demo height.
  const int pixels[][2] = {{10, 10}, {128, 128}, {60, 220}, {200, 40}, {255, 255}};
  for (const auto& p : pixels) {
    const double fx = (p[0] + 0.5) / kBase, fy = (p[1] + 0.5) / kBase;
    const double lat = demo::kNorth - fy * (demo::kNorth - demo::kSouth);
    const double lon = demo::kWest + fx * (demo::kEast - demo::kWest);
    EXPECT_EQ(radar.GetElevation(Rad(lat), Rad(lon)), demo::ElevationAt(fx, fy)) << p[0] << "," << p[1];
  }
  // Outside the demo area there is no terrain.
  EXPECT_EQ(radar.GetElevation(Rad(demo::kNorth + 0.1), Rad(demo::kWest + 0.1)), kNoElevation);
}

}  // namespace
