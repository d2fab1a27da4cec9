/*
 * Does the arithmetic under the coordinate fields: distance on a sphere, degrees put together from
 * their parts, and the way back in SplitDegrees, which rounds through RoundToInt and so through
 * TruncToInt's range checks.
 */
#include "geo_math.h"

#include <algorithm>
#include <cmath>

namespace qvdata {

double GeoDistance(double lat1, double lon1, double lat2, double lon2) {
  constexpr double kRad = M_PI / 180.0;
  const double p1 = lat1 * kRad, p2 = lat2 * kRad;
  const double dp = std::sin((p1 - p2) / 2), dl = std::sin((lon1 - lon2) * kRad / 2);
  double h = dp * dp + std::cos(p1) * std::cos(p2) * dl * dl;
  // Rounding can lift h just above 1 for opposite points of the globe, and asin would then give
  // NaN.
  if (h > 1) h = 1;
  return 12742000.0 * std::asin(std::sqrt(h));
}

double DmsToDegrees(int degrees, int minutes, int fraction, wchar_t letter, int resolution) {
  const double value = (double(fraction) / resolution + minutes) / 60.0 + degrees;
  return letter == L'S' || letter == L'W' ? -value : value;
}

int RoundToInt(double x) { return TruncToInt(x > 0 ? x + 0.5 : x - 0.5); }

int TruncToInt(double x) {
  // NaN is unequal to itself. It and values past the range must go first, as converting them to
  // int is undefined.
  if (!(x == x)) return 0;
  if (x >= 2147483647.0) return 2147483647;
  if (x <= -2147483648.0) return -2147483647 - 1;
  return int(x);
}

SplitCoord SplitDegrees(double value, bool isLongitude, int resolution) {
  if (resolution == 0) resolution = 100;
  const double limit = isLongitude ? 180 : 90;
  // Values past the pole or the date line fold back onto the globe.
  if (isLongitude) {
    // 190 becomes 10 - 180 = -170, that is 170 W.
    if (value > 180) value = std::fmod(value, 180) - 180;
    else if (value < -180) value = std::fmod(value, 180) + 180;
  } else {
    if (value > 90) value = 90 - std::fmod(value, 90);
    else if (value < -90) value = -90 - std::fmod(value, 90);
  }
  SplitCoord c;
  c.hemisphere = isLongitude ? 'E' : 'N';
  // NaN fails both comparisons and comes back as zeros with N or E.
  if (!(value >= -limit && value <= limit)) return c;
  const double a = std::fabs(value);
  c.degrees = int(a);
  c.minutes = int((a - c.degrees) * 60);
  if (c.minutes >= 60) {
    c.degrees = std::min<int>(c.degrees + 1, int(limit));
    c.minutes = 0;
  }
  c.fraction = RoundToInt((a - c.degrees - c.minutes / 60.0) * resolution * 60);
  if (c.fraction < 0) c.fraction = 0;
  // With resolution 1000, 47.9999999 gives 47, 59 and a fraction rounded to 1000; the carry turns
  // that into 48, 0, 0.
  if (c.fraction >= resolution) {
    c.fraction = 0;
    if (++c.minutes >= 60) {
      c.minutes = 0;
      c.degrees = std::min<int>(c.degrees + 1, int(limit));
    }
  }
  if (value < 0) c.hemisphere = isLongitude ? 'W' : 'S';
  return c;
}

}  // namespace qvdata
