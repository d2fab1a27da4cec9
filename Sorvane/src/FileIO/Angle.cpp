/*
 * Folds directions in degrees; the difference functions correct by one turn at most, so their
 * inputs must lie within 360 of each other.
 */
#include "Sorvane/src/FileIO/Angle.h"

#include <cmath>
#include <cstdlib>

double CAngle::Normalize(double degrees) { return std::fmod(degrees, 360.0); }

double SignedAngleDifference(double a, double b) {
  double d = a - b;
  if (d > 180) return d - 360;
  if (d < -180) return d + 360;
  return d;
}

double ClockwiseAngle(double a, double b) { return b >= a ? b - a : 360 - (a - b); }

double MeanDirection(double a, double b) {
  double m = (a + b) / 2;
  // 350 and 10 average 180, on the far side; adding 180 gives 360, reduced to 0.
  if (std::fabs(a - b) >= 180) return std::fmod(m + 180, 360.0);
  return m;
}
