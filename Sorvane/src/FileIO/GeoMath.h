// Number helpers of the geographic code: degree and radian conversion, limited arcsine
// and arccosine, rounding, sign, integer point rotation and barometric helpers.
#pragma once

struct IntPoint {
  int x = 0;
  int y = 0;
};

double SafeAsin(double x);
double SafeAcos(double x);
float RadToDegF(float x);
double RadToDegD(double x);
float DegToRadF(float x);
double DegToRadD(double x);
float SignOfF(float x);
double SignOfD(double x);
// Halves go away from zero: 2.5 gives 3, -2.5 gives -3.
int RoundHalfAwayF(float x);
int RoundHalfAwayD(double x);
IntPoint RotatePoint(IntPoint p, double angle);
// PerpendicularFoot in integer coordinates; true when the foot lies between the ends with
// a margin of 2 units on each axis.
bool SegmentFootInt(IntPoint a, IntPoint b, IntPoint p, double& distance, IntPoint& foot);
int PressureAltitudeToQnh(int altitude, const double& qnh);
double PressureRatio(float altitudeA, float altitudeB);
// The first character of the locale's decimal separator, cached after the first query; a
// full stop when the locale cannot tell.
char GetDecimalSeparator();
// Forgets the cached separator (after a locale change in tests).
void ResetDecimalSeparatorCache();
