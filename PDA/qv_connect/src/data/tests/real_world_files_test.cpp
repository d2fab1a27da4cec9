// Published turnpoint files (source in files/README.md) load without losing a line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "PDA/qv_connect/src/data/file_filter_seeyou.h"
#include "scratch_device.h"

namespace {

std::string Fixture(const char* name) {
  std::ifstream in(std::string(SORVANE_SOURCE_DIR) + "/PDA/qv_connect/src/data/tests/files/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RealWorldFiles, CzechSeeYouWaypointsLoseNoLine) {
  const std::string file = Fixture("cz_waypoints_excerpt.cup");
  ASSERT_FALSE(file.empty());
  CFileTokenizer reader(file);
  CTurnpointList turnpoints;
  CRouteList routes;
  ASSERT_TRUE(CFileFilterSeeYou().Read(reader, turnpoints, routes));
  ASSERT_EQ(turnpoints.GetCount(), 14);  // every waypoint line, also those without a runway

  const TurnpointPtr cv = turnpoints.FindByShortName(L"LKCV");
  ASSERT_FALSE(cv.IsNull());
  EXPECT_NEAR(cv->m_latitude, 49 + 56.374 / 60, 1e-9);
  EXPECT_NEAR(cv->m_longitude, 15 + 22.916 / 60, 1e-9);
  EXPECT_EQ(cv->m_elevation, 242);
  EXPECT_EQ(cv->m_type, TP_TYPE_AIRFIELD);
  EXPECT_EQ(cv->m_runwaySurface, TP_SURFACE_HARD);
  EXPECT_EQ(cv->m_runwayDirection, 320);
  EXPECT_EQ(cv->m_frequency, CString(L"134.205"));
  EXPECT_EQ(cv->m_description, CString(L"Caslav, ARP Military, MTWR 134.205, APP 130.280"));

  const TurnpointPtr budk = turnpoints.FindByName(L"LKBUDK");  // empty direction and length
  ASSERT_FALSE(budk.IsNull());
  EXPECT_EQ(budk->m_runwayLength, 0);
  EXPECT_EQ(budk->m_frequency, CString(L"135.330"));
  EXPECT_EQ(turnpoints.FindByName(L"LKBA")->m_runwayLength, 740);
  EXPECT_EQ(turnpoints.FindByName(L"LKBL-X")->m_type, TP_TYPE_OUTLANDING);
  EXPECT_EQ(turnpoints.FindByName(L"9SKAL")->m_type, TP_TYPE_SUMMIT);
  EXPECT_EQ(turnpoints.FindByName(L"DECIN")->m_type, TP_TYPE_TURNPOINT);  // styles past 7 are turnpoints
}

}  // namespace
