#include "Sorvane/src/FileIO/Vector3.h"

#include "Sorvane/src/FileIO/GeoMath.h"
#include "Sorvane/src/FileIO/GeoPos.h"

namespace {
constexpr double kDegToRad = 0.017453292519943;
}

CVector3::CVector3(double latitude, double longitude) { *this = VectorFromLatLon(latitude, longitude); }

CVector3 Normalized(CVector3 v) {
  v.Normalize();
  return v;
}

CVector3 VectorFromLatLon(double latitude, double longitude) {
  double la = latitude * kDegToRad, lo = longitude * kDegToRad;
  return {std::cos(la) * std::cos(lo), std::cos(la) * std::sin(lo), std::sin(la)};
}

float RoundToMilliMinute(float degrees) {
  double x = degrees;
  double s = x >= 0 ? 1.0 : -1.0;
  return static_cast<float>(s * static_cast<int>(std::fabs(x) * 60000 + 0.5) * (1.0 / 60000));
}

void CVector3::SetFromPosition(const CGeoPos& pos) {
  *this = VectorFromLatLon(RoundToMilliMinute(pos.Latitude()), RoundToMilliMinute(pos.Longitude()));
}

void CVector3::SetFromPosition(const LonLatPosition& pos) {
  *this = VectorFromLatLon(RoundToMilliMinute(pos.latitude), RoundToMilliMinute(pos.longitude));
}

void CVector3::SetFromPosition(const TaggedPosition& pos) {
  *this = VectorFromLatLon(RoundToMilliMinute(pos.latitude), RoundToMilliMinute(pos.longitude));
}

double LatitudeOf(const CVector3& v) { return SafeAsin(v.z) / kDegToRad; }

double LongitudeOf(const CVector3& v) {
  if (v.x == 0) return v.y >= 0 ? 90 : -90;
  double r = std::atan(v.y / v.x) / kDegToRad;
  if (v.x < 0) r += 180;
  if (r > 180) r -= 360;
  return r;
}

void LatLonFromVector(const CVector3& v, double& latitude, double& longitude) {
  latitude = LatitudeOf(v);
  longitude = LongitudeOf(v);
}

void LatLonFromVectorF(const CVector3& v, float& latitude, float& longitude) {
  latitude = static_cast<float>(LatitudeOf(v));
  longitude = static_cast<float>(LongitudeOf(v));
}

double EarthRadius() { return 6371000; }
double Wgs84A() { return 6378137; }
double Wgs84B() { return 6356752.31; }
double Wgs84E2() { return 0.00669438131684415; }
double MeridianCircumference() { return 40007.862903925; }
double Cos10km() { return 0.9999987681588577; }
double Cos1km() { return 0.999999987681586; }
double DegToRadV() { return kDegToRad; }
double PiV() { return 3.141592653589793; }
