// The demo navigation data must load through the glide computer's own readers: the
// airfields and turnpoints with their names and kinds, the route and its zones as the task
// the demo flight flies, and every airspace with its class; and the flight must really fly
// that task (leave the start zone, then enter each zone in turn) and pass close beside the
// restricted area without entering it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pocket/core/tests/core_fixture.h"
#include "pocket/flight/airspace_store.h"
#include "pocket/flight/navdata_links.h"
#include "pocket/flight/task.h"
#include "pocket/flight/waypoint_store.h"
#include "tools/demo-data/demo_flight.h"
#include "tools/demo-data/demo_landscape.h"
#include "tools/demo-data/demo_navdata.h"
#include "navdata_fixture.h"

namespace {

namespace fs = std::filesystem;
constexpr double kDegPerRad = 180.0 / std::numbers::pi;

using demotest::DistanceKm;

struct Position {
  double lat, lon;  // degrees
};

std::vector<Position> FlightTrack() {
  std::vector<Position> track;
  std::istringstream in(demo::DemoFlightIgc());
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] != 'B') continue;
    track.push_back({std::stoi(line.substr(7, 2)) + std::stoi(line.substr(9, 5)) / 60000.0,
                     std::stoi(line.substr(15, 3)) + std::stoi(line.substr(18, 5)) / 60000.0});
  }
  return track;
}

std::string Narrow(const CString& text) {
  std::string s;
  for (wchar_t c : text.Str()) s.push_back(c < 128 ? char(c) : '?');
  return s;
}

class DemoNavDataTest : public demotest::NavDataReaderTest {
 protected:
  void SetUp() override {
    NavDataReaderTest::SetUp();
    ASSERT_TRUE(demo::WriteDemoNavData(root_));
  }
};

TEST_F(DemoNavDataTest, FilesAreEightBitTextWithCrLf) {
  for (const char* name : {"airport.txt", "turnpoint.txt", "airspace.txt"}) {
    const std::string text = coretest::ReadBytes(root_ / "qv_Data" / name);
    ASSERT_FALSE(text.empty()) << name;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << name;
    for (size_t i = 0; i < text.size(); ++i) {
      ASSERT_TRUE(text[i] != '\n' || (i > 0 && text[i - 1] == '\r')) << name << " at " << i;
      ASSERT_TRUE(text[i] != '\r' || (i + 1 < text.size() && text[i + 1] == '\n')) << name << " at " << i;
      ASSERT_TRUE(static_cast<unsigned char>(text[i]) < 0x80) << name << " at " << i;
    }
  }
}

TEST_F(DemoNavDataTest, WaypointsAndTheRouteLoadAtStartUp) {
  // The start-up order: airports, turnpoints, the routes, then sorting and merging.
  gWaypoint.Load(L"airport.txt", TRUE);
  ASSERT_EQ(gWaypoint.GetCount(), int(demo::DemoAirports().size()));
  const SWaypoint& home = gWaypoint[0];
  EXPECT_EQ(home.name, CString(L"Velmark"));
  EXPECT_EQ(home.kind, kWaypointAirport);
  EXPECT_EQ(home.subKind, 1);  // a gliding site
  EXPECT_EQ(home.frequency, 23500);
  EXPECT_NEAR(home.runwayDirection * kDegPerRad, 90, 0.01);
  EXPECT_EQ(home.runwayLength, 800);
  EXPECT_EQ(home.runwayCodes & 0x0F, 3);  // grass
  EXPECT_NEAR(home.latitude * kDegPerRad, demo::kAirfieldLat, 1e-4);
  EXPECT_NEAR(home.longitude * kDegPerRad, demo::kAirfieldLon, 1e-4);
  EXPECT_EQ(gWaypoint[2].kind, kWaypointLandingField);

  gWaypoint.Load(L"turnpoint.txt", FALSE);
  EXPECT_EQ(gWaypoint.GetLineFormat(), CWaypoint::kFormatSemicolon);
  const std::vector<demo::DemoPoint> turnpoints = demo::DemoTurnpoints();
  EXPECT_EQ(turnpoints.size(), 12u);
  // The home airfield stands in turnpoint.txt again, so that the route can name it.
  ASSERT_EQ(gWaypoint.GetCount(), int(demo::DemoAirports().size() + 1 + turnpoints.size()));
  std::set<std::string> names;
  for (int i = 0; i < gWaypoint.GetCount(); ++i) {
    const SWaypoint& w = gWaypoint[i];
    const double lat = w.latitude * kDegPerRad, lon = w.longitude * kDegPerRad;
    EXPECT_TRUE(lat > demo::kSouth && lat < demo::kNorth && lon > demo::kWest && lon < demo::kEast) << Narrow(w.name);
    // The elevations are those of the demo ground, which the terrain file carries too.
    EXPECT_EQ(w.elevation, demo::ElevationAt((lon - demo::kWest) / (demo::kEast - demo::kWest),
                                             (demo::kNorth - lat) / (demo::kNorth - demo::kSouth)))
        << Narrow(w.name);
    names.insert(Narrow(w.name));
  }
  for (const demo::DemoPoint& p : turnpoints) EXPECT_EQ(names.count(p.name), 1u) << p.name;
  for (int i = 0; i < gWaypoint.GetCount(); ++i)
    EXPECT_EQ(gWaypoint[i].kind == kWaypointPass, gWaypoint[i].name == CString(L"Hollin Pass")) << i;

  auto tasks = std::make_unique<CTasks>();
  tasks->ReadRoutes(L"turnpoint.txt");
  gWaypoint.SortAndMerge();
  EXPECT_EQ(gWaypoint.GetCount(), int(demo::DemoAirports().size() + turnpoints.size()));
  EXPECT_EQ(tasks->iNextFree, 2);
  const STask& task = tasks->tasks[1];
  EXPECT_EQ(task.name, CString(L"Demo Quad"));
  const std::vector<demo::DemoPoint> route = demo::DemoTaskPoints();
  ASSERT_EQ(task.count, int(route.size()));
  for (size_t i = 0; i < route.size(); ++i) {
    EXPECT_EQ(Narrow(task.points[i].waypoint.name), route[i].name) << i;
    EXPECT_NEAR(task.points[i].waypoint.latitude * kDegPerRad, route[i].lat, 1e-4) << i;
    EXPECT_NEAR(task.points[i].waypoint.longitude * kDegPerRad, route[i].lon, 1e-4) << i;
  }
  EXPECT_EQ(task.closed, 1);
  // Its zones: the cylinders the demo flight passes.
  const std::vector<double> radii = demo::DemoTaskZoneRadii();
  for (size_t i = 0; i < route.size(); ++i) {
    EXPECT_EQ(task.points[i].zoneKind, kZoneCylinder) << i;
    EXPECT_FLOAT_EQ(task.points[i].outerRadius, float(radii[i])) << i;
  }
  // The total in the route line is the one the task store computes from the points.
  const std::string file = coretest::ReadBytes(root_ / "qv_Data" / "turnpoint.txt");
  const size_t at = file.find("2;00001;Demo Quad;");
  ASSERT_NE(at, std::string::npos);
  const double written = std::stod(file.substr(at + 18));
  EXPECT_NEAR(task.distanceToFinish[0], written, 0.2);
  EXPECT_NEAR(written, 63, 3);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(DemoNavDataTest, TheDemoFlightFliesTheTaskThroughItsZones) {
  const std::vector<Position> track = FlightTrack();
  ASSERT_FALSE(track.empty());
  const std::vector<demo::DemoPoint> task = demo::DemoTaskPoints();
  const std::vector<double> radii = demo::DemoTaskZoneRadii();
  ASSERT_EQ(radii.size(), task.size());
  const auto inside = [&](size_t fix, size_t point) {
    return DistanceKm(track[fix].lat, track[fix].lon, task[point].lat, task[point].lon) < radii[point];
  };
  // The start: the flight begins inside the start zone and leaves it.
  ASSERT_TRUE(inside(0, 0));
  size_t i = 0;
  while (i < track.size() && inside(i, 0)) ++i;
  ASSERT_LT(i, track.size()) << "the flight never leaves the start zone";
  // Then every later zone is entered in the order of the task, the finish last.
  for (size_t point = 1; point < task.size(); ++point) {
    while (i < track.size() && !inside(i, point)) ++i;
    ASSERT_LT(i, track.size()) << task[point].name << " is not reached";
  }
}

TEST_F(DemoNavDataTest, AirspacesLoadWithTheirClassesAndOnePassesNearTheFlight) {
  auto store = std::make_unique<CAirspace>();
  store->Load(L"airspace.txt");
  struct Expected {
    const wchar_t* name;
    int cls;
  };
  const Expected expected[] = {
      {L"C:DEMO TMA", kClassC},          {L"D:ORSTADT CTR", kClassCtr},           {L"TMZ:TMZ ORSTADT", kClassTmz},
      {L"R:R-101 DEMO RANGE", kClassR}, {L"W:GLIDER SECTOR NORTH", kClassW}, {L"P:P-7 DEMO WORKS", kClassP},
  };
  ASSERT_EQ(store->GetLastIndex(), int(std::size(expected)) - 1);
  int restricted = -1;
  for (int i = 0; i <= store->GetLastIndex(); ++i) {
    const SAirspace& a = (*store)[i];
    EXPECT_EQ(a.name, CString(expected[i].name)) << i;
    EXPECT_EQ(a.cls & ~kAirspaceHidden, expected[i].cls) << i;
    EXPECT_GE(a.vertexCount, 2) << i;
    for (int v = a.firstVertex; v < a.firstVertex + a.vertexCount; ++v) {
      const double lat = store->Vertex(v).latitude * kDegPerRad, lon = store->Vertex(v).longitude * kDegPerRad;
      EXPECT_TRUE(lat > demo::kSouth && lat < demo::kNorth && lon > demo::kWest && lon < demo::kEast) << i;
    }
    if (a.cls == kClassR) restricted = i;
  }
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(LogText().find("E: "), std::string::npos) << LogText();

  // The restricted area is a circle: its centre, then a point on it.
  ASSERT_GE(restricted, 0);
  const SAirspace& r = (*store)[restricted];
  ASSERT_EQ(r.vertexCount, 2);
  const SAirspaceVertex& centre = store->Vertex(r.firstVertex);
  const SAirspaceVertex& rim = store->Vertex(r.firstVertex + 1);
  ASSERT_EQ(centre.kind, kVertexCentre);
  ASSERT_EQ(rim.kind, kVertexCircle);
  const double cLat = centre.latitude * kDegPerRad, cLon = centre.longitude * kDegPerRad;
  const double radius = DistanceKm(cLat, cLon, rim.latitude * kDegPerRad, rim.longitude * kDegPerRad);
  double nearest = 1e9;
  for (const Position& p : FlightTrack()) nearest = std::min(nearest, DistanceKm(p.lat, p.lon, cLat, cLon) - radius);
  EXPECT_GT(nearest, 0.2) << "the flight must stay outside";
  EXPECT_LT(nearest, 2.0) << "the flight must pass close by";
}

TEST_F(DemoNavDataTest, TheTurnpointFileOfThePilotIsKept) {
  // The glide computer writes the pilot's tasks back into turnpoint.txt; the next layout
  // of the demo device must not throw them away. The other two files are renewed.
  coretest::WriteBytes(root_ / "qv_Data" / "turnpoint.txt", "pilot's own\r\n");
  coretest::WriteBytes(root_ / "qv_Data" / "airspace.txt", "old\r\n");
  ASSERT_TRUE(demo::WriteDemoNavData(root_));
  EXPECT_EQ(coretest::ReadBytes(root_ / "qv_Data" / "turnpoint.txt"), "pilot's own\r\n");
  EXPECT_EQ(coretest::ReadBytes(root_ / "qv_Data" / "airspace.txt"), demo::DemoAirspaceFile());
}

TEST_F(DemoNavDataTest, AnUnwritableFolderIsReported) {
  fs::remove_all(root_ / "qv_Data");
  coretest::WriteBytes(root_ / "qv_Data", "a file where the folder belongs");
  EXPECT_FALSE(demo::WriteDemoNavData(root_));
}

}  // namespace
