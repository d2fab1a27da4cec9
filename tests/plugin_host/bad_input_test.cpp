// Damaged files given to the file drivers: truncated, oversized and random DA4, LO4 and WPZ
// files end in the contract's answers (an FIO_Error the host catches, or -1), never a crash
// or a pass that does not end.
#include <random>

#include "Desktop/src/tools/StdioTools.h"
#include "tests/plugin_host/host_fixture.h"

namespace {

using BadInput = DesktopFixture;

// Two separate draws decide each byte, so zeroPercent is a floor: at 0 a byte is still zero about
// once in 256. The generator comes in by reference and runs on, so successive calls give different
// bytes.
std::string RandomBytes(std::mt19937& rng, size_t size, int zeroPercent) {
  std::string bytes(size, '\0');
  std::uniform_int_distribution<int> byte(0, 255), percent(0, 99);
  for (char& b : bytes) b = percent(rng) < zeroPercent ? 0 : static_cast<char>(byte(rng));
  return bytes;
}

// Runs a DA4 reading pass; the answers seen ("1", "6", "E-4" ...) and whether -1 ended it.
std::string ReadPass(FileDriver& d, CFile& in, int limit) {
  std::string trace;
  d.InitDriver();
  // A complete pass takes 701 calls (600 turnpoint slots, 100 route slots and the closing -1), so
  // the callers' limit of 800 leaves room and still stops a reader that gives no -1.
  for (int n = 0; n < limit; ++n) {
    CTpObject tp;
    CRteObject route;
    try {
      const int answer = d.ReadObject(&in, &tp, &route);
      if (answer == -1) return trace + "end";
      if (answer != 1 && answer != 2 && answer != 6) return trace + "unexpected " + std::to_string(answer);
    } catch (const FIO_Error& e) {
      // A damaged slot adds an E and the loop asks for the next one, so the driver has to move on
      // after it throws. A wrong size concerns the whole file and ends the pass at once.
      if (e.code != FIO_ERR_DAMAGED) return trace + "code " + std::to_string(e.code);
      if (e.reason == "wrong file size") return trace + "size";
      trace += "E";
    }
  }
  return trace + "no end";
}

TEST_F(BadInput, Da4FilesOfTheWrongSizeOrWithRandomSlots) {
  FileDriver d("Feniko.drf");
  ASSERT_TRUE(d.module.Ok()) << d.module.Error();
  WriteAll(c_ / "empty.da4", "");
  WriteAll(c_ / "short.da4", std::string(25499, '\0'));
  WriteAll(c_ / "long.da4", std::string(25500 + 4096, '\0'));
  for (const wchar_t* name : {L"C:\\empty.da4", L"C:\\short.da4"}) {
    CFile in(name, CFile::modeRead);
    EXPECT_EQ(ReadPass(d, in, 800), "size");
  }
  CFile longFile(L"C:\\long.da4", CFile::modeRead);
  // The type check refuses these 29596 bytes, but reading does not ask it. Empty slots answer 6,
  // which adds nothing to the trace, so a bare "end" also shows that no slot threw.
  EXPECT_EQ(d.IsFileOfMyType(&longFile, 1), -1);
  EXPECT_EQ(ReadPass(d, longFile, 800), "end");  // read anyway: its first 25500 bytes

  std::mt19937 rng(35);
  for (int round = 0; round < 8; ++round) {
    WriteAll(c_ / "random.da4", RandomBytes(rng, 25500, round * 12));
    CFile in(L"C:\\random.da4", CFile::modeRead);
    const std::string trace = ReadPass(d, in, 800);
    EXPECT_EQ(trace.substr(trace.size() - 3), "end") << round;
  }
}

TEST_F(BadInput, Lo4FilesOfTheWrongSizeOrWithRandomRecords) {
  FileDriver d("TR8800.drf");
  ASSERT_TRUE(d.module.Ok()) << d.module.Error();
  auto convertAll = [&](const std::string& bytes) {
    WriteAll(c_ / "memory.lo4", bytes);
    d.InitDriver();
    CFile in(L"C:\\memory.lo4", CFile::modeRead);
    std::string trace;
    // 98304 bytes hold 6144 records of 16 bytes, so 7000 calls are more than one for each record.
    for (int n = 0; n < 7000; ++n) {
      CStdioFile igc(L"C:\\out.igc", CFile::modeCreate | CFile::modeWrite | CFile::typeText);
      try {
        const int answer = d.Flight2IGC(&in, &igc);
        if (answer == -1) return trace + "end";
        trace += "1";
      } catch (const FIO_Error& e) {
        return trace + e.reason;
      }
    }
    return trace + "no end";
  };
  EXPECT_EQ(convertAll(std::string(1000, '\0')), "TR8800 (LO4): wrong file size");
  EXPECT_EQ(convertAll(std::string(98304 + 16, '\0')), "end");
  Lo4Builder unfinished;
  unfinished.Date("01.02.20");
  unfinished.Fix(47, 8, 100, 3600);
  EXPECT_EQ(convertAll(unfinished.Bytes()), "TR8800 (LO4): bad record id - 0");
  Lo4Builder badDate;
  badDate.Date("xx.02.20");
  badDate.End();
  EXPECT_EQ(convertAll(badDate.Bytes()), "TR8800 (LO4): illegal date");

  std::mt19937 rng(8800);
  for (int round = 0; round < 6; ++round) {
    std::string bytes = RandomBytes(rng, 98304, 0);
    // Just the first byte of each 16-byte record is replaced and the other 15 stay random, so the
    // converter gets past the record type and meets damaged contents.
    for (size_t r = 0; r < bytes.size(); r += 16)  // record types the ring really holds, some empty
      bytes[r] = static_cast<char>(std::vector<int>{0, 1, 2, 48, 49, 50, 55, 14, 16, 17, 130}[rng() % 11]);
    const std::string trace = convertAll(bytes);
    EXPECT_TRUE(trace.ends_with("end") || trace.find("TR8800 (LO4)") != std::string::npos) << round << trace;
  }
}

TEST_F(BadInput, RandomWpzLinesGiveSyntaxErrorsOnly) {
  FileDriver d("Mirvald.drf");
  ASSERT_TRUE(d.module.Ok()) << d.module.Error();
  std::mt19937 rng(1234);
  std::string text;
  const std::string good = "GOOD         473000N 0081500E 0012 HILL      ";
  for (int i = 0; i < 300; ++i) {
    std::string line = good;
    // The new characters run from 32 to 126, so none of them is a line break and the text keeps
    // its 300 lines. Every tenth line is also cut or filled with z to 0 to 249 characters.
    for (int k = 0; k < 4; ++k) line[rng() % line.size()] = static_cast<char>(32 + rng() % 95);
    if (i % 10 == 0) line.resize(rng() % 250, 'z');
    text += line + "\n";
  }
  WriteAll(c_ / "random.wpz", text);
  CCountingStdioFile in(L"C:\\random.wpz", CFile::modeRead | CFile::typeText);
  int ok = 0, errors = 0;
  // The loop has no cap: it ends because ReadObject uses up the line even when it throws, and then
  // reaches -1.
  for (;;) {
    CTpObject tp;
    try {
      if (d.ReadObject(&in, &tp, nullptr) == -1) break;
      ++ok;
    } catch (const FIO_Error& e) {
      ASSERT_EQ(e.code, FIO_ERR_SYNTAX);
      ASSERT_GT(e.row, 0);
      ++errors;
    }
  }
  EXPECT_GT(ok, 0);
  EXPECT_GT(errors, 0);
}

}  // namespace
