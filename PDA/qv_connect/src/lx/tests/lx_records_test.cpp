// The LX byte layouts without a line: CRC vectors, identity text, directory records, the
// ring's range selection, flight file names and the declaration block both ways.
#include <gtest/gtest.h>

#include <cstring>

#include "PDA/qv_connect/src/data/declaration.h"
#include "PDA/qv_connect/src/data/route.h"
#include "PDA/qv_connect/src/data/turnpoint.h"
#include "PDA/qv_connect/src/lx/lx_interface.h"
#include "PDA/qv_connect/src/lx/lx_records.h"
#include "PDA/qv_connect/src/lx/tests/fake_lx.h"

namespace {

// The pointer borrows the string's buffer, so the string must outlive its use. It carries no
// length either: callers pass the size along, or the string must hold a whole record.
const BYTE* B(const std::string& s) { return reinterpret_cast<const BYTE*>(s.data()); }

// A CRC run over data plus its own CRC byte ends at 0, because the register and the byte cancel.
// The fake logger accepts a written block by that same test.
TEST(LXCrcTest, KnownVectorsAndTheAppendedByteGivingZero) {
  EXPECT_EQ(LXCrc(B("abc"), 3), 0x97);
  EXPECT_EQ(LXCrc(nullptr, 0), 0xFF);
  // The explicit length keeps the leading NUL in the second string; the third is as long as a
  // written declaration, 348 bytes plus its lead byte.
  for (const std::string& data : {std::string("abc"), std::string("\x00\xff\x16", 3), std::string(349, '\x5a')}) {
    const BYTE crc = LXCrc(B(data), data.size());
    EXPECT_EQ(LXCrcByte(crc, crc), 0) << data.size();
  }
}

TEST(LXIdentityTest, FirstLineIsTheFirmwareWithoutVersionWordsSecondTheSerial) {
  // Blank lines before and between the texts must not count as lines, and both spellings of the
  // word must go: "LX20 VERSION 5.2 VERSION X" loses "VERSION " twice and leaves "LX20 5.2 X".
  const std::string text = "\r\nlx20 version 5.2 VERSION x\r\n\r\n01234\r\nignored\r\n";
  const LXIdentity id = ParseLXIdentity(B(text), text.size());
  EXPECT_EQ(id.firmware, L"LX20 5.2 X");
  EXPECT_EQ(id.serial, L"01234");
}

TEST(LXDirectoryTest, RecordDecodesPositionsDatesAndTheTwoDigitYear) {
  struct Case {
    const char* date;
    int year;
  };
  // 91 is the first year of the 1900s and 90 the last of the 2000s, so the pair pins the boundary.
  // The three separators differ because the decoder must read the digits whatever stands between
  // them.
  for (const Case c : {Case{"05.03.07", 2007}, Case{"31/12/91", 1991}, Case{"01-01-90", 2090}}) {
    const std::string r = qvtest::FakeLX::Record(3 * 32768 + 20000, 32768 + 5, c.date, "10:11:12", "13:14:15", 1234, 2,
                                                 "A. Pilot");
    const LXFlightDirEntry e = DecodeLXDirRecord(B(r));
    EXPECT_EQ(e.start.tm_year + 1900, c.year) << c.date;
    EXPECT_EQ(e.startPosition, 3 * 32768 + 20000);
    EXPECT_EQ(e.endPosition, 32768 + 5);
    EXPECT_EQ(e.start.tm_hour, 10);
    EXPECT_EQ(e.start.tm_sec, 12);
    EXPECT_EQ(e.end.tm_min, 14);
    EXPECT_EQ(e.serial, 1234);
    EXPECT_EQ(e.flightOfDay, 2);
    EXPECT_EQ(e.pilot, L"A. Pilot");
  }
}

TEST(LXRangeTest, SelectionIsLittleEndianAndFoldsPagesBackIntoTheRing) {
  const LXRing ring{1, 3};
  EXPECT_EQ(ring.Size(), 3 * 32768);
  BYTE s[6];
  // The start is page 3, offset 0x1234, sent as 34 12 03. The end is on page 4 of a ring of pages
  // 1 to 3, so it becomes page 1: 02 01 01. Directory records hold their numbers high byte first,
  // so the two encodings can't be exchanged.
  EncodeLXRange(ring, 3 * 32768 + 0x1234, 4 * 32768 + 0x0102, s);  // the end lies past the last page
  EXPECT_EQ(std::string(reinterpret_cast<char*>(s), 6), std::string("\x34\x12\x03\x02\x01\x01", 6));
}

TEST(LXFileNameTest, MakerLetterExtensionSerialDigitsAndDayCharacters) {
  LXFlightDirEntry e;
  e.start.tm_year = 107;
  e.start.tm_mon = 2;
  e.start.tm_mday = 5;
  e.serial = 1234;
  e.flightOfDay = 1;
  // 7 is the last digit of 2007, 3 is March (tm_mon counts from 0) and 5 the day. F is the maker
  // letter, 0YA is 1234 = 0*1296 + 34*36 + 10, and the last 1 is the flight of the day.
  EXPECT_EQ(LXFlightFileName(L"\\F\\", e, L"LX20 5.2"), L"\\F\\735F0YA1.fil");
  struct Case {
    const wchar_t* firmware;
    const wchar_t* tail;
  };
  // Matching ignores case and an unknown name falls back to F. "LARI LX20" does not get the S and
  // .sdi of "LARIVEX 2", while "feniko lx" keeps its L.
  for (const Case c : {Case{L"TR8800 1.0", L"F0YA1.fil"}, Case{L"LARIVEX 2", L"S0YA1.sdi"},
                       Case{L"LARI LX20", L"F0YA1.fil"}, Case{L"FENIKO", L"L0YA1.fil"}, Case{L"other", L"F0YA1.fil"},
                       Case{L"feniko lx", L"L0YA1.fil"}}) {
    EXPECT_EQ(LXFlightFileName(L"", e, c.firmware), CString(L"735") + c.tail) << c.firmware;
  }
  struct Serial {
    int serial;
    const char* digits;
  };
  // 46655 is 36*36*36 - 1, the last number three digits can hold. 65535 is the largest a directory
  // record's two serial bytes can carry, so different high serials share "ZZZ".
  for (const Serial s : {Serial{0, "000"}, Serial{35, "00Z"}, Serial{46655, "ZZZ"}, Serial{46656, "ZZZ"},
                         Serial{65535, "ZZZ"}})
    EXPECT_EQ(LXSerialDigits(s.serial), s.digits) << s.serial;
  for (const auto& [value, c] : std::vector<std::pair<int, char>>{{0, '1'}, {9, '9'}, {10, 'A'}, {31, 'V'}, {40, 'V'}})
    EXPECT_EQ(LXDayChar(value), c) << value;
}

// A declaration over `points` turnpoints named P0, P1, ...
CDeclaration DeclarationOf(int points) {
  CDeclaration d;
  // Longer than its 18 characters on purpose, as are the glider type and ID tests of their own
  // widths, so that the block shows where each text is cut.
  d.SetPilot(L"Hans Meier-Oberholzer-Long");
  d.SetGliderType(L"Discovery 2b");
  d.SetGliderId(L"D-1234X");
  d.SetCompId(L"HM");
  d.SetCompClass(L"Standard");
  RoutePtr route(new CRoute);
  for (int i = 0; i < points; ++i) {
    TurnpointPtr tp(new CTurnpoint);
    tp->m_shortName.Format(L"P%d", i);
    // Steps of a quarter and a half degree are exact in binary, so the converted coordinates can
    // be compared without a tolerance.
    tp->m_latitude = 47.5 + i * 0.25;
    tp->m_longitude = -(8.25 + i * 0.5);
    route->AddPoint(tp);
  }
  d.SetRoute(route);
  return d;
}

TEST(LXDeclarationTest, BlockLayoutOfASixPointRoute) {
  BYTE block[kLXDeclarationSize];
  BYTE cls[kLXClassSize];
  std::tm today{};
  today.tm_mday = 17;
  today.tm_mon = 11;
  today.tm_year = 126;
  ASSERT_TRUE(BuildLXDeclaration(DeclarationOf(6), today, block, cls));
  // Taking the length explicitly keeps the NULs, so padding and terminators are compared too.
  auto field = [&](int at, int n) { return std::string(reinterpret_cast<char*>(block + at), static_cast<size_t>(n)); };
  EXPECT_EQ(field(0, 2), std::string(2, '\0'));
  EXPECT_EQ(field(LXD_PILOT, 19), std::string("Hans Meier-Oberhol") + '\0');
  EXPECT_EQ(field(LXD_GLIDER_TYPE, 12), std::string("Discovery 2") + '\0');
  EXPECT_EQ(field(LXD_GLIDER_ID, 8), std::string("D-1234X") + '\0');
  EXPECT_EQ(field(LXD_COMP_ID, 4), std::string("HM ") + '\0');
  EXPECT_EQ(block[LXD_MARK], 0);
  EXPECT_EQ(field(LXD_BLANKS, 10), std::string("         ") + '\0');
  EXPECT_EQ(field(56, 70), std::string(70, '\0'));
  // Day 17, month 11 + 1 = 12 and year 126 % 100 = 26, one binary byte each.
  EXPECT_EQ(field(LXD_DAY, 3), "\x11\x0c\x1a");
  EXPECT_EQ(field(LXD_TASK_ID, 2), std::string(2, '\0'));
  EXPECT_EQ(block[LXD_COUNT], 2);
  // The first point is the takeoff, the last used one the landing and those between are turns; the
  // six unused slots stay 0.
  EXPECT_EQ(field(LXD_TYPES, 12), std::string("\x03\x01\x01\x01\x01\x02", 6) + std::string(6, '\0'));
  // 47.5 degrees = 2850000 / 60000 and -8.25 = -495000 / 60000, signed and big-endian.
  EXPECT_EQ(field(LXD_LATITUDES, 4), std::string("\x00\x2b\x7c\xd0", 4));
  EXPECT_EQ(field(LXD_LONGITUDES, 4), std::string("\xff\xf8\x72\x68", 4));
  // Coordinates take four bytes a point, so +20 is the sixth point, P5: 47.5 + 5 * 0.25 = 48.75
  // degrees.
  EXPECT_EQ(GetBigEndian32(block + LXD_LATITUDES + 20), 2925000);    // 48.75
  EXPECT_EQ(GetBigEndian32(block + LXD_LONGITUDES + 20), -645000);   // -10.75
  EXPECT_EQ(GetBigEndian32(block + LXD_LATITUDES + 24), 0);          // unused points stay 0
  EXPECT_EQ(field(LXD_NAMES, 9), std::string("P0      ") + '\0');
  // Names take nine bytes each, eight characters and a NUL: P5 starts at 5 * 9 = 45 and the six
  // unused names at 54, running to the block's end at 348.
  EXPECT_EQ(field(LXD_NAMES + 45, 9), std::string("P5      ") + '\0');
  EXPECT_EQ(field(LXD_NAMES + 54, 54), std::string(54, '\0'));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(cls), 9), std::string("Standard") + '\0');
}

// The block holds four to twelve points: fewer would reach the recorder padded with nameless
// points at 0 N 0 E, more do not fit.
TEST(LXDeclarationTest, CountByteAndTheFourToTwelvePointBounds) {
  BYTE block[kLXDeclarationSize];
  BYTE cls[kLXClassSize];
  const std::tm today{};
  for (const auto& [points, count] : std::vector<std::pair<int, int>>{{4, 0}, {5, 1}, {12, 8}}) {
    ASSERT_TRUE(BuildLXDeclaration(DeclarationOf(points), today, block, cls)) << points;
    EXPECT_EQ(block[LXD_COUNT], count) << points;
  }
  for (int points : {0, 1, 3, 13}) EXPECT_FALSE(BuildLXDeclaration(DeclarationOf(points), today, block, cls)) << points;
}

TEST(LXDeclarationTest, ReadingTakesCountPlusFourPointsAndRefusesMoreThanTwelve) {
  BYTE block[kLXDeclarationSize];
  BYTE cls[kLXClassSize];
  ASSERT_TRUE(BuildLXDeclaration(DeclarationOf(6), std::tm{}, block, cls));
  CDeclaration read;
  // The mark byte is still 0 here and the block is accepted: parsing does not look at the mark,
  // which the driver's download checks before it asks for the class block.
  ASSERT_TRUE(ParseLXDeclaration(block, cls, L"1234", read));
  EXPECT_EQ(read.GetPilot(), L"Hans Meier-Oberhol");
  EXPECT_EQ(read.GetGliderType(), L"Discovery 2");
  EXPECT_EQ(read.GetGliderId(), L"D-1234X");
  // The blank that padded the field to three characters is gone, unlike the padding of the point
  // names below.
  EXPECT_EQ(read.GetCompId(), L"HM");
  EXPECT_EQ(read.GetCompClass(), L"Standard");
  const RoutePtr route = read.GetRoute();
  EXPECT_EQ(route->GetName(), L"Declared rte (1234)");
  ASSERT_EQ(route->GetPointCount(), 6);
  EXPECT_EQ(route->GetPoint(5)->m_id, 5);
  EXPECT_EQ(route->GetPoint(5)->m_name, L"P5      ");  // the field as the device holds it
  EXPECT_DOUBLE_EQ(route->GetPoint(5)->m_latitude, 48.75);
  EXPECT_DOUBLE_EQ(route->GetPoint(5)->m_longitude, -10.75);

  // The count is a signed byte: 8 gives 12 points and passes, 9 gives 13 and 0x7F gives 131, both
  // refused. 0xFC and 0x80 are negative, so they stay under the limit and are accepted.
  for (const auto& [countByte, accepted] : std::vector<std::pair<BYTE, bool>>{{8, true}, {9, false}, {0x7F, false},
                                                                            {0xFC, true}, {0x80, true}}) {
    block[LXD_COUNT] = countByte;
    // Starting from a two-point route shows that a refused block leaves the caller's declaration
    // as it was.
    CDeclaration d = DeclarationOf(2);
    EXPECT_EQ(ParseLXDeclaration(block, cls, L"1", d), accepted) << int(countByte);
    if (!accepted) { EXPECT_EQ(d.GetRoute()->GetPointCount(), 2) << "untouched"; }
  }
  block[LXD_COUNT] = 0xFC;  // -4 as a signed byte: no points
  CDeclaration none;
  ASSERT_TRUE(ParseLXDeclaration(block, cls, L"1", none));
  EXPECT_EQ(none.GetRoute()->GetPointCount(), 0);
}

}  // namespace
