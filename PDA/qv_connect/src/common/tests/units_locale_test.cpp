// Distance texts, thousands groups, digits and the date and time formats after the
// handheld's regional settings.
#include <gtest/gtest.h>

#include "PDA/qv_connect/src/common/units_locale.h"
#include "base/locale_info.h"

namespace {

class UnitsLocaleTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::SetUserLocale(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), SORT_DEFAULT));
    ResetLocaleCachesForTests();
    SetDefaultDistanceUnit(kUnitKm);
  }
  // A made-up locale with the given separators and orders.
  void UseLocale(const wchar_t* decimal, const wchar_t* dateSeparator, const wchar_t* order,
                 const wchar_t* timeSeparator, const wchar_t* clock) {
    platform::LocaleData data;
    data.id = MAKELCID(MAKELANGID(0x3F, SUBLANG_DEFAULT), SORT_DEFAULT);
    data.language = data.englishLanguage = data.nativeLanguage = L"Test";
    data.decimal = decimal;
    data.thousand = L" ";
    data.dateSeparator = dateSeparator;
    data.dateOrder = order;
    data.timeSeparator = timeSeparator;
    data.clock = clock;
    platform::RegisterLocale(data);
    ASSERT_TRUE(platform::SetUserLocale(data.id));
    ResetLocaleCachesForTests();
  }
};

TEST_F(UnitsLocaleTest, DistancesInEachUnitWithGroupsAndTheLocalesSeparator) {
  struct Case {
    const wchar_t* decimal;
    double metres;
    int unit;
    bool withUnit;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {L",", 1234567, kUnitKm, true, L"1.234,6 km"},
      {L".", 1234567, kUnitKm, true, L"1.234.6 km"},  // the group separator is "." even then
      {L",", 1852, kUnitNm, true, L"1,0 nm"},
      {L",", 1609 * 2, kUnitSm, false, L"2,0"},        // 1609 m, not 1609.344
      {L",", 999.94, kUnitM, true, L"999,9 m"},
      {L",", 12345678.9, kUnitM, false, L"12.345.678,9"},
      {L",", 500, kUnitDefault, true, L"0,5 km"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    UseLocale(c.decimal, L"/", L"1", L":", L"1");
    EXPECT_EQ(FormatDistance(c.metres, c.withUnit, c.unit, L"%3.1f"), CString(c.expected));
  }
  SetDefaultDistanceUnit(kUnitNm);
  EXPECT_EQ(FormatDistance(3704, true, kUnitDefault, L"%.0f"), CString(L"2 nm"));
}

TEST_F(UnitsLocaleTest, DateAndTimeFormatsFollowTheRegionalSettings) {
  struct Case {
    const wchar_t* order;
    const wchar_t* clock;
    const wchar_t* date;
    const wchar_t* hm;
    const wchar_t* hms;
    const wchar_t* hours;
  };
  const Case cases[] = {
      {L"0", L"0", L"%m-%d-%Y", L"%I.%M %p", L"%I.%M.%S %p", L"%I %p"},
      {L"1", L"1", L"%d-%m-%Y", L"%H.%M", L"%H.%M.%S", L"%H h"},
      {L"2", L"1", L"%Y-%m-%d", L"%H.%M", L"%H.%M.%S", L"%H h"},
      {L"7", L"5", L"%d.%m.%Y", L"%H:%M", L"%H:%M", L"%H:%M"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    UseLocale(L",", L"-", c.order, L".", c.clock);
    EXPECT_EQ(GetDateFormatText(), CString(c.date));
    EXPECT_EQ(GetTimeFormatText(true, false), CString(c.hm));
    EXPECT_EQ(GetTimeFormatText(true, true), CString(c.hms));
    EXPECT_EQ(GetTimeFormatText(false, false), CString(c.hours));
  }
}

TEST_F(UnitsLocaleTest, DigitsAreRightAlignedAndPadded) {
  wchar_t buffer[8];
  EXPECT_STREQ(FormatDigits(42, buffer, 8, 1), L"42");
  EXPECT_STREQ(FormatDigits(42, buffer, 8, 5), L"00042");
  EXPECT_STREQ(FormatDigits(0, buffer, 8, 1), L"0");
  EXPECT_STREQ(FormatDigits(1234567, buffer, 8, 1), L"1234567");
  EXPECT_EQ(FormatDigits(12345678, buffer, 8, 1), nullptr);  // does not fit: no overrun
  EXPECT_STREQ(FormatDigits(-5, buffer, 8, 1), L"-5");
  EXPECT_EQ(FormatThousands(L"1234567"), CString(L"1.234.567"));
  EXPECT_EQ(FormatThousands(L"123"), CString(L"123"));
}

}  // namespace
