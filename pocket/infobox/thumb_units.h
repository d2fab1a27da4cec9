// Units and number texts shared by the info-box kinds. A shown value is the internal value
// (m, km, km/h, m/s) times the factor of the unit the pilot chose for its quantity class.
#pragma once

#include <cfloat>

#include "base/cstring.h"
#include "pocket/core/text_format.h"

// Quantity classes: the index into gUnitChoice.
enum ThumbQuantity : int {
  QuantityAltitude = 0,
  QuantityArrival = 1,
  QuantityDistance = 2,
  QuantityVertical = 3,
  QuantitySpeed = 4,
};

// The unit number chosen for a quantity class (a broken setting falls back to row 0's kin:
// m, m, km, m/s, km/h).
int ThumbUnit(int quantity);
// A unit number kept in its own setting (VOR and ETA units), checked.
int CheckedUnit(int unit, int fallback);
inline double UnitFactor(int unit) { return gUnitFactor[unit]; }
inline LPCTSTR UnitName(int unit) { return gUnitName[unit]; }

// printf-style text of one number.
CString NumberText(LPCTSTR format, double value);
// Rounds to single precision, as the boxes do before choosing a format.
inline double Single(double value) { return double(float(value)); }
// Distance text of the goal and next-point boxes: "%.2f" below 9.95, "%.1f" below 99.95,
// else "%.0f" (prefix goes before the number).
CString DistanceText(double shown, LPCTSTR prefix = L"");
// Degrees of an angle in radians (with the program's pi).
inline double Degrees(double radians) { return radians * (180.0 / 3.141592654); }
// True for the markers of a value that is not there.
inline bool IsNone(float value) { return value == FLT_MAX || value == -FLT_MAX; }
