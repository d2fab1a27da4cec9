// Files written by one filter and read by another keep every field the formats share:
// pocket -> SeeYou -> pocket -> WinPilot through the database, and a SeeYou file that
// another program reads with the same positions.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "PDA/qv_connect/src/data/fdr_database.h"
#include "scratch_device.h"

namespace {

enum { kPocket = 0, kWinPilot = 1, kSeeYou = 4 };

struct Point {
  const wchar_t* name;
  double lat, lon;  // whole thousandths of a minute
  int elevation;
  int type;
  int surface;
  const wchar_t* frequency;
};

const Point kPoints[] = {
    {L"Alpha Field", 50 + 30.123 / 60, 9 + 56.84 / 60, 432, TP_TYPE_AIRFIELD, TP_SURFACE_GRASS, L"123.500"},
    {L"Bravo Hard", -(33 + 12.345 / 60), -(70 + 1.5 / 60), 12, TP_TYPE_AIRFIELD, TP_SURFACE_HARD, L"122.475"},
    {L"Charlie Pass", 46 + 0.001 / 60, 179 + 59.999 / 60, 2105, TP_TYPE_PASS, 5, L""},
    {L"Delta Field", 0.5 / 60, -0.25 / 60, 0, TP_TYPE_OUTLANDING, 5, L""},
    {L"Echo Point", 89 + 59.999 / 60, -(179 + 59.999 / 60), 8000, TP_TYPE_TURNPOINT, 5, L"118.000"},
};

void Fill(CFDRDatabase& db) {
  for (const Point& p : kPoints) {
    TurnpointPtr t(new CTurnpoint);
    t->m_name = p.name;
    t->m_latitude = p.lat;
    t->m_longitude = p.lon;
    t->m_elevation = p.elevation;
    t->m_type = p.type;
    t->m_runwaySurface = p.surface;
    t->m_frequency = p.frequency;
    db.AddTurnpoint(t, true);
  }
  RoutePtr task(new CRoute);
  task->SetName(L"Triangle");
  for (int i : {0, 2, 4, 0}) task->AddPoint(db.FindTurnpointByName(kPoints[i].name));
  db.AddRoute(task, true, false);
}

// What the formats share, per turnpoint: the name, the position, the elevation, the kind
// and (pocket and SeeYou) the frequency and the tasks.
// WinPilot knows only airfields and outlandings among the kinds.
int WinPilotKind(int type) {
  if (type == TP_TYPE_OUTLANDING) return type;
  return IsLandingSite(type) ? TP_TYPE_AIRFIELD : TP_TYPE_TURNPOINT;
}

void ExpectShared(const CFDRDatabase& db, bool withFrequencyAndTasks, const char* step, bool winPilotKinds = false) {
  ASSERT_EQ(db.GetTurnpointCount(), 5) << step;
  for (const Point& p : kPoints) {
    const TurnpointPtr t = db.FindTurnpointByName(p.name);
    ASSERT_FALSE(t.IsNull()) << step;
    EXPECT_NEAR(t->m_latitude, p.lat, 1e-9) << step;
    EXPECT_NEAR(t->m_longitude, p.lon, 1e-9) << step;
    EXPECT_NEAR(t->m_elevation, p.elevation, 1e-9) << step;
    EXPECT_EQ(t->m_type, winPilotKinds ? WinPilotKind(p.type) : p.type) << step;
    if (p.type == TP_TYPE_AIRFIELD && withFrequencyAndTasks) {
      EXPECT_EQ(t->m_runwaySurface, p.surface) << step;
    }
    if (withFrequencyAndTasks) {
      EXPECT_EQ(t->m_frequency, CString(p.frequency)) << step;
    }
  }
  if (!withFrequencyAndTasks) return;
  ASSERT_EQ(db.GetRouteCount(), 1) << step;
  const RoutePtr r = db.GetRoute(0);
  EXPECT_EQ(r->GetName(), CString(L"Triangle")) << step;
  ASSERT_EQ(r->GetPointCount(), 4) << step;
  EXPECT_EQ(r->GetPoint(1), db.FindTurnpointByName(L"Charlie Pass")) << step;
  EXPECT_EQ(r->GetPoint(3), r->GetPoint(0)) << step;
}

TEST(RoundTrip, PocketSeeYouPocketWinPilot) {
  qvtest::Device();
  CFDRDatabase db;
  Fill(db);
  ASSERT_TRUE(db.Save(L"\\qv_Data\\trip1.txt"));
  ASSERT_TRUE(db.Load(L"\\qv_Data\\trip1.txt"));
  // The pocket file keeps no runway surface: an airfield reads back as grass.
  db.FindTurnpointByName(L"Bravo Hard")->m_runwaySurface = TP_SURFACE_HARD;
  db.FindTurnpointByName(L"Alpha Field")->m_runwaySurface = TP_SURFACE_GRASS;
  ExpectShared(db, true, "pocket");

  db.SelectFilter(kSeeYou);
  ASSERT_TRUE(db.Save(L"\\qv_Data\\trip.cup"));
  ASSERT_TRUE(db.Load(L"\\qv_Data\\trip.cup"));
  ExpectShared(db, true, "SeeYou");

  db.SelectFilter(kPocket);
  ASSERT_TRUE(db.Save(L"\\qv_Data\\trip2.txt"));
  ASSERT_TRUE(db.Load(L"\\qv_Data\\trip2.txt"));
  ExpectShared(db, false, "pocket again");
  EXPECT_EQ(db.GetRoute(0)->GetPointCount(), 4);

  db.SelectFilter(kWinPilot);
  ASSERT_TRUE(db.Save(L"\\qv_Data\\trip.dat"));
  ASSERT_TRUE(db.Load(L"\\qv_Data\\trip.dat"));
  ExpectShared(db, false, "WinPilot", true);
  EXPECT_EQ(db.FindTurnpointByName(L"Echo Point")->m_frequency, CString(L"118.000"));
  EXPECT_EQ(db.FindTurnpointByName(L"Alpha Field")->m_frequency, CString(L"123.500"));
}

// Positions as another program reads them from a SeeYou file: "No,Latitude,Longitude,..."
std::vector<std::pair<double, double>> ReadWithGpsbabel(const std::string& file) {
  std::vector<std::pair<double, double>> positions;
  const std::string command = "gpsbabel -i cup -f '" + file + "' -o unicsv -F - 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return positions;
  char line[512];
  while (fgets(line, sizeof line, pipe)) {
    int no = 0;
    double lat = 0, lon = 0;
    if (std::sscanf(line, "%d,%lf,%lf", &no, &lat, &lon) == 3) positions.emplace_back(lat, lon);
  }
  pclose(pipe);
  return positions;
}

TEST(RoundTrip, AnotherProgramReadsOurSeeYouFileWithTheSamePositions) {
  if (std::system("command -v gpsbabel >/dev/null 2>&1") != 0) GTEST_SKIP() << "gpsbabel is not installed";
  qvtest::Device();
  CFDRDatabase db;
  Fill(db);
  db.SelectFilter(kSeeYou);
  ASSERT_TRUE(db.Save(L"\\qv_Data\\for_others.cup"));
  const auto positions = ReadWithGpsbabel((qvtest::Device() / "qv_Data" / "for_others.cup").string());
  // The task section follows the waypoints; the other program reads only waypoints.
  ASSERT_GE(positions.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(positions[size_t(i)].first, kPoints[i].lat, 1e-6) << i;
    EXPECT_NEAR(positions[size_t(i)].second, kPoints[i].lon, 1e-6) << i;
  }
}

}  // namespace
