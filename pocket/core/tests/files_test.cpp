#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "core_fixture.h"
#include "pocket/core/file_helpers.h"
#include "pocket/core/line_file.h"
#include "pocket/core/log_file.h"

namespace {

using coretest::ReadBytes;
using coretest::WriteBytes;
namespace fs = std::filesystem;

class LineFileTest : public coretest::DeviceTest {
 protected:
  // All lines of a file and the state after each.
  std::vector<std::pair<std::wstring, int>> ReadAll(const std::string& bytes) {
    WriteBytes(root_ / "qv_Data" / "t.txt", bytes);
    CLineFile f(L"\\qv_Data\\t.txt");
    EXPECT_TRUE(f.Open(0x20, TRUE));
    std::vector<std::pair<std::wstring, int>> lines;
    do {
      const CString line = f.ReadLine();
      lines.push_back({line.Str(), f.GetState()});
    } while (f.GetState() == kLineReading && lines.size() < 10000);
    return lines;
  }
};

TEST_F(LineFileTest, AllLineEndsGiveTheSameLines) {
  const std::vector<std::pair<std::wstring, int>> expected = {
      {L"one", 1}, {L"", 1}, {L"three", 1}, {L"", 2}};
  // A file edited with another tool mixes them: each line end counts, whatever the first
  // line used.
  for (const char* bytes : {"one\r\n\r\nthree\r\n", "one\n\nthree\n", "one\r\rthree\r", "one\r\n\nthree\r\n",
                            "one\n\r\nthree\n", "one\r\n\rthree\n", "one\n\nthree\r"})
    EXPECT_EQ(ReadAll(bytes), expected) << bytes;
}

TEST_F(LineFileTest, ACrLfPairSplitByTheReadBufferIsOneLineEnd) {
  for (size_t cr : {CLineFile::kBufferSize - 1, CLineFile::kBufferSize, CLineFile::kBufferSize - 2}) {
    const std::string first(cr, 'a');
    const auto got = ReadAll(first + "\r\nnext\nlast");
    ASSERT_EQ(got.size(), 3u) << cr;
    EXPECT_EQ(got[0].first.size(), cr);
    EXPECT_EQ(got[1], (std::pair<std::wstring, int>{L"next", 1}));
    EXPECT_EQ(got[2], (std::pair<std::wstring, int>{L"last", 2}));
  }
}

TEST_F(LineFileTest, LastLineWithoutEndAndEmptyFile) {
  EXPECT_EQ(ReadAll("a\r\nlast"), (std::vector<std::pair<std::wstring, int>>{{L"a", 1}, {L"last", 2}}));
  EXPECT_EQ(ReadAll(""), (std::vector<std::pair<std::wstring, int>>{{L"", 2}}));
}

TEST_F(LineFileTest, LinesAcrossTheReadBufferAndHighBytes) {
  std::string bytes;
  std::vector<std::wstring> lines;
  for (int i = 0; i < 500; ++i) {
    std::string line = "line " + std::to_string(i) + std::string(size_t(i % 37), 'x');
    bytes += line + "\r\n";
    lines.emplace_back(line.begin(), line.end());
  }
  bytes += "\xE4\xF6\xFC\x80";
  const auto got = ReadAll(bytes);
  ASSERT_EQ(got.size(), 501u);
  for (size_t i = 0; i < 500; ++i) ASSERT_EQ(got[i].first, lines[i]) << i;
  EXPECT_EQ(got[500].first, std::wstring(L"\u00E4\u00F6\u00FC\u0080"));
}

TEST_F(LineFileTest, ClosedAndErroredFiles) {
  CLineFile missing(L"\\qv_Data\\none.txt");
  EXPECT_FALSE(missing.Open(0x20, TRUE));
  EXPECT_EQ(missing.GetState(), kLineError);
  EXPECT_TRUE(missing.ReadLine().IsEmpty());
  EXPECT_EQ(missing.GetState(), kLineError);
  EXPECT_FALSE(missing.Close());
  CLineFile never(L"\\qv_Data\\none.txt");
  EXPECT_TRUE(never.ReadLine().IsEmpty());
  EXPECT_EQ(never.GetState(), kLineClosed);
  EXPECT_TRUE(never.Close());
}

TEST_F(LineFileTest, WritesLowBytesAndRefusesEmptyTexts) {
  CLineFile f(L"\\qv_Data\\w.txt");
  ASSERT_TRUE(f.Open(0x1001, FALSE));
  EXPECT_TRUE(f.WriteLine(L"K\u00F6nnen \u0141"));
  EXPECT_FALSE(f.Write(L""));
  EXPECT_TRUE(f.HasWriteError());
  EXPECT_EQ(f.WriteBytes("x", 0), 1);
  EXPECT_TRUE(f.Write(L"end"));  // reopens first, then writes
  EXPECT_FALSE(f.HasWriteError());
  EXPECT_TRUE(f.Close());
  EXPECT_EQ(ReadBytes(root_ / "qv_Data" / "w.txt"), "K\xF6nnen A\r\nend");
}

TEST_F(LineFileTest, ReopenAfterAFailedWriteKeepsWhatWasWritten) {
  CLineFile f(L"\\qv_Data\\w.txt");
  ASSERT_TRUE(f.Open(0x1001, TRUE));  // created and truncated once
  EXPECT_TRUE(f.WriteLine(L"first"));
  EXPECT_FALSE(f.Write(L""));  // a failed write; the next write reopens
  EXPECT_TRUE(f.WriteLine(L"second"));
  f.Close();
  EXPECT_EQ(ReadBytes(root_ / "qv_Data" / "w.txt"), "first\r\nsecond\r\n");
}

TEST_F(LineFileTest, AppendModeAndReadOnlyFiles) {
  WriteBytes(root_ / "qv_Data" / "a.txt", "old\r\n");
  chmod((root_ / "qv_Data" / "a.txt").c_str(), 0444);
  CLineFile f(L"\\qv_Data\\a.txt");
  ASSERT_TRUE(f.Open(0x3001, TRUE));  // clears the read-only attribute
  EXPECT_EQ(f.GetPosition(), 5);
  EXPECT_EQ(f.GetLength(), 5);
  EXPECT_TRUE(f.WriteLine(L"new"));
  f.Close();
  EXPECT_EQ(ReadBytes(root_ / "qv_Data" / "a.txt"), "old\r\nnew\r\n");
}

TEST_F(LineFileTest, RenameAndRemove) {
  WriteBytes(root_ / "qv_Data" / "r.txt", "x");
  CLineFile f(L"\\qv_Data\\r.txt");
  ASSERT_TRUE(f.Open(0x20, TRUE));
  EXPECT_TRUE(f.Rename(L"\\qv_Data\\s.txt"));
  EXPECT_TRUE(fs::exists(root_ / "qv_Data" / "s.txt"));
  EXPECT_TRUE(f.Remove());
  EXPECT_FALSE(fs::exists(root_ / "qv_Data" / "s.txt"));
  EXPECT_FALSE(f.Remove());
}

TEST_F(LineFileTest, FileNoThrowRefusesBadArguments) {
  CFileNoThrow f;
  char buffer[4];
  EXPECT_EQ(f.ReadNT(buffer, 4), -1);  // not open
  EXPECT_EQ(f.SeekNT(0, 0), -1);
  WriteBytes(root_ / "qv_Data" / "b.bin", "abcdef");
  ASSERT_EQ(f.OpenNT(L"\\qv_Data\\b.bin", 0x20), 1);
  EXPECT_EQ(f.ReadNT(buffer, 0), -1);
  EXPECT_EQ(f.ReadNT(nullptr, 4), -1);
  EXPECT_EQ(f.SeekNT(0, 3), -1);
  EXPECT_EQ(f.SeekNT(2, 0), 2);
  EXPECT_EQ(f.ReadNT(buffer, 4), 4);
  EXPECT_EQ(f.ReadNT(buffer, 4), 0);
  EXPECT_EQ(f.GetLengthNT(), 6);
  EXPECT_EQ(f.GetPositionNT(), 6);
}

class LogFileTest : public coretest::DeviceTest {};

TEST_F(LogFileTest, WriteLogLineWritesExactlyTheFormattedLine) {
  WriteLogLine(L"I: %s=%d\r\n", L"value", 42);
  WriteLogLine(L"E: second\r\n");
  EXPECT_EQ(LogText(), "I: value=42\r\nE: second\r\n");
}

TEST_F(LogFileTest, FreeSpaceIsCheckedEveryHundredLines) {
  CLogFile nmea(L"\\Storage Card\\qv_Data\\LogNMEA.txt");
  ASSERT_TRUE(nmea.Open(0x1001, TRUE));
  platform::SetFreeSpaceOverride(platform::PathNamespace::Pocket, L"\\Storage Card", CLogFile::kMinFreeBytes - 1);
  for (int i = 1; i < 100; ++i) ASSERT_TRUE(nmea.OutputLine(L"$GP")) << i;  // no check yet
  EXPECT_EQ(LogText(), "");
  EXPECT_FALSE(nmea.OutputLine(L"$GP"));  // the 100th line checks and finds too little
  EXPECT_TRUE(nmea.IsSuspended());
  EXPECT_EQ(LogText(), "W: Logging in LogNMEA.txt has been suspended due to lack of memory; lCount = 100\r\n");
  platform::SetFreeSpaceOverride(platform::PathNamespace::Pocket, L"\\Storage Card", CLogFile::kMinFreeBytes);
  for (int i = 101; i < 200; ++i) EXPECT_FALSE(nmea.OutputLine(L"$GP"));
  EXPECT_TRUE(nmea.OutputLine(L"$GP"));  // exactly the minimum is enough
  EXPECT_NE(LogText().find("I: Logging has been resumed due to sufficient memory; lCount = 200\r\n"), std::string::npos);
  nmea.Close();
  EXPECT_EQ(ReadBytes(root_ / "Storage Card" / "qv_Data" / "LogNMEA.txt").size(), 100u * 5);
}

TEST(FileHelpers, SplitPath) {
  CString folder, file, parent;
  EXPECT_TRUE(SplitPath(L"\\qv_Prog\\Log.txt", folder, file, parent));
  EXPECT_EQ(folder, CString(L"\\qv_Prog\\"));
  EXPECT_EQ(file, CString(L"Log.txt"));
  EXPECT_EQ(parent, CString(L""));
  CString f2 = L"-", n2 = L"-", p2 = L"-";
  EXPECT_FALSE(SplitPath(L"\\Log.txt", f2, n2, p2));
  EXPECT_EQ(f2, CString(L"\\"));
  EXPECT_EQ(n2, CString(L"Log.txt"));
  EXPECT_EQ(p2, CString(L"-"));
  EXPECT_TRUE(SplitPath(L"\\a\\b\\c.txt", folder, file, parent));
  EXPECT_EQ(parent, CString(L"\\a"));
}

class FileHelperTest : public coretest::DeviceTest {};

TEST_F(FileHelperTest, PathExistsAndReadOnly) {
  WriteBytes(root_ / "qv_Data" / "x.txt", "x");
  EXPECT_TRUE(PathExists(L"\\qv_Data\\", TRUE));
  EXPECT_FALSE(PathExists(L"\\qv_Data\\", FALSE));
  EXPECT_TRUE(PathExists(L"\\qv_Data\\x.txt", FALSE));
  EXPECT_FALSE(PathExists(L"\\qv_Data\\x.txt", TRUE));
  EXPECT_TRUE(PathExists(L"\\qv_Data\\*.txt", FALSE));
  EXPECT_FALSE(PathExists(L"\\qv_Data\\*.bin", FALSE));
  EXPECT_TRUE(SetReadOnlyAttr(L"\\qv_Data\\x.txt", TRUE));
  struct stat st;
  ASSERT_EQ(stat((root_ / "qv_Data" / "x.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & S_IWUSR, 0u);
  EXPECT_TRUE(SetReadOnlyAttr(L"\\qv_Data\\x.txt", FALSE));
  EXPECT_TRUE(SetReadOnlyAttr(L"\\qv_Data\\missing.txt", TRUE));
}

}  // namespace
