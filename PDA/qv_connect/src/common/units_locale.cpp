#include "PDA/qv_connect/src/common/units_locale.h"

#include <atomic>
#include <mutex>

#include "base/locale_info.h"

namespace {

std::atomic<int> gDefaultUnit{kUnitKm};
std::mutex gCacheLock;
bool gHaveDecimal = false;
wchar_t gDecimal = L'.';
bool gHaveDateFormat = false;
CString gDateFormat;

CString LocaleText(LCTYPE type, int capacity) {
  std::wstring buffer(static_cast<size_t>(capacity) + 1, L'\0');
  if (GetLocaleInfo(LOCALE_USER_DEFAULT, type, buffer.data(), capacity + 1) <= 0) return CString();
  return CString(buffer.c_str());
}

}  // namespace

wchar_t GetDecimalSeparator() {
  std::lock_guard<std::mutex> guard(gCacheLock);
  if (!gHaveDecimal) {
    const CString text = LocaleText(LOCALE_SDECIMAL, 10);
    gDecimal = text.IsEmpty() ? L'.' : text[0];
    gHaveDecimal = true;
  }
  return gDecimal;
}

CString GetDateFormatText() {
  std::lock_guard<std::mutex> guard(gCacheLock);
  if (!gHaveDateFormat) {
    const CString separator = LocaleText(LOCALE_SDATE, 6);
    const CString order = LocaleText(LOCALE_IDATE, 4);
    if (order == L"0") gDateFormat = L"%m" + separator + L"%d" + separator + L"%Y";
    else if (order == L"1") gDateFormat = L"%d" + separator + L"%m" + separator + L"%Y";
    else if (order == L"2") gDateFormat = L"%Y" + separator + L"%m" + separator + L"%d";
    else gDateFormat = L"%d.%m.%Y";
    gHaveDateFormat = true;
  }
  return gDateFormat;
}

CString GetTimeFormatText(bool withMinutes, bool withSeconds) {
  const CString separator = LocaleText(LOCALE_STIME, 10);
  const CString clock = LocaleText(LOCALE_ITIME, 4);
  CString format;
  if (clock == L"0") {
    format = L"%I";
    if (withMinutes) {
      format += separator + L"%M";
      if (withSeconds) format += separator + L"%S";
    }
    format += L" %p";
  } else if (clock == L"1") {
    format = L"%H";
    if (withMinutes) {
      format += separator + L"%M";
      if (withSeconds) format += separator + L"%S";
    } else {
      format += L" h";
    }
  } else {
    format = L"%H:%M";
  }
  return format;
}

void SetDefaultDistanceUnit(int unit) { gDefaultUnit = unit; }
int GetDefaultDistanceUnit() { return gDefaultUnit; }

CString DistanceUnitName(int unit) {
  switch (unit) {
    case kUnitKm: return L"km";
    case kUnitM: return L"m";
    case kUnitNm: return L"nm";
    case kUnitSm: return L"sm";
    default: return CString();
  }
}

CString FormatDistance(double metres, bool withUnit, int unit, const wchar_t* format) {
  if (unit == kUnitDefault) unit = gDefaultUnit;
  double value = metres;
  switch (unit) {
    case kUnitKm: value = metres * 0.001; break;
    case kUnitNm: value = metres / 1852.0; break;
    case kUnitSm: value = metres / 1609.0; break;
    default: break;
  }
  CString text = FormatDouble(value, format);
  text.Replace(L'.', GetDecimalSeparator());
  text = FormatThousands(text);
  if (withUnit) text += L" " + DistanceUnitName(unit);
  return text;
}

CString FormatThousands(const CString& text) {
  const int cut = text.Find(GetDecimalSeparator());
  CString integer = cut < 0 ? text : text.Left(cut);
  const CString decimals = cut < 0 ? CString() : text.Mid(cut);
  CString groups;
  while (integer.GetLength() > 3) {
    groups = L"." + integer.Right(3) + groups;
    integer = integer.Left(integer.GetLength() - 3);
  }
  return integer + groups + decimals;
}

CString FormatDouble(double value, const wchar_t* format) {
  CString text;
  text.Format(format, value);
  return text;
}

wchar_t* FormatDigits(long long value, wchar_t* buffer, int size, int minDigits) {
  if (!buffer || size < 2) return nullptr;
  const bool negative = value < 0;
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
  int pos = size - 1;
  buffer[pos] = L'\0';
  int digits = 0;
  do {
    if (pos == 0) return nullptr;
    buffer[--pos] = static_cast<wchar_t>(L'0' + magnitude % 10);
    magnitude /= 10;
    ++digits;
  } while (magnitude > 0 || digits < minDigits);
  if (negative) {
    if (pos == 0) return nullptr;
    buffer[--pos] = L'-';
  }
  return buffer + pos;
}

void ResetLocaleCachesForTests() {
  std::lock_guard<std::mutex> guard(gCacheLock);
  gHaveDecimal = false;
  gHaveDateFormat = false;
}
