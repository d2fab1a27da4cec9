#include "Sorvane/src/FileIO/GeoPos.h"

#include <cmath>
#include <cstring>

#include "Sorvane/src/FileIO/DMSCoord.h"
#include "Sorvane/src/FileIO/GeoMath.h"
#include "mfc/archive.h"
#include "mfc/file.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
}

bool CGeoPos::SetLatitude(const float& latitude) {
  lat_ = latitude;
  return latitude >= -90.0f && latitude <= 90.0f;
}

bool CGeoPos::SetLongitude(const float& longitude) {
  lon_ = longitude;
  return longitude >= -180.0f && longitude <= 180.0f;
}

bool CGeoPos::Set(float latitude, float longitude) {
  bool latOk = SetLatitude(latitude);
  bool lonOk = SetLongitude(longitude);
  return latOk && lonOk;
}

bool CGeoPos::SetRadians(float latitude, float longitude) { return Set(RadToDegF(latitude), RadToDegF(longitude)); }

void CGeoPos::GetRadians(float& latitude, float& longitude) const {
  latitude = DegToRadF(lat_);
  longitude = DegToRadF(lon_);
}

void CGeoPos::GetRadians(double& latitude, double& longitude) const {
  latitude = DegToRadD(lat_);
  longitude = DegToRadD(lon_);
}

bool CGeoPos::IsNear(const CGeoPos& other, const double& tolerance) const {
  return std::fabs(lat_ - other.lat_) < tolerance && std::fabs(lon_ - other.lon_) < tolerance;
}

std::string CGeoPos::Format() const { return FormatLatitude(lat_) + " " + FormatLongitude(lon_); }

void CGeoPos::Read(CFile& file) {
  float v[2] = {};
  file.Read(&v[1], 4);
  file.Read(&v[0], 4);
  lat_ = v[0];
  lon_ = v[1];
}

void CGeoPos::Write(CFile& file) const {
  file.Write(&lon_, 4);
  file.Write(&lat_, 4);
}

void CGeoPos::Serialize(CArchive& archive) {
  DWORD latitude = 0, longitude = 0;
  if (archive.IsLoading()) {
    archive >> latitude >> longitude;
    std::memcpy(&lat_, &latitude, 4);
    std::memcpy(&lon_, &longitude, 4);
  } else {
    std::memcpy(&latitude, &lat_, 4);
    std::memcpy(&longitude, &lon_, 4);
    archive << latitude << longitude;
  }
}

double FlatDistance(const CGeoPos& a, const CGeoPos& b) {
  double meanLat = (a.Latitude() + b.Latitude()) / 2.0;
  double y = (a.Latitude() - b.Latitude()) * 111194.9267;
  double x = (a.Longitude() - b.Longitude()) * 111194.9267 * std::cos(meanLat * 0.017453292);
  return std::sqrt(x * x + y * y);
}

double PositionCourse(const CGeoPos& a, const CGeoPos& b) {
  double la, lo_a, lb, lo_b;
  a.GetRadians(la, lo_a);
  b.GetRadians(lb, lo_b);
  double dlon = lo_b - lo_a;
  double t = std::atan2(std::sin(dlon) * std::cos(la), std::sin(la) * std::cos(lb) - std::cos(la) * std::sin(lb) * std::cos(dlon));
  return 180 - RadToDegD(std::fmod(t, 2 * kPi));
}

bool PerpendicularFoot(const CGeoPos& a, const CGeoPos& b, const CGeoPos& p, double& distance, CGeoPos& foot) {
  float uLat = b.Latitude() - a.Latitude(), uLon = b.Longitude() - a.Longitude();
  float wLat = p.Latitude() - a.Latitude(), wLon = p.Longitude() - a.Longitude();
  float fLat, fLon;
  if (uLon == 0) {
    distance = std::fabs(wLon);
    fLat = a.Latitude() + wLat;
    fLon = a.Longitude();
  } else if (uLat == 0) {
    distance = std::fabs(wLat);
    fLat = a.Latitude();
    fLon = a.Longitude() + wLon;
  } else {
    float h = uLat / uLon;
    float x = (wLat + wLon / h) / (h + 1 / h);
    float y = h * x;
    distance = std::sqrt((wLon - x) * (wLon - x) + (wLat - y) * (wLat - y));
    fLat = a.Latitude() + y;
    fLon = a.Longitude() + x;
  }
  foot.SetLongitude(fLon);
  foot.SetLatitude(fLat);
  auto between = [](float v, float e1, float e2) {
    v = std::fabs(v), e1 = std::fabs(e1), e2 = std::fabs(e2);
    return v >= std::fmin(e1, e2) && v <= std::fmax(e1, e2);
  };
  return between(fLon, a.Longitude(), b.Longitude()) && between(fLat, a.Latitude(), b.Latitude());
}

bool IntersectRadials(const CGeoPos& p1, double course1, const CGeoPos& p2, double course2, CGeoPos& out) {
  double f1 = DegToRadD(p1.Latitude()), x1 = -DegToRadD(p1.Longitude());
  double f2 = DegToRadD(p2.Latitude()), x2 = -DegToRadD(p2.Longitude());
  double t1 = DegToRadD(course1), t2 = DegToRadD(course2);
  double s1 = std::sin((f1 - f2) / 2), s2 = std::sin((x1 - x2) / 2);
  double d12 = 2 * SafeAsin(std::sqrt(s1 * s1 + std::cos(f1) * std::cos(f2) * s2 * s2));
  double a = SafeAcos((std::sin(f2) - std::sin(f1) * std::cos(d12)) / (std::sin(d12) * std::cos(f1)));
  double t12 = std::sin(x2 - x1) < 0 ? a : 2 * kPi - a;
  double b = SafeAcos((std::sin(f1) - std::sin(f2) * std::cos(d12)) / (std::sin(d12) * std::cos(f2)));
  double t21 = std::sin(x1 - x2) < 0 ? b : 2 * kPi - b;
  double g1 = std::fmod(t1 - t12 + kPi, 2 * kPi) - kPi;
  double g2 = std::fmod(t21 - t2 + kPi, 2 * kPi) - kPi;
  if (!(std::sin(g1) * std::sin(g2) > std::sqrt(1e-15))) return false;
  g1 = std::fabs(g1);
  g2 = std::fabs(g2);
  double g3 = SafeAcos(std::sin(g1) * std::sin(g2) * std::cos(d12) - std::cos(g1) * std::cos(g2));
  double d13 = SafeAsin(std::sin(g2) * std::sin(d12) / std::sin(g3));
  double f3 = SafeAsin(std::cos(t1) * std::sin(d13) * std::cos(f1) + std::cos(d13) * std::sin(f1));
  double dx = SafeAsin(std::sin(t1) * std::sin(d13) / std::cos(f3));
  double x3 = std::fmod(x1 - dx + kPi, 2 * kPi) - kPi;
  out.SetLatitude(static_cast<float>(RadToDegD(f3)));
  out.SetLongitude(static_cast<float>(-RadToDegD(x3)));
  return true;
}

void ProjectPosition(CGeoPos& out, const CGeoPos& start, double course, double distance) {
  double f1 = start.Latitude() * 0.0174532925199433, l1 = start.Longitude() * 0.0174532925199433;
  double t = course * 0.0174532925199433;
  double d = distance * 1.5706706731410456e-07;
  double f2 = SafeAsin(std::cos(t) * std::cos(f1) * std::sin(d) + std::cos(d) * std::sin(f1));
  double l2 = l1;
  if (std::cos(f2) != 0) l2 = std::fmod(SafeAsin(std::sin(d) * std::sin(t) / std::cos(f2)) + l1 + kPi, 2 * kPi) - kPi;
  out.SetLatitude(static_cast<float>(f2 / 0.0174532925199433));
  out.SetLongitude(static_cast<float>(l2 / 0.0174532925199433));
}
