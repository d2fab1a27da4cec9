// Ellipsoid geodesy, checked against an independent geodesic tool where it is installed
// (GeodSolve from the geographiclib tools), and the sphere's distances against the same
// tool on a sphere of 6371 km.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>

#include "Sorvane/src/FileIO/Ellipsoid.h"
#include "Sorvane/src/FileIO/SphereGeometry.h"

namespace {

constexpr double kDeg = M_PI / 180;
constexpr double kOneMillimetre = 0.001;

struct Pair {
  double lat1, lon1, lat2, lon2;
};

// Pairs across the globe: short and long, along a meridian and the equator, across the date
// line and the equator, in the south; none nearly antipodal.
const Pair kPairs[] = {
    {47, 8, 47.5, 9},     {47.123, 8.456, 47.124, 8.457}, {0, 0, 0, 1},       {10, 20, 60, 20},
    {-33.9, 151.2, 51.5, -0.1}, {35.6, 139.7, 37.8, -122.4}, {-45, 170, -40, -170}, {-10, -60, 30, 40},
    {89, 0, 89, 180},     {1, 1, -1, -1},
};

bool HaveGeodSolve() { return std::system("GeodSolve --version > /dev/null 2>&1") == 0; }

// Runs GeodSolve with the options on one input line; the numbers it prints.
std::optional<std::vector<double>> GeodSolve(const std::string& options, const std::string& input) {
  std::string cmd = "echo '" + input + "' | GeodSolve " + options + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return std::nullopt;
  char buf[512] = {};
  std::string out;
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  if (pclose(p) != 0) return std::nullopt;
  std::istringstream in(out);
  std::vector<double> v;
  double x;
  while (in >> x) v.push_back(x);
  return v;
}

std::string Line(double a, double b, double c, double d) {
  char buf[200];
  std::snprintf(buf, sizeof buf, "%.12f %.12f %.12f %.12f", a, b, c, d);
  return buf;
}

CVincentyGeodesic Metres() {
  CVincentyGeodesic g;
  g.SetEllipsoid(6378137, 298.257223563);
  return g;
}

TEST(GeodesicTool, VincentyInverseMatchesTheToolWithinAMillimetre) {
  if (!HaveGeodSolve()) GTEST_SKIP() << "GeodSolve is not installed";
  CVincentyGeodesic g = Metres();
  for (const Pair& p : kPairs) {
    auto ref = GeodSolve("-i -p 6", Line(p.lat1, p.lon1, p.lat2, p.lon2));
    ASSERT_TRUE(ref && ref->size() == 3);
    bool special = true;
    GeodesicResult r = g.Inverse(p.lat1 * kDeg, p.lon1 * kDeg, p.lat2 * kDeg, p.lon2 * kDeg, special);
    EXPECT_FALSE(special);
    EXPECT_NEAR(r.first, (*ref)[2], kOneMillimetre) << p.lat1 << " " << p.lon1 << " " << p.lat2 << " " << p.lon2;
    // Azimuths are held to the same millimetre: the sideways offset they make at the
    // other end. The tool gives the azimuth at point 2 along the way; ours looks back.
    double forward = std::remainder(r.second - (*ref)[0] * kDeg, 2 * M_PI);
    double back = std::remainder(r.third - ((*ref)[1] * kDeg + M_PI), 2 * M_PI);
    EXPECT_LT(std::fabs(forward) * r.first, kOneMillimetre);
    EXPECT_LT(std::fabs(back) * r.first, kOneMillimetre);
  }
}

TEST(GeodesicTool, VincentyDirectMatchesTheToolWithinAMillimetre) {
  if (!HaveGeodSolve()) GTEST_SKIP() << "GeodSolve is not installed";
  CVincentyGeodesic g = Metres();
  const double azimuths[] = {0, 45, 93.5, 180, 271};
  const double distances[] = {1000, 123456.789, 5000000};
  for (const Pair& p : kPairs) {
    for (double az : azimuths) {
      for (double s : distances) {
        auto ref = GeodSolve("-p 9", Line(p.lat1, p.lon1, az, s).substr(0, 200));
        ASSERT_TRUE(ref && ref->size() == 3);
        bool special = true;
        GeodesicResult r = g.Direct(p.lat1 * kDeg, p.lon1 * kDeg, az * kDeg, s, special);
        EXPECT_FALSE(special);
        // 1 mm on the earth is 1.57e-10 rad of latitude (and more of longitude away from
        // the equator).
        double dLat = (r.second - (*ref)[0] * kDeg) * 6378137;
        double dLon = std::remainder(r.first - (*ref)[1] * kDeg, 2 * M_PI) * 6378137 * std::cos((*ref)[0] * kDeg);
        EXPECT_LT(std::hypot(dLat, dLon), kOneMillimetre) << p.lat1 << " " << p.lon1 << " az " << az << " s " << s;
      }
    }
  }
}

TEST(GeodesicTool, GreatEllipseEqualsTheGeodesicOnMeridiansAndTheEquatorAndIsNeverShorter) {
  if (!HaveGeodSolve()) GTEST_SKIP() << "GeodSolve is not installed";
  // On the equator and on meridians the great ellipse is the geodesic. Along the equator
  // it is exact; along meridians the series on the geocentric angle with the rounded
  // semi-minor axis stays within 2e-8 of the length (28 mm over 5548 km).
  const Pair onSections[] = {{0, 0, 0, 1}, {10, 20, 60, 20}, {-40, -70, 30, -70}, {0, 100, 0, 170}};
  for (const Pair& p : onSections) {
    auto ref = GeodSolve("-i -p 6", Line(p.lat1, p.lon1, p.lat2, p.lon2));
    ASSERT_TRUE(ref && ref->size() == 3);
    double d = EllipsoidDistance(CGeoPos(p.lat1, p.lon1), CGeoPos(p.lat2, p.lon2));
    double tolerance = p.lat1 == p.lat2 ? kOneMillimetre : (*ref)[2] * 2e-8;
    EXPECT_NEAR(d, (*ref)[2], tolerance) << p.lat1 << " " << p.lon1 << " " << p.lat2 << " " << p.lon2;
  }
  for (const Pair& p : kPairs) {
    CGeoPos a(p.lat1, p.lon1), b(p.lat2, p.lon2);
    auto ref = GeodSolve("-i -p 6", Line(a.Latitude(), a.Longitude(), b.Latitude(), b.Longitude()));
    ASSERT_TRUE(ref && ref->size() == 3);
    double d = EllipsoidDistance(a, b);
    // The great ellipse is a little longer than the geodesic: a few metres over thousands
    // of kilometres (rounding to a thousandth of a minute moves the ends by up to 1 m).
    EXPECT_GT(d, (*ref)[2] - 2.0);
    EXPECT_LT(d, (*ref)[2] * (1 + 1e-5) + 2.0);
  }
}

TEST(GeodesicTool, SphereDistancesMatchTheToolOnASphere) {
  if (!HaveGeodSolve()) GTEST_SKIP() << "GeodSolve is not installed";
  for (const Pair& p : kPairs) {
    auto ref = GeodSolve("-i -e 6371000 0 -p 6", Line(p.lat1, p.lon1, p.lat2, p.lon2));
    ASSERT_TRUE(ref && ref->size() == 3);
    CVector3 a = VectorFromLatLon(p.lat1, p.lon1), b = VectorFromLatLon(p.lat2, p.lon2);
    EXPECT_NEAR(ChordArcDistance(a, b), (*ref)[2], 0.01);
    EXPECT_NEAR(CourseTo(a, b), std::fmod((*ref)[0] + 360, 360), 1e-6);
    // The haversine distance takes float positions.
    CGeoPos fa(p.lat1, p.lon1), fb(p.lat2, p.lon2);
    auto refF = GeodSolve("-i -e 6371000 0 -p 6", Line(fa.Latitude(), fa.Longitude(), fb.Latitude(), fb.Longitude()));
    EXPECT_NEAR(PositionDistance(fa, fb, 1), (*refF)[2], 0.01);
  }
}

TEST(Ellipsoid, DistanceMethodsAndTheirDefault) {
  CGeoPos a(47, 8), b(48, 9);
  EXPECT_EQ(PositionDistance(a, b, 7), 0);
  SetDistanceMethod(2);
  EXPECT_EQ(PositionDistance(a, b, 0), EllipsoidDistance(a, b));
  SetDistanceMethod(1);
  EXPECT_EQ(PositionDistance(a, b, 0), PositionDistance(a, b, 1));
  EXPECT_NE(PositionDistance(a, b, 1), PositionDistance(a, b, 2));
}

TEST(Ellipsoid, CoincidentAntipodalAndEquatorialDistances) {
  EXPECT_EQ(EllipsoidDistance(CGeoPos(47, 8), CGeoPos(47, 8)), 0);
  EXPECT_DOUBLE_EQ(EllipsoidDistance(CGeoPos(0, 0), CGeoPos(0, 180)), 20003931.4519625);
  EXPECT_NEAR(EllipsoidDistance(CGeoPos(0, 10), CGeoPos(0, 11)), 6378137 * M_PI / 180, 1e-6);
  // Within a centimetre of each other the near-distance form answers.
  double d = EllipsoidDistance(CGeoPos(47, 8), CGeoPos(47.0000001f, 8));
  EXPECT_GE(d, 0);
  EXPECT_LT(d, 0.05);
}

TEST(Vincenty, SpecialCasesSetTheFlag) {
  CVincentyGeodesic g;
  bool special = false;
  GeodesicResult same = g.Inverse(0.5, 0.5, 0.5, 0.5, special);
  EXPECT_TRUE(special);
  EXPECT_EQ(same.first, 0);
  EXPECT_EQ(same.third, M_PI);
  special = false;
  g.Inverse(0, 0, 0, M_PI, special);
  EXPECT_TRUE(special);  // exactly antipodal: nudged
  GeodesicResult east = g.Inverse(0, 0, 0, kDeg, special);
  EXPECT_FALSE(special);
  EXPECT_NEAR(east.first, 60.1, 0.05);  // nautical miles
  EXPECT_NEAR(east.second, M_PI / 2, 1e-12);
  EXPECT_NEAR(east.third, 3 * M_PI / 2, 1e-12);
  GeodesicResult back = g.Direct(0, 0, east.second, east.first, special);
  EXPECT_NEAR(back.first, kDeg, 1e-9);  // longitude first
  EXPECT_NEAR(back.second, 0, 1e-9);
  g.Direct(M_PI / 2, 0, M_PI / 2, 10, special);
  EXPECT_TRUE(special);
}

TEST(Vincenty, DirectEndsOnNonFiniteInputWithTheFlagSet) {
  CVincentyGeodesic g;
  for (double s : {NAN, INFINITY, -INFINITY}) {
    bool special = false;
    g.Direct(0.5, 0.5, 1.0, s, special);
    EXPECT_TRUE(special) << s;
  }
  bool special = false;
  g.Direct(0.5, 0.5, NAN, 10, special);
  EXPECT_TRUE(special);
}

TEST(Vincenty, AngleHelpersFoldIntoTheirRanges) {
  EXPECT_DOUBLE_EQ(NormalizeLongitude(M_PI), -M_PI);
  EXPECT_NEAR(NormalizeLongitude(3 * M_PI / 2), -M_PI / 2, 1e-12);
  EXPECT_NEAR(NormalizeAzimuth(-M_PI / 2), 3 * M_PI / 2, 1e-12);
  EXPECT_NEAR(PositiveMod(-1, 3), 2, 1e-12);
  EXPECT_NEAR(GeodeticLatitude(GeocentricLatitude(0.7)), 0.7, 1e-12);
  EXPECT_DOUBLE_EQ(GeocentricLatitude(M_PI / 2 + 0.1), M_PI / 2);
}

}  // namespace
