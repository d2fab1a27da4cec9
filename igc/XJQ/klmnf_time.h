// Dates and times of the KLMN/F files: two-digit years, compared in a window of 50 years,
// every year divisible by 4 a leap year.
#pragma once

struct KDate {
  int year = 0, month = 1, day = 1;  // year 0 to 99
};
struct KTime {
  int hour = 0, minute = 0, second = 0;
};
struct KDateTime {
  KDate date;
  KTime time;
};

// Seconds since the start of year 00 of the 100-year cycle.
long long CycleSeconds(const KDateTime& at);
KDateTime FromCycleSeconds(long long seconds);
// at moved by seconds (negative: back), across day, month and year boundaries.
KDateTime MoveBy(const KDateTime& at, long long seconds);
// a - b in seconds, taken across a century when the years lie more than 50 years apart.
long long SecondsBetween(const KDateTime& a, const KDateTime& b);
int DaysInMonth(int year, int month);
