// COleDateTime: a date and time as a day count (DATE: days since 30 December 1899, the
// fraction being the time of day) with a status. Years 100 to 9999 are representable;
// anything else, or a field out of its range, makes the value invalid.
#pragma once

#include "base/ticks_time.h"
#include "base/wintypes.h"

typedef double DATE;

class COleDateTime {
 public:
  enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

  COleDateTime() = default;
  explicit COleDateTime(DATE date) : m_dt(date) { Check(); }
  // The local time of a file time (file times are UTC; a file list shows local dates).
  explicit COleDateTime(const FILETIME& fileTime) { *this = fileTime; }
  explicit COleDateTime(const SYSTEMTIME& systemTime) { *this = systemTime; }
  COleDateTime(int year, int month, int day, int hour, int minute, int second) {
    SetDateTime(year, month, day, hour, minute, second);
  }

  COleDateTime& operator=(const FILETIME& fileTime);
  COleDateTime& operator=(const SYSTEMTIME& systemTime);

  static COleDateTime GetCurrentTime();

  // 0 when the fields make a valid date, 1 (and the status invalid) otherwise.
  int SetDateTime(int year, int month, int day, int hour, int minute, int second);
  int SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }
  int SetTime(int hour, int minute, int second);

  DateTimeStatus GetStatus() const { return m_status; }
  void SetStatus(DateTimeStatus status) { m_status = status; }

  // The fields; -1 (AFX_OLE_DATETIME_ERROR) when the value is not valid.
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 Sunday ... 7 Saturday
  int GetDayOfYear() const;  // 1 = 1 January
  BOOL GetAsSystemTime(SYSTEMTIME& out) const;

  bool operator==(const COleDateTime& o) const { return m_status == o.m_status && m_dt == o.m_dt; }
  bool operator!=(const COleDateTime& o) const { return !(*this == o); }
  bool operator<(const COleDateTime& o) const { return m_dt < o.m_dt; }

  DATE m_dt = 0;
  DateTimeStatus m_status = valid;

 private:
  struct Fields {
    int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
  };
  bool Split(Fields& f) const;
  void Check();
};

#define AFX_OLE_DATETIME_ERROR (-1)
