#include "number_helpers.h"

#include <cmath>
#include <numbers>
#include <random>

#include "log_file.h"
#include "mersenne.h"

int IntFloor(double x) {
  const int t = int(x + 1e-6);
  return x > -1e-6 ? t : int(x + 1e-6) - 1;
}

int IntCeil(double x) {
  const int t = int(x - 1e-6);
  return x > 1e-6 ? t + 1 : t;
}

int IntRound(double x) { return x >= 0 ? int(x + 0.5) : int(x - 0.5); }

double RoundDecimals(double x, short decimals) {
  const double scale = std::pow(10.0, decimals);
  return IntRound(x * scale) / scale;
}

double RoundDecimalsF(float x, short decimals) { return RoundDecimals(double(x), decimals); }
void RoundDecimalsInPlace(double& x, short decimals) { x = RoundDecimals(x, decimals); }
void RoundDecimalsInPlaceF(float& x, short decimals) { x = float(RoundDecimalsF(x, decimals)); }

void SnapToNextMultiple(float& value, float step) {
  if (step == 0.0f) return;
  const double v = RoundDecimals(value, 3);
  const double s = RoundDecimals(step, 3);
  const int k = IntCeil(v / s + 1e-5);
  value = float(RoundDecimals(k * s, 3));
}

double WrapAngle(double a) {
  constexpr double kTwoPi = 2 * std::numbers::pi;
  // An infinite or NaN angle has no place on the circle; far-away angles would make the
  // stepping below take for ever (1e30 - 2 pi is 1e30 again).
  if (!std::isfinite(a)) return 0;
  if (std::fabs(a) > 8 * kTwoPi) a = std::fmod(a, kTwoPi);
  while (a >= kTwoPi) a -= kTwoPi;
  while (a < 0) a += kTwoPi;
  // Adding 2 pi to a tiny negative angle can round up to 2 pi itself.
  return a < kTwoPi ? a : 0;
}

double AddAngles(double a, double b) { return WrapAngle(a + b); }

double ModPositive(double x, double m) {
  if (x >= 0) return x - std::trunc(x / m) * m;
  return x + (1 - std::trunc(x / m)) * m;
}

float AngleDiff(float a, float b) {
  constexpr float kPiF = std::numbers::pi_v<float>;
  if (a <= b) {
    const float d = b - a;
    return d > kPiF ? d - 2 * kPiF : d;
  }
  float c = a - b;
  if (c > kPiF) c -= 2 * kPiF;
  return -c;
}

unsigned RandomIndex(unsigned n) {
  thread_local std::mt19937 platformRandom{std::random_device{}()};
  const unsigned r = unsigned(platformRandom()) % n;
  if (r >= n) WriteLogLine(L"E: Wrong random number!\r\n");
  return r;
}

wchar_t Base36Char(unsigned value) {
  const unsigned d = value % 36;
  return d < 10 ? wchar_t(L'0' + d) : wchar_t(L'a' + d - 10);
}

wchar_t RandomBase36Char() { return Base36Char(MtRandom()); }
