/*
 * Converts between signed decimal degrees and degrees, minutes and fraction, and computes
 * distances and courses on a sphere. CGeoCoord keeps the sign of a decimal value in its
 * hemisphere, and GetDegrees applies it again. The free functions take plain degrees, convert them
 * to radians inside and keep no state.
 */
#include "PDA/qv_connect/src/common/geo.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kEarthDiameter = 12742000.0;

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

}  // namespace

// A resolution of 0 selects the default of 100. It is set before the body runs because the split
// scales the fraction by it.
CGeoCoord::CGeoCoord(double degrees, bool isLongitude, int resolution)
    : m_resolution(resolution == 0 ? kDefaultResolution : resolution) {
  SetDegrees(degrees, isLongitude);
}

CGeoCoord::CGeoCoord(int degrees, int minutes, int fraction, int hemisphere, int resolution)
    : m_resolution(resolution == 0 ? kDefaultResolution : resolution) {
  Set(degrees, minutes, fraction, hemisphere);
}

void CGeoCoord::Set(int degrees, int minutes, int fraction, int hemisphere) {
  m_hemisphere = hemisphere;
  const int limit = hemisphere == kHemisphereNorth || hemisphere == kHemisphereSouth ? 90 : 180;
  m_degrees = Clamp(degrees, -limit, limit);
  m_minutes = Clamp(minutes, 0, 59);
  m_fraction = Clamp(fraction, 0, m_resolution - 1);
}

void CGeoCoord::SetDegrees(double value, bool isLongitude) {
  const double limit = isLongitude ? 180.0 : 90.0;
  if (!isLongitude) {
    // A latitude of 100 folds over the pole to 90 - 10 = 80; a longitude of 190 wraps to 10 - 180
    // = -170.
    if (value > 90.0) value = 90.0 - std::fmod(value, 90.0);
    else if (value < -90.0) value = -90.0 - std::fmod(value, 90.0);
  } else {
    if (value > 180.0) value = std::fmod(value, 180.0) - 180.0;
    else if (value < -180.0) value = std::fmod(value, 180.0) + 180.0;
  }
  // NaN fails both comparisons, and an infinite input has become NaN in fmod; either ends as zero
  // degrees.
  if (!(value >= -limit && value <= limit)) {  // also NaN
    m_degrees = m_minutes = m_fraction = 0;
    m_hemisphere = isLongitude ? kHemisphereEast : kHemisphereNorth;
    return;
  }
  const int intLimit = static_cast<int>(limit);
  const double magnitude = std::fabs(value);
  // With resolution 1000, 47.5125 gives 47 degrees, 0.5125 * 60 = 30.75 and so 30 minutes, and
  // 0.0125 * 60000 = 750 as the fraction.
  m_degrees = static_cast<int>(magnitude);
  m_minutes = static_cast<int>((magnitude - m_degrees) * 60.0);
  if (m_minutes == 60) {
    m_degrees = std::min(m_degrees + 1, intLimit);
    m_minutes = 0;
  }
  m_fraction = RoundToInt((magnitude - m_degrees - m_minutes / 60.0) * m_resolution * 60.0);
  if (isLongitude) m_hemisphere = value < 0 ? kHemisphereWest : kHemisphereEast;
  else m_hemisphere = value < 0 ? kHemisphereSouth : kHemisphereNorth;
  // Rounding can fill up the whole minute: 47.99999 at resolution 100 splits into 47, 59 and
  // 99.94, which rounds to 100 and has to be carried, giving 48 degrees 0 minutes.
  if (m_fraction == m_resolution) {
    m_fraction = 0;
    if (m_minutes == 59) {
      m_minutes = 0;
      m_degrees = std::min(m_degrees + 1, intLimit);
    } else {
      ++m_minutes;
    }
  }
}

double CGeoCoord::GetDegrees() const {
  // The minutes' share in single precision, as stored coordinates were always computed.
  const double minuteShare = static_cast<double>(static_cast<float>(m_minutes) * (1.0f / 60.0f));
  const double value = m_degrees + minuteShare + static_cast<double>(m_fraction) / (m_resolution * 60.0);
  return m_hemisphere == kHemisphereSouth || m_hemisphere == kHemisphereWest ? -value : value;
}

char CGeoCoord::HemisphereChar() const {
  switch (m_hemisphere) {
    case kHemisphereNorth: return 'N';
    case kHemisphereSouth: return 'S';
    case kHemisphereEast: return 'E';
    case kHemisphereWest: return 'W';
    default: return ' ';
  }
}

// The cast keeps the division from being an integer one; resolution must not be 0. Degrees 47,
// minutes 30, fraction 45 at resolution 60 give 30.75 / 60 + 47 = 47.5125.
double DmsToDegrees(int degrees, int minutes, int fraction, char letter, int resolution) {
  const double value = ((static_cast<double>(fraction) / resolution) + minutes) / 60.0 + degrees;
  return letter == 'W' || letter == 'S' ? -value : value;
}

double GeoDistance(double lat1, double lon1, double lat2, double lon2) {
  const double phi1 = DegToRad(lat1), phi2 = DegToRad(lat2);
  const double dPhi = std::sin((phi1 - phi2) / 2.0);
  const double dLambda = std::sin((DegToRad(lon1) - DegToRad(lon2)) / 2.0);
  const double h = dPhi * dPhi + std::cos(phi1) * std::cos(phi2) * dLambda * dLambda;
  // Rounding can lift the root slightly above 1 for points on opposite sides of the sphere, where
  // a plain asin would give NaN. One degree of latitude comes out as about 111195 m.
  return kEarthDiameter * ClampedAsin(std::sqrt(h));
}

double GeoBearing(double lat1, double lon1, double lat2, double lon2) {
  // For identical points atan2(0, 0) would make the result 180.
  if (lat1 == lat2 && lon1 == lon2) return 0.0;
  const double phi1 = DegToRad(lat1), phi2 = DegToRad(lat2);
  const double dLambda = DegToRad(lon2 - lon1);
  const double angle = std::atan2(std::cos(phi1) * std::sin(dLambda),
                                  std::sin(phi1) * std::cos(phi2) - std::cos(phi1) * std::sin(phi2) * std::cos(dLambda));
  // The angle is the mirrored bearing from the second point back to the first, so 180 minus it is
  // the course on arrival. Due east along the equator the angle is 90 and the course 90; due north
  // it is 180 and the course 0.
  return 180.0 - std::fmod(angle, 2.0 * std::numbers::pi) * 180.0 / std::numbers::pi;
}

// From 350 to 10 it is 360 - 340 = 20; from 10 to 350 it is 340.
double BearingDelta(double a, double b) { return b >= a ? b - a : 360.0 - (a - b); }

// The cast cuts toward zero, so negative values need the half subtracted: -2.5 becomes -3.
int RoundToInt(double x) { return x > 0 ? static_cast<int>(x + 0.5) : static_cast<int>(x - 0.5); }

double DegToRad(double x) { return x * std::numbers::pi / 180.0; }

double ClampedAsin(double x) {
  if (x >= 1.0) return std::numbers::pi / 2.0;
  if (x <= -1.0) return -std::numbers::pi / 2.0;
  return std::asin(x);
}
