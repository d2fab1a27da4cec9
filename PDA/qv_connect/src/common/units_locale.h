// Distances, numbers, dates and times as the pilot sees them: the distance unit chosen in the
// glide computer and the separators and orders of the handheld's regional settings.
#pragma once

#include "base/cstring.h"

enum DistanceUnit { kUnitDefault = 0, kUnitKm = 1, kUnitM = 2, kUnitNm = 3, kUnitSm = 4 };

// The first character of the user locale's decimal separator (read once).
wchar_t GetDecimalSeparator();
// A date format of the time formatter's codes ("%d", "%m", "%Y"), built once from the
// locale's date separator and short-date order.
CString GetDateFormatText();
// A time format of the time formatter's codes, built afresh from the locale's time separator
// and its 12/24-hour setting.
CString GetTimeFormatText(bool withMinutes, bool withSeconds);

void SetDefaultDistanceUnit(int unit);
int GetDefaultDistanceUnit();
// "km", "m", "nm", "sm".
CString DistanceUnitName(int unit);

// Metres in `unit` (0: the default unit) formatted with `format` ("%3.1f"), the locale's
// decimal separator and "." between groups of thousands; with the unit's name when asked.
CString FormatDistance(double metres, bool withUnit, int unit, const wchar_t* format);
// Puts "." between groups of three digits of the integer part (before the first decimal
// separator).
CString FormatThousands(const CString& text);
CString FormatDouble(double value, const wchar_t* format);
// Writes the decimal digits of a non-negative value right-aligned into `buffer` (its last
// position holds the terminator), padded with "0" to `minDigits`; answers the first digit.
// A negative value is written as its magnitude with a leading "-". Null when it does not fit.
wchar_t* FormatDigits(long long value, wchar_t* buffer, int size, int minDigits);

// Tests: forget the separators and formats read so far, so another locale is read afresh.
void ResetLocaleCachesForTests();
