// CDateTimeFormatter: a date and time as text by a picture in the notation of the handheld's
// locale settings (d, M, y, w, q, g, h, H, m, s, t; text in single quotes is copied as is),
// so that file dates read the way the handheld is set up. Names and the AM/PM designators
// come from the system's default locale.
#pragma once

#include "base/cstring.h"
#include "mfc/ole_date_time.h"

#include <ctime>

class CDateTimeFormatter {
 public:
  static constexpr int kMaxResult = 255;
  static constexpr int kMaxLiteral = 127;

  CDateTimeFormatter() = default;
  virtual ~CDateTimeFormatter() = default;

  // An invalid value keeps the previous one.
  void SetDateTime(const COleDateTime& value);
  bool IsValid() const { return m_valid; }
  // Builds and answers the text; it stays in the formatter until the next Format.
  const CString& Format(const CString& picture);
  const CString& GetResult() const { return m_result; }

 private:
  enum Field { kDay, kMonth, kYear, kWeek, kQuarter, kEra, kHour12, kHour24, kMinute, kSecond, kAmPm, kFieldCount };
  static int FieldOf(wchar_t c);
  void WritePendingField();
  void Append(const CString& text);

  COleDateTime m_value;
  bool m_valid = false;
  int m_counts[kFieldCount] = {};
  CString m_result;
};

// A broken-down time as text by a strftime format (converted to 8-bit text and back; the
// result holds at most 199 bytes).
CString FormatTime(const struct tm& time, const CString& format);
