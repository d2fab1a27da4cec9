#include "PDA/qv_connect/src/common/date_time_formatter.h"

#include <ctime>

#include "base/locale_info.h"
#include "base/codepage.h"

namespace {

CString SystemLocaleText(LCTYPE type) {
  wchar_t buffer[80] = {};
  if (GetLocaleInfo(LOCALE_SYSTEM_DEFAULT, type, buffer, 80) <= 0) return CString();
  return buffer;
}

CString Number(const wchar_t* format, int value) {
  CString text;
  text.Format(format, value);
  return text;
}

const CString kUnknown(L"???");

}  // namespace

void CDateTimeFormatter::SetDateTime(const COleDateTime& value) {
  if (value.GetStatus() == COleDateTime::valid) {
    m_value = value;
    m_valid = true;
  } else {
    m_valid = false;
  }
}

int CDateTimeFormatter::FieldOf(wchar_t c) {
  switch (c) {
    case L'd': return kDay;
    case L'M': return kMonth;
    case L'y': return kYear;
    case L'w': return kWeek;
    case L'q': return kQuarter;
    case L'g': return kEra;
    case L'h': return kHour12;
    case L'H': return kHour24;
    case L'm': return kMinute;
    case L's': return kSecond;
    case L't': return kAmPm;
    default: return -1;
  }
}

void CDateTimeFormatter::Append(const CString& text) {
  const int room = kMaxResult - m_result.GetLength();
  if (room <= 0) return;
  m_result += text.GetLength() <= room ? text : text.Left(room);
}

void CDateTimeFormatter::WritePendingField() {
  const int* n = m_counts;
  const COleDateTime& v = m_value;
  CString text;
  if (n[kDay] != 0) {
    // The locale numbers its day names from Monday; the date's weekday counts from Sunday.
    const int localeDay = (v.GetDayOfWeek() + 5) % 7;
    switch (n[kDay]) {
      case 1: text = Number(L"%d", v.GetDay()); break;
      case 2: text = Number(L"%02d", v.GetDay()); break;
      case 3: text = SystemLocaleText(LOCALE_SABBREVDAYNAME1 + localeDay); break;
      case 4: text = SystemLocaleText(LOCALE_SDAYNAME1 + localeDay); break;
      default: text = kUnknown;
    }
  } else if (n[kMonth] != 0) {
    switch (n[kMonth]) {
      case 1: text = Number(L"%d", v.GetMonth()); break;
      case 2: text = Number(L"%02d", v.GetMonth()); break;
      case 3: text = SystemLocaleText(LOCALE_SABBREVMONTHNAME1 + v.GetMonth() - 1); break;
      case 4: text = SystemLocaleText(LOCALE_SMONTHNAME1 + v.GetMonth() - 1); break;
      default: text = kUnknown;
    }
  } else if (n[kYear] != 0) {
    switch (n[kYear]) {
      case 1: text = Number(L"%d", v.GetYear()); break;
      case 2: text = Number(L"%02d", v.GetYear() % 100); break;
      case 4: text = Number(L"%04d", v.GetYear()); break;
      default: text = kUnknown;
    }
  } else if (n[kQuarter] != 0) {
    text = n[kQuarter] == 1 ? Number(L"%d", (v.GetMonth() - 1) / 3 + 1) : kUnknown;
  } else if (n[kWeek] != 0) {
    const int firstWeekday = COleDateTime(v.GetYear(), 1, 1, 0, 0, 0).GetDayOfWeek();
    const int week = (v.GetDayOfYear() + firstWeekday) / 7 + 1;
    text = n[kWeek] == 1 ? Number(L"%d", week) : n[kWeek] == 2 ? Number(L"%02d", week) : kUnknown;
  } else if (n[kEra] != 0) {
    // The era is never written.
  } else if (n[kHour12] != 0 || n[kHour24] != 0) {
    int hour = v.GetHour();
    const int count = n[kHour12] != 0 ? n[kHour12] : n[kHour24];
    if (n[kHour12] != 0 && hour > 12) hour -= 12;
    text = count == 1 ? Number(L"%d", hour) : count == 2 ? Number(L"%02d", hour) : kUnknown;
  } else if (n[kMinute] != 0) {
    text = n[kMinute] == 1 ? Number(L"%d", v.GetMinute()) : n[kMinute] == 2 ? Number(L"%02d", v.GetMinute()) : kUnknown;
  } else if (n[kSecond] != 0) {
    text = n[kSecond] == 1 ? Number(L"%d", v.GetSecond()) : n[kSecond] == 2 ? Number(L"%02d", v.GetSecond()) : kUnknown;
  } else if (n[kAmPm] != 0) {
    const CString designator = SystemLocaleText(v.GetHour() >= 12 ? LOCALE_S2359 : LOCALE_S1159);
    text = n[kAmPm] == 1 ? designator.Left(1) : n[kAmPm] == 2 ? designator : kUnknown;
  }
  Append(text);
  for (int& count : m_counts) count = 0;
}

const CString& CDateTimeFormatter::Format(const CString& picture) {
  m_result.Empty();
  for (int& count : m_counts) count = 0;
  CString literal;
  auto addLiteral = [&literal](wchar_t c) {
    if (literal.GetLength() < kMaxLiteral) literal += c;
  };
  auto flushLiteral = [this, &literal]() {
    if (!literal.IsEmpty()) Append(literal);
    literal.Empty();
  };
  bool pending = false;
  bool quoted = false;
  wchar_t previous = 0;
  for (int i = 0; i < picture.GetLength(); ++i) {
    const wchar_t c = picture[i];
    if (pending && c != previous) {
      flushLiteral();
      WritePendingField();
      pending = false;
    }
    if (quoted) {
      if (c == L'\'') {
        quoted = false;
        flushLiteral();
      } else {
        addLiteral(c);
      }
    } else if (c == L'\'') {
      quoted = true;
    } else if (const int field = FieldOf(c); field >= 0) {
      ++m_counts[field];
      pending = true;
    } else {
      addLiteral(c);
    }
    previous = c;
  }
  flushLiteral();
  if (pending) WritePendingField();
  return m_result;
}

CString FormatTime(const struct tm& time, const CString& format) {
  char narrowFormat[199] = {};
  if (::WideCharToMultiByte(CP_ACP, 0, format.GetString(), -1, narrowFormat, sizeof narrowFormat, nullptr, nullptr) == 0) {
    return CString();
  }
  char buffer[200] = {};
  std::strftime(buffer, sizeof buffer, narrowFormat, &time);
  wchar_t wide[200] = {};
  ::MultiByteToWideChar(CP_ACP, 0, buffer, -1, wide, 200);
  return wide;
}
