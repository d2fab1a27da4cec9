// The coordinate and altitude texts of OpenAir airspace files.
#pragma once

#include "base/cstring.h"

// Forms, tried in this order ("," and ";" count as blanks):
//   DD:MM:SS H DDD:MM:SS H            seconds
//   DD:MM.mmm H DDD:MM.mmm H          a decimal fraction of a minute, any number of digits
//   DD:MM:SS:hh H DDD:MM:SS:hh H      seconds and hundredths
//   DD.dddd H DDD.dddd H              decimal degrees
// Only upper-case S and W make a value negative. False (logged) for anything else.
bool ParseOpenAirCoordinate(const CString& text, double& latitude, double& longitude);

// "SFC"/"GND" (0, ground), "MSL" (2), "UNL"/"UNLIM"/"UNLTD"/"UNLTD." (3), "FL65" (1, level
// 65), "FT5000"/"GND5000" (2, feet), or a number in feet or with "m" in metres, above
// ground when the text says "GND" or "AGL", else above mean sea level. References as in
// AirspaceRecord; values in metres or the flight level. False (logged) when the text
// holds none of these: the limit then stays as it was.
bool ParseOpenAirAltitude(const CString& text, int& reference, double& value);
