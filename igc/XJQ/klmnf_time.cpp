/*
 * Turns two-digit-year dates into a count of seconds within a 100-year cycle and back, and moves
 * or subtracts them through that count. Results wrap round: one second after 99-12-31 23:59:59
 * comes 00-01-01 00:00:00.
 */
#include "igc/XJQ/klmnf_time.h"

namespace {

constexpr long long kDaySeconds = 86400;
constexpr long long kCycleDays = 36525;  // 100 years with 25 leap years

int YearDays(int year) { return year % 4 == 0 ? 366 : 365; }

}  // namespace

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && year % 4 == 0 ? 29 : kDays[(month - 1) % 12];
}

long long CycleSeconds(const KDateTime& at) {
  long long days = 0;
  for (int y = 0; y < at.date.year; ++y) days += YearDays(y);
  for (int m = 1; m < at.date.month; ++m) days += DaysInMonth(at.date.year, m);
  days += at.date.day - 1;
  return days * kDaySeconds + at.time.hour * 3600 + at.time.minute * 60 + at.time.second;
}

KDateTime FromCycleSeconds(long long seconds) {
  const long long cycle = kCycleDays * kDaySeconds;
  seconds %= cycle;
  // A C++ remainder keeps the sign, so going back past 00-01-01 needs one cycle added: -1 becomes
  // the last second of year 99.
  if (seconds < 0) seconds += cycle;
  KDateTime at;
  long long days = seconds / kDaySeconds, rest = seconds % kDaySeconds;
  at.time = {int(rest / 3600), int(rest / 60 % 60), int(rest % 60)};
  int year = 0;
  while (days >= YearDays(year)) days -= YearDays(year++);
  int month = 1;
  while (days >= DaysInMonth(year, month)) days -= DaysInMonth(year, month++);
  at.date = {year, month, int(days) + 1};
  return at;
}

KDateTime MoveBy(const KDateTime& at, long long seconds) { return FromCycleSeconds(CycleSeconds(at) + seconds); }

long long SecondsBetween(const KDateTime& a, const KDateTime& b) {
  const long long cycle = kCycleDays * kDaySeconds;
  long long d = CycleSeconds(a) - CycleSeconds(b);
  // Takes the shorter way round the cycle: year 01 minus year 99 gives about 2 years, not -98.
  if (d > cycle / 2) d -= cycle;
  if (d < -cycle / 2) d += cycle;
  return d;
}
