#include "tools/demo-data/flight_device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "tools/demo-data/demo_device.h"
#include "tools/demo-data/demo_navdata.h"

namespace fs = std::filesystem;

namespace demo {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kKmPerDegree = 6371.0 * kPi / 180.0;

bool ParseBRecord(const std::string& line, FlightFix& fix) {
  if (line.size() < 35 || line[0] != 'B') return false;
  int h, m, s, latDeg, latMin, lonDeg, lonMin, gps;
  char ns, ew;
  if (std::sscanf(line.c_str() + 1, "%2d%2d%2d%2d%5d%c%3d%5d%c", &h, &m, &s, &latDeg, &latMin, &ns, &lonDeg,
                  &lonMin, &ew) != 9 ||
      std::sscanf(line.substr(30, 5).c_str(), "%5d", &gps) != 1)
    return false;
  fix.second = h * 3600 + m * 60 + s;
  fix.lat = (latDeg + latMin / 60000.0) * (ns == 'S' ? -1 : 1);
  fix.lon = (lonDeg + lonMin / 60000.0) * (ew == 'W' ? -1 : 1);
  fix.altitude = gps;
  return true;
}

// OpenAir form: DD:MM:SS N DDD:MM:SS E.
std::string OpenAirPoint(double lat, double lon) {
  const long latS = std::lround(std::fabs(lat) * 3600), lonS = std::lround(std::fabs(lon) * 3600);
  char text[64];  // room for any long the compiler cannot rule out, not only degrees
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld %c %03ld:%02ld:%02ld %c", latS / 3600, latS / 60 % 60, latS % 60,
                lat < 0 ? 'S' : 'N', lonS / 3600, lonS / 60 % 60, lonS % 60, lon < 0 ? 'W' : 'E');
  return text;
}

// The centre of cell `index` of a grid of `count` cells laid over the area, row by row.
void GridPoint(const MapArea& area, int index, int count, double& lat, double& lon) {
  const int side = std::max(1, int(std::ceil(std::sqrt(double(count)))));
  const int row = index / side, column = index % side;
  lat = area.north - (area.north - area.south) * (row + 0.5) / side;
  lon = area.west + (area.east - area.west) * (column + 0.5) / side;
}

// Airspaces over the whole area, as a pilot's airspace file holds them round a flight: by
// turns a circle of 2 NM and a four-sided outline of about 4 km, with floors and ceilings
// that differ.
std::string SpreadAirspaces(const MapArea& area, int count) {
  static const char* const kClasses[] = {"C", "D", "R", "Q", "P", "CTR"};
  static const char* const kFloors[] = {"GND", "FL65", "1500m MSL", "SFC"};
  static const char* const kCeilings[] = {"FL95", "FL195", "3000m MSL", "FL125"};
  std::string text;
  for (int i = 0; i < count; ++i) {
    double lat = 0, lon = 0;
    GridPoint(area, i, count, lat, lon);
    text += std::string("AC ") + kClasses[i % 6] + "\r\nAN AREA " + std::to_string(i + 1) + "\r\nAL " + kFloors[i % 4] +
            "\r\nAH " + kCeilings[(i / 4) % 4] + "\r\n";
    if (i % 2 == 0) {
      text += "V X=" + OpenAirPoint(lat, lon) + "\r\nDC 2\r\n";
    } else {
      const double dLat = 2 / kKmPerDegree, dLon = 2 / (kKmPerDegree * std::cos(lat * kPi / 180));
      text += "DP " + OpenAirPoint(lat - dLat, lon - dLon) + "\r\nDP " + OpenAirPoint(lat + dLat, lon - dLon) +
              "\r\nDP " + OpenAirPoint(lat + dLat, lon + dLon) + "\r\nDP " + OpenAirPoint(lat - dLat, lon + dLon) +
              "\r\n";
    }
  }
  return text;
}

}  // namespace

std::vector<FlightFix> FlightFixes(const std::string& igc) {
  std::vector<FlightFix> fixes;
  std::istringstream in(igc);
  FlightFix fix{};
  for (std::string line; std::getline(in, line);)
    if (ParseBRecord(line, fix)) fixes.push_back(fix);
  return fixes;
}

std::string IgcBetween(const std::string& igc, int fromSecond, int toSecond) {
  std::istringstream in(igc);
  std::string kept;
  FlightFix fix{};
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == 'G') continue;
    if (line[0] == 'B' && (!ParseBRecord(line, fix) || fix.second < fromSecond || fix.second > toSecond)) continue;
    kept += line + "\n";  // getline left the CR in place
  }
  return kept;
}

MapArea AreaAround(const std::vector<FlightFix>& fixes, double marginKm) {
  MapArea area{-90, 90, 180, -180};
  for (const FlightFix& f : fixes) {
    area.north = std::max(area.north, f.lat);
    area.south = std::min(area.south, f.lat);
    area.east = std::max(area.east, f.lon);
    area.west = std::min(area.west, f.lon);
  }
  const double middleLat = (area.north + area.south) / 2, middleLon = (area.east + area.west) / 2;
  const double kmPerLonDegree = kKmPerDegree * std::cos(middleLat * kPi / 180);
  const double sideKm = std::max((area.north - area.south) * kKmPerDegree, (area.east - area.west) * kmPerLonDegree) +
                        2 * marginKm;
  const double halfLat = sideKm / 2 / kKmPerDegree, halfLon = sideKm / 2 / kmPerLonDegree;
  return {middleLat + halfLat, middleLat - halfLat, middleLon - halfLon, middleLon + halfLon};
}

FlightFix FixAt(const std::vector<FlightFix>& fixes, int second) {
  for (const FlightFix& f : fixes)
    if (f.second >= second) return f;
  return fixes.back();
}

std::string FlightTurnpointName(size_t index) { return "TP " + std::to_string(index + 1); }

bool WriteFlightDevice(const fs::path& root, int baseSize, const std::string& igc, const FlightDevicePlan& plan) {
  const std::vector<FlightFix> fixes = FlightFixes(igc);
  if (fixes.empty()) {
    std::fprintf(stderr, "demo-data: the flight has no B record\n");
    return false;
  }
  const MapArea area = AreaAround(fixes, 10);
  if (!WriteDemoDevice(root, baseSize, area)) return false;

  const DemoPoint home{1, kFlightHomeName, fixes.front().lat, fixes.front().lon, "AG"};
  std::vector<std::string> names;
  for (size_t i = 0; i < plan.turnpointSeconds.size(); ++i) names.push_back(FlightTurnpointName(i));
  std::vector<DemoPoint> task{home};
  for (size_t i = 0; i < plan.turnpointSeconds.size(); ++i) {
    const FlightFix f = FixAt(fixes, plan.turnpointSeconds[i]);
    task.push_back({int(i) + 2, names[i].c_str(), f.lat, f.lon, "W"});
  }
  task.push_back(home);
  std::string turnpoints = "* Turnpoints along a recorded flight\r\n" + WaypointLine(home, area);
  for (size_t i = 1; i + 1 < task.size(); ++i) turnpoints += WaypointLine(task[i], area);
  std::vector<std::string> fieldNames;
  for (int i = 0; i < plan.landingFields; ++i) fieldNames.push_back("Field " + std::to_string(i + 1));
  for (int i = 0; i < plan.landingFields; ++i) {
    double lat = 0, lon = 0;
    GridPoint(area, i, plan.landingFields, lat, lon);
    turnpoints += WaypointLine({1000 + i, fieldNames[size_t(i)].c_str(), lat, lon, "L"}, area);
  }
  if (task.size() > 2) turnpoints += RouteLine(1, kFlightTaskName, task);

  std::string airspaces = "* Airspaces along a recorded flight\r\n";
  if (plan.airspaceSecond >= 0) {
    const FlightFix f = FixAt(fixes, plan.airspaceSecond);
    char radius[32];
    std::snprintf(radius, sizeof radius, "DC %g\r\n", plan.airspaceRadiusNm);
    airspaces += std::string("AC R\r\nAN ") + kFlightAirspaceName + "\r\nAL GND\r\nAH FL195\r\nV X=" +
                 OpenAirPoint(f.lat, f.lon) + "\r\n" + radius;
  }
  airspaces += SpreadAirspaces(area, plan.spreadAirspaces);
  const fs::path data = root / "qv_Data";
  bool ok = WriteDeviceText(data / "airport.txt", WaypointLine(home, area));
  ok = WriteDeviceText(data / "turnpoint.txt", turnpoints) && ok;
  return WriteDeviceText(data / "airspace.txt", airspaces) && ok;
}

}  // namespace demo
