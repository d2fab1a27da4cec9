// A device laid out round a recorded flight must load through the glide computer's own
// readers with its points where the flight was: home at the first fix, the task's
// turnpoints at the chosen times, the restricted airspace across the track; and the cut of
// a flight keeps exactly the records asked for.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "navdata_fixture.h"
#include "pocket/flight/airspace_store.h"
#include "pocket/flight/task.h"
#include "tools/demo-data/flight_device.h"

namespace flightdevicetest {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegPerRad = 180.0 / kPi;

using demotest::DistanceKm;

std::string RealFlight() {
  std::ifstream file(SORVANE_SOURCE_DIR "/tests/data/flights/alps-paraglider-2019-06-08.igc", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

using FlightDeviceTest = demotest::NavDataReaderTest;

TEST_F(FlightDeviceTest, HomeTaskAndAirspaceLoadWhereTheFlightWas) {
  // The first hour and a half of the real flight, turnpoints after 30 and 60 minutes, the
  // airspace after 45.
  const std::string whole = RealFlight();
  ASSERT_FALSE(whole.empty());
  const int start = 8 * 3600 + 3 * 60 + 47;
  const std::string flight = demo::IgcBetween(whole, start, start + 5400);
  const std::vector<demo::FlightFix> fixes = demo::FlightFixes(flight);
  demo::FlightDevicePlan plan;
  plan.turnpointSeconds = {start + 1800, start + 3600};
  plan.airspaceSecond = start + 2700;
  plan.airspaceRadiusNm = 2;
  ASSERT_TRUE(demo::WriteFlightDevice(root_, 64, flight, plan));
  const demo::MapArea area = demo::AreaAround(fixes, 10);

  gWaypoint.Load(L"airport.txt", TRUE);
  ASSERT_EQ(gWaypoint.GetCount(), 1);
  EXPECT_EQ(gWaypoint[0].name, CString(L"Take-off"));
  EXPECT_EQ(gWaypoint[0].kind, kWaypointAirport);
  gWaypoint.Load(L"turnpoint.txt", FALSE);
  auto tasks = std::make_unique<CTasks>();
  tasks->ReadRoutes(L"turnpoint.txt");
  gWaypoint.SortAndMerge();
  EXPECT_EQ(gWaypoint.GetCount(), 3);  // home (merged) and two turnpoints
  for (int i = 0; i < gWaypoint.GetCount(); ++i) {
    const double lat = gWaypoint[i].latitude * kDegPerRad, lon = gWaypoint[i].longitude * kDegPerRad;
    EXPECT_TRUE(lat > area.south && lat < area.north && lon > area.west && lon < area.east) << i;
  }
  const STask& task = tasks->tasks[1];
  EXPECT_EQ(task.name, CString(L"Flight Task"));
  ASSERT_EQ(task.count, 4);
  const demo::FlightFix where[] = {fixes.front(), demo::FixAt(fixes, plan.turnpointSeconds[0]),
                                   demo::FixAt(fixes, plan.turnpointSeconds[1]), fixes.front()};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(task.points[i].waypoint.latitude * kDegPerRad, where[i].lat, 1e-4) << i;
    EXPECT_NEAR(task.points[i].waypoint.longitude * kDegPerRad, where[i].lon, 1e-4) << i;
  }
  EXPECT_EQ(task.closed, 1);

  auto store = std::make_unique<CAirspace>();
  store->Load(L"airspace.txt");
  ASSERT_EQ(store->GetLastIndex(), 0);
  const SAirspace& r = (*store)[0];
  EXPECT_EQ(r.cls & ~kAirspaceHidden, kClassR);
  ASSERT_EQ(r.vertexCount, 2);
  const SAirspaceVertex& centre = store->Vertex(r.firstVertex);
  const SAirspaceVertex& rim = store->Vertex(r.firstVertex + 1);
  const double cLat = centre.latitude * kDegPerRad, cLon = centre.longitude * kDegPerRad;
  EXPECT_NEAR(DistanceKm(cLat, cLon, rim.latitude * kDegPerRad, rim.longitude * kDegPerRad), 2 * 1.852, 0.05);
  // Its centre lies on the track: the flight goes through it.
  const demo::FlightFix through = demo::FixAt(fixes, plan.airspaceSecond);
  EXPECT_LT(DistanceKm(cLat, cLon, through.lat, through.lon), 0.05);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(LogText().find("W: "), std::string::npos) << LogText();
}

TEST_F(FlightDeviceTest, LandingFieldsAndAirspacesSpreadOverTheAreaLoadAsAPilotsDataWould) {
  const std::string flight = demo::IgcBetween(RealFlight(), 8 * 3600, 9 * 3600);
  const std::vector<demo::FlightFix> fixes = demo::FlightFixes(flight);
  demo::FlightDevicePlan plan;
  plan.landingFields = 30;
  plan.spreadAirspaces = 7;
  ASSERT_TRUE(demo::WriteFlightDevice(root_, 64, flight, plan));
  const demo::MapArea area = demo::AreaAround(fixes, 10);
  const auto inside = [&](double latRad, double lonRad) {
    const double lat = latRad * kDegPerRad, lon = lonRad * kDegPerRad;
    return lat > area.south && lat < area.north && lon > area.west && lon < area.east;
  };

  gWaypoint.Load(L"turnpoint.txt", TRUE);
  ASSERT_EQ(gWaypoint.GetCount(), 31);  // home and the fields
  int fields = 0;
  for (int i = 0; i < gWaypoint.GetCount(); ++i) {
    EXPECT_TRUE(inside(gWaypoint[i].latitude, gWaypoint[i].longitude)) << i;
    if (gWaypoint[i].kind == kWaypointLandingField) {
      ++fields;
      EXPECT_NE(gWaypoint[i].elevation, kNoElevation) << i;  // the terrain's, so arrivals work
    }
  }
  EXPECT_EQ(fields, 30);

  auto store = std::make_unique<CAirspace>();
  store->Load(L"airspace.txt");
  ASSERT_EQ(store->GetLastIndex(), 6);
  for (int i = 0; i <= store->GetLastIndex(); ++i) {
    const SAirspace& a = (*store)[i];
    EXPECT_EQ(a.vertexCount, i % 2 == 0 ? 2 : 4) << i;  // circles and outlines by turns
    const SAirspaceVertex& first = store->Vertex(a.firstVertex);
    EXPECT_TRUE(inside(first.latitude, first.longitude)) << i;
  }
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(LogText().find("W: "), std::string::npos) << LogText();
}

TEST(FlightCut, KeepsTheHeaderAndTheRecordsOfTheSpanOnly) {
  const std::string igc =
      "AXXX1\r\nHFDTE080619\r\nI013638FXA\r\n"
      "B1000004547118N00624893EA0114101272004\r\n"
      "B1000014547116N00624891EA0114001271004\r\n"
      "LXXX note\r\n"
      "B1000024547113N00624889EA0113801270004\r\n"
      "B1000034547110N00624887EA0113701268004\r\n"
      "G8E5E73B66EEB45AAE6A5C8\r\n";
  const std::string cut = demo::IgcBetween(igc, 36001, 36002);
  EXPECT_EQ(cut,
            "AXXX1\r\nHFDTE080619\r\nI013638FXA\r\n"
            "B1000014547116N00624891EA0114001271004\r\n"
            "LXXX note\r\n"
            "B1000024547113N00624889EA0113801270004\r\n");
  const std::vector<demo::FlightFix> fixes = demo::FlightFixes(cut);
  ASSERT_EQ(fixes.size(), 2u);
  EXPECT_EQ(fixes[0].second, 36001);
  EXPECT_NEAR(fixes[0].lat, 45 + 47.116 / 60, 1e-9);
  EXPECT_NEAR(fixes[0].lon, 6 + 24.891 / 60, 1e-9);
  EXPECT_EQ(fixes[0].altitude, 1271);
}

TEST(FlightArea, IsSquareInKilometresAndHoldsEveryFixWithItsMargin) {
  const std::vector<demo::FlightFix> fixes = {{0, 45.2, 5.7, 0}, {1, 45.9, 6.5, 0}, {2, 45.5, 6.0, 0}};
  const demo::MapArea area = demo::AreaAround(fixes, 10);
  const double middle = (area.north + area.south) / 2;
  const double northSouth = DistanceKm(area.north, 6, area.south, 6);
  const double westEast = DistanceKm(middle, area.west, middle, area.east);
  EXPECT_NEAR(northSouth, westEast, 0.5);
  for (const demo::FlightFix& f : fixes) {
    EXPECT_GE(DistanceKm(f.lat, f.lon, area.north, f.lon), 10 - 0.1);
    EXPECT_GE(DistanceKm(f.lat, f.lon, area.south, f.lon), 10 - 0.1);
    EXPECT_GE(DistanceKm(f.lat, f.lon, f.lat, area.west), 10 - 0.1);
    EXPECT_GE(DistanceKm(f.lat, f.lon, f.lat, area.east), 10 - 0.1);
  }
}

}  // namespace
}  // namespace flightdevicetest
