// The demo flight as GPS sentences: every line a sentence with a valid checksum, a GPRMC
// and a GPGGA for every second of the flight, and at the seconds of the IGC file's B
// records the same position and altitude as there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/demo-data/demo_flight.h"
#include "tools/demo-data/demo_nmea.h"

namespace {

std::vector<std::string> Fields(const std::string& body) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(body);
  while (std::getline(in, field, ',')) fields.push_back(field);
  if (!body.empty() && body.back() == ',') fields.push_back("");
  return fields;
}

// ddmm.mmmm / dddmm.mmmm with its hemisphere to decimal degrees.
double Degrees(const std::string& angle, const std::string& hemisphere, int degreeDigits) {
  const double value = std::stoi(angle.substr(0, degreeDigits)) + std::stod(angle.substr(degreeDigits)) / 60.0;
  return hemisphere == "S" || hemisphere == "W" ? -value : value;
}

int Seconds(const std::string& hhmmss) {
  return std::stoi(hhmmss.substr(0, 2)) * 3600 + std::stoi(hhmmss.substr(2, 2)) * 60 + std::stoi(hhmmss.substr(4, 2));
}

TEST(DemoNmea, ChecksumsOfTheSentenceFormat) {
  EXPECT_EQ(demo::NmeaSentence("GPGGA,,,,,,0,,,,,,,,"), "$GPGGA,,,,,,0,,,,,,,,*66\r\n");
  EXPECT_EQ(demo::NmeaSentence(""), "$*00\r\n");
}

TEST(DemoNmea, EverySecondOfTheFlightWithTheIgcPositions) {
  // The B records by second: latitude, longitude (degrees), GPS altitude.
  struct B {
    double lat, lon;
    int altitude;
  };
  std::map<int, B> records;
  std::istringstream igc(demo::DemoFlightIgc());
  std::string line;
  while (std::getline(igc, line)) {
    if (line.empty() || line[0] != 'B') continue;
    records[Seconds(line.substr(1, 6))] = B{std::stoi(line.substr(7, 2)) + std::stoi(line.substr(9, 5)) / 60000.0,
                                            std::stoi(line.substr(15, 3)) + std::stoi(line.substr(18, 5)) / 60000.0,
                                            std::stoi(line.substr(30, 5))};
  }
  ASSERT_FALSE(records.empty());

  const std::string nmea = demo::DemoFlightNmea();
  EXPECT_EQ(nmea, demo::DemoFlightNmea()) << "the same file every time";
  std::istringstream in(nmea);
  int expectedTime = records.begin()->first;
  int seconds = 0, matched = 0;
  double fastest = 0;
  bool rmcNext = true;
  while (std::getline(in, line)) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r') << "CR LF line ends";
    line.pop_back();
    ASSERT_EQ(line[0], '$');
    const size_t star = line.find('*');
    ASSERT_EQ(star, line.size() - 3) << line;
    unsigned sum = 0;
    for (size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(line[i]);
    ASSERT_EQ(sum, std::strtoul(line.substr(star + 1).c_str(), nullptr, 16)) << line;
    const std::vector<std::string> f = Fields(line.substr(1, star - 1));
    if (rmcNext) {
      ASSERT_EQ(f[0], "GPRMC") << line;
      ASSERT_GE(f.size(), 10u);
      EXPECT_EQ(f[2], "A");
      EXPECT_EQ(f[9], "150726") << "the date of the IGC file's HFDTE line";
      fastest = std::max(fastest, std::stod(f[7]) * 1.852);
      const double track = std::stod(f[8]);
      EXPECT_TRUE(track >= 0 && track < 360) << line;
    } else {
      ASSERT_EQ(f[0], "GPGGA") << line;
      ASSERT_GE(f.size(), 11u);
      EXPECT_EQ(f[6], "1");
      EXPECT_EQ(f[10], "M");
    }
    const int t = Seconds(f[1]);
    ASSERT_EQ(t, expectedTime) << line;
    const double lat = Degrees(rmcNext ? f[3] : f[2], rmcNext ? f[4] : f[3], 2);
    const double lon = Degrees(rmcNext ? f[5] : f[4], rmcNext ? f[6] : f[5], 3);
    const auto b = records.find(t);
    if (b != records.end()) {
      EXPECT_NEAR(lat, b->second.lat, 1e-6) << line;
      EXPECT_NEAR(lon, b->second.lon, 1e-6) << line;
      if (!rmcNext) {
        EXPECT_EQ(int(std::stod(f[9])), b->second.altitude) << line;
      }
      ++matched;
    }
    if (!rmcNext) {
      ++expectedTime;
      ++seconds;
    }
    rmcNext = !rmcNext;
  }
  EXPECT_TRUE(rmcNext) << "every GPRMC has its GPGGA";
  EXPECT_EQ(matched, int(2 * records.size()));
  EXPECT_EQ(seconds, records.rbegin()->first - records.begin()->first + 1);
  // A glider's speeds: fast glides, no jumps.
  EXPECT_GT(fastest, 120);
  EXPECT_LT(fastest, 250);
}

}  // namespace
