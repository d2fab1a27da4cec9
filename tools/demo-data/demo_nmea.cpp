#include "tools/demo-data/demo_nmea.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "tools/demo-data/demo_flight.h"

namespace demo {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEarthM = 6371000.0;
constexpr double kKnotMs = 1852.0 / 3600.0;

struct Fix {
  int time;       // seconds of the day, UTC
  double lat;     // decimal degrees, north positive
  double lon;     // decimal degrees, east positive
  double altitude;  // GPS altitude, m
};

// The B records of the demo flight ("B" hhmmss DDMMmmm N DDDMMmmm E A ppppp ggggg) and the
// date of its HFDTE line (ddmmyy).
std::vector<Fix> ReadFlight(const std::string& igc, std::string& date) {
  std::vector<Fix> fixes;
  std::istringstream in(igc);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("HFDTE", 0) == 0 && line.size() >= 11) date = line.substr(5, 6);
    if (line.size() < 35 || line[0] != 'B') continue;
    Fix f;
    f.time = std::stoi(line.substr(1, 2)) * 3600 + std::stoi(line.substr(3, 2)) * 60 + std::stoi(line.substr(5, 2));
    f.lat = std::stoi(line.substr(7, 2)) + std::stoi(line.substr(9, 5)) / 60000.0;
    f.lon = std::stoi(line.substr(15, 3)) + std::stoi(line.substr(18, 5)) / 60000.0;
    if (line[14] == 'S') f.lat = -f.lat;
    if (line[23] == 'W') f.lon = -f.lon;
    f.altitude = std::stoi(line.substr(30, 5));
    fixes.push_back(f);
  }
  return fixes;
}

// Ground speed (m/s) and true track (degrees) from a to b.
void Leg(const Fix& a, const Fix& b, double& speed, double& track) {
  const double la1 = a.lat * kPi / 180, la2 = b.lat * kPi / 180, dLon = (b.lon - a.lon) * kPi / 180;
  const double h = std::sin((la2 - la1) / 2) * std::sin((la2 - la1) / 2) +
                   std::cos(la1) * std::cos(la2) * std::sin(dLon / 2) * std::sin(dLon / 2);
  const double metres = 2 * kEarthM * std::asin(std::sqrt(h));
  const int dt = b.time - a.time;
  speed = dt > 0 ? metres / dt : 0;
  track = std::atan2(std::sin(dLon) * std::cos(la2), std::cos(la1) * std::sin(la2) - std::sin(la1) * std::cos(la2) * std::cos(dLon)) *
          180 / kPi;
  if (track < 0) track += 360;
}

// NMEA angle: degrees and decimal minutes run together, then the hemisphere field.
std::string Angle(double degrees, bool latitude) {
  const double a = std::fabs(degrees);
  int whole = int(a);
  double minutes = std::round((a - whole) * 60 * 10000) / 10000;
  if (minutes >= 60) {
    minutes -= 60;
    ++whole;
  }
  char text[32];
  std::snprintf(text, sizeof text, latitude ? "%02d%07.4f,%c" : "%03d%07.4f,%c", whole, minutes,
                latitude ? (degrees < 0 ? 'S' : 'N') : (degrees < 0 ? 'W' : 'E'));
  return text;
}

std::string Second(const Fix& f, double speed, double track, const std::string& date) {
  return GpsSecond(f.time, f.lat, f.lon, speed / kKnotMs, track, f.altitude, date);
}

}  // namespace

std::string NmeaSentence(const std::string& body) {
  unsigned sum = 0;
  for (unsigned char c : body) sum ^= c;
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum & 0xFF);
  return "$" + body + tail;
}

std::string GpsSecond(int secondOfDay, double lat, double lon, double knots, double track, double altitude,
                      const std::string& date) {
  const int t = secondOfDay % 86400;
  char time[16];
  std::snprintf(time, sizeof time, "%02d%02d%02d.00", t / 3600, t / 60 % 60, t % 60);
  const std::string position = Angle(lat, true) + "," + Angle(lon, false);
  char rmc[128];
  std::snprintf(rmc, sizeof rmc, "GPRMC,%s,A,%s,%.1f,%.1f,%s,,,A", time, position.c_str(), knots, track, date.c_str());
  char gga[128];
  std::snprintf(gga, sizeof gga, "GPGGA,%s,%s,1,08,1.0,%.1f,M,47.0,M,,", time, position.c_str(), altitude);
  return NmeaSentence(rmc) + NmeaSentence(gga);
}

std::string DemoFlightNmea() {
  std::string date = "010100";
  const std::vector<Fix> fixes = ReadFlight(DemoFlightIgc(), date);
  std::string text;
  for (size_t i = 0; i < fixes.size(); ++i) {
    const Fix& f = fixes[i];
    double speed = 0, track = 0;
    if (i + 1 < fixes.size()) Leg(f, fixes[i + 1], speed, track);
    else if (i > 0) Leg(fixes[i - 1], f, speed, track);
    text += Second(f, speed, track, date);
    if (i + 1 >= fixes.size()) break;
    // The seconds between two B records lie on the straight line between them.
    const Fix& next = fixes[i + 1];
    for (int s = f.time + 1; s < next.time; ++s) {
      const double k = double(s - f.time) / (next.time - f.time);
      const Fix between{s, f.lat + k * (next.lat - f.lat), f.lon + k * (next.lon - f.lon),
                        f.altitude + k * (next.altitude - f.altitude)};
      text += Second(between, speed, track, date);
    }
  }
  return text;
}

}  // namespace demo
