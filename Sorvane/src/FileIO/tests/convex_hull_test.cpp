// The spherical hull by gnomonic projection and quickhull.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Sorvane/src/FileIO/ConvexHull.h"

namespace {

std::vector<int> Sorted(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Counter-clockwise in the plane of the projection from the first hull point.
bool CounterClockwise(const std::vector<CVector3>& pts, const std::vector<int>& hull, const CVector3& centre) {
  double area = 0;
  for (size_t i = 0; i < hull.size(); ++i) {
    CVector2 a = GnomonicXY(centre, pts[hull[i]]), b = GnomonicXY(centre, pts[hull[(i + 1) % hull.size()]]);
    area += a.Cross(b);
  }
  return area > 0;
}

TEST(ConvexHull, ASquareKeepsItsCornersAndDropsItsMiddle) {
  std::vector<CVector3> pts = {VectorFromLatLon(10, 10), VectorFromLatLon(10, 11), VectorFromLatLon(11, 11),
                               VectorFromLatLon(11, 10), VectorFromLatLon(10.5, 10.5)};
  std::vector<int> hull = ConvexHullIndices(pts);
  EXPECT_EQ(Sorted(hull), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(CounterClockwise(pts, hull, pts[0]));
}

TEST(ConvexHull, PointsOnAnEdgeAreNotVerticesAndThreePointsAreAllKept) {
  // Two corners on one meridian with a point on the great circle between them.
  std::vector<CVector3> pts = {VectorFromLatLon(10, 10), VectorFromLatLon(12, 10), VectorFromLatLon(11, 10),
                               VectorFromLatLon(11, 12)};
  EXPECT_EQ(Sorted(ConvexHullIndices(pts)), (std::vector<int>{0, 1, 3}));
  std::vector<CVector3> three = {VectorFromLatLon(20, 0), VectorFromLatLon(21, 1), VectorFromLatLon(20, 2)};
  EXPECT_EQ(Sorted(ConvexHullIndices(three)), (std::vector<int>{0, 1, 2}));
}

TEST(ConvexHull, SouthernPointsProjectFromTheNorthernmostAndTheEquatorGivesNothing) {
  std::vector<CVector3> south = {VectorFromLatLon(-30, 0), VectorFromLatLon(-30, 2), VectorFromLatLon(-28, 2),
                                 VectorFromLatLon(-28, 0), VectorFromLatLon(-29, 1)};
  EXPECT_EQ(Sorted(ConvexHullIndices(south)), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(ConvexHullIndices({}).empty());
  std::vector<CVector3> equator = {VectorFromLatLon(0, 0), VectorFromLatLon(0, 1), VectorFromLatLon(0, 2)};
  EXPECT_TRUE(ConvexHullIndices(equator).empty());
}

TEST(ConvexHull, PointsSharingOneXAreSplitByY) {
  // Centre at the southernmost point; on the meridian 90 E every point projects to x = 0.
  auto onMeridian90 = [](double lat) {
    return CVector3(0, std::cos(lat * M_PI / 180), std::sin(lat * M_PI / 180));
  };
  std::vector<CVector3> line = {onMeridian90(11), onMeridian90(10), onMeridian90(12)};
  std::vector<int> hull = ConvexHullIndices(line);
  EXPECT_EQ(Sorted(hull), (std::vector<int>{1, 2}));
}

TEST(ConvexHull, TrianglesCountTheirBoundaryAsInside) {
  CVector2 a(0, 0), b(2, 0), c(0, 2);
  CHullTriangle t(a, b, c);
  EXPECT_TRUE(t.Contains(CVector2(0.5, 0.5)));
  EXPECT_TRUE(t.Contains(CVector2(1, 0)));
  EXPECT_FALSE(t.Contains(CVector2(2, 2)));
  // A point 90 degrees or more from the centre lands on the centre.
  EXPECT_EQ(GnomonicXY(VectorFromLatLon(10, 0), VectorFromLatLon(-85, 0)), CVector2());
}

}  // namespace
