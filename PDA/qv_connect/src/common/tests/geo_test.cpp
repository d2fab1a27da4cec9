// Coordinates, distances and courses, checked against an independent computation on the
// sphere (unit vectors: the angle between them and the course from a tangent-plane frame).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "PDA/qv_connect/src/common/geo.h"

namespace {

constexpr double kRadius = 6371000.0;  // half the diameter the program uses

struct Vec {
  double x, y, z;
};
Vec Unit(double lat, double lon) {
  const double p = lat * std::numbers::pi / 180, l = lon * std::numbers::pi / 180;
  return {std::cos(p) * std::cos(l), std::cos(p) * std::sin(l), std::sin(p)};
}
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Norm(Vec a) { return std::sqrt(Dot(a, a)); }

double VectorDistance(double lat1, double lon1, double lat2, double lon2) {
  const Vec a = Unit(lat1, lon1), b = Unit(lat2, lon2);
  return kRadius * std::atan2(Norm(Cross(a, b)), Dot(a, b));
}

// The course of the great circle where it arrives at the second point: the direction of
// travel there, read in the local north/east frame.
double VectorArrivalCourse(double lat1, double lon1, double lat2, double lon2) {
  const Vec a = Unit(lat1, lon1), b = Unit(lat2, lon2);
  const Vec normal = Cross(a, b);
  const Vec travel = Cross(normal, b);  // tangent at b, pointing onwards
  const double l = lon2 * std::numbers::pi / 180, p = lat2 * std::numbers::pi / 180;
  const Vec east{-std::sin(l), std::cos(l), 0};
  const Vec north{-std::sin(p) * std::cos(l), -std::sin(p) * std::sin(l), std::cos(p)};
  double course = std::atan2(Dot(travel, east), Dot(travel, north)) * 180 / std::numbers::pi;
  if (course < 0) course += 360;
  return course;
}

struct Leg {
  double lat1, lon1, lat2, lon2;
};
const Leg kLegs[] = {
    {47.5, 11.0, 48.1, 11.9},   {0, 0, 0, 1},       {0, 0, 1, 0},         {0, 0, -1, 0},
    {0, 0, 0, -1},              {51.2, -0.5, 48.9, 2.3}, {-33.9, 151.2, -37.8, 144.9},
    {60.0, 10.0, 60.0, 11.0},   {45.0, 179.5, 45.2, -179.8}, {10.0, 20.0, 10.0001, 20.0001},
};

TEST(GeoDistance, AgreesWithTheVectorComputationOnTheSphere) {
  for (const Leg& leg : kLegs) {
    SCOPED_TRACE(::testing::Message() << leg.lat1 << "," << leg.lon1 << " -> " << leg.lat2 << "," << leg.lon2);
    const double expected = VectorDistance(leg.lat1, leg.lon1, leg.lat2, leg.lon2);
    EXPECT_NEAR(GeoDistance(leg.lat1, leg.lon1, leg.lat2, leg.lon2), expected, 1e-6 * expected + 1e-3);
  }
  EXPECT_NEAR(GeoDistance(48, 11, 49, 11), 111194.93, 0.01);  // the sphere, not 111120
  EXPECT_EQ(GeoDistance(48, 11, 48, 11), 0.0);
}

TEST(GeoBearing, IsTheCourseOnArrival) {
  for (const Leg& leg : kLegs) {
    SCOPED_TRACE(::testing::Message() << leg.lat1 << "," << leg.lon1 << " -> " << leg.lat2 << "," << leg.lon2);
    const double expected = VectorArrivalCourse(leg.lat1, leg.lon1, leg.lat2, leg.lon2);
    double got = GeoBearing(leg.lat1, leg.lon1, leg.lat2, leg.lon2);
    double diff = std::fabs(got - expected);
    if (diff > 180) diff = 360 - diff;
    EXPECT_LT(diff, 1e-6);
    EXPECT_GE(got, 0.0);
    EXPECT_LE(got, 360.0);
  }
  EXPECT_EQ(GeoBearing(47, 11, 47, 11), 0.0);
  EXPECT_NEAR(GeoBearing(0, 0, 0, 1), 90, 1e-9);
  EXPECT_NEAR(GeoBearing(0, 0, 1, 0), 0, 1e-9);
  EXPECT_NEAR(GeoBearing(0, 0, -1, 0), 180, 1e-9);
  EXPECT_NEAR(GeoBearing(0, 0, 0, -1), 270, 1e-9);
}

TEST(GeoCoord, SplitsDegreesWithCarriesFoldsAndClamps) {
  struct Case {
    double value;
    bool longitude;
    int resolution;
    int degrees, minutes, fraction;
    char hemisphere;
  };
  const Case cases[] = {
      {50.9999999, false, 1000, 51, 0, 0, 'N'},  // the fraction carries into minutes and degrees
      {-0.5, false, 1000, 0, 30, 0, 'S'},
      {95, false, 1000, 85, 0, 0, 'N'},          // folded back over the pole
      {190, true, 1000, 170, 0, 0, 'W'},         // folded back over the date line
      {-190, true, 100, 170, 0, 0, 'E'},
      {11.5125, true, 60, 11, 30, 45, 'E'},      // seconds
      {47.123456, false, 0, 47, 7, 41, 'N'},     // resolution 0 means 100
      {89.99999999, false, 1000, 90, 0, 0, 'N'},
      {std::numeric_limits<double>::quiet_NaN(), true, 100, 0, 0, 0, 'E'},
      {400, false, 100, 50, 0, 0, 'N'},          // folded: 90 - (400 mod 90)
      {-std::numeric_limits<double>::infinity(), false, 100, 0, 0, 0, 'N'},  // cannot be folded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const CGeoCoord coord(c.value, c.longitude, c.resolution);
    EXPECT_EQ(coord.Degrees(), c.degrees);
    EXPECT_EQ(coord.Minutes(), c.minutes);
    EXPECT_EQ(coord.Fraction(), c.fraction);
    EXPECT_EQ(coord.HemisphereChar(), c.hemisphere);
  }
  EXPECT_EQ(CGeoCoord(1.0, false, 0).Resolution(), 100);
}

TEST(GeoCoord, PartsGiveSignedDegreesBack) {
  EXPECT_NEAR(CGeoCoord(11, 30, 450, kHemisphereWest, 1000).GetDegrees(), -11.5075, 1e-6);
  EXPECT_NEAR(CGeoCoord(47, 7, 41, kHemisphereNorth, 100).GetDegrees(), 47.1235, 1e-6);
  const CGeoCoord clamped(95, 75, 2000, kHemisphereNorth, 1000);  // each part clamped
  EXPECT_EQ(clamped.Degrees(), 90);
  EXPECT_EQ(clamped.Minutes(), 59);
  EXPECT_EQ(clamped.Fraction(), 999);
  EXPECT_EQ(CGeoCoord(0, 0, 0, 7, 100).HemisphereChar(), ' ');
  for (double value : {47.5, -12.25, 0.0166667, 179.99}) {
    SCOPED_TRACE(value);
    EXPECT_NEAR(CGeoCoord(value, true, 10000).GetDegrees(), value, 1e-6);
  }
  EXPECT_NEAR(DmsToDegrees(11, 30, 450, 'W', 1000), -11.5075, 1e-9);
  EXPECT_NEAR(DmsToDegrees(11, 30, 450, 'w', 1000), 11.5075, 1e-9);  // upper case only
  EXPECT_NEAR(DmsToDegrees(47, 7, 41, 'S', 100), -47.1235, 1e-6);
}

TEST(GeoHelpers, RoundingAnglesAndArcSine) {
  EXPECT_EQ(RoundToInt(2.5), 3);
  EXPECT_EQ(RoundToInt(-2.5), -3);
  EXPECT_EQ(RoundToInt(0), 0);
  EXPECT_EQ(RoundToInt(2.49), 2);
  EXPECT_EQ(BearingDelta(350, 10), 20);
  EXPECT_EQ(BearingDelta(10, 350), 340);
  EXPECT_EQ(BearingDelta(90, 90), 0);
  EXPECT_DOUBLE_EQ(DegToRad(180), std::numbers::pi);
  EXPECT_DOUBLE_EQ(ClampedAsin(1.0000001), std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(ClampedAsin(-3), -std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(ClampedAsin(0.5), std::asin(0.5));
}

}  // namespace
