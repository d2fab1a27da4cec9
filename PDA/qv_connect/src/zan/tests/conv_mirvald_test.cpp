// The GP940/941 flight converter on generated raw streams: the IGC lines it writes, and what
// an independent IGC reader (gpsbabel) reads back from the files.
#include "PDA/qv_connect/src/zan/conv_mirvald.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PDA/qv_connect/src/zan/tests/zan_stream.h"

namespace {

namespace fs = std::filesystem;
using zantest::Units;
using zantest::ZanStream;

// Drops the carriage return of each line so that expectations can be written without line ends.
// The newline at the end of the text adds no empty line.
std::vector<std::string> Lines(const std::string& igc) {
  std::vector<std::string> lines;
  std::istringstream in(igc);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Selects records by their first letter, in file order; empty lines are passed over before that
// letter is read.
std::vector<std::string> Records(const std::string& igc, char kind) {
  std::vector<std::string> out;
  for (const std::string& line : Lines(igc))
    if (!line.empty() && line[0] == kind) out.push_back(line);
  return out;
}

// The records before the hexadecimal dump of the raw file.
std::vector<std::string> BodyRecords(const std::string& igc, char kind, size_t rawLength) {
  std::vector<std::string> out = Records(igc, kind);
  // The dump stands last and has one line per 32 raw bytes, rounded up: 40 bytes give 2 lines.
  // Cutting that many from the end leaves the G records the flight itself produced. The dump must
  // be present, or the subtraction would wrap.
  if (kind == 'G') out.resize(out.size() - (rawLength + 31) / 32);
  return out;
}

// A flight that is ready for fixes: 10:00:00 on 17 December 2026, pressure altitude 500, at 47.5 N
// 8.25 E with a GPS fix. It is not ended, so callers add their records and then End().
ZanStream Flight941(const std::string& version = "2.03") {
  ZanStream z;
  z.Header("GP941", version).Date(17, 12, 26, 10, 0, 0).StartPressure(500);
  z.Pilot("X7Q", "ANNA TESTER", "DISCUS", "STANDARD", "D-1234", "AT");
  z.Position(Units(47.5), Units(8.25));
  z.Gps(true, 9);
  return z;
}

// A test that wants to look at the converter afterwards passes its own; otherwise a fresh one is
// used, so no state passes between calls. A refused stream marks the test as failed but still
// returns the text.
std::string Convert(const ZanStream& z, CConvMirvald* conv = nullptr) {
  CConvMirvald local;
  CConvMirvald& c = conv ? *conv : local;
  std::string igc;
  EXPECT_TRUE(c.Convert(z.bytes, igc));
  return igc;
}

// ---- what the converter writes -----------------------------------------------------------

struct LineCase {
  const char* name;
  ZanStream stream;
  char kind;                            // the records compared
  std::vector<std::string> expected;    // in order, exactly
};

class ConvLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(ConvLines, WritesTheExpectedRecords) {
  const LineCase& c = GetParam();
  const std::string igc = Convert(c.stream);
  // The whole IGC text is printed on a mismatch, since the compared records alone rarely show
  // where the stream went wrong.
  EXPECT_EQ(BodyRecords(igc, c.kind, c.stream.bytes.size()), c.expected) << igc;
}

// Each case checks a single kind of record, so other lines may change without breaking it. A plain
// Fix advances the clock by 4 s, which is why the first one after 12:00:00 is stamped 120004.
std::vector<LineCase> LineCases() {
  std::vector<LineCase> cases;
  // Quarter arc-seconds: 47.5 deg + 10 units = 47 deg 30 min 2.5 s = 30.041 min.
  cases.push_back({"FixesFromTheDateOnward", Flight941().Fix(1, 8, 10, -20).Fix(-25, 0, 0, 0).End(), 'B',
                   {"B1000044730041N00814916EA0050100008020000", "B1000084730041N00814916EA0047600008020000"}});
  // 23:59:56 plus 4 s has to become 00:00:00, not 24:00:00. The southern and western positions
  // also show that the sign turns into S and W while the digits stay positive.
  cases.push_back({"TimeWrapsAtMidnight",
                   [] {
                     ZanStream z;
                     z.Header("GP941", "2.03").Date(17, 12, 26, 23, 59, 56).Position(Units(-33.25), Units(-70.5));
                     z.Fix(0, 0, 0, 0).Fix(0, 0, 0, 0);
                     return z.End();
                   }(),
                   'B',
                   {"B0000003315000S07030000WA0000000000020000", "B0000043315000S07030000WA0000000000020000"}});
  // The first three fixes come before any date. The date record then gives 00:00:04 as the time of
  // the third, so the earlier ones are counted back in steps of 4 s to 00:00:00 and 23:59:56; the
  // fix behind it is 00:00:08.
  cases.push_back({"DateRecordAfterTheFixesGivesTheEarlierTimesOfThePreviousDay",
                   [] {
                     ZanStream z;
                     z.Header("GP941", "2.03").Position(0, 0).Fix(0, 0, 0, 0).Fix(0, 0, 0, 0).Fix(0, 0, 0, 0);
                     return z.Date(18, 12, 26, 0, 0, 4).Fix(0, 0, 0, 0).End();
                   }(),
                   'B',
                   {"B2359560000000N00000000EA0000000000020000", "B0000000000000N00000000EA0000000000020000",
                    "B0000040000000N00000000EA0000000000020000", "B0000080000000N00000000EA0000000000020000"}});
  // -9999 less 25 would need six characters, so it stays at -9999. The fifty 245 markers drive the
  // GPS altitude up to its own bound, 09999, without touching the pressure altitude.
  cases.push_back({"AltitudesAreClampedToFiveCharacters",
                   [] {
                     ZanStream z;
                     z.Header("GP941", "2.03").Date(1, 1, 27, 12, 0, 0).StartPressure(-9999).Position(0, 0);
                     z.Gps(true, 5).Fix(-25, 0, 0, 0);
                     for (int i = 0; i < 50; ++i) z.Marker(245);
                     return z.Fix(0, 8, 0, 0).End();
                   }(),
                   'B',
                   {"B1200040000000N00000000EA-999900000020000", "B1200080000000N00000000EA-999909999020000"}});
  // Each 242 marker lowers the altitude by 25: -20 - 2 x 25 = -70. The minus sign takes one of the
  // five places, giving -0070.
  cases.push_back({"TwoPressureStepsLowerTheAltitudeWithoutAFix",
                   [] {
                     ZanStream z;
                     z.Header("GP941", "2.03").Date(1, 1, 27, 12, 0, 0).StartPressure(-20).Position(0, 0);
                     z.Marker(242).Marker(242).Fix(0, 0, 0, 0);
                     return z.End();
                   }(),
                   'B', {"B1200040000000N00000000EA-007000000020000"}});
  // The second fix carries its own distance of 3 s, so 12:00:04 is followed by 12:00:07. The
  // airspeeds 250 and 30 fill the three digits after the altitudes.
  cases.push_back({"OffsetFixesAndFastAirspeed",
                   [] {
                     ZanStream z;
                     z.Header("GP941", "2.03").Date(1, 1, 27, 12, 0, 0).Position(0, 0);
                     z.Fix(0, 0, 0, 0, 250).FixAt(3, 0, 0, 0, 0, 30);
                     return z.End();
                   }(),
                   'B', {"B1200040000000N00000000EA0000000000250000", "B1200070000000N00000000EA0000000000030000"}});
  // The event carries no time of its own in the stream and takes that of the fix before it, here
  // the second at 12:00:08.
  cases.push_back({"EventStandsBeforeTheFixItFollows",
                   [] {
                     ZanStream z;
                     z.Header("GP941", "2.03").Date(1, 1, 27, 12, 0, 0).Position(0, 0);
                     return z.Fix(0, 0, 0, 0).Fix(0, 0, 0, 0).Event().End();
                   }(),
                   'E', {"E120008PEV MARKER BUTTON PRESSED"}});
  // The direction is written before the speed, the reverse of the argument order: 270, then 035.
  cases.push_back({"WindGivesAKRecord",
                   [] {
                     ZanStream z;
                     z.Header("GP941", "2.03").Date(1, 1, 27, 12, 0, 0).Position(0, 0);
                     return z.Fix(0, 0, 0, 0).Wind(35, 270).End();
                   }(),
                   'K', {"K120004270035"}});
  {
    ZanStream z;
    z.Header("GP941", "2.03").Date(1, 1, 27, 12, 0, 0);
    z.Task({128, 31, 12, 26, 18, 30, 15});
    // The first point is built by hand because it carries the flight date, 1 January 2027, behind
    // the number of points; the TaskPoint calls pass no date. Name and position follow, the zeros
    // after the seconds meaning north and east.
    std::vector<int> first = {5, 1, 1, 27};
    for (char c : std::string("TAKEOFF     ")) first.push_back(c);
    first.insert(first.end(), {47, 30, 30, 0, 8, 15, 0, 0});
    z.Task(first);
    z.TaskPoint(5, "START", 47, 31, 0, false, 8, 16, 0, false);
    z.TaskPoint(5, "TP*1", 33, 0, 59, true, 70, 30, 6, true);
    z.TaskPoint(5, "FINISH", 47, 31, 0, false, 8, 16, 0, false);
    z.TaskPoint(5, "LANDING", 47, 30, 30, false, 8, 15, 0, false);
    // The last two digits count the turnpoints: five points without takeoff, start, finish and
    // landing leave 01. Seconds become thousandths of a minute, cut off: 0 min 59 s is 00.983. The
    // asterisk in TP*1 comes out as @.
    cases.push_back({"TaskOfFivePointsWithItsDeclarationLine", z.End(), 'C', {"C3112261830150101270001" "01",
                             "C4730500N00815000E TAKEOFF     ",
                             "C4731000N00816000E START       ",
                             "C3300983S07030100W TP@1        ",
                             "C4731000N00816000E FINISH      ",
                             "C4730500N00815000E LANDING     "}});
  }
  {
    ZanStream z;
    z.Header("GP941", "2.03").Date(1, 1, 27, 12, 0, 0);
    z.Task({128, 1, 2, 27, 3, 4, 5});
    z.TaskPoint(3, "A", 1, 0, 0, false, 1, 0, 0, false);
    z.TaskPoint(3, "B", 2, 0, 0, false, 2, 0, 0, false);
    z.TaskPoint(3, "C", 3, 0, 0, false, 3, 0, 0, false);
    // Three points are fewer than the four fixed ones, and the count is held at 00 instead of
    // going negative. No flight date was given, so its field is 000000.
    cases.push_back({"ThreePointTaskHasNoTurnpoints", z.End(), 'C',
                     {"C0102270304050000000001" "00", "C0100000N00100000E A           ",
                      "C0200000N00200000E B           ", "C0300000N00300000E C           "}});
  }
  {
    ZanStream z;
    z.Header("GP941", "2.03").Date(1, 1, 27, 12, 0, 0);
    z.Task({128, 1, 2, 27, 3, 4, 5});
    // Both the count and the lines must respect the limit of 20: the declaration says 20 - 4 = 16
    // turnpoints, and P21 to P25 give no line. The minute of latitude equals the loop index, so a
    // lost or swapped point shows up.
    for (int i = 0; i < 25; ++i) z.TaskPoint(25, "P" + std::to_string(i + 1), 1, i, 0, false, 1, 0, 0, false);
    std::vector<std::string> expected = {"C0102270304050000000001" "16"};
    for (int i = 0; i < 20; ++i) {
      char line[64];
      std::snprintf(line, sizeof line, "C01%02d000N00100000E %-12s", i, ("P" + std::to_string(i + 1)).c_str());
      expected.push_back(line);
    }
    cases.push_back({"TaskAnnouncingTwentyFivePointsKeepsTwenty", z.End(), 'C', expected});
  }
  // The fix at 12:00:08 falls between status 12 and status 32 and is not written, but its 4 s
  // still count: the next one is 12:00:12.
  cases.push_back({"GP941PowerOffSuppressesFixesUntilPowerOn",
                   [] {
                     ZanStream z;
                     z.Header("GP941", "2.03").Date(1, 1, 27, 12, 0, 0).Position(0, 0);
                     z.Fix(0, 0, 0, 0).Status(12).Fix(0, 0, 0, 0).Status(32).Fix(0, 0, 0, 0);
                     return z.End();
                   }(),
                   'B', {"B1200040000000N00000000EA0000000000020000", "B1200120000000N00000000EA0000000000020000"}});
  // The same kind of status must not silence a GP940. The last three digits, 125, are the engine
  // noise for reading 5 on this device.
  cases.push_back({"GP940KeepsWritingFixesWhenPoweredOff",
                   [] {
                     ZanStream z;
                     z.Header("GP940", "1.10").Date(1, 1, 27, 12, 0, 0).Position(0, 0);
                     z.Status(22).Fix(0, 0, 0, 0, 20, 5);
                     return z.End();
                   }(),
                   'B', {"B1200040000000N00000000EA0000000000020125"}});
  // A status takes the time reached so far, so the one before the first fix has the start time.
  // Code 7 has no text of its own and is written with its number.
  cases.push_back({"StatusRecordsAreWrittenAsL",
                   [] {
                     ZanStream z;
                     z.Header("GP941", "2.03").Date(1, 1, 27, 12, 0, 0).Position(0, 0);
                     return z.Status(2).Fix(0, 0, 0, 0).Status(22).Status(7).End();
                   }(),
                   'L', {"LZAN 120000 PowerOn", "LZAN 120004 TimeOut", "LZAN 120004 Status7"}});
  {
    ZanStream z;
    z.Header("GP941", "2.03").Date(1, 1, 27, 12, 0, 0);
    std::vector<int> v;
    // Each value from 0 to 15 becomes one hexadecimal digit; 128 of them fill two lines of 64.
    for (int i = 0; i < 128; ++i) v.push_back(i % 16);
    z.Extended(9, 0, v);
    cases.push_back({"SecurityRecordGivesTwoGLines", z.End(), 'G',
                     {"G0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF",
                      "G0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF"}});
  }
  return cases;
}

// The case name becomes part of the test name, so it must be unique and consist of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Streams, ConvLines, ::testing::ValuesIn(LineCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConvMirvald, HeaderRecordsOfAGP941) {
  ZanStream z = Flight941("2.03");
  const std::string igc = Convert(z.End());
  const std::vector<std::string> lines = Lines(igc);
  ASSERT_GE(lines.size(), 16u);
  EXPECT_EQ(lines[0], "AZANX7Q MIRVALD/SDI GP941 V2.03");
  EXPECT_EQ(lines[1], "HFDTE171226");
  EXPECT_EQ(lines[3], "HFPLT Pilot             :ANNA TESTER                             ");
  // The version text is split at the point: 2 is the hardware version and 03 the firmware version.
  EXPECT_EQ(lines[7], "HFRFW Firmware Version  :03");
  EXPECT_EQ(lines[8], "HFRHW Hardware version  :2");
  EXPECT_EQ(lines[10], "HFGPS                   :Garmin,GPS25,12,30000");
  // The two lines declare the extra columns that other tests rely on: airspeed at 36 to 38 and
  // engine noise at 39 to 41 of a B record, wind direction and speed at 8 to 13 of a K record.
  EXPECT_EQ(lines[14], "I023638IAS3941ENL");
  EXPECT_EQ(lines[15], "J020810WDI1113WVE");
  // CR LF line ends, as IGC files have them.
  EXPECT_NE(igc.find("AZANX7Q MIRVALD/SDI GP941 V2.03\r\n"), std::string::npos);
}

// The A and H records are tied to the pilot record, the fixes are not. A stream without one must
// still convert.
TEST(ConvMirvald, WithoutAPilotRecordNoHeaderButStillFixes) {
  ZanStream z;
  z.Header("GP941", "2.03").Date(1, 1, 27, 12, 0, 0).Position(0, 0).Fix(0, 0, 0, 0).End();
  const std::string igc = Convert(z);
  EXPECT_TRUE(Records(igc, 'A').empty());
  EXPECT_TRUE(Records(igc, 'H').empty());
  EXPECT_EQ(Records(igc, 'B').size(), 1u);
}

TEST(ConvMirvald, HeaderTextsAreCleaned) {
  ZanStream z;
  // The literal is split after \x01 because A and B would otherwise be read as further digits of
  // the escape. The control character becomes a minus sign, the asterisk an @, and the other
  // reserved characters a question mark.
  z.Header("GP941", "2.03").Pilot("\x01" "AB", "A*B!C$D,E\\F^G~H", "", "", "", "").End();
  const std::string igc = Convert(z);
  EXPECT_THAT(igc, ::testing::HasSubstr("AZAN-AB "));
  EXPECT_THAT(igc, ::testing::HasSubstr("HFPLT Pilot             :A@B?C?D?E?F?G?H "));
}

// The same reading means different noise by device and version: reading 3 is 030 on the GP940 and
// 090 on a GP941 with 2.02. The last case checks that 1000 is held to the three digits of the
// field.
TEST(ConvMirvald, EngineNoiseByDeviceAndVersion) {
  struct Case {
    const char* device;
    const char* version;
    int enl;
    const char* written;
  } cases[] = {
      {"GP940", "1.10", 3, "030"}, {"GP940", "1.10", 4, "100"},
      {"GP941", "2.02", 3, "090"}, {"GP941", "2.02", 4, "240"},
      {"GP941", "2.03", 15, "999"},  // 4 x 250, at most 999
  };
  for (const Case& c : cases) {
    ZanStream z;
    z.Header(c.device, c.version).Date(1, 1, 27, 12, 0, 0).Position(0, 0).Fix(0, 0, 0, 0, 20, c.enl).End();
    const auto b = Records(Convert(z), 'B');
    ASSERT_EQ(b.size(), 1u);
    // Offset 38 is column 39, where the noise field starts; it runs to the end of the line.
    EXPECT_EQ(b[0].substr(38), c.written) << c.device << " " << c.version << " enl " << c.enl;
  }
}

TEST(ConvMirvald, NoiseValueSmoothsLowEnginesAndRisesWithHighOnes) {
  // GP941 2.03: enl 8..14 give 32 enl - 225 + GPS value, then the low readings alternate
  // between the stored reading plus four times the new one and the mean of the last two.
  ZanStream z;
  z.Header("GP941", "2.03").Date(1, 1, 27, 12, 0, 0).Position(0, 0).Gps(true, 3);
  // The order of the readings matters, because a low one is smoothed with those before it. The
  // same values in another sequence would give other results.
  z.Fix(0, 0, 0, 0, 20, 8).Fix(0, 0, 0, 0, 20, 9).Fix(0, 0, 0, 0, 20, 2).Fix(0, 0, 0, 0, 20, 1).End();
  const auto b = Records(Convert(z), 'B');
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(b[0].substr(38), "136");  // 4 x (256 - 225 + 3)
  EXPECT_EQ(b[1].substr(38), "264");  // 4 x 66
  EXPECT_EQ(b[2].substr(38), "200");  // mean of 66 and 34 = 50
  EXPECT_EQ(b[3].substr(38), "024");  // stored 2 + 4 x 1 = 6
}

TEST(ConvMirvald, GpsAltitudeOnlyWithAGpsFix) {
  ZanStream z;
  z.Header("GP941", "2.03").Date(1, 1, 27, 12, 0, 0).Position(0, 0);
  // The altitude gained during the first fix is counted but not shown while there is no GPS fix,
  // nor with a GPS value of 0. Once both are there, the stored 208 appears, although the last fix
  // itself adds nothing.
  z.Gps(false, 9).Fix(0, 208, 0, 0).Gps(true, 0).Fix(0, 0, 0, 0).Gps(true, 4).Fix(0, 0, 0, 0).End();
  const auto b = Records(Convert(z), 'B');
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0].substr(30, 5), "00000");
  EXPECT_EQ(b[1].substr(30, 5), "00000");
  EXPECT_EQ(b[2].substr(30, 5), "00208");
}

// The stream has no security record, so every G line belongs to the dump and joining them must
// give back each raw byte in order.
TEST(ConvMirvald, RawFileFollowsAsHexadecimalGLines) {
  ZanStream z;
  z.Header("GP941", "2.03").Date(1, 1, 27, 12, 0, 0).End();
  const std::string igc = Convert(z);
  std::string dump;
  const auto g = Records(igc, 'G');
  for (const auto& line : g) dump += line.substr(1);
  std::string hex;
  for (uint8_t b : z.bytes) {
    char two[3];
    std::snprintf(two, sizeof two, "%02X", b);
    hex += two;
  }
  EXPECT_EQ(dump, hex);
  EXPECT_EQ(g.size(), (z.bytes.size() + 31) / 32);
  // The letter G and 64 digits; the stream is longer than 32 bytes, so the first line is full.
  EXPECT_EQ(g.front().size(), 65u);
}

TEST(ConvMirvald, DamagedValuesAreReportedAndTheConversionGoesOn) {
  ZanStream z;
  z.Header("GP941", "2.03").Date(1, 1, 27, 12, 0, 0).Position(0, 0).Fix(0, 0, 0, 0);
  // 248 announces an escaped value and 7 is outside the range allowed for it. The fix that follows
  // must still be recognised, so the converter has to find its way back into the stream.
  z.bytes.push_back(248);
  z.bytes.push_back(7);  // an escaped value below 33
  z.Fix(0, 0, 0, 0).End();
  std::vector<std::string> log;
  CConvMirvald conv;
  conv.SetLogSink([&](int level, const std::string& text) {
    // Only messages of level 100 are kept, so that the first entry is the damage report and not
    // some other line.
    if (level == 100) log.push_back(text);
  });
  const std::string igc = Convert(z, &conv);
  // Convert still returns true, as the helper checks; the damage is reported through this flag and
  // the log.
  EXPECT_TRUE(conv.IsDamaged());
  EXPECT_EQ(Records(igc, 'B').size(), 2u);
  ASSERT_FALSE(log.empty());
  EXPECT_THAT(log[0], ::testing::HasSubstr("data > 32 && (data <240 || data == ZAN_DATA_EXT)"));
}

// The fix behind the end marker must not become a B record, yet its bytes still belong to the
// dump, which is measured against the whole stream.
TEST(ConvMirvald, EndMarkerBeforeTheEndStopsTheRecordsButNotTheDump) {
  ZanStream z;
  z.Header("GP941", "2.03").Date(1, 1, 27, 12, 0, 0).Position(0, 0).Fix(0, 0, 0, 0).End().Fix(0, 0, 0, 0);
  const std::string igc = Convert(z);
  EXPECT_EQ(Records(igc, 'B').size(), 1u);
  EXPECT_EQ(Records(igc, 'G').size(), (z.bytes.size() + 31) / 32);
}

TEST(ConvMirvald, TruncatedRecordAtTheEndIsDropped) {
  ZanStream z;
  z.Header("GP941", "2.03").Date(1, 1, 27, 12, 0, 0).Position(0, 0).Fix(0, 0, 0, 0).Fix(0, 0, 0, 0);
  // Cuts into the second fix; nothing follows it, so the record stays incomplete. The first fix
  // must survive and the conversion still succeed.
  z.bytes.resize(z.bytes.size() - 2);
  EXPECT_EQ(Records(Convert(z), 'B').size(), 1u);
}

// Twelve bytes are refused, and so are forty bytes that do not start as a recorder stream does. On
// refusal the output string must keep its earlier content.
TEST(ConvMirvald, RefusesWhatIsNoRawFlight) {
  CConvMirvald conv;
  std::string igc = "untouched";
  EXPECT_FALSE(conv.Convert(std::vector<uint8_t>(12, 254), igc));
  std::vector<uint8_t> noSignature(40, 33);
  EXPECT_FALSE(conv.Convert(noSignature, igc));
  EXPECT_EQ(igc, "untouched");
}

// ---- files --------------------------------------------------------------------------------

class ConvFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep runs side by side apart. For parameterized tests the name
    // contains a slash, so this can be a nested path, which create_directories makes in one go.
    dir_ = fs::temp_directory_path() / ("zan_conv_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Write(const fs::path& p, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary and is closed at the end of the statement, so the bytes are on
    // disk before the converter opens the file.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  fs::path dir_;
};

TEST_F(ConvFiles, OutputBesideTheInputWithTheIgcExtension) {
  Write(dir_ / "71HZX7Q1.ZAN", Flight941().Fix(0, 0, 0, 0).End().bytes);
  CConvMirvald conv;
  fs::path out;
  ASSERT_TRUE(conv.ConvertToIGC(dir_ / "71HZX7Q1.ZAN", out));
  EXPECT_EQ(out, dir_ / "71HZX7Q1.igc");
  EXPECT_EQ(Records(Read(out), 'B').size(), 1u);
  // The point in the directory name must not be taken for the start of an extension.
  EXPECT_EQ(CConvMirvald::IgcPathFor("a.b/flight"), fs::path("a.b/flight.igc"));
}

// Each input is converted twice: first with no output file, which must not appear, then with one
// already there, which must keep its content.
TEST_F(ConvFiles, ABadInputLeavesNoFileAndAnExistingOneIntact) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool present;
  } cases[] = {{"short", std::vector<uint8_t>(12, 254), true},
               {"signature", std::vector<uint8_t>(100, 33), true},
               {"missing", {}, false}};
  for (const Case& c : cases) {
    const fs::path in = dir_ / (std::string(c.name) + ".ZAN");
    if (c.present) Write(in, c.bytes);
    CConvMirvald conv;
    fs::path out;
    EXPECT_FALSE(conv.ConvertToIGC(in, out)) << c.name;
    EXPECT_FALSE(fs::exists(out)) << c.name;
    // Relies on out being filled in even though the conversion failed; that is how the test learns
    // where the output would have gone.
    std::ofstream(out) << "kept";
    fs::path again = out;
    EXPECT_FALSE(conv.ConvertToIGC(in, again)) << c.name;
    EXPECT_EQ(Read(out), "kept") << c.name;
  }
  // Nothing but the inputs and the kept files: no temporaries left behind.
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
  // Two inputs, as the missing one was never written, plus three kept files.
  EXPECT_EQ(files, 5);
}

// ---- read back by gpsbabel ----------------------------------------------------------------

struct BabelFix {
  double lat, lon;
  int alt;           // pressure altitude
  std::string time;  // HH:MM:SS
  // Set only in expectations. The reader leaves it at 0, because gpsbabel reports GPS altitudes as
  // the ordinary altitude of a second track.
  int gpsAlt = 0;    // GPS altitude, 0 when the fix has none
};

// Reads the tracks as comma-separated text with times in UTC. If the program cannot be run, the
// shell's message is taken as the header and the list stays empty, so the size check in the test
// fails instead of passing unnoticed.
std::vector<BabelFix> ReadWithGpsbabel(const fs::path& igc) {
  const std::string command = "gpsbabel -t -i igc -f '" + igc.string() + "' -o unicsv,utc=0 -F - 2>&1";
  std::vector<BabelFix> fixes;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return fixes;
  char line[512];
  std::vector<std::string> header;
  while (std::fgets(line, sizeof line, pipe)) {
    std::vector<std::string> cells;
    std::stringstream s(line);
    for (std::string cell; std::getline(s, cell, ',');) {
      while (!cell.empty() && (cell.back() == '\n' || cell.back() == '\r')) cell.pop_back();
      cells.push_back(cell);
    }
    // The first line names the columns. Cells are then matched by name, so the order and number of
    // columns may vary.
    if (header.empty()) {
      header = cells;
      continue;
    }
    BabelFix f{};
    for (size_t i = 0; i < cells.size() && i < header.size(); ++i) {
      if (header[i] == "Latitude") f.lat = std::stod(cells[i]);
      if (header[i] == "Longitude") f.lon = std::stod(cells[i]);
      // Altitudes may come with decimals and are rounded, as the expectations are whole numbers.
      if (header[i] == "Altitude" && !cells[i].empty()) f.alt = static_cast<int>(std::lround(std::stod(cells[i])));
      if (header[i] == "Time") f.time = cells[i];
    }
    fixes.push_back(f);
  }
  pclose(pipe);
  return fixes;
}

struct BabelCase {
  const char* name;
  ZanStream stream;
  std::vector<BabelFix> expected;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one from ConvFiles.
class ConvGpsbabel : public ConvFiles, public ::testing::WithParamInterface<BabelCase> {};

TEST_P(ConvGpsbabel, ReadsTheExpectedFixes) {
  const BabelCase& c = GetParam();
  const fs::path raw = dir_ / "flight.ZAN";
  Write(raw, c.stream.bytes);
  CConvMirvald conv;
  fs::path out;
  ASSERT_TRUE(conv.ConvertToIGC(raw, out));
  // gpsbabel reads a track with the pressure altitudes and, when any fix has a GPS
  // altitude, a second one with the GPS altitudes.
  const std::vector<BabelFix> got = ReadWithGpsbabel(out);
  const size_t n = c.expected.size();
  bool anyGps = false;
  for (const BabelFix& f : c.expected) anyGps |= f.gpsAlt != 0;
  // With GPS altitudes, three fixes come back as six: the pressure track first, then the same
  // points with the other altitude. A stop is needed here because the loop reads up to n + i.
  ASSERT_EQ(got.size(), anyGps ? 2 * n : n) << Read(out);
  // The converter cuts off below a thousandth of a minute, so a position may lie up to one such
  // unit away: 100 units of longitude are 0.41667 minutes and are written as 0.416.
  const double kOneIgcUnit = 1.0 / 60000;  // a thousandth of a minute
  for (size_t i = 0; i < n; ++i) {
    SCOPED_TRACE("fix " + std::to_string(i));
    std::vector<const BabelFix*> tracks = {&got[i]};
    if (anyGps) tracks.push_back(&got[n + i]);
    for (const BabelFix* f : tracks) {
      EXPECT_NEAR(f->lat, c.expected[i].lat, kOneIgcUnit);
      EXPECT_NEAR(f->lon, c.expected[i].lon, kOneIgcUnit);
      EXPECT_EQ(f->time, c.expected[i].time);
    }
    EXPECT_EQ(got[i].alt, c.expected[i].alt);
    if (anyGps) { EXPECT_EQ(got[n + i].alt, c.expected[i].gpsAlt); }
  }
}

std::vector<BabelCase> BabelCases() {
  std::vector<BabelCase> cases;
  {
    // 240 quarter seconds = 1 minute of latitude; a GPS altitude comes with a GPS fix.
    ZanStream z = Flight941();
    // Altitudes run 500, 510, 485 and the GPS altitude 0, 200, 0; the last move undoes the
    // position change exactly, so an error in adding steps would show in the third fix.
    z.Fix(0, 0, 0, 0).Fix(10, 200, 48, 100).Fix(-25, -200, -48, -100).End();
    cases.push_back({"ClimbAndMove", z,
                     {{47.5, 8.25, 500, "10:00:04"},
                      {47.5 + 48 / 14400.0, 8.25 + 100 / 14400.0, 510, "10:00:08", 200},
                      {47.5, 8.25, 485, "10:00:12"}}});
  }
  {
    ZanStream z;
    z.Header("GP941", "2.03").Date(17, 12, 26, 23, 59, 56).StartPressure(300);
    z.Pilot("X7Q", "ANNA", "ASW", "CLUB", "D-1", "AT").Position(Units(-33.25), Units(-70.5));
    z.Fix(0, 0, 0, 0).Fix(0, 0, 0, 0).End();
    cases.push_back({"SouthWestAcrossMidnight", z,
                     {{-33.25, -70.5, 300, "00:00:00"}, {-33.25, -70.5, 300, "00:00:04"}}});
  }
  {
    ZanStream z;
    z.Header("GP941", "2.03").Date(17, 12, 26, 12, 0, 0).StartPressure(-9999);
    z.Pilot("X7Q", "ANNA", "ASW", "CLUB", "D-1", "AT").Position(Units(1), Units(2));
    // Event and wind stand between the two fixes, so their E and K lines must neither be read as
    // points nor shift the time of the second fix.
    z.Fix(-25, 0, 0, 0).Event().Wind(10, 90).Fix(0, 0, 0, 0).End();
    cases.push_back({"ClampedAltitudeEventAndWind", z,
                     {{1, 2, -9999, "12:00:04"}, {1, 2, -9999, "12:00:08"}}});
  }
  {
    ZanStream z;
    z.Header("GP941", "2.03").Date(17, 12, 26, 12, 0, 0).StartPressure(1000);
    z.Pilot("X7Q", "ANNA", "ASW", "CLUB", "D-1", "AT");
    // The task has its own date, time and positions. Only the one real fix may come back, not the
    // four task points.
    z.Task({128, 17, 12, 26, 9, 0, 0});
    z.TaskPoint(4, "HOME", 47, 30, 0, false, 8, 15, 0, false);
    z.TaskPoint(4, "START", 47, 31, 0, false, 8, 16, 0, false);
    z.TaskPoint(4, "FINISH", 47, 31, 0, false, 8, 16, 0, false);
    z.TaskPoint(4, "HOME", 47, 30, 0, false, 8, 15, 0, false);
    z.Position(Units(47.5), Units(8.25)).Fix(0, 0, 0, 0).End();
    cases.push_back({"TaskLinesDoNotDisturbTheFixes", z, {{47.5, 8.25, 1000, "12:00:04"}}});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Streams, ConvGpsbabel, ::testing::ValuesIn(BabelCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
