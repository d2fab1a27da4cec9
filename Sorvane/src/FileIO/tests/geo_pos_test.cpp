// Positions: range checks, file order, and the free functions on positions.
#include <cmath>
#include <cstring>

#include "Desktop/src/tools/tests/desktop_fixture.h"
#include "Sorvane/src/FileIO/GeoPos.h"
#include "mfc/archive.h"
#include "mfc/file.h"

namespace {

using GeoPosFiles = DesktopFixture;

TEST(GeoPos, SettersStoreAndReportTheRange) {
  CGeoPos p;
  EXPECT_TRUE(p.IsNull());
  EXPECT_FALSE(p.SetLatitude(91));
  EXPECT_EQ(p.Latitude(), 91);
  EXPECT_TRUE(p.SetLongitude(-180));
  EXPECT_FALSE(p.Set(10, 181));
  EXPECT_FALSE(p.Set(91, 10));
  EXPECT_TRUE(p.Set(47, 8));
  EXPECT_TRUE(p.IsNear(CGeoPos(47.0005f, 7.9995f), 0.001));
  EXPECT_FALSE(p.IsNear(CGeoPos(47.002f, 8), 0.001));
}

TEST_F(GeoPosFiles, WriteStoresLongitudeFirstAndReadRestoresThePosition) {
  CGeoPos p(47.5f, 8.25f);
  {
    CFile f(L"C:\\pos.bin", CFile::modeCreate | CFile::modeWrite);
    p.Write(f);
  }
  std::string bytes = ReadAll(c_ / "pos.bin");
  ASSERT_EQ(bytes.size(), 8u);
  float first;
  std::memcpy(&first, bytes.data(), 4);
  EXPECT_EQ(first, 8.25f);
  CFile f(L"C:\\pos.bin", CFile::modeRead);
  CGeoPos back;
  back.Read(f);
  EXPECT_EQ(back, p);
}

TEST_F(GeoPosFiles, SerializeStoresLatitudeFirstAndLoadsItBack) {
  const CGeoPos positions[] = {CGeoPos(47.5f, 8.25f), CGeoPos(-33.875f, -70.5f), CGeoPos()};
  {
    CFile f(L"C:\\pos.arc", CFile::modeCreate | CFile::modeWrite);
    CArchive out(&f, CArchive::store);
    for (CGeoPos p : positions) p.Serialize(out);
    out.Close();
  }
  const std::string bytes = ReadAll(c_ / "pos.arc");
  ASSERT_EQ(bytes.size(), 24u);
  float first;
  std::memcpy(&first, bytes.data(), 4);
  EXPECT_EQ(first, 47.5f) << "the archive's order: latitude first";
  CFile f(L"C:\\pos.arc", CFile::modeRead);
  CArchive in(&f, CArchive::load);
  for (const CGeoPos& p : positions) {
    CGeoPos back(1, 1);
    back.Serialize(in);
    EXPECT_EQ(back, p);
  }
  CGeoPos past;
  try {
    past.Serialize(in);
    ADD_FAILURE() << "no fourth position";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
  }
}

TEST(GeoPosFunctions, CourseArrivesAtTheSecondPoint) {
  EXPECT_NEAR(PositionCourse(CGeoPos(0, 0), CGeoPos(0, 10)), 90, 1e-9);
  EXPECT_NEAR(PositionCourse(CGeoPos(0, 0), CGeoPos(10, 0)), 0, 1e-9);
  // Along a great circle from 45N 0 to 45N 90E the arrival course points south of east.
  EXPECT_GT(PositionCourse(CGeoPos(45, 0), CGeoPos(45, 90)), 90);
}

TEST(GeoPosFunctions, PerpendicularFootInTheDegreePlane) {
  double d = 0;
  CGeoPos foot;
  EXPECT_TRUE(PerpendicularFoot(CGeoPos(0, 0), CGeoPos(0, 10), CGeoPos(2, 4), d, foot));
  EXPECT_NEAR(d, 2, 1e-6);
  EXPECT_EQ(foot, CGeoPos(0, 4));
  EXPECT_TRUE(PerpendicularFoot(CGeoPos(1, 1), CGeoPos(3, 3), CGeoPos(3, 1), d, foot));
  EXPECT_NEAR(foot.Latitude(), 2, 1e-6);
  EXPECT_NEAR(foot.Longitude(), 2, 1e-6);
  EXPECT_NEAR(d, std::sqrt(2.0), 1e-6);
  EXPECT_FALSE(PerpendicularFoot(CGeoPos(1, 1), CGeoPos(3, 3), CGeoPos(6, 6), d, foot));
}

TEST(GeoPosFunctions, RadialsMeetWhereTheyCrossAndParallelOnesDoNot) {
  CGeoPos out(1, 1);
  // From 0N 0E heading east and from 1N 5E heading south: they meet near 0N 5E.
  ASSERT_TRUE(IntersectRadials(CGeoPos(0, 0), 90, CGeoPos(1, 5), 180, out));
  EXPECT_NEAR(out.Latitude(), 0, 1e-4);
  EXPECT_NEAR(out.Longitude(), 5, 1e-4);
  CGeoPos unchanged(7, 7);
  EXPECT_FALSE(IntersectRadials(CGeoPos(0, 10), 0, CGeoPos(5, 10), 0, unchanged));
  EXPECT_EQ(unchanged, CGeoPos(7, 7));
}

TEST(GeoPosFunctions, ProjectingOneArcMinuteNorthMoves1852Metres) {
  CGeoPos out;
  ProjectPosition(out, CGeoPos(47, 8), 0, 1852);
  EXPECT_NEAR(out.Latitude(), 47 + 1.0 / 60, 1e-5);
  EXPECT_NEAR(out.Longitude(), 8, 1e-6);
  EXPECT_NEAR(FlatDistance(CGeoPos(0, 0), CGeoPos(1, 0)), 111194.9267, 1e-3);
}

}  // namespace
