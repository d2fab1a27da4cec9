#include "Sorvane/src/FileIO/GeoMath.h"

#include <algorithm>
#include <cmath>

#include "base/locale_info.h"

namespace {
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;
char gDecimalSeparator = 0;
}  // namespace

double SafeAsin(double x) {
  if (x >= 1) return kHalfPi;
  if (x <= -1) return -kHalfPi;
  return std::asin(x);
}

double SafeAcos(double x) {
  if (x >= 1) return 0;
  if (x <= -1) return kPi;
  return std::acos(x);
}

float RadToDegF(float x) { return static_cast<float>(x * 57.29577951308232); }
double RadToDegD(double x) { return x * 57.29577951308232; }
float DegToRadF(float x) { return static_cast<float>(x * 0.017453292519943295); }
double DegToRadD(double x) { return x * 0.017453292519943295; }
float SignOfF(float x) { return x >= 0 ? 1.0f : -1.0f; }
double SignOfD(double x) { return x >= 0 ? 1.0 : -1.0; }
int RoundHalfAwayF(float x) { return static_cast<int>(x > 0 ? x + 0.5f : x - 0.5f); }
int RoundHalfAwayD(double x) { return static_cast<int>(x > 0 ? x + 0.5 : x - 0.5); }

IntPoint RotatePoint(IntPoint p, double a) {
  return {RoundHalfAwayD(p.x * std::cos(a) + p.y * std::sin(a)), RoundHalfAwayD(p.y * std::cos(a) - p.x * std::sin(a))};
}

bool SegmentFootInt(IntPoint a, IntPoint b, IntPoint p, double& distance, IntPoint& foot) {
  double ux = b.x - a.x, uy = b.y - a.y;
  double wx = p.x - a.x, wy = p.y - a.y;
  double fx, fy;
  if (ux == 0) {
    distance = std::fabs(wx);
    fx = a.x;
    fy = a.y + wy;
  } else if (uy == 0) {
    distance = std::fabs(wy);
    fx = a.x + wx;
    fy = a.y;
  } else {
    double h = uy / ux;
    double x = (wy + wx / h) / (h + 1 / h);
    double y = h * x;
    distance = std::sqrt((wx - x) * (wx - x) + (wy - y) * (wy - y));
    fx = a.x + x;
    fy = a.y + y;
  }
  foot = {RoundHalfAwayD(fx), RoundHalfAwayD(fy)};
  auto between = [](int v, int e1, int e2) {
    return v >= std::min(e1, e2) - 2 && v <= std::max(e1, e2) + 2;
  };
  return between(foot.x, a.x, b.x) && between(foot.y, a.y, b.y);
}

int PressureAltitudeToQnh(int altitude, const double& qnh) {
  if (qnh == 1013.25) return altitude;
  double p = 1013.25 * std::pow(1 - 2.2569e-05 * altitude, 5.2558797);
  return RoundHalfAwayD(44308.56484558465 * (1 - std::pow(p / qnh, 0.1902631066688988)));
}

double PressureRatio(float a, float b) {
  return std::pow(1 - 2.2569e-05 * a, 5.2558797) / std::pow(1 - 2.2569e-05 * b, 5.2558797);
}

char GetDecimalSeparator() {
  if (gDecimalSeparator) return gDecimalSeparator;
  char buf[5] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buf, 5) > 0 && buf[0]) {
    gDecimalSeparator = buf[0];
    return gDecimalSeparator;
  }
  return '.';
}

void ResetDecimalSeparatorCache() { gDecimalSeparator = 0; }
