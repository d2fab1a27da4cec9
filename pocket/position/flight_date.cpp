#include "flight_date.h"

#include <ctime>

#include "base/base.h"

int32_t DeviceClockTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  std::tm t{};
  t.tm_year = now.wYear - 1900;
  t.tm_mon = now.wMonth - 1;
  t.tm_mday = now.wDay;
  t.tm_hour = now.wHour;
  t.tm_min = now.wMinute;
  t.tm_sec = now.wSecond;
  t.tm_isdst = -1;
  return int32_t(std::mktime(&t));
}

void FlightDateParts(int32_t flightDate, int& day, int& month, int& year) {
  const std::time_t value = flightDate;
  std::tm t{};
  localtime_r(&value, &t);
  day = t.tm_mday;
  month = t.tm_mon + 1;
  year = t.tm_year + 1900;
}

int32_t FlightDateFrom(int day, int month, int year) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_isdst = -1;
  return int32_t(std::mktime(&t));
}
