// The navigation data of the demo device, written into qv_Data:
//   airport.txt     the airfields of the demo area ("1;" waypoint lines)
//   turnpoint.txt   a dozen turnpoints, the home airfield again (so that a route can name
//                   it) and one route with its zones: the task the demo flight flies
//   airspace.txt    a handful of airspaces of different classes (OpenAir), one of them
//                   close beside the demo flight's second leg
// All three are 8-bit text with CR LF line ends.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/demo-data/demo_landscape.h"

namespace demo {

// One point of the demo waypoint files, decimal degrees and metres.
struct DemoPoint {
  int number;
  const char* name;
  double lat;
  double lon;
  const char* kind;  // the kind letters of the "1;" line
};

std::vector<DemoPoint> DemoAirports();
std::vector<DemoPoint> DemoTurnpoints();
// The task of the demo flight: the home airfield, three turnpoints, the home airfield.
std::vector<DemoPoint> DemoTaskPoints();
inline constexpr const char* kDemoTaskName = "Demo Quad";
// Its zones are cylinders that the demo flight passes as a task is flown: it leaves the
// start cylinder round the airfield on tow, comes within a few hundred metres of each
// turnpoint and lands at home. The radius of each point's cylinder, in the order above.
inline constexpr double kDemoStartFinishRadiusKm = 3.0;
inline constexpr double kDemoTurnpointRadiusKm = 1.0;
std::vector<double> DemoTaskZoneRadii();

// One "1;" line of a waypoint file: the point with the elevation of the demo ground laid
// over `area` under it.
std::string WaypointLine(const DemoPoint& p, const MapArea& area = kDemoArea);
// The route line of turnpoint.txt: task `number` called `name` over the points (each named
// by its number in the file), the first and the last twice.
std::string RouteLine(int number, const std::string& name, const std::vector<DemoPoint>& task);
// Writes a text file of the device; false, with a line on standard error, when it cannot.
bool WriteDeviceText(const std::filesystem::path& path, const std::string& text);

std::string DemoAirportFile();
std::string DemoTurnpointFile();
std::string DemoAirspaceFile();

// Writes the three files into root/qv_Data. airport.txt and airspace.txt are always
// written again; turnpoint.txt only when it is missing, because the glide computer writes
// the pilot's tasks and waypoints back into it. False, with a line on standard error,
// when a file cannot be written.
bool WriteDemoNavData(const std::filesystem::path& root);

}  // namespace demo
