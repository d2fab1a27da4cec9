// The demo flight must replay as a flight over the demo area: B records in the published
// layout, times that run on, the whole track inside the area and above the ground, and
// take-off and landing at the airfield's elevation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tools/demo-data/demo_flight.h"
#include "tools/demo-data/demo_landscape.h"

namespace {

struct Fix {
  int time;
  double lat;
  double lon;
  int pressure;
  int gps;
};

std::vector<Fix> ReadFixes(const std::string& igc) {
  std::vector<Fix> fixes;
  std::istringstream in(igc);
  std::string line;
  while (std::getline(in, line)) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << "every line ends in CR LF";
    if (line.empty() || line[0] != 'B') continue;
    EXPECT_EQ(line.size(), 36u) << line;  // 35 characters and the CR
    Fix f;
    f.time = std::stoi(line.substr(1, 2)) * 3600 + std::stoi(line.substr(3, 2)) * 60 + std::stoi(line.substr(5, 2));
    f.lat = std::stoi(line.substr(7, 2)) + std::stoi(line.substr(9, 5)) / 60000.0;
    f.lon = std::stoi(line.substr(15, 3)) + std::stoi(line.substr(18, 5)) / 60000.0;
    EXPECT_EQ(line[14], 'N');
    EXPECT_EQ(line[23], 'E');
    EXPECT_EQ(line[24], 'A');
    f.pressure = std::stoi(line.substr(25, 5));
    f.gps = std::stoi(line.substr(30, 5));
    fixes.push_back(f);
  }
  return fixes;
}

int GroundAt(const Fix& f) {
  return demo::ElevationAt((f.lon - demo::kWest) / (demo::kEast - demo::kWest),
                           (demo::kNorth - f.lat) / (demo::kNorth - demo::kSouth));
}

TEST(DemoFlight, AFlightFromTheAirfieldOverTheAreaAndBack) {
  const std::string igc = demo::DemoFlightIgc();
  EXPECT_LT(igc.size(), 300000u);
  EXPECT_EQ(igc, demo::DemoFlightIgc()) << "the same file every time";
  EXPECT_NE(igc.find("LXXXWIND 270 20KMH\r\n"), std::string::npos);
  const std::vector<Fix> fixes = ReadFixes(igc);
  ASSERT_GT(fixes.size(), 1000u);
  int highest = 0;
  for (size_t i = 0; i < fixes.size(); ++i) {
    const Fix& f = fixes[i];
    ASSERT_TRUE(f.lat > demo::kSouth && f.lat < demo::kNorth && f.lon > demo::kWest && f.lon < demo::kEast) << i;
    if (i > 0) {
      EXPECT_EQ(f.time - fixes[i - 1].time, 2) << i;
    }
    EXPECT_GE(f.gps, GroundAt(f) - 1) << i;
    highest = std::max(highest, f.gps - GroundAt(f));
  }
  EXPECT_GT(highest, 1200);
  // On the ground at the start and at the end, at the airfield.
  for (const Fix* f : {&fixes.front(), &fixes.back()}) {
    EXPECT_NEAR(f->lat, demo::kAirfieldLat, 0.01);
    EXPECT_NEAR(f->lon, demo::kAirfieldLon, 0.02);
    EXPECT_NEAR(f->gps, GroundAt(*f), 1);
    EXPECT_EQ(f->pressure, f->gps - 20);
  }
}

TEST(DemoFlight, TheSampleInTheRepositoryIsTheToolsOutput) {
  const auto sample = std::filesystem::path(SORVANE_SOURCE_DIR) / "samples/demo-flight.igc";
  std::ifstream in(sample, std::ios::binary);
  ASSERT_TRUE(in) << sample << ": make it with demo-data --flight";
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(stored, demo::DemoFlightIgc()) << "run demo-data --flight samples/demo-flight.igc";
}

}  // namespace
