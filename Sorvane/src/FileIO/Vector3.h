// Three-dimensional vectors: a position on the sphere as the unit vector
// (cos lat cos lon, cos lat sin lon, sin lat); x points to (0, 0), y to (0, 90 E), z north.
#pragma once

#include <cmath>

#include <cstdint>

class CGeoPos;

// A position stored longitude first, as some records keep it.
struct LonLatPosition {
  float longitude = 0;
  float latitude = 0;
};
// A position record whose two floats (latitude, longitude) follow a leading 32-bit field.
struct TaggedPosition {
  int32_t tag = 0;
  float latitude = 0;
  float longitude = 0;
};

class CVector3 {
 public:
  CVector3() = default;
  CVector3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
  CVector3(double latitude, double longitude);  // degrees, as VectorFromLatLon

  CVector3 operator+(const CVector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  CVector3 operator-(const CVector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  CVector3 operator-() const { return {-x, -y, -z}; }
  CVector3 operator*(double k) const { return {x * k, y * k, z * k}; }
  // A divisor of exactly 0 gives the zero vector.
  CVector3 operator/(double k) const { return k == 0 ? CVector3() : CVector3(x / k, y / k, z / k); }
  bool operator==(const CVector3& o) const { return x == o.x && y == o.y && z == o.z; }
  double Dot(const CVector3& o) const { return x * o.x + y * o.y + z * o.z; }
  double LengthSq() const { return Dot(*this); }
  double Length() const { return std::sqrt(LengthSq()); }
  void Normalize() {
    double l = Length();
    if (l > 0) x /= l, y /= l, z /= l;
  }
  CVector3 Cross(const CVector3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
  // The position vector after rounding each coordinate to a thousandth of an arc minute.
  void SetFromPosition(const CGeoPos& pos);
  // The same for the other stored forms.
  void SetFromPosition(const LonLatPosition& pos);
  void SetFromPosition(const TaggedPosition& pos);

  double x = 0, y = 0, z = 0;
};

CVector3 Normalized(CVector3 v);
CVector3 VectorFromLatLon(double latitude, double longitude);
float RoundToMilliMinute(float degrees);
double LatitudeOf(const CVector3& v);
double LongitudeOf(const CVector3& v);
void LatLonFromVector(const CVector3& v, double& latitude, double& longitude);
void LatLonFromVectorF(const CVector3& v, float& latitude, float& longitude);

// Constants of the vector toolkit.
double EarthRadius();
double Wgs84A();
double Wgs84B();
double Wgs84E2();
double MeridianCircumference();  // km
double Cos10km();
double Cos1km();
double DegToRadV();  // degrees to radians, 0.017453292519943
double PiV();        // 3.141592653589793
