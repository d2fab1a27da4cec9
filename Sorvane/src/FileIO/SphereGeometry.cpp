#include "Sorvane/src/FileIO/SphereGeometry.h"

#include <algorithm>
#include <cmath>

#include "Sorvane/src/FileIO/GeoMath.h"

namespace {
constexpr double kDegToRad = 0.017453292519943;
constexpr double kPi = 3.141592653589793;
constexpr double kRadius = 6371000;

double Deg(double rad) { return rad / kDegToRad; }
}  // namespace

double CourseTo(const CVector3& p, const CVector3& q) {
  if (p.z >= 1) return 180;
  if (p.z <= -1) return 0;
  if (p == q || p == -q) return 0;
  CVector3 n = p.Cross(q);
  CVector3 w(p.y, -p.x, 0);
  double g = Deg(SafeAcos(w.Dot(n) / std::sqrt(n.LengthSq() * (1 - p.z * p.z))));
  return n.z >= 0 ? g : 360 - g;
}

CVector3 NorthAt(const CVector3& p) { return Normalized(CVector3(-p.x * p.z, -p.y * p.z, 1 - p.z * p.z)); }

bool LocalFrame(const CVector3& p, CVector3& north, CVector3& east) {
  if (std::fabs(std::trunc(p.z)) >= 1) {
    north = CVector3(1, 0, 0);
    east = CVector3(0, 1, 0);
    return false;
  }
  if (p.z != 0) {
    north = CVector3(-p.x, -p.y, 1 / p.z - p.z);
    if (p.z < 0) north = -north;
    north.Normalize();
  } else {
    north = CVector3(0, 0, 1);
  }
  east = north.Cross(p);
  return true;
}

CVector3 TangentAt(const CVector3& p, double angle) {
  if (p == CVector3(0, 0, 1) || p == CVector3(0, 0, -1)) return CVector3();
  CVector3 w = Normalized(p.Cross(CVector3(0, 0, 1)));
  CVector3 n = w.Cross(p);
  double a = std::acos(0.0) * angle / 90;
  return w * std::cos(a) + n * std::sin(a);
}

CVector3 DestinationOnSphere(const CVector3& p, double distance, double course) {
  CVector3 n, e;
  LocalFrame(p, n, e);
  double c = course * kDegToRad;
  CVector3 t = n * std::cos(c) + e * std::sin(c);
  return Normalized(p + t * std::tan(distance / kRadius));
}

CVector3 DestinationOnSphere2(const CVector3& p, double distance, double course) {
  // A non-finite course would never come into range by steps of 360.
  if (!std::isfinite(course)) return p;
  course = std::fmod(course, 360.0);
  if (course < 0) course += 360;
  double c = course * kDegToRad;
  double d = distance / kRadius;
  if ((p.x == 0 && p.y == 0) || std::fabs(p.z) >= 1 || d <= 0) return p;
  double x = p.x, y = p.y, z = p.z;
  if (x != 0) {
    double m = 1 - z * z;
    double o = x / m;
    double r = y / (m * o);
    double u = std::sin(d) * std::cos(c) / std::sqrt(m);
    double v = (z * u - std::cos(d)) / o;
    double A = z * x / m;
    double B = z * y / m - r * A;
    double K = u - v * A;
    double D = B * B + r * r + 1;
    double F = (B * K + r * v) / D;
    double G = F * F - (K * K + v * v - 1) / D;
    if (G < 0) G = 0;
    double ny = course > 180 ? -F - std::sqrt(G) : std::sqrt(G) - F;
    return {-v - r * ny, ny, K + B * ny};
  }
  double l = std::sin(d) * std::cos(c);
  double m = std::cos(d) * y - z * l;
  double o = m * z / y + l / y;
  double r = 1 - m * m - o * o;
  if (r < 0) r = 0;
  double nx = ((course < 180 && y > 0) || (course > 180 && y < 0)) ? -std::sqrt(r) : std::sqrt(r);
  if (course == 0 || course == 360) nx = 0;
  return {nx, m, o};
}

double ArcDistance(const CVector3& p, const CVector3& q) { return SafeAcos(p.Dot(q)) * kRadius; }
double ArcDistance(const VectorRecord& p, const VectorRecord& q) { return ArcDistance(p.vector, q.vector); }

double ChordArcDistance(const CVector3& p, const CVector3& q) {
  double s = p.Cross(q).Length();
  double a;
  if (s >= 0.707) a = SafeAcos(p.Dot(q));
  else a = p.Dot(q) >= 0 ? SafeAsin(s) : kPi - SafeAsin(s);
  return a * kRadius;
}

bool FartherThan10km(const CVector3& p, const CVector3& q) { return p.Dot(q) <= Cos10km(); }
bool FartherThan1km(const CVector3& p, const CVector3& q) { return p.Dot(q) <= Cos1km(); }

double PlaneCourse(double lat1, double lon1, double lat2, double lon2, bool& near) {
  double dlon = lon2 - lon1;
  if (lon1 > 90 && lon2 < -90) dlon += 360;
  else if (lon2 > 90 && lon1 < -90) dlon -= 360;
  double dlat = lat2 - lat1;
  near = dlat * dlat + dlon * dlon <= 100;
  double x = dlon * std::cos((lat1 + lat2) / 2 * kDegToRad);
  if (dlat == 0) return x >= 0 ? 90 : 270;
  double t = Deg(std::atan(x / dlat));
  if (dlat < 0) t += 180;
  if (t < 0) t += 360;
  return t;
}

double PlaneCourseV(const CVector3& p, const CVector3& q, bool& near) {
  return PlaneCourse(LatitudeOf(p), LongitudeOf(p), LatitudeOf(q), LongitudeOf(q), near);
}

double TurnAngle(double a, double b) {
  double d = b - a;
  if (d > 180) d -= 360;
  else if (d <= -180) d += 360;
  return d;
}

double AddDirections(double a, double b) {
  double s = a + b;
  if (s >= 360) s -= 360;
  else if (s < 0) s += 360;
  return s;
}

double OuterBisector(double a, double b) {
  double m = (a + b) / 2;
  if (std::max(a, b) < std::min(a, b) + 180) return m >= 180 ? m - 180 : m + 180;
  return m;
}

double DirMinus45(double d) { d -= 45; return d < 0 ? d + 360 : d; }
double DirPlus45(double d) { d += 45; return d >= 360 ? d - 360 : d; }
double DirPlus90(double d) { d += 90; return d >= 360 ? d - 360 : d; }

double RoundToDecimals(double x, int n) {
  double k = std::pow(10.0, n);
  return std::floor(k * x + 0.5) / k;
}

float RoundToDecimalsF(float x, int n) {
  float k = std::pow(10.0f, static_cast<float>(n));
  return std::floor(k * x + 0.5f) / k;
}

int RoundNearest(double x) { return static_cast<int>(std::floor(x + 0.5)); }

CVector3 GreatCircleIntersection(const CVector3& p1, const CVector3& p2, const CVector3& p3, const CVector3& p4,
                                 int& kind) {
  CVector3 v = Normalized(p1.Cross(p2).Cross(p3.Cross(p4)));
  bool allNorth = p1.z > 0 && p2.z > 0 && p3.z > 0 && p4.z > 0;
  bool allSouth = p1.z < 0 && p2.z < 0 && p3.z < 0 && p4.z < 0;
  if ((allNorth && v.z < 0) || (allSouth && v.z > 0)) {
    kind = 1;
    return -v;
  }
  kind = 2;
  return v;
}

namespace {
bool Between(const CVector3& x, const CVector3& e, const CVector3& f) {
  double ef = e.Dot(f);
  return e.Dot(x) >= ef && f.Dot(x) >= ef;
}
}  // namespace

CVector3 SegmentIntersection(const CVector3& p1, const CVector3& p2, const CVector3& p3, const CVector3& p4,
                             int& kind) {
  CVector3 v = GreatCircleIntersection(p1, p2, p3, p4, kind);
  if (!Between(v, p1, p2) || !Between(v, p3, p4)) kind = 0;
  return v;
}

int Orientation(const CVector3& p, const CVector3& q, const CVector3& r) {
  double t = (q - p).Cross(r - p).Dot(p);
  if (t == 0) return 0;
  return t > 0 ? 1 : 2;
}

bool OppositeSides(const CVector3& n, const CVector3& u, const CVector3& v) { return n.Dot(u) * n.Dot(v) < 0; }

void CSectorZone::SetFromCourses(const CVector3& p, double a, double b) {
  centre = p;
  double d = OuterBisector(a, b);
  axis = TangentAt(p, DirPlus90(d));
  edge1 = TangentAt(p, DirPlus45(d));
  edge2 = -TangentAt(p, DirMinus45(d));
  valid = 1;
}

void CSectorZone::SetFromPoints(const CVector3& p, const CVector3& a, const CVector3& b) {
  centre = p;
  CVector3 s = p.Cross(a), r = p.Cross(b);
  if (s.Length() == 0) s = r;
  if (r.Length() == 0) r = s;
  if (!(s.Length() > 0)) {
    valid = 0;
    return;
  }
  s.Normalize();
  r.Normalize();
  if (s.Dot(r) > 0) {
    side = Normalized(s + r);
    axis = side.Cross(p);
  } else {
    axis = Normalized(s - r);
    if (axis.Dot(a) < 0) axis = -axis;
    side = p.Cross(axis);
  }
  edge1 = (axis + side) / std::sqrt(2.0);
  edge2 = (axis - side) / std::sqrt(2.0);
  valid = 1;
}
