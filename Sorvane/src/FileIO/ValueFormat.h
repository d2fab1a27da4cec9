// Numbers as texts for the user: thousands groups, dates and times in the user's locale,
// time spans, byte counts, percentages and values with an index. Texts are single-byte.
#pragma once

#include <ctime>
#include <string>

// Groups the integer part in threes with a full stop ("1234567,8" gives "1.234.567,8"
// with a comma as the decimal separator). A leading minus sign is kept out of the groups.
std::string GroupThousands(const std::string& number);

void SetDateFormat(const std::string& format);
// The stored date format, or one built once from the locale's date order and separator.
std::string GetDateFormat();
std::string FormatDate(const std::tm& date);
// While a time format is stored it is answered instead of the locale's (the serial
// driver's flight list asks for "%H:%M:%S" whatever the locale); empty clears it.
void SetTimeFormat(const std::string& format);
std::string GetTimeFormat(bool withMinutes, bool withSeconds);
std::string FormatTimeOfDay(int secondsOfDay, bool withMinutes, bool withSeconds);
std::string GetTimeSpanFormat(bool withMinutes, bool withSeconds);
std::string FormatTimeSpan(long long seconds, bool withMinutes, bool withSeconds);
std::string FormatDuration(long long seconds);
std::string FormatBytes(int bytes);
std::string FormatKilobytes(int kilobytes);
std::string FormatFloat(float value, const std::string& format);
std::string FormatText(const std::string& text, const std::string& format);
std::string FormatPercent(double part, double whole, const std::string& format);
std::string FormatWithIndex(double value, double index, bool useIndex, const std::string& format);

// Formats with a time span's codes: %H hours within the day, %M, %S, %D days, %% percent.
std::string FormatSpanWith(long long seconds, const std::string& format);
// printf with one double argument (formats come from the library's own callers).
std::string FormatDouble(const std::string& format, double value);
