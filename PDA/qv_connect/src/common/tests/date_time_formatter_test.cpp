// The date-time formatter: locale pictures checked against the C library's strftime over a
// spread of dates, and the cases strftime has no word for (12-hour clock at midnight, bad
// repeat counts, quoted text, eras, invalid values).
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "PDA/qv_connect/src/common/date_time_formatter.h"
#include "base/locale_info.h"

namespace {

std::wstring Strftime(const COleDateTime& v, const char* format) {
  std::tm t{};
  t.tm_year = v.GetYear() - 1900;
  t.tm_mon = v.GetMonth() - 1;
  t.tm_mday = v.GetDay();
  t.tm_hour = v.GetHour();
  t.tm_min = v.GetMinute();
  t.tm_sec = v.GetSecond();
  t.tm_wday = v.GetDayOfWeek() - 1;
  t.tm_yday = v.GetDayOfYear() - 1;
  char buffer[200] = {};
  std::strftime(buffer, sizeof buffer, format, &t);
  return std::wstring(buffer, buffer + std::string(buffer).size());
}

std::wstring Format(const COleDateTime& v, const wchar_t* picture) {
  CDateTimeFormatter formatter;
  formatter.SetDateTime(v);
  return formatter.Format(picture).Str();
}

TEST(DateTimeFormatterTest, PicturesAgreeWithStrftimeOverManyDates) {
  struct Picture {
    const wchar_t* picture;
    const char* strftime;
  };
  // The English names of the built-in system locale are the C library's names.
  const Picture pictures[] = {
      {L"dd.MM.yyyy", "%d.%m.%Y"},
      {L"yyyy-MM-dd HH:mm:ss", "%Y-%m-%d %H:%M:%S"},
      {L"ddd, dd MMM yy", "%a, %d %b %y"},
      {L"dddd MMMM", "%A %B"},
      {L"HH' h 'mm", "%H h %M"},
      {L"hh:mm tt", "%I:%M %p"},
      {L"dd.MM.", "%d.%m."},
  };
  const COleDateTime dates[] = {
      {2026, 12, 14, 18, 5, 9}, {2026, 3, 5, 1, 0, 0},   {2000, 2, 29, 23, 59, 59}, {1999, 12, 31, 12, 30, 0},
      {2024, 1, 1, 13, 30, 7},  {2030, 7, 21, 11, 1, 2}, {2025, 6, 1, 15, 45, 30},
  };
  for (const COleDateTime& date : dates) {
    for (const Picture& p : pictures) {
      SCOPED_TRACE(Strftime(date, "%Y-%m-%d %H:%M:%S ") + p.picture);
      EXPECT_EQ(Format(date, p.picture), Strftime(date, p.strftime));
    }
  }
}

TEST(DateTimeFormatterTest, FieldsStrftimeCannotSay) {
  struct Case {
    COleDateTime value;
    const wchar_t* picture;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {{2026, 3, 5, 0, 0, 0}, L"d/M/yy", L"5/3/26"},
      {{2026, 3, 5, 0, 30, 0}, L"h:mm tt", L"0:30 AM"},  // the hour is not turned into 12
      {{2026, 3, 5, 12, 30, 0}, L"h:mm tt", L"12:30 PM"},
      {{2026, 3, 5, 13, 30, 0}, L"h:mm t", L"1:30 P"},
      {{2026, 3, 5, 0, 0, 0}, L"yyy", L"???"},
      {{2026, 3, 5, 0, 0, 0}, L"ddddd", L"???"},
      {{2026, 3, 5, 0, 0, 0}, L"ggg", L""},
      {{2026, 3, 5, 0, 0, 0}, L"ggg yyyy", L" 2026"},
      {{2026, 8, 5, 0, 0, 0}, L"q", L"3"},
      {{2026, 3, 5, 0, 0, 0}, L"qq", L"???"},
      {{2026, 3, 5, 7, 8, 9}, L"H:m:s", L"7:8:9"},
      {{2026, 3, 5, 0, 0, 0}, L"'d''M' d", L"dM 5"},  // quoted letters are text
      {{2026, 3, 5, 0, 0, 0}, L"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    EXPECT_EQ(Format(c.value, c.picture), c.expected);
  }
}

TEST(DateTimeFormatterTest, NamesComeFromTheSystemLocale) {
  ASSERT_TRUE(platform::SetSystemLocale(MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), SORT_DEFAULT)));
  // 8 March 2026 is a Sunday: the locale's seventh name.
  const std::wstring text = Format(COleDateTime(2026, 3, 8, 0, 0, 0), L"dddd, d. MMMM yyyy");
  platform::SetSystemLocale(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), SORT_DEFAULT));
  EXPECT_EQ(text, L"Sonntag, 8. M\u00e4rz 2026");
}

TEST(DateTimeFormatterTest, AnInvalidValueKeepsThePreviousOneAndLongTextsAreCut) {
  CDateTimeFormatter formatter;
  formatter.SetDateTime(COleDateTime(2026, 12, 14, 0, 0, 0));
  COleDateTime bad;
  bad.SetStatus(COleDateTime::invalid);
  formatter.SetDateTime(bad);
  EXPECT_FALSE(formatter.IsValid());
  EXPECT_EQ(formatter.Format(L"dd.MM.yyyy"), CString(L"14.12.2026"));

  const std::wstring longText(300, L'x');
  EXPECT_EQ(formatter.Format((L"'" + longText + L"'").c_str()).GetLength(), CDateTimeFormatter::kMaxLiteral);
  std::wstring manyFields;
  for (int i = 0; i < 60; ++i) manyFields += L"yyyy.";
  EXPECT_EQ(formatter.Format(manyFields.c_str()).GetLength(), CDateTimeFormatter::kMaxResult);
}

}  // namespace
