#include "tools/demo-data/demo_navdata.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "tools/demo-data/demo_flight.h"
#include "tools/demo-data/demo_landscape.h"

namespace fs = std::filesystem;

namespace demo {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEarthKm = 6371.0;

// The airfields: the demo flight's home, the town airport inside its control zone and a
// landing field in the south-east.
struct AirfieldData {
  DemoPoint point;
  const char* frequency;
  const char* runway;
  const char* code;
  int length;
  int surface;
  const char* comment;
};
const AirfieldData kAirfields[] = {
    {{1, "Velmark", kAirfieldLat, kAirfieldLon, "AG"}, "123.500", "09/27", "VELM", 800, 3, "Home of the demo flight"},
    {{2, "Orstadt", 47.99, 11.765, "A"}, "118.300", "07/25", "ORST", 1600, 1, "Control zone: call before entering"},
    {{3, "Brenwick Strip", 47.76, 11.58, "L"}, "", "04/22", "", 400, 3, "Grass strip, landing at own risk"},
};

// The demo flight's turnpoints are the points its glides aim at (demo_flight.cpp: 15 km
// east and 4 km north of the airfield, then 26/16 km, then 9/10 km).
double NorthOf(double km) { return kAirfieldLat + km / (kEarthKm * kPi / 180.0); }
double EastOf(double km) { return kAirfieldLon + km / (kEarthKm * kPi / 180.0 * std::cos(kAirfieldLat * kPi / 180.0)); }

const DemoPoint kTaskTurnpoints[] = {
    {2, "Kestrel Mill", NorthOf(4), EastOf(15), "W"},
    {3, "Corven Hill", NorthOf(16), EastOf(26), "W"},
    {4, "Greyford Bridge", NorthOf(10), EastOf(9), "W"},
};
// Landmarks of the demo map: towns, lakes, hill tops and a pass of the southern ridge.
const DemoPoint kOtherTurnpoints[] = {
    {5, "Ashmere Lake", 47.99, 11.27, "W"},    {6, "Dunmarsh", 48.11, 11.135, "W"},
    {7, "Elderstead", 47.78, 11.405, "W"},     {8, "Fernwick", 47.78, 11.675, "W"},
    {9, "Hollin Pass", 47.675, 11.32, "M"},    {10, "Juniper Ridge", 47.66, 11.45, "W"},
    {11, "Ivybrook", 47.828, 11.558, "W"},     {12, "Larkton Hill", 48.02, 11.135, "W"},
    {13, "Marrow Top", 47.93, 11.63, "W"},
};

// IGC form: degrees, minutes and thousandths of a minute, hemisphere letter.
std::string IgcCoordinate(double degrees, bool latitude) {
  const long milli = std::lround(std::fabs(degrees) * 60000.0);
  char text[16];
  std::snprintf(text, sizeof text, latitude ? "%02ld%05ld%c" : "%03ld%05ld%c", milli / 60000, milli % 60000,
                latitude ? (degrees < 0 ? 'S' : 'N') : (degrees < 0 ? 'W' : 'E'));
  return text;
}

// One "1;" waypoint line:
//   field  0 "1"  1 number  2 name  3 latitude  4 longitude  5 elevation (m)  6 kind letters
//          7 frequency (MHz)  8 runway "dd/dd"  9 code  10 runway length (m)
//          11 surface (0 concrete, 1 asphalt, 2 gravel, 3 grass)  12 preferred direction
//          13 comment
std::string FullWaypointLine(const DemoPoint& p, const MapArea& area, const char* frequency = "",
                             const char* runway = "", const char* code = "", int length = 0, int surface = -1,
                             const char* comment = "") {
  char line[256];
  const std::string surfaceText = surface < 0 ? std::string() : std::to_string(surface);
  std::snprintf(line, sizeof line, "1;%05d;%s;%s;%s;%d;%s;%s;%s;%s;%d;%s;;%s\r\n", p.number, p.name,
                IgcCoordinate(p.lat, true).c_str(), IgcCoordinate(p.lon, false).c_str(), GroundAt(area, p.lat, p.lon),
                p.kind, frequency, runway, code, length, surfaceText.c_str(), comment);
  return line;
}

std::string AirfieldLine(const AirfieldData& a) {
  return FullWaypointLine(a.point, kDemoArea, a.frequency, a.runway, a.code, a.length, a.surface, a.comment);
}

double DistanceKm(const DemoPoint& a, const DemoPoint& b) {
  const double la1 = a.lat * kPi / 180, la2 = b.lat * kPi / 180;
  const double dLat = la2 - la1, dLon = (b.lon - a.lon) * kPi / 180;
  const double h = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(la1) * std::cos(la2) * std::sin(dLon / 2) * std::sin(dLon / 2);
  return 2 * kEarthKm * std::asin(std::sqrt(h));
}

// The zone lines of task `number`: a cylinder of radiiKm[i] round point i.
std::string CylinderZoneLines(int number, const std::vector<double>& radiiKm) {
  // "3;" task; point; inner and outer radius (km); kind 1 (cylinder); the two angles (a
  // cylinder has none); open, curved, locked.
  std::string lines;
  for (size_t i = 0; i < radiiKm.size(); ++i) {
    char line[96];
    std::snprintf(line, sizeof line, "3;%05d;%zu;0.0000;%.4f;1;0;0;F;F;F\r\n", number, i, radiiKm[i]);
    lines += line;
  }
  return lines;
}

}  // namespace

bool WriteDeviceText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::fprintf(stderr, "demo-data: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("demo-data: wrote %s\n", path.c_str());
  return true;
}

std::string WaypointLine(const DemoPoint& p, const MapArea& area) { return FullWaypointLine(p, area); }

std::string RouteLine(int number, const std::string& name, const std::vector<DemoPoint>& task) {
  double total = 0;
  for (size_t i = 0; i + 1 < task.size(); ++i) total += DistanceKm(task[i], task[i + 1]);
  char head[96];
  std::snprintf(head, sizeof head, "2;%05d;%s;%.1f", number, name.c_str(), total);
  std::string route = head;
  char point[16];
  std::snprintf(point, sizeof point, ";%05d", task.front().number);
  route += point;
  for (const DemoPoint& p : task) {
    std::snprintf(point, sizeof point, ";%05d", p.number);
    route += point;
  }
  std::snprintf(point, sizeof point, ";%05d", task.back().number);
  route += point;
  return route + "\r\n";
}

std::vector<DemoPoint> DemoAirports() {
  std::vector<DemoPoint> points;
  for (const AirfieldData& a : kAirfields) points.push_back(a.point);
  return points;
}

std::vector<DemoPoint> DemoTurnpoints() {
  std::vector<DemoPoint> points(std::begin(kTaskTurnpoints), std::end(kTaskTurnpoints));
  points.insert(points.end(), std::begin(kOtherTurnpoints), std::end(kOtherTurnpoints));
  return points;
}

std::vector<DemoPoint> DemoTaskPoints() {
  std::vector<DemoPoint> points{kAirfields[0].point};
  points.insert(points.end(), std::begin(kTaskTurnpoints), std::end(kTaskTurnpoints));
  points.push_back(kAirfields[0].point);
  return points;
}

std::vector<double> DemoTaskZoneRadii() {
  std::vector<double> radii(DemoTaskPoints().size(), kDemoTurnpointRadiusKm);
  radii.front() = radii.back() = kDemoStartFinishRadiusKm;
  return radii;
}

std::string DemoAirportFile() {
  std::string text;
  for (const AirfieldData& a : kAirfields) text += AirfieldLine(a);
  return text;
}

// turnpoint.txt: comment lines, the home airfield (the route names it by its number in
// this file), the turnpoints, then the route line
//   "2;" task number; name; total km; the points' numbers, the first and the last twice
// and its zone lines, one per point of the task.
std::string DemoTurnpointFile() {
  std::string text = "* Turnpoints of the demo area\r\n* 1;number;name;latitude;longitude;elevation;kind;"
                     "frequency;runway;code;length;surface;preference;comment\r\n";
  text += AirfieldLine(kAirfields[0]);
  for (const DemoPoint& p : DemoTurnpoints()) text += WaypointLine(p);
  return text + RouteLine(1, kDemoTaskName, DemoTaskPoints()) + CylinderZoneLines(1, DemoTaskZoneRadii());
}

// OpenAir: "AC" class, "AN" name, "AL"/"AH" floor and ceiling, "DP" outline points,
// "V X=" centre, "V D=" arc direction, "DB" arc between two points, "DC" circle radius
// in nautical miles. The restricted area lies 0.6 km beside the demo flight's second leg.
std::string DemoAirspaceFile() {
  return "* Airspaces of the made-up demo area\r\n"
         "AC C\r\nAN DEMO TMA\r\nAL FL65\r\nAH FL100\r\n"
         "DP 48:00:00 N 011:20:00 E\r\nDP 48:10:00 N 011:20:00 E\r\n"
         "DP 48:10:00 N 011:45:00 E\r\nDP 48:00:00 N 011:45:00 E\r\n"
         "*\r\n"
         "AC D\r\nAN ORSTADT CTR\r\nAL GND\r\nAH 3500ft MSL\r\n"
         "V X=47:59:24 N 011:45:54 E\r\nDC 3\r\n"
         "*\r\n"
         "AC TMZ\r\nAN TMZ ORSTADT\r\nAL 3500ft MSL\r\nAH FL100\r\n"
         "DP 48:05:00 N 011:40:00 E\r\nDP 48:05:00 N 011:53:00 E\r\n"
         "DP 47:53:00 N 011:53:00 E\r\nDP 47:53:00 N 011:40:00 E\r\n"
         "*\r\n"
         "AC R\r\nAN R-101 DEMO RANGE\r\nAL GND\r\nAH 4500ft MSL\r\n"
         "V X=47:51:54 N 011:32:24 E\r\nDC 1\r\n"
         "*\r\n"
         "AC W\r\nAN GLIDER SECTOR NORTH\r\nAL FL65\r\nAH FL95\r\n"
         "DP 48:03:00 N 011:03:00 E\r\n"
         "V D=+\r\nV X=48:03:00 N 011:15:00 E\r\n"
         "DB 48:03:00 N 011:03:00 E, 48:03:00 N 011:27:00 E\r\n"
         "*\r\n"
         "AC P\r\nAN P-7 DEMO WORKS\r\nAL GND\r\nAH 2000ft GND\r\n"
         "V X=48:05:00 N 011:24:00 E\r\nDC 0.5\r\n";
}

bool WriteDemoNavData(const fs::path& root) {
  const fs::path data = root / "qv_Data";
  std::error_code ec;
  fs::create_directories(data, ec);
  if (ec) {
    std::fprintf(stderr, "demo-data: cannot create %s: %s\n", data.c_str(), ec.message().c_str());
    return false;
  }
  bool ok = WriteDeviceText(data / "airport.txt", DemoAirportFile());
  ok = WriteDeviceText(data / "airspace.txt", DemoAirspaceFile()) && ok;
  if (!fs::exists(data / "turnpoint.txt", ec)) ok = WriteDeviceText(data / "turnpoint.txt", DemoTurnpointFile()) && ok;
  return ok;
}

}  // namespace demo
