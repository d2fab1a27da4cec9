// The five fields of the date and time dialog without its window: their limits, a step of
// the "-", "+", "- -" and "+ +" buttons, and the date that is finally set.
#pragma once
#include "base/wintypes.h"

enum EDateField { kFieldDay = 0, kFieldMonth, kFieldYear, kFieldHour, kFieldMinute, kDateFieldCount };

struct DateFieldLimits {
  int low;
  int high;
  bool wraps;  // past a limit to the other one; else the limit holds
};
DateFieldLimits DateFieldLimitsOf(int field);

// The value after one button: to the next multiple of the step in its direction, then
// wrapped or held at the limits, as a whole number.
float StepDateField(int field, float value, float step);

// The local time the fields stand for, seconds and milliseconds 0. A day the month does
// not have (31 February) becomes the month's last day.
SYSTEMTIME DateFromFields(const float (&values)[kDateFieldCount]);
int DaysInMonth(int year, int month);
