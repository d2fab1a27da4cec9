#include "Sorvane/src/FileIO/ValueFormat.h"

#include <cstdio>

#include "Sorvane/src/FileIO/GeoMath.h"
#include "base/locale_info.h"

namespace {

std::string gDateFormat;
std::string gTimeFormatOverride;

std::string LocaleText(LCTYPE type, int size) {
  char buf[16] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buf, size) <= 0) return std::string();
  return buf;
}

std::string ReplaceDots(std::string text) {
  char sep = GetDecimalSeparator();
  for (char& c : text) {
    if (c == '.') c = sep;
  }
  return text;
}

}  // namespace

std::string FormatDouble(const std::string& format, double value) {
  char buf[512];
  std::snprintf(buf, sizeof buf, format.c_str(), value);
  return buf;
}

std::string GroupThousands(const std::string& number) {
  size_t sep = number.find(GetDecimalSeparator());
  std::string integer = sep == std::string::npos ? number : number.substr(0, sep);
  std::string sign;
  if (!integer.empty() && (integer[0] == '-' || integer[0] == '+')) {
    sign = integer.substr(0, 1);
    integer.erase(0, 1);
  }
  std::string tail;
  while (integer.size() > 3) {
    tail = '.' + integer.substr(integer.size() - 3) + tail;
    integer.erase(integer.size() - 3);
  }
  std::string result = sign + integer + tail;
  if (sep != std::string::npos) result += number.substr(sep);
  return result;
}

void SetDateFormat(const std::string& format) { gDateFormat = format; }

std::string GetDateFormat() {
  if (!gDateFormat.empty()) return gDateFormat;
  std::string s = LocaleText(LOCALE_SDATE, 3);
  std::string order = LocaleText(LOCALE_IDATE, 2);
  if (order == "0") gDateFormat = "%m" + s + "%d" + s + "%Y";
  else if (order == "1") gDateFormat = "%d" + s + "%m" + s + "%Y";
  else if (order == "2") gDateFormat = "%Y" + s + "%m" + s + "%d";
  else gDateFormat = "%d.%m.%Y";
  return gDateFormat;
}

std::string FormatDate(const std::tm& date) {
  char buf[128] = {};
  std::strftime(buf, sizeof buf, GetDateFormat().c_str(), &date);
  return buf;
}

void SetTimeFormat(const std::string& format) { gTimeFormatOverride = format; }

std::string GetTimeFormat(bool withMinutes, bool withSeconds) {
  if (!gTimeFormatOverride.empty()) return gTimeFormatOverride;
  std::string s = LocaleText(LOCALE_STIME, 5);
  std::string clock = LocaleText(LOCALE_ITIME, 2);
  if (clock == "0") {
    std::string f = "%I";
    if (withMinutes) {
      f += s + "%M";
      if (withSeconds) f += s + "%S";
    }
    return f + " %p";
  }
  if (clock == "1") {
    std::string f = "%H";
    if (withMinutes) {
      f += s + "%M";
      if (withSeconds) f += s + "%S";
    } else {
      f += " h";
    }
    return f;
  }
  return "%H:%M";
}

std::string FormatTimeOfDay(int secondsOfDay, bool withMinutes, bool withSeconds) {
  std::tm t{};
  t.tm_year = 100;
  t.tm_mon = 0;
  t.tm_mday = 1;
  t.tm_hour = secondsOfDay / 3600;
  t.tm_min = (secondsOfDay % 3600) / 60;
  t.tm_sec = secondsOfDay % 60;
  t.tm_isdst = -1;
  std::mktime(&t);  // rolls 24 hours and more over into the next day
  char buf[64] = {};
  std::strftime(buf, sizeof buf, GetTimeFormat(withMinutes, withSeconds).c_str(), &t);
  return buf;
}

std::string GetTimeSpanFormat(bool withMinutes, bool withSeconds) {
  std::string f = "%H";
  if (withMinutes) {
    f += ":%M";
    if (withSeconds) f += ":%S";
  }
  return f;
}

std::string FormatSpanWith(long long seconds, const std::string& format) {
  std::string out;
  char buf[32];
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    char code = format[++i];
    switch (code) {
      case 'H': std::snprintf(buf, sizeof buf, "%02lld", (seconds / 3600) % 24); out += buf; break;
      case 'M': std::snprintf(buf, sizeof buf, "%02lld", (seconds / 60) % 60); out += buf; break;
      case 'S': std::snprintf(buf, sizeof buf, "%02lld", seconds % 60); out += buf; break;
      case 'D': std::snprintf(buf, sizeof buf, "%lld", seconds / 86400); out += buf; break;
      default: out += code; break;
    }
  }
  return out;
}

std::string FormatTimeSpan(long long seconds, bool withMinutes, bool withSeconds) {
  return FormatSpanWith(seconds, GetTimeSpanFormat(withMinutes, withSeconds));
}

std::string FormatDuration(long long seconds) {
  return FormatSpanWith(seconds, seconds >= 3600 ? "%H:%M:%S" : "%M:%S");
}

std::string FormatBytes(int bytes) {
  char buf[64];
  if (bytes < 51201) std::snprintf(buf, sizeof buf, "%d bytes", bytes);
  else if (bytes <= 1048576) std::snprintf(buf, sizeof buf, "%d KB", RoundHalfAwayD(bytes / 1024.0));
  else std::snprintf(buf, sizeof buf, "%.2f MB", bytes / 1048576.0);
  return buf;
}

std::string FormatKilobytes(int kilobytes) {
  char buf[64];
  if (kilobytes < 1025) std::snprintf(buf, sizeof buf, "%d KB", kilobytes);
  else if (kilobytes <= 1048576) std::snprintf(buf, sizeof buf, "%d MB", RoundHalfAwayD(kilobytes / 1024.0));
  else std::snprintf(buf, sizeof buf, "%.2f GB", kilobytes / 1048576.0);
  return buf;
}

std::string FormatFloat(float value, const std::string& format) { return FormatDouble(format, value); }

std::string FormatText(const std::string& text, const std::string& format) {
  if (text.empty()) return std::string();
  char buf[512];
  std::snprintf(buf, sizeof buf, format.c_str(), text.c_str());
  return buf;
}

std::string FormatPercent(double part, double whole, const std::string& format) {
  std::string text;
  if (whole != 0) text = FormatDouble(format, part / whole * 100);
  return text + "%";
}

std::string FormatWithIndex(double value, double index, bool useIndex, const std::string& format) {
  if (!(value > 0)) return "-";
  std::string text;
  if (useIndex && index != 0) {
    char buf[512];
    std::snprintf(buf, sizeof buf, (format + " (Index=%d)").c_str(), value / index * 100, static_cast<int>(index));
    text = buf;
  } else {
    text = FormatDouble(format, value);
  }
  return GroupThousands(ReplaceDots(text));
}
