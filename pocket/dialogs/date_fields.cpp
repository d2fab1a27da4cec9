#include "pocket/dialogs/date_fields.h"

#include <cmath>

#include "pocket/core/number_helpers.h"

namespace {

constexpr DateFieldLimits kLimits[kDateFieldCount] = {
    {1, 31, true}, {1, 12, true}, {2005, 2050, false}, {0, 23, true}, {0, 59, true},
};

}  // namespace

DateFieldLimits DateFieldLimitsOf(int field) {
  return field >= 0 && field < kDateFieldCount ? kLimits[field] : DateFieldLimits{0, 0, false};
}

float StepDateField(int field, float value, float step) {
  const DateFieldLimits limits = DateFieldLimitsOf(field);
  SnapToNextMultiple(value, step);
  if (value < limits.low) value = static_cast<float>(limits.wraps ? limits.high : limits.low);
  if (value > limits.high) value = static_cast<float>(limits.wraps ? limits.low : limits.high);
  return std::round(value);
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 31;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

SYSTEMTIME DateFromFields(const float (&values)[kDateFieldCount]) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(values[kFieldYear]);
  t.wMonth = static_cast<WORD>(values[kFieldMonth]);
  const int last = DaysInMonth(t.wYear, t.wMonth);
  const int day = static_cast<int>(values[kFieldDay]);
  t.wDay = static_cast<WORD>(day > last ? last : day);
  t.wHour = static_cast<WORD>(values[kFieldHour]);
  t.wMinute = static_cast<WORD>(values[kFieldMinute]);
  return t;
}
