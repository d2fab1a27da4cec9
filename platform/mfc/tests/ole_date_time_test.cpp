// COleDateTime: fields, validity, the day count, and the file times a file list shows.
#include <gtest/gtest.h>

#include "mfc/ole_date_time.h"

namespace {

// Checks the conversion between calendar fields and the day count in both directions, the limits
// of what counts as valid, and the path from a file time. Dates are whole days from 30 December
// 1899, with the time of day as the fraction. The valid cases run table-driven, from the first
// supported year, 100, to the last, 9999.
TEST(OleDateTime, FieldsOfKnownDates) {
  struct Case {
    int y, mo, d, h, mi, s;
    DATE dt;
    // Weekdays count from 1 for Sunday, and days of the year from 1 for 1 January.
    int dayOfWeek, dayOfYear;
  } cases[] = {
      {1899, 12, 30, 0, 0, 0, 0.0, 7, 364},      // day 0, a Saturday
      {1899, 12, 29, 6, 0, 0, -1.25, 6, 363},    // before day 0 the fraction counts away from zero
      {1900, 1, 1, 12, 0, 0, 2.5, 2, 1},
      {2000, 2, 29, 23, 59, 59, 36585.0 + 86399.0 / 86400.0, 3, 60},
      {2026, 12, 14, 18, 5, 0, 46370.0 + (18 * 3600 + 300) / 86400.0, 2, 348},
      {100, 1, 1, 0, 0, 0, -657434.0, 6, 1},
      {9999, 12, 31, 0, 0, 0, 2958465.0, 6, 365},
  };
  for (const auto& c : cases) {
    COleDateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
    ASSERT_EQ(t.GetStatus(), COleDateTime::valid) << c.y << "-" << c.mo << "-" << c.d;
    // The tolerance is in days: 1e-9 is less than a tenth of a millisecond.
    EXPECT_NEAR(t.m_dt, c.dt, 1e-9) << c.y;
    // Built from the table's number and not from t, so a mistake shared by both directions cannot
    // cancel out. 23:59:59 also needs rounding to the second, as its fraction is not exact in
    // binary.
    COleDateTime back(c.dt);
    EXPECT_EQ(back.GetYear(), c.y);
    EXPECT_EQ(back.GetMonth(), c.mo);
    EXPECT_EQ(back.GetDay(), c.d);
    EXPECT_EQ(back.GetHour(), c.h);
    EXPECT_EQ(back.GetMinute(), c.mi);
    EXPECT_EQ(back.GetSecond(), c.s);
    EXPECT_EQ(back.GetDayOfWeek(), c.dayOfWeek) << c.y << "-" << c.mo << "-" << c.d;
    EXPECT_EQ(back.GetDayOfYear(), c.dayOfYear) << c.y << "-" << c.mo << "-" << c.d;
  }
}

TEST(OleDateTime, OutOfRangeFieldsAndDaysMakeItInvalid) {
  struct Case {
    int y, mo, d, h, mi, s;
  } cases[] = {{2023, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2024, 13, 1, 0, 0, 0}, {2024, 4, 31, 0, 0, 0},
               {99, 12, 31, 0, 0, 0},  {10000, 1, 1, 0, 0, 0}, {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0},
               {2024, 1, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    COleDateTime t;
    // SetDateTime returns 1 for refused fields and 0 for success.
    EXPECT_EQ(t.SetDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s), 1) << c.y << "-" << c.mo << "-" << c.d;
    EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(t.GetDay(), AFX_OLE_DATETIME_ERROR);
  }
  // Just past the two ends of the range, 2958465 and -657434.
  EXPECT_EQ(COleDateTime(3e6).GetStatus(), COleDateTime::invalid);
  EXPECT_EQ(COleDateTime(-7e5).GetStatus(), COleDateTime::invalid);
  COleDateTime leap;
  EXPECT_EQ(leap.SetDate(2000, 2, 29), 0);
}

TEST(OleDateTime, FromAFileTimeGivesTheLocalTime) {
  // The third member is the weekday, which the conversion to a file time ignores.
  SYSTEMTIME local{2025, 7, 0, 4, 13, 45, 30, 0};
  FILETIME localFt, utcFt;
  ASSERT_TRUE(SystemTimeToFileTime(&local, &localFt));
  // Going to UTC first lets the constructor's way back to local time give 13:45:30 in whatever
  // zone the test runs.
  ASSERT_TRUE(LocalFileTimeToFileTime(&localFt, &utcFt));
  COleDateTime t(utcFt);
  ASSERT_EQ(t.GetStatus(), COleDateTime::valid);
  EXPECT_EQ(t.GetYear(), 2025);
  EXPECT_EQ(t.GetMonth(), 7);
  EXPECT_EQ(t.GetDay(), 4);
  EXPECT_EQ(t.GetHour(), 13);
  EXPECT_EQ(t.GetMinute(), 45);
  EXPECT_EQ(t.GetSecond(), 30);
  EXPECT_EQ(t.GetDayOfWeek(), 6);  // a Friday
  SYSTEMTIME st{};
  ASSERT_TRUE(t.GetAsSystemTime(st));
  // SYSTEMTIME counts weekdays from 0, so Friday is 5 here and 6 above.
  EXPECT_EQ(st.wDayOfWeek, 5);
  FILETIME beyond{0xFFFFFFFFu, 0xFFFFFFFFu};
  EXPECT_EQ(COleDateTime(beyond).GetStatus(), COleDateTime::invalid);
}

}  // namespace
