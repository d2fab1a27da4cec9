// Great-circle geometry with unit vectors.
#include <gtest/gtest.h>

#include <cmath>

#include "Sorvane/src/FileIO/GeoPos.h"
#include "Sorvane/src/FileIO/SphereGeometry.h"
#include "Sorvane/src/FileIO/Vector3.h"

namespace {

const CVector3 kNorthPole(0, 0, 1);

TEST(SphereVectors, EveryStoredFormOfAPositionGivesTheSameVector) {
  // 47 deg 30.0004' N, 8 deg 15.0006' E: both round to the thousandth of a minute.
  const float lat = 47.500006f, lon = 8.250010f;
  CVector3 fromGeo, fromLonLat, fromTagged;
  fromGeo.SetFromPosition(CGeoPos(lat, lon));
  fromLonLat.SetFromPosition(LonLatPosition{lon, lat});
  fromTagged.SetFromPosition(TaggedPosition{-1, lat, lon});
  EXPECT_EQ(fromLonLat, fromGeo);
  EXPECT_EQ(fromTagged, fromGeo);
  // The record form of the arc distance: one arc minute of latitude.
  const VectorRecord p{VectorFromLatLon(47, 8)}, q{VectorFromLatLon(47 + 1.0 / 60, 8)};
  EXPECT_DOUBLE_EQ(ArcDistance(p, q), ArcDistance(p.vector, q.vector));
  EXPECT_NEAR(ArcDistance(p, q), 1853.2, 0.1);
  EXPECT_DOUBLE_EQ(DegToRadV(), 0.017453292519943);
  EXPECT_DOUBLE_EQ(PiV(), 3.141592653589793);
}

TEST(SphereCourses, CourseToExamplesAndPoles) {
  struct Case {
    CVector3 p, q;
    double course;
  } cases[] = {
      {VectorFromLatLon(0, 0), VectorFromLatLon(0, 10), 90},
      {VectorFromLatLon(0, 0), VectorFromLatLon(10, 0), 0},
      {VectorFromLatLon(0, 0), VectorFromLatLon(0, -10), 270},
      {VectorFromLatLon(0, 0), VectorFromLatLon(-10, 0), 180},
      {kNorthPole, VectorFromLatLon(10, 33), 180},
      {CVector3(0, 0, -1), VectorFromLatLon(10, 33), 0},
      {VectorFromLatLon(47, 8), VectorFromLatLon(47, 8), 0},
      {VectorFromLatLon(47, 8), -VectorFromLatLon(47, 8), 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(CourseTo(c.p, c.q), c.course, 1e-6);
  // From 45N 0 to 45N 90E the great circle leaves north of east.
  EXPECT_NEAR(CourseTo(VectorFromLatLon(45, 0), VectorFromLatLon(45, 90)), 54.7356, 1e-3);
}

TEST(SphereCourses, LongitudesOfVectors) {
  EXPECT_DOUBLE_EQ(LongitudeOf(CVector3(-1, 0, 0)), 180);
  EXPECT_NEAR(LongitudeOf(CVector3(-1, -0.0001, 0)), -180, 0.01);
  EXPECT_GT(LongitudeOf(CVector3(-1, 0.0001, 0)), 179.9);
  EXPECT_DOUBLE_EQ(LongitudeOf(CVector3(0, -1, 0)), -90);
  EXPECT_DOUBLE_EQ(LongitudeOf(CVector3(0, 1, 0)), 90);
  double lat = 0, lon = 0;
  LatLonFromVector(VectorFromLatLon(-33.5, 151.25), lat, lon);
  EXPECT_NEAR(lat, -33.5, 1e-9);
  EXPECT_NEAR(lon, 151.25, 1e-9);
}

TEST(SphereDirections, TurnsSumsAndBisectors) {
  struct Case {
    double a, b, turn, sum, outer;
  } cases[] = {
      {350, 10, 20, 0, 180},
      {10, 190, 180, 200, 100},
      {0, 90, 90, 90, 225},
      {0, 270, -90, 270, 135},
      {90, 270, 180, 0, 180},
      {350, 20, 30, 10, 185},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(TurnAngle(c.a, c.b), c.turn) << c.a << " " << c.b;
    EXPECT_DOUBLE_EQ(AddDirections(c.a, c.b), c.sum) << c.a << " " << c.b;
    EXPECT_DOUBLE_EQ(OuterBisector(c.a, c.b), c.outer) << c.a << " " << c.b;
  }
  EXPECT_DOUBLE_EQ(TurnAngle(190, 10), 180);  // -180 folds to 180
  EXPECT_DOUBLE_EQ(DirMinus45(10), 325);
  EXPECT_DOUBLE_EQ(DirPlus45(330), 15);
  EXPECT_DOUBLE_EQ(DirPlus90(270), 0);
}

TEST(SphereDirections, PlaneCourseAcrossTheDateLine) {
  bool near = false;
  double c = PlaneCourse(10, 179, 10, -179, near);
  EXPECT_NEAR(c, 90, 1e-9);
  EXPECT_TRUE(near);
  c = PlaneCourse(10, -179, 10, 179, near);
  EXPECT_NEAR(c, 270, 1e-9);
  c = PlaneCourse(0, 0, -20, 0, near);
  EXPECT_NEAR(c, 180, 1e-9);
  EXPECT_FALSE(near);
}

TEST(SphereDistances, DestinationsArcsAndThresholds) {
  CVector3 p = VectorFromLatLon(47, 8);
  for (double course : {0.0, 45.0, 123.0, 270.0}) {
    CVector3 q = DestinationOnSphere(p, 50000, course);
    EXPECT_NEAR(ArcDistance(p, q), 50000, 1e-3) << course;
    EXPECT_NEAR(CourseTo(p, q), course, 1e-6) << course;
    CVector3 q2 = DestinationOnSphere2(p, 50000, course);
    EXPECT_NEAR(ChordArcDistance(q, q2), 0, 0.001) << course;
  }
  EXPECT_EQ(DestinationOnSphere2(p, 0, 10), p);
  EXPECT_EQ(DestinationOnSphere2(kNorthPole, 1000, 10), kNorthPole);
  EXPECT_EQ(DestinationOnSphere2(p, 1000, NAN), p);
  EXPECT_FALSE(FartherThan1km(p, DestinationOnSphere(p, 999, 30)));
  EXPECT_TRUE(FartherThan1km(p, DestinationOnSphere(p, 1001, 30)));
  EXPECT_FALSE(FartherThan10km(p, DestinationOnSphere(p, 9990, 30)));
  EXPECT_TRUE(FartherThan10km(p, DestinationOnSphere(p, 10010, 30)));
}

TEST(SphereDistances, ChordArcDistanceOfNearAntipodesIsHalfTheCircumference) {
  CVector3 p = VectorFromLatLon(10, 20);
  CVector3 q = -VectorFromLatLon(10, 20.00001);
  EXPECT_NEAR(ChordArcDistance(p, q), M_PI * 6371000, 5);
  EXPECT_NEAR(ChordArcDistance(p, VectorFromLatLon(10, 20.00001)), 0, 5);
  EXPECT_NEAR(ArcDistance(p, -p), M_PI * 6371000, 1e-3);
}

TEST(SphereFrames, LocalFrameAndTangents) {
  CVector3 n, e;
  EXPECT_FALSE(LocalFrame(kNorthPole, n, e));
  EXPECT_EQ(n, CVector3(1, 0, 0));
  CVector3 p = VectorFromLatLon(30, 40);
  ASSERT_TRUE(LocalFrame(p, n, e));
  EXPECT_NEAR(n.Dot(NorthAt(p)), 1, 1e-12);
  EXPECT_NEAR(e.Dot(TangentAt(p, 180)), 1, 1e-12);  // angle 180 points east
  EXPECT_NEAR(n.Dot(TangentAt(p, 90)), 1, 1e-12);
  EXPECT_EQ(TangentAt(kNorthPole, 10), CVector3());
  CVector3 south(0, 0, -1);
  EXPECT_FALSE(LocalFrame(south, n, e));
  CVector3 q = VectorFromLatLon(-30, 40);
  ASSERT_TRUE(LocalFrame(q, n, e));
  EXPECT_GT(n.z, 0);  // north points north in the southern hemisphere too
}

TEST(SphereIntersections, CrossingSegmentsMeetAndMovedOnesDoNot) {
  CVector3 a1 = VectorFromLatLon(47, 8), a2 = VectorFromLatLon(47, 9);
  CVector3 b1 = VectorFromLatLon(46.5, 8.5), b2 = VectorFromLatLon(47.5, 8.5);
  int kind = -1;
  CVector3 x = SegmentIntersection(a1, a2, b1, b2, kind);
  EXPECT_TRUE(kind == 1 || kind == 2);
  EXPECT_NEAR(LongitudeOf(x), 8.5, 1e-9);
  EXPECT_NEAR(LatitudeOf(x), 47, 0.01);
  CVector3 c1 = VectorFromLatLon(46.5, 9.5), c2 = VectorFromLatLon(47.5, 9.5);
  SegmentIntersection(a1, a2, c1, c2, kind);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(GreatCircleIntersection(a1, a2, a1, a2, kind), CVector3());
}

TEST(SphereIntersections, OrientationAndSides) {
  CVector3 p = VectorFromLatLon(0, 0), q = VectorFromLatLon(0, 10);
  EXPECT_EQ(Orientation(p, q, VectorFromLatLon(5, 5)), 1);
  EXPECT_EQ(Orientation(p, q, VectorFromLatLon(-5, 5)), 2);
  EXPECT_EQ(Orientation(p, p, q), 0);
  EXPECT_TRUE(OppositeSides(CVector3(0, 0, 1), VectorFromLatLon(5, 0), VectorFromLatLon(-5, 0)));
  EXPECT_FALSE(OppositeSides(CVector3(0, 0, 1), VectorFromLatLon(5, 0), VectorFromLatLon(6, 0)));
}

TEST(SectorZones, CoursesGiveTheSectorFacingAwayFromBothLegs) {
  CVector3 p = VectorFromLatLon(47, 8);
  CSectorZone zone;
  zone.SetFromCourses(p, 0, 90);
  EXPECT_EQ(zone.valid, 1);
  EXPECT_TRUE(zone.Contains(DestinationOnSphere(p, 1000, 225)));
  EXPECT_TRUE(zone.Contains(DestinationOnSphere(p, 1000, 190)));
  EXPECT_FALSE(zone.Contains(DestinationOnSphere(p, 1000, 170)));
  EXPECT_FALSE(zone.Contains(DestinationOnSphere(p, 1000, 45)));
}

TEST(SectorZones, PointsGiveTheSectorBetweenThemAndCoincidingOnesNone) {
  CVector3 p = VectorFromLatLon(47, 8);
  CVector3 a = DestinationOnSphere(p, 5000, 0), b = DestinationOnSphere(p, 5000, 90);
  CSectorZone zone;
  zone.SetFromPoints(p, a, b);
  EXPECT_EQ(zone.valid, 1);
  EXPECT_TRUE(zone.Contains(DestinationOnSphere(p, 1000, 45)));
  EXPECT_FALSE(zone.Contains(DestinationOnSphere(p, 1000, 225)));
  CSectorZone none;
  none.SetFromPoints(p, p, -p);
  EXPECT_EQ(none.valid, 0);
}

TEST(Rounding, DecimalsAndMilliMinutes) {
  EXPECT_DOUBLE_EQ(RoundToDecimals(1.2345, 2), 1.23);
  EXPECT_DOUBLE_EQ(RoundToDecimals(-1.235, 1), -1.2);
  EXPECT_EQ(RoundNearest(-2.5), -2);
  EXPECT_NEAR(RoundToMilliMinute(47.123456f), 47.123450f, 1e-5);
  EXPECT_NEAR(RoundToMilliMinute(-47.123456f), -47.123450f, 1e-5);
}

}  // namespace
