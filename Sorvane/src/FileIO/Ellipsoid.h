// Measuring on the WGS84 ellipsoid: the great-ellipse distance between positions, the
// distance with a chosen method, and Vincenty's inverse and direct geodesic formulas.
#pragma once

#include "Sorvane/src/FileIO/GeoPos.h"
#include "Sorvane/src/FileIO/Vector3.h"

// Distance in metres along the great ellipse through a and b.
double EllipsoidDistance(const CGeoPos& a, const CGeoPos& b);
CVector3 GeocentricVector(const CVector3& geodetic);
double GeocentricLatitude(double latitude);
double GeodeticLatitude(double latitude);
// Outputs of the great-ellipse set-up; false when P and Q coincide or are antipodal.
bool GreatEllipseSetup(const CVector3& p, const CVector3& q, double& c1, double& c2, double& s1, double& s2,
                       double& dt, double& k2);
double GreatEllipseArc(double c1, double c2, double s1, double s2, double dt, double k2);

// Method 0: the default method; 1: haversine on a sphere of 6371 km; 2: EllipsoidDistance;
// any other: 0.
double PositionDistance(const CGeoPos& a, const CGeoPos& b, int method);
void SetDistanceMethod(int method);
int GetDistanceMethod();

struct GeodesicResult {
  double first = 0;
  double second = 0;
  double third = 0;
};

class CGeodesic {
 public:
  virtual ~CGeodesic() = default;
  virtual GeodesicResult Inverse(double lat1, double lon1, double lat2, double lon2, bool& special);
  virtual GeodesicResult Direct(double lat1, double lon1, double azimuth1, double distance, bool& special);
};

// Angles in radians; distances in the unit of the semi-major axis (nautical miles by
// default). Inverse gives (distance, forward azimuth, back azimuth); Direct gives
// (longitude, latitude, back azimuth) of the second point.
class CVincentyGeodesic : public CGeodesic {
 public:
  // Passes of Direct's series before it gives up and sets the special flag.
  static constexpr int kMaxDirectPasses = 100;

  CVincentyGeodesic() { SetWgs84(); }
  void SetWgs84() { SetEllipsoid(6378137.0 / 1852.0, 298.257223563); }
  void SetEllipsoid(double semiMajor, double inverseFlattening) {
    semiMajor_ = semiMajor;
    inverseFlattening_ = inverseFlattening;
  }
  double SemiMajor() const { return semiMajor_; }
  double InverseFlattening() const { return inverseFlattening_; }

  GeodesicResult Inverse(double lat1, double lon1, double lat2, double lon2, bool& special) override;
  GeodesicResult Direct(double lat1, double lon1, double azimuth1, double distance, bool& special) override;

 private:
  double semiMajor_ = 0;
  double inverseFlattening_ = 0;
};

double PositiveMod(double x, double m);
double NormalizeAzimuth(double x);
double NormalizeLongitude(double x);
double NormalizeLatitude(double x);
