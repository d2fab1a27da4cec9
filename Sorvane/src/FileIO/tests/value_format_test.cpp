// Numbers as texts: thousands groups, byte counts, spans, percentages, locale date and time
// formats, and the unit families.
#include <gtest/gtest.h>

#include "Sorvane/src/FileIO/UnitFamilies.h"
#include "Sorvane/src/FileIO/ValueFormat.h"
#include "Sorvane/src/FileIO/tests/locale_scope.h"

namespace {

// The separator is a full stop in both locales tried here, so "1234567.8" gains two of them and
// keeps its own decimal point. Grouping stops at the decimal mark, which is why "12.5" stays as it
// is, and the minus sign does not count as a digit: "-123" gets no separator.
TEST(GroupThousands, GroupsTheIntegerPartInThreesWithFullStops) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"1", "1"},           {"123", "123"},         {"1234", "1.234"},
      {"123456", "123.456"}, {"1234567", "1.234.567"}, {"1234567.8", "1.234.567.8"},
      {"12.5", "12.5"},     {"-1234", "-1.234"},     {"-123", "-123"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GroupThousands(c.in), c.out) << c.in;
  // Declared after the loop so that the table runs under the locale the test started with. Here
  // the comma ends the integer part.
  LocaleScope german(LocaleScope::German());
  EXPECT_EQ(GroupThousands("1234567,8"), "1.234.567,8");
}

// The pairs sit on each side of a limit. 51200 is 50 * 1024 and is still given in bytes, and one
// byte more becomes "50 KB". 1048576 is 1024 * 1024 and is still in KB, and one more switches to
// MB with two decimals.
TEST(ByteSizes, BytesKilobytesAndMegabytesByTheirThresholds) {
  struct Case {
    int bytes;
    std::string text;
  } cases[] = {{0, "0 bytes"},          {51200, "51200 bytes"}, {51201, "50 KB"},
               {1048576, "1024 KB"},    {1048577, "1.00 MB"},   {3 * 1048576, "3.00 MB"}};
  for (const Case& c : cases) EXPECT_EQ(FormatBytes(c.bytes), c.text) << c.bytes;
  // Megabytes are whole numbers here: 1025 / 1024 gives "1 MB" and 1536 / 1024 = 1.5 gives "2 MB".
  // Gigabytes start above 1048576 KB and have two decimals.
  struct KCase {
    int kb;
    std::string text;
  } kcases[] = {{1024, "1024 KB"}, {1025, "1 MB"}, {1536, "2 MB"}, {1048576, "1024 MB"}, {1048577, "1.00 GB"}};
  for (const KCase& c : kcases) EXPECT_EQ(FormatKilobytes(c.kb), c.text) << c.kb;
}

TEST(Spans, DurationsAndSpanFormats) {
  EXPECT_EQ(FormatDuration(3599), "59:59");
  EXPECT_EQ(FormatDuration(3600), "01:00:00");
  // 90061 is 86400 + 3600 + 60 + 1, and the full day is dropped.
  EXPECT_EQ(FormatDuration(90061), "01:01:01");  // hours within the day
  EXPECT_EQ(GetTimeSpanFormat(true, true), "%H:%M:%S");
  // Seconds are shown only together with minutes, so the second flag has no effect here.
  EXPECT_EQ(GetTimeSpanFormat(false, true), "%H");
  // 3723 is 1 h 2 min 3 s; the seconds are cut off.
  EXPECT_EQ(FormatTimeSpan(3723, true, false), "01:02");
}

TEST(Percent, ZeroWholeGivesThePercentSignAlone) {
  EXPECT_EQ(FormatPercent(1, 0, "%.1f"), "%");
  EXPECT_EQ(FormatPercent(1, 4, "%.1f"), "25.0%");
  // An empty text skips the format, so the brackets do not appear.
  EXPECT_EQ(FormatText("", "<%s>"), "");
  EXPECT_EQ(FormatText("x", "<%s>"), "<x>");
  EXPECT_EQ(FormatFloat(1.5f, "%.2f"), "1.50");
}

TEST(WithIndex, IndexedValuesUseTheLocaleSeparator) {
  EXPECT_EQ(FormatWithIndex(0, 110, true, "%.1f"), "-");
  // The value is given relative to the index: 90 * 100 / 110 = 81.8. An index of 0 cannot divide,
  // so the next case expects the plain value and no suffix.
  EXPECT_EQ(FormatWithIndex(90, 110, true, "%.1f"), "81.8 (Index=110)");
  EXPECT_EQ(FormatWithIndex(90, 0, true, "%.1f"), "90.0");
  // With the flag off the index is ignored and 1234.5 is only grouped.
  EXPECT_EQ(FormatWithIndex(1234.5, 110, false, "%.1f"), "1.234.5");
  LocaleScope german(LocaleScope::German());
  EXPECT_EQ(FormatWithIndex(90, 110, true, "%.1f"), "81,8 (Index=110)");
}

TEST(LocaleFormats, DateAndTimeFormatsFollowTheLocale) {
  {
    LocaleScope english(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), SORT_DEFAULT));
    EXPECT_EQ(GetDateFormat(), "%m/%d/%Y");
    EXPECT_EQ(GetTimeFormat(true, true), "%I:%M:%S %p");
    EXPECT_EQ(GetTimeFormat(false, true), "%I %p");
  }
  {
    LocaleScope german(LocaleScope::German());
    EXPECT_EQ(GetDateFormat(), "%d.%m.%Y");
    EXPECT_EQ(GetTimeFormat(true, true), "%H:%M:%S");
    EXPECT_EQ(GetTimeFormat(true, false), "%H:%M");
    EXPECT_EQ(GetTimeFormat(false, false), "%H h");
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so 104 and 6 mean July 2004.
    t.tm_year = 104, t.tm_mon = 6, t.tm_mday = 21;
    EXPECT_EQ(FormatDate(t), "21.07.2004");
    SetDateFormat("%Y-%m-%d");
    EXPECT_EQ(FormatDate(t), "2004-07-21");
  }
  // A stored time format wins over the locale's until it is cleared.
  SetTimeFormat("%H:%M:%S");
  // The stored format is used whole, so both flags are ignored.
  EXPECT_EQ(GetTimeFormat(false, false), "%H:%M:%S");
  EXPECT_EQ(FormatTimeOfDay(13 * 3600 + 5 * 60 + 7, true, true), "13:05:07");
  // 25 hours wrap round to 1 o'clock of the next day.
  EXPECT_EQ(FormatTimeOfDay(25 * 3600, true, true), "01:00:00");
  SetTimeFormat("");
}

TEST(UnitFamilies, ConversionsNamesAndFormats) {
  LocaleScope german(LocaleScope::German());
  EXPECT_EQ(FormatDistance(1234567, true, 2, "%.1f"), "1.234.567,0 m");
  EXPECT_EQ(FormatDistance(1234567, true, 1, "%.1f"), "1.234,6 km");
  // With the unit name the text has a leading space and one decimal, although the format passed
  // asks for none. Without the name, as in the next case, the format decides.
  EXPECT_EQ(FormatAltitude(2500, true, 2, "%.0f"), " 2,5 km");
  EXPECT_EQ(FormatAltitude(2500, false, 2, "%.2f"), "2,50");
  EXPECT_EQ(FormatClimb(1.0f, false, 3, "%.1f"), "1,9");
  EXPECT_EQ(FormatClimb(1.0f, true, 3, "%.1f"), "1,9 kts");
  EXPECT_EQ(FormatDirection(275, true, 0, "%.0f"), "275 \xB0");
  EXPECT_EQ(GetSpeedUnitName(0), "km/h");
  EXPECT_EQ(GetSpeedUnitName(9), "item not found");
  EXPECT_FLOAT_EQ(MpsToSpeed(10, 9), 10);  // an unknown unit converts nothing
  EXPECT_NEAR(MpsToSpeed(10, 0), 36, 1e-4);
  // The mile counts as 1609 m; the tolerance would reject 1609.344.
  EXPECT_NEAR(DistanceToMetres(1, 4), 1609, 1e-3);
  EXPECT_NEAR(LengthToMetres(1000, 3), 304.8, 1e-3);
  // Unit 2 counts hundreds of feet per minute: 30.48 m / 60 s = 0.508.
  EXPECT_NEAR(ClimbToMps(1, 2), 0.508, 1e-6);
  SetDefaultAltitudeUnit(3);
  // Unit 0 stands for the default unit, which the line above made feet.
  EXPECT_EQ(GetAltitudeUnitName(0), "ft");
  EXPECT_EQ(GetDefaultAltitudeUnit(), 3);
  SetDefaultAltitudeUnit(1);
}

}  // namespace
