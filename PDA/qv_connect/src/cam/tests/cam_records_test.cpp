// The Cambridge layouts without a line: frames, device id, master record and its times,
// file names, the flight file header, coordinates and the command-line text filter.
#include <gtest/gtest.h>

#include "PDA/qv_connect/src/cam/cam_records.h"
#include "PDA/qv_connect/src/cam/tests/fake_cam.h"

namespace {

TEST(CamFrameTest, ValidWhenWholeAndTheLengthFieldAgrees) {
  const std::string s = qvtest::FakeCam::Short("abc");
  const BYTE* b = reinterpret_cast<const BYTE*>(s.data());
  EXPECT_TRUE(CamValidShort(b, 12, 12));
  EXPECT_FALSE(CamValidShort(b, 11, 12));
  EXPECT_FALSE(CamValidShort(b, 13, 13));
  const std::string l = qvtest::FakeCam::Long(std::string(300, 'x'));
  EXPECT_TRUE(CamValidLong(reinterpret_cast<const BYTE*>(l.data()), 311, 311));
  EXPECT_FALSE(CamValidLong(reinterpret_cast<const BYTE*>(l.data()), 311, 310));
}

TEST(CamDeviceIdTest, BaseThirtySixCappedAtZZZ) {
  for (const auto& [serial, id] : std::vector<std::pair<int, const wchar_t*>>{
           {0, L"000"}, {5, L"005"}, {1234, L"0YA"}, {46655, L"ZZZ"}, {46656, L"ZZZ"}, {65535, L"ZZZ"}})
    EXPECT_EQ(CamDeviceId(serial), id) << serial;
}

TEST(CamTimeTest, BaseFourteenUnlessOnlyTheDecimalReadingFitsTheRanges) {
  struct Case {
    const char* field;
    bool ok;
    int values[6];
  };
  const Case cases[] = {
      {"0703050A2233", true, {7, 3, 5, 10, 30, 45}},   // base 14: the letters A-D are digits
      {"070305103045", true, {7, 3, 5, 10, 30, 45}},   // "45" is 61 in base 14: decimal
      {"070305101010", true, {7, 3, 5, 14, 14, 14}},   // both fit: base 14
      {"07130510C0C0", false, {}},                     // month 17 / 13: neither
      {"0703", false, {}},
  };
  for (const Case& c : cases) {
    BYTE out[6] = {};
    ASSERT_EQ(ParseCamTime(c.field, out), c.ok) << c.field;
    if (c.ok)
      for (int i = 0; i < 6; ++i) { EXPECT_EQ(out[i], c.values[i]) << c.field << " " << i; }
  }
}

TEST(CamMasterRecordTest, FlightsEndAtRunsOfFAndTheEndFieldDependsOnTheSeparators) {
  const int s1[6] = {7, 3, 5, 10, 0, 0}, e1[6] = {7, 3, 5, 12, 30, 45};
  const int s2[6] = {7, 3, 6, 14, 0, 0}, e2[6] = {7, 3, 6, 15, 10, 20};
  using qvtest::FakeCam;
  std::string hex = FakeCam::Base14Field(s1);
  for (int i = 1; i <= 8; ++i) hex += "E01";
  hex += "E" + FakeCam::Base14Field(e1);
  for (int i = 10; i <= 18; ++i) hex += "E02";  // 18 separators: the end is field 9
  hex += "FFF" + FakeCam::Base14Field(s2);
  for (int i = 1; i <= 9; ++i) hex += "E03";
  hex += "E" + FakeCam::Base14Field(e2) + "E04FF";  // 11 separators: the end is field 10
  const auto flights = ParseCamMasterRecord(hex);
  ASSERT_EQ(flights.size(), 2u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(flights[0].start[i], s1[i]);
    EXPECT_EQ(flights[0].end[i], e1[i]);
    EXPECT_EQ(flights[1].start[i], s2[i]);
    EXPECT_EQ(flights[1].end[i], e2[i]);
  }
  EXPECT_TRUE(ParseCamMasterRecord("").empty());
  EXPECT_TRUE(ParseCamMasterRecord("FFFF").empty());
  const BYTE raw[3] = {0x0A, 0xEF, 0x30};
  EXPECT_EQ(CamHexText(raw, 3), "0AEF30");
}

TEST(CamFileNameTest, FamilyExtensionAndFlightNumberCountsLaterFlightsOfTheDay) {
  std::vector<CamFlightDirEntry> flights(3);
  const BYTE d1[6] = {7, 3, 5, 10, 0, 0}, d2[6] = {7, 11, 25, 9, 0, 0};
  std::copy(d1, d1 + 6, flights[0].start);
  std::copy(d1, d1 + 6, flights[1].start);
  std::copy(d2, d2 + 6, flights[2].start);
  EXPECT_EQ(CamFlightFileName(L"\\F\\", flights, 0, L"0YA", false), L"\\F\\735C0YA2.cai");
  EXPECT_EQ(CamFlightFileName(L"\\F\\", flights, 1, L"0YA", false), L"\\F\\735C0YA1.cai");
  EXPECT_EQ(CamFlightFileName(L"", flights, 2, L"A7B", true), L"7BPCA7B1.igc");
}

TEST(CamHeaderTest, HeaderTextOfAModel25FlightFile) {
  const std::string h = CamFlightHeader(L"0YA", L"LS8      HB7", L"Anna Berger", 2200, 124);
  ASSERT_EQ(h.size(), 100u);
  EXPECT_EQ(h.substr(0, h.find('\0')),
            "C0YA,0,HB7,0,Anna Berger             ,100,0,100,64,2200,2369,2364,100,69,32,48,2,112|");
  EXPECT_EQ(h.find_first_not_of('\0', h.find('\0')), std::string::npos);
}

TEST(CamCoordinatesTest, Series302RawValuesAroundTheMiddle) {
  EXPECT_DOUBLE_EQ(CamRawToLatitude(54000000u + 28510000u), 47.5 + 1.0 / 60);  // 47 deg 31.0000 min N
  EXPECT_DOUBLE_EQ(CamRawToLatitude(54000000u - 6000000u), -10.0);
  EXPECT_DOUBLE_EQ(CamRawToLongitude(108000000u - 4957500u), -(8 + 15.75 / 60));
}

TEST(CamLineTextTest, FieldAndLineBreakersBecomeBlanks) {
  EXPECT_EQ(CamLineText(L"A,b*c$d\re\nf"), L"A b c d e f");
  EXPECT_EQ(CamLineText(L"plain"), L"plain");
}

}  // namespace
