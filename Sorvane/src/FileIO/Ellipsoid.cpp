/*
 * Measures between positions by haversine, along the ellipse that a plane through the centre cuts
 * from the ellipsoid, and by Vincenty's iterated formulas. For the second, EllipsoidDistance makes
 * geocentric unit vectors, GreatEllipseSetup describes them within the plane and GreatEllipseArc
 * sums the arc; points too close together or opposite get separate answers. PositionDistance
 * chooses between the first two, with a process-wide default. The Vincenty class keeps its own
 * ellipsoid and reports special cases through a flag.
 */
#include "Sorvane/src/FileIO/Ellipsoid.h"

#include <cmath>

#include "Sorvane/src/FileIO/GeoMath.h"

namespace {

const double kPi = 2 * std::asin(1.0);
int gDistanceMethod = 1;

// The angle runs from 0 to 2 pi: cosine 0 and sine -1 give -pi/2 + 2 pi = 3 pi/2.
double AngleFromCosSin(double c, double s) {
  if (c >= 0) return s >= 0 ? SafeAsin(s) : SafeAsin(s) + 2 * kPi;
  return kPi - SafeAsin(s);
}

double NearEllipsoidDistance(const CVector3& p, const CVector3& q) {
  double d = p.Dot(q);
  // Near 1 the arc cosine loses most of its digits, so short distances go through the sine from
  // the cross product.
  double angle = d > 0.99999956 ? SafeAsin(p.Cross(q).Length()) : SafeAcos(d);
  double e2 = Wgs84E2();
  return std::pow((1 - e2 * p.z * p.z) * (1 - e2 * q.z * q.z), 0.25) * 6378137 * angle;
}

}  // namespace

double GeocentricLatitude(double latitude) {
  if (latitude >= kPi / 2) return kPi / 2;
  if (latitude <= -kPi / 2) return -kPi / 2;
  return std::atan((1 - Wgs84E2()) * std::tan(latitude));
}

double GeodeticLatitude(double latitude) {
  if (latitude >= kPi / 2) return kPi / 2;
  if (latitude <= -kPi / 2) return -kPi / 2;
  return std::atan(std::tan(latitude) / (1 - Wgs84E2()));
}

CVector3 GeocentricVector(const CVector3& v) {
  if (v.z >= 1) return {0, 0, 1};
  if (v.z <= -1) return {0, 0, -1};
  double t = std::sin(GeocentricLatitude(SafeAsin(v.z)));
  if (t >= 1) return {0, 0, 1};
  if (t <= -1) return {0, 0, -1};
  // Scales x and y so that the result is again a unit vector with the same longitude; the returns
  // above keep the divisor from being zero.
  double k = std::sqrt(1 - t * t) / std::sqrt(1 - v.z * v.z);
  return {k * v.x, k * v.y, t};
}

bool GreatEllipseSetup(const CVector3& p, const CVector3& q, double& c1, double& c2, double& s1, double& s2,
                       double& dt, double& k2) {
  CVector3 n = p.Cross(q);
  // A cross product this short means the points are within about 1 cm of each other or of being
  // opposite, which gives no usable plane. The false result covers both, so EllipsoidDistance
  // tells them apart by the dot product.
  if (n.Length() < 1.56961230576e-9) {
    if (p == q) {
      dt = 0;
      return false;
    }
    dt = kPi, k2 = Wgs84E2(), c1 = 1, s1 = 0, c2 = -1, s2 = 0;
    return false;
  }
  n.Normalize();
  const double e2 = Wgs84E2();
  // k2 is the squared eccentricity of the cut ellipse: 0 in the equator plane, the full e2 through
  // the poles, and between the two for a tilted plane.
  if (std::fabs(n.z) >= 1) {
    k2 = 0;
  } else if (n.z == 0) {
    k2 = e2;
  } else {
    double i = std::acos(n.z);
    double s = std::sin(std::atan(Wgs84A() / Wgs84B() * std::tan(i)));
    k2 = e2 * s * s;
  }
  // u lies in both the equator plane and the cutting plane; u and v are the axes for the points'
  // cosines and sines.
  CVector3 u(0, 1, 0);
  if (n.y != 0) {
    double r = n.x / n.y;
    double g = 1 / std::sqrt(r * r + 1);
    u = CVector3(g, -g * r, 0);
  }
  CVector3 v = n.Cross(u);
  c1 = p.Dot(u), s1 = p.Dot(v), c2 = q.Dot(u), s2 = q.Dot(v);
  dt = AngleFromCosSin(c1, s1) - AngleFromCosSin(c2, s2);
  // Takes the shorter way round: a difference of 350 degrees becomes -10.
  if (dt > kPi) dt -= 2 * kPi;
  else if (dt < -kPi) dt += 2 * kPi;
  return true;
}

// Integrates a * sqrt(1 - k2 * sin²t) over dt by expanding the root into powers of k2. Each pass
// derives the integral of the next even power of the sine from the previous one, so the powers
// must be advanced before the integral.
double GreatEllipseArc(double c1, double c2, double s1, double s2, double dt, double k2) {
  const double a = 6378137;
  if (dt == 0) return 0;
  const double tolerance = std::fabs(dt) * 1e-13;
  double integral = (dt - (c1 * s1 - c2 * s2)) / 2;
  double h = k2 / 2;
  double term = h * integral;
  double sum = term;
  // s1^(2n-1) and s2^(2n-1), kept as running powers.
  double p1 = s1, p2 = s2;
  // The series converges for k2 < 1; the pass cap only guards against a non-finite input.
  for (int n = 2; std::fabs(term) > tolerance && n < 10000; ++n) {
    p1 *= s1 * s1;
    p2 *= s2 * s2;
    h = h * k2 * (2 * n - 3) / (2 * n);
    integral = ((2 * n - 1) * integral - (c1 * p1 - c2 * p2)) / (2 * n);
    term = h * integral;
    sum += term;
  }
  return a * std::fabs(dt - sum);
}

double EllipsoidDistance(const CGeoPos& a, const CGeoPos& b) {
  CVector3 p, q;
  p.SetFromPosition(a);
  q.SetFromPosition(b);
  p = GeocentricVector(p);
  q = GeocentricVector(q);
  double c1 = 0, c2 = 0, s1 = 0, s2 = 0, dt = 0, k2 = 0;
  if (GreatEllipseSetup(p, q, c1, c2, s1, s2, dt, k2)) return GreatEllipseArc(c1, c2, s1, s2, dt, k2);
  if (p.Dot(q) > 0) return NearEllipsoidDistance(p, q);
  // Opposite points: half the length of a meridian, in metres.
  return 20003931.4519625;
}

double PositionDistance(const CGeoPos& a, const CGeoPos& b, int method) {
  if (method == 0) method = gDistanceMethod;
  if (method == 1) {
    // Each coordinate becomes a double before the differences, so that float rounding
    // of a difference does not cost metres.
    const double k = 0.0174532925199433;
    double la = a.Latitude() * k, lb = b.Latitude() * k;
    // The date line needs no special case: 179 and -179 give the sine of 179 degrees, which equals
    // that of 1 degree.
    double sl = std::sin((static_cast<double>(a.Longitude()) * k - static_cast<double>(b.Longitude()) * k) / 2);
    double sp = std::sin((la - lb) / 2);
    return 12742000 * SafeAsin(std::sqrt(sl * sl * std::cos(la) * std::cos(lb) + sp * sp));
  }
  if (method == 2) return EllipsoidDistance(a, b);
  return 0;
}

void SetDistanceMethod(int method) { gDistanceMethod = method; }
int GetDistanceMethod() { return gDistanceMethod; }

// For a positive m the result is not negative, unlike that of fmod: -1 and 360 give 359.
double PositiveMod(double x, double m) { return x - m * std::floor(x / m); }
double NormalizeAzimuth(double x) { return PositiveMod(x, 2 * kPi); }
double NormalizeLongitude(double x) { return PositiveMod(x + kPi, 2 * kPi) - kPi; }
double NormalizeLatitude(double x) { return PositiveMod(x + kPi / 2, 2 * kPi) - kPi / 2; }

GeodesicResult CGeodesic::Inverse(double, double, double, double, bool&) { return {}; }
GeodesicResult CGeodesic::Direct(double, double, double, double, bool&) { return {}; }

GeodesicResult CVincentyGeodesic::Inverse(double lat1, double lon1, double lat2, double lon2, bool& special) {
  const double f = 1 / inverseFlattening_;
  const double R = 1 - f;
  const double eps = 5e-11;
  special = false;
  // Exactly opposite points have no single shortest line, so the start is moved by 0.00001
  // radians, some 64 m on the Earth, and the flag is set.
  if (lat1 + lat2 == 0 && std::fabs(lon1 - lon2) == kPi) {
    special = true;
    lat1 += 0.00001;
  }
  // Coincident points, also with longitudes a full turn apart, would make SY zero and the loop
  // would divide by it.
  if (lat1 == lat2 && (lon1 == lon2 || std::fabs(std::fabs(lon1 - lon2) - 2 * kPi) < eps)) {
    special = true;
    return {0, 0, kPi};
  }
  // Tangents of the reduced latitudes; the loop reuses both variables for the components of the
  // forward azimuth.
  double TU1 = R * std::tan(lat1), TU2 = R * std::tan(lat2);
  const double CU1 = 1 / std::sqrt(TU1 * TU1 + 1), SU1 = CU1 * TU1;
  const double CU2 = 1 / std::sqrt(TU2 * TU2 + 1);
  const double S = CU1 * CU2;
  const double BAZ = S * TU2;
  const double FAZ = BAZ * TU1;
  double X = lon2 - lon1;
  double SX = 0, CX = 0, SY = 0, CY = 0, Y = 0, SA = 0, C2A = 0, CZ = 0, E = 0, CC = 0;
  bool converged = false;
  for (int pass = 0; pass < 99; ++pass) {
    SX = std::sin(X), CX = std::cos(X);
    TU1 = CU2 * SX;
    TU2 = BAZ - SU1 * CU2 * CX;
    SY = std::sqrt(TU1 * TU1 + TU2 * TU2);
    CY = S * CX + FAZ;
    Y = std::atan2(SY, CY);
    SA = S * SX / SY;
    C2A = 1 - SA * SA;
    CZ = 2 * FAZ;
    // On a line along the equator C2A is 0 and the division must be left out.
    if (C2A > 0) CZ = CY - CZ / C2A;
    E = 2 * CZ * CZ - 1;
    CC = ((4 - 3 * C2A) * f + 4) * C2A * f / 16;
    double previous = X;
    X = ((E * CY * CC + CZ) * SY * CC + Y) * SA * (1 - CC) * f + lon2 - lon1;
    if (std::fabs(X - previous) <= eps) {
      converged = true;
      break;
    }
  }
  // These are the same values as for coincident points, so a flagged distance of 0 does not prove
  // the points equal.
  if (!converged) {
    special = true;
    return {0, 0, kPi};
  }
  double forward = NormalizeAzimuth(std::atan2(TU1, TU2));
  double back = NormalizeAzimuth(std::atan2(CU1 * SX, BAZ * CX - SU1 * CU2) + kPi);
  double X1 = std::sqrt((1 / (R * R) - 1) * C2A + 1) + 1;
  X1 = (X1 - 2) / X1;
  double C1 = (X1 * X1 / 4 + 1) / (1 - X1);
  double D = (0.375 * X1 * X1 - 1) * X1;
  double s = ((((SY * SY * 4 - 3) * (1 - 2 * E) * CZ * D / 6 - E * CY) * D / 4 + CZ) * SY * D + Y) * C1 * semiMajor_ * R;
  return {s, forward, back};
}

GeodesicResult CVincentyGeodesic::Direct(double lat1, double lon1, double az1, double s, bool& special) {
  const double f = 1 / inverseFlattening_;
  const double R = 1 - f;
  const double eps = 5e-11;
  // Flags a start at a pole with an azimuth off the meridian; the calculation still goes on.
  special = std::fabs(std::cos(lat1)) < eps && std::fabs(std::sin(az1)) >= eps;
  double TU = R * std::tan(lat1);
  double SF = std::sin(az1), CF = std::cos(az1);
  double BAZ = CF != 0 ? 2 * std::atan2(TU, CF) : 0;
  double CU = 1 / std::sqrt(TU * TU + 1);
  double SU = TU * CU;
  double SA = CU * SF;
  double C2A = 1 - SA * SA;
  double X1 = std::sqrt((1 / (R * R) - 1) * C2A + 1) + 1;
  X1 = (X1 - 2) / X1;
  double C1 = (X1 * X1 / 4 + 1) / (1 - X1);
  double D = (0.375 * X1 * X1 - 1) * X1;
  // First guess of the arc on the auxiliary sphere, refined by the loop; a distance of 0 meets the
  // tolerance in the first pass.
  double TU0 = s / (C1 * R * semiMajor_);
  double Y = TU0;
  double SY = 0, CY = 0, CZ = 0, E = 0;
  // The series contracts for finite input; a non-finite one (NaN or infinite distance or
  // angle) would never meet the tolerance, so the passes are capped and the flag is set.
  bool converged = false;
  for (int pass = 0; pass < kMaxDirectPasses; ++pass) {
    SY = std::sin(Y), CY = std::cos(Y);
    CZ = std::cos(BAZ + Y);
    E = 2 * CZ * CZ - 1;
    double previous = Y;
    Y = (((SY * SY * 4 - 3) * (2 * E - 1) * CZ * D / 6 + E * CY) * D / 4 - CZ) * SY * D + TU0;
    if (std::fabs(Y - previous) <= eps) {
      converged = true;
      break;
    }
  }
  if (!converged) special = true;
  double B2 = CU * CY * CF - SU * SY;
  double lat2 = NormalizeLatitude(std::atan2(SU * CY + CU * SY * CF, R * std::sqrt(SA * SA + B2 * B2)));
  double X = std::atan2(SY * SF, CU * CY - SU * SY * CF);
  double CC = ((4 - 3 * C2A) * f + 4) * C2A * f / 16;
  double lon2 = NormalizeLongitude(lon1 + X - ((E * CY * CC + CZ) * SY * CC + Y) * SA * (1 - CC) * f);
  double back = NormalizeAzimuth(std::atan2(SA, B2) + kPi);
  // Longitude comes first here, unlike in the arguments.
  return {lon2, lat2, back};
}
