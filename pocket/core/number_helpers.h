// Small numeric chores shared by the whole glide computer: rounding with a tolerance,
// rounding to decimals, stepping a value to the next multiple, angle arithmetic and the
// random helpers.
#pragma once
#include "base/wintypes.h"

inline constexpr double kPi = 3.141592654;
inline constexpr double kRadToDeg = 180.0 / kPi;
inline constexpr float kRadToDegF = float(180.0 / kPi);

int IntFloor(double x);
int IntCeil(double x);
int IntRound(double x);  // halves away from zero
double RoundDecimals(double x, short decimals);
double RoundDecimalsF(float x, short decimals);
void RoundDecimalsInPlace(double& x, short decimals);
void RoundDecimalsInPlaceF(float& x, short decimals);
// Moves the value to the next multiple of |step| in the direction of step's sign, also
// when it already lies on one (the + and - buttons of the settings pages). Step 0: no change.
void SnapToNextMultiple(float& value, float step);

// Into [0, 2 pi) for any input: an infinite or NaN angle gives 0, so that the loops of
// the callers that step a bearing towards this one always end.
double WrapAngle(double a);
double AddAngles(double a, double b);     // a + b into [0, 2 pi), as WrapAngle
double ModPositive(double x, double m);   // an exact negative multiple of m gives m
float AngleDiff(float a, float b);        // b - a into [-pi, pi]

// The platform's random value modulo n (n >= 1).
unsigned RandomIndex(unsigned n);
// The shared generator's next value modulo 36 as '0'-'9', 'a'-'z'.
wchar_t RandomBase36Char();
// The same digit mapping for a given generator value.
wchar_t Base36Char(unsigned value);
