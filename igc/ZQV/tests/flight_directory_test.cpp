// Directory entries as the recorder sends them, the duration text and the file line built
// from an IGC file, with the lines too short for their fixed positions.
#include <gtest/gtest.h>

#include "fake_recorder.h"
#include "igc/ZQV/flight_directory.h"
#include "igc/ZQV/recorder_port.h"
#include "igc/ZQV/signed_file_validator.h"
#include "zqv_test_support.h"

namespace {

using namespace zqv_test;

FlightEntry Parse(const std::string& reply) {
  return FlightDirectory::ParseReply(reinterpret_cast<const unsigned char*>(reply.data()));
}

TEST(ZqvDirectory, EntryFieldsAndClamps) {
  FlightEntry e = Parse(FakeRecorder::Entry("ABC", "260817", "235000", "001000", "", "T1", "Club", 0xBEEF, 0x0F, 0,
                                            0x30, 'N'));
  EXPECT_EQ(e.fileName, "ABC");
  EXPECT_EQ(e.year, 2026u);
  EXPECT_EQ(e.pilot, " ") << "a field of only '_' becomes one space";
  EXPECT_EQ(e.recordNumber, 0xBEEFu);
  EXPECT_EQ(e.radius, 10u);
  EXPECT_EQ(e.interval, 1u);
  EXPECT_EQ(e.nearInterval, 20u);
  EXPECT_FALSE(e.option);

  std::string reply = FakeRecorder::Entry("X", "26A817", "120000", "130000", "P", "C", "K", 1, 1, 1, 1, 'Y');
  reply[30] = '\x01';
  reply[31] = '\xE9';
  e = Parse(reply);
  EXPECT_EQ(e.year, 2000u) << "a letter in the date zeroes date and times";
  EXPECT_EQ(e.startHour, 0u);
  EXPECT_EQ(e.endHour, 0u);
  EXPECT_EQ(e.pilot, "P") << "unprintable bytes become '_' and trailing ones go";
}

TEST(ZqvDirectory, FormatDuration) {
  struct Case {
    long seconds;
    const char* pattern;
    size_t limit;
    const char* text;
  } cases[] = {
      {3600 + 61, "hh:mm:ss", 10, "01:01:01"},
      {86400 + 5, "hh:mm:ss", 10, "24:00:05"},
      {90061, "d hh:mm", 10, "1 01:01"},
      {125, "m:ss", 10, "2:05"},
      {100, "s", 10, "100"},
      {100, "hh:mm:ss", 8, ""},  // reaches the limit
      {100, "hhmm", 10, ""},     // two units touch
      {100, "h:h", 10, ""},      // one unit twice
      {100, "x", 10, ""},        // no unit
  };
  for (const Case& c : cases) {
    std::string out;
    size_t n = FormatDuration(c.seconds, out, c.pattern, c.limit);
    EXPECT_EQ(out, c.text) << c.pattern;
    EXPECT_EQ(n, out.size()) << c.pattern;
  }
}

class ZqvIgcFileLine : public ::testing::Test {
 protected:
  std::string Line(const std::vector<std::string>& lines, const std::string& name = "f.igc") {
    auto dir = TempDir("fileline");
    WriteLines(dir / name, lines);
    std::string out;
    std::string path = (dir / name).string();
    return directory_.ParseIgcFile(path, out) ? out : "<none>";
  }
  RecorderPort port_;
  SignedFileValidator validator_;
  FlightDirectory directory_{port_, validator_};
};

TEST_F(ZqvIgcFileLine, BuildsFromHeadersAndFixes) {
  std::vector<std::string> base = {"AZQV3UW", "HFDTE170826", "HFPLTPILOT:P", "HFCIDCOMPETITIONID:ID",
                                   "HFCCLCOMPETITIONCLASS:Std", "B2350000000000N", "B0010000000000N"};
  std::string line = Line(base);
  EXPECT_TRUE(line.ends_with("|2026-08-17|23:50:00|00:10:00|00:20:00|P|ID|Std")) << line;
  EXPECT_EQ(line.find('|'), 12u) << "a long path is cut to 10 characters and '..'";

  auto noClass = base;
  noClass.erase(noClass.begin() + 4);
  EXPECT_EQ(Line(noClass), "<none>");
  auto shortDate = base;
  shortDate[1] = "HFDTE17";
  EXPECT_TRUE(Line(shortDate).find("|20  -  -17|") != std::string::npos) << "short date reads as blanks";
  auto shortFix = base;
  shortFix[5] = "B1";
  EXPECT_EQ(Line(shortFix), "<none>") << "a fix without three time numbers";
  auto tinyFix = base;
  tinyFix[5] = "B1:2:3";
  EXPECT_EQ(Line(tinyFix), "<none>");
}

TEST(ZqvDirectoryRead, FlightNumberAboveTheDirectoryFailsWithoutExchange) {
  FakeRecorder fake;
  RecorderPort port;
  ASSERT_TRUE(port.Open(fake.DevicePath(), 115200, true, true));
  SignedFileValidator validator;
  FlightDirectory directory(port, validator);
  EXPECT_FALSE(directory.ReadEntry(512));
  EXPECT_TRUE(fake.Commands().empty());
  EXPECT_EQ(directory.Find(512), nullptr);
}

}  // namespace
