#include "text_format.h"

#include <cmath>
#include <cwchar>

#include "base/locale_info.h"
#include "base/ticks_time.h"
#include "number_helpers.h"

CString gLanguageName(L"English");

CString FormatCoordinate(BOOL isLatitude, double value, BOOL decimalMinutes) {
  if (value == -999.0) return CString(L"ERR");
  const double degrees = std::fabs(value * kRadToDeg);
  const wchar_t* hemisphere = isLatitude ? (value < 0 ? L"S" : L"N") : (value < 0 ? L"W" : L"E");
  CString format(isLatitude ? L"%02d" : L"%03d");
  CString text;
  if (decimalMinutes) {
    int whole = int(degrees);
    double minutes = RoundDecimals((degrees - whole) * 60.0, 3);
    if (minutes >= 60.0) {
      minutes = 0;
      ++whole;
    }
    format += L" %06.3f' ";
    format += hemisphere;
    text.Format(format, whole, minutes);
  } else {
    // Truncation with the program's tolerance, so that 30' does not show as 29' 59".
    const int total = IntFloor(degrees * 3600.0);
    format += L" %02d %02d ";
    format += hemisphere;
    text.Format(format, total / 3600, (total / 60) % 60, total % 60);
  }
  return text;
}

CString FormatLatitude(double value) { return FormatCoordinate(TRUE, value, TRUE); }
CString FormatLongitude(double value) { return FormatCoordinate(FALSE, value, TRUE); }

double ParseCoordinate(const CString& input) {
  CString text = input;
  text.MakeUpper();
  text.Replace(L'\u00B0', L' ');
  text.Replace(L'\'', L' ');
  text.Replace(L'"', L' ');
  text.Replace(L':', L' ');
  text.Replace(L',', L'.');
  double sign = 1;
  int cut = text.Find(L'S');
  if (cut < 0) cut = text.Find(L'W');
  if (cut >= 0) {
    sign = -1;
  } else {
    for (wchar_t letter : {L'N', L'E', L'O'}) {
      cut = text.Find(letter);
      if (cut >= 0) break;
    }
  }
  if (cut >= 0) text = text.Left(cut);
  text.Replace(L"  ", L" ");
  text.Trim(L' ');
  if (text.Find(L'.') < 0 && text.Find(L' ') < 0 && !text.IsEmpty()) {
    const int degreeDigits = text.GetLength() >= 8 ? 3 : 2;
    text = text.Left(degreeDigits) + L" " + text.Mid(degreeDigits, 2) + L"." + text.Mid(degreeDigits + 2);
  }
  double parts[3] = {0, 0, 0};
  int count = 0;
  const wchar_t* p = text.GetString();
  while (count < 3) {
    wchar_t* end = nullptr;
    parts[count++] = std::wcstod(p, &end);
    const wchar_t* blank = std::wcschr(p, L' ');
    if (!blank) break;
    p = blank + 1;
  }
  const double degrees = parts[0] + parts[1] / 60.0 + parts[2] / 3600.0;
  return degrees / kRadToDeg * sign;
}

double ParseIgcCoordinate(const CString& text) {
  const int length = text.GetLength();
  if (length < 7) return 0;
  const double degrees = std::wcstod(text.Left(length - 6).GetString(), nullptr);
  const double thousandths = std::wcstod(text.Mid(length - 6, 5).GetString(), nullptr);
  const wchar_t last = text.GetAt(length - 1);
  const double value = (degrees + thousandths / 60000.0) / kRadToDeg;
  return (last == L'S' || last == L'W') ? -value : value;
}

CString FormatLocalDate() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  // wDayOfWeek counts from Sunday, the locale's day names from Monday.
  const int dayIndex = (t.wDayOfWeek + 6) % 7;
  wchar_t day[64] = {};
  GetLocaleInfo(LOCALE_USER_DEFAULT, LCTYPE(LOCALE_SDAYNAME1 + dayIndex), day, 64);
  CString text;
  if (gLanguageName == L"German")
    text.Format(L"%s, %02d.%02d.%d, %02d:%02d:%02d", day, t.wDay, t.wMonth, t.wYear, t.wHour, t.wMinute, t.wSecond);
  else if (gLanguageName == L"English")
    text.Format(L"%s, %02d-%02d-%d, %02d:%02d:%02d", day, t.wMonth, t.wDay, t.wYear, t.wHour, t.wMinute, t.wSecond);
  else
    text.Format(L"%s, %02d/%02d/%d, %02d:%02d:%02d", day, t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
  return text;
}

CString FormatHours(double hours) {
  if (hours < 0) return CString(L"E: Neg.");
  const int h = int(hours);
  const double restMinutes = (hours - h) * 60.0;
  const int m = int(restMinutes);
  const int s = int((restMinutes - m) * 60.0);
  CString text;
  text.Format(L"%02d:%02d:%02d", h, m, s);
  return text;
}

CString FormatSeconds(int seconds, BOOL wrap) {
  if (wrap)
    seconds = (seconds % 86400 + 86400) % 86400;  // before midnight is the day before
  else if (seconds >= 360000)
    return CString(L"**:**:**");
  CString text;
  text.Format(L"%02d:%02d:%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
  return text;
}

CString FormatTimeOfDay(int seconds) { return FormatSeconds(seconds, TRUE); }

CString FormatMinutes(float minutes) {
  const int h = IntFloor(minutes / 60.0);
  const int m = IntRound(minutes - 60.0 * h);
  CString text;
  text.Format(L"%d:%02d min", h, m);
  return text;
}

int ParseHhmmss(const CString& text) {
  if (text.GetLength() <= 5) return -1;
  auto number = [&](int first) { return int(std::wcstol(text.Mid(first, 2).GetString(), nullptr, 10)); };
  return number(0) * 3600 + number(2) * 60 + number(4);
}

double AltitudeForDisplay(BOOL& isFlightLevel, float altitude, int unit) {
  if (altitude < 0) {
    isFlightLevel = TRUE;
    return altitude * -0.0328;
  }
  isFlightLevel = FALSE;
  const int u = (unit >= 0 && unit < kUnitCount) ? unit : 5;
  return altitude * UnitTable[u].factor;
}

CString FormatAltitudeText(BOOL isFlightLevel, double value, int unit) {
  CString text;
  if (isFlightLevel) {
    text.Format(L"FL %.0f", value);
    return text;
  }
  text.Format(L"%.0f", value);
  if (text.GetLength() > 3) text.Insert(text.GetLength() - 3, L'.');
  const int u = (unit >= 0 && unit < kUnitCount) ? unit : 5;
  text += L" ";
  text += UnitTable[u].name;
  return text;
}

CString FormatRunway(float direction, BYTE flags) {
  if (direction < 0) return CString();
  const int n = (IntRound(direction * kRadToDeg) / 10) % 18;
  CString first, second;
  first.Format(L"%02d", n);
  second.Format(L"%02d", n + 18);
  const int preferred = flags >> 4;
  if (preferred == 1 || preferred >= 3) first = L"[" + first + L"]";
  if (preferred >= 2) second = L"[" + second + L"]";
  return first + L"/" + second;
}

CString RunwaySurfaceText(BYTE flags) {
  static const wchar_t* const kSurfaces[] = {L"Concrete", L"Asphalt", L"Gravel", L"Gras"};
  const int surface = flags & 0x0F;
  return surface < 4 ? CString(kSurfaces[surface]) : CString();
}

CString FormatGlidePathArrows(float deviation) {
  const double a = deviation * kRadToDeg;
  const double magnitude = std::fabs(a);
  if (magnitude <= 0.8) return CString(L"000");
  CString number;
  if (magnitude < 30) number.Format(L"%.0f", magnitude);
  int arrows = 1 + int(magnitude / 30);
  if (arrows > 3) arrows = 3;
  if (a <= 0) return CString(L'<', arrows) + number;
  return number + CString(L'>', arrows);
}
