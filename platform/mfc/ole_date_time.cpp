#include "mfc/ole_date_time.h"

#include <cmath>

#include "base/ticks_time.h"

namespace {

constexpr long kMinDays = -657434;  // 1 January 100
constexpr long kMaxDays = 2958465;  // 31 December 9999
constexpr double kHalfSecond = 0.5 / 86400.0;

// The calendar of the base layer, in the field types of this class (months and days are
// always in range where these are called).
long DaysFromCivil(long y, long m, long d) {
  return static_cast<long>(platform::DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)));
}

void CivilFromDays(long z, int& y, int& m, int& d) {
  LONGLONG year = 0;
  unsigned month = 0, day = 0;
  platform::CivilFromDays(z, year, month, day);
  y = static_cast<int>(year);
  m = static_cast<int>(month);
  d = static_cast<int>(day);
}

// Day 0 of DATE is 30 December 1899.
const long kEpochOffset = DaysFromCivil(1899, 12, 30);

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

void COleDateTime::Check() {
  m_status = (std::isfinite(m_dt) && m_dt >= kMinDays && m_dt < kMaxDays + 1.0) ? valid : invalid;
}

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
  if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    m_dt = 0;
    m_status = invalid;
    return 1;
  }
  long days = DaysFromCivil(year, month, day) - kEpochOffset;
  double time = (hour * 3600 + minute * 60 + second) / 86400.0;
  // Before day 0 the fraction counts away from zero, as the format defines it.
  m_dt = days >= 0 ? days + time : days - time;
  m_status = valid;
  return 0;
}

int COleDateTime::SetTime(int hour, int minute, int second) { return SetDateTime(1899, 12, 30, hour, minute, second); }

COleDateTime& COleDateTime::operator=(const SYSTEMTIME& st) {
  SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
  return *this;
}

COleDateTime& COleDateTime::operator=(const FILETIME& fileTime) {
  FILETIME local;
  SYSTEMTIME st;
  if (FileTimeToLocalFileTime(&fileTime, &local) && FileTimeToSystemTime(&local, &st)) {
    *this = st;
  } else {
    m_dt = 0;
    m_status = invalid;
  }
  return *this;
}

COleDateTime COleDateTime::GetCurrentTime() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return COleDateTime(st);
}

bool COleDateTime::Split(Fields& f) const {
  if (m_status != valid) return false;
  // Whole days and the time of day, rounded to the second.
  double days = std::trunc(m_dt);
  double fraction = std::fabs(m_dt - days) + kHalfSecond;
  long seconds = static_cast<long>(fraction * 86400.0);
  if (seconds >= 86400) {
    seconds -= 86400;
    days += m_dt >= 0 ? 1 : -1;
  }
  long d = static_cast<long>(days);
  CivilFromDays(d + kEpochOffset, f.year, f.month, f.day);
  f.hour = static_cast<int>(seconds / 3600);
  f.minute = static_cast<int>(seconds / 60 % 60);
  f.second = static_cast<int>(seconds % 60);
  // 30 December 1899 was a Saturday (7).
  f.dayOfWeek = static_cast<int>(((d % 7) + 7 + 6) % 7) + 1;
  f.dayOfYear = static_cast<int>(d + kEpochOffset - DaysFromCivil(f.year, 1, 1)) + 1;
  return true;
}

#define FIELD(name, member)                              \
  int COleDateTime::name() const {                       \
    Fields f;                                            \
    return Split(f) ? f.member : AFX_OLE_DATETIME_ERROR; \
  }
FIELD(GetYear, year)
FIELD(GetMonth, month)
FIELD(GetDay, day)
FIELD(GetHour, hour)
FIELD(GetMinute, minute)
FIELD(GetSecond, second)
FIELD(GetDayOfWeek, dayOfWeek)
FIELD(GetDayOfYear, dayOfYear)
#undef FIELD

BOOL COleDateTime::GetAsSystemTime(SYSTEMTIME& out) const {
  Fields f;
  if (!Split(f)) return FALSE;
  out = SYSTEMTIME{static_cast<WORD>(f.year),   static_cast<WORD>(f.month),  static_cast<WORD>(f.dayOfWeek - 1),
                   static_cast<WORD>(f.day),    static_cast<WORD>(f.hour),   static_cast<WORD>(f.minute),
                   static_cast<WORD>(f.second), 0};
  return TRUE;
}
