// The debug log, the path splitter, the existence tests, the recorder-name check and the
// delimited-field helper.
#include <gtest/gtest.h>

#include <thread>

#include "PDA/qv_connect/src/common/debug_log.h"
#include "PDA/qv_connect/src/common/file_path_parts.h"
#include "PDA/qv_connect/src/common/text_helpers.h"
#include "kernel/file_io.h"
#include "qv_test_device.h"

namespace {

using qvtest::DeviceFolderTest;

class LogTest : public DeviceFolderTest {
 protected:
  void TearDown() override {
    CloseDebugLog();
    DeviceFolderTest::TearDown();
  }
  std::wstring LogText() {
    const std::string bytes = qvtest::ReadBytes(root_ / "qv_Prog" / "qv_conn.log");
    if (bytes.size() < 2) return {};
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    return platform::DecodeUtf16Le(bytes.data() + 2, bytes.size() - 2);
  }
};

TEST_F(LogTest, LinesCarryTimeLevelAndSourceAndHonourTheThreshold) {
  OpenDebugLog(L"\\qv_Prog\\qv_conn.log", kLogLevelInfo);
  CDebugLog* log = GetDebugLog();
  log->SetLine(42);
  log->SetSourceFile("\\src\\drivers\\vl_interface.cpp");
  LogError(log, L"failed %d", 7);
  log->SetLine(43);
  LogInfo(log, L"ready\n");
  const std::wstring text = LogText();
  const size_t first = text.find(L'\n');
  ASSERT_NE(first, std::wstring::npos);
  const std::wstring line1 = text.substr(0, first);
  // "HH.MM.SS:mmm - " then the level, the source and the message.
  ASSERT_GE(line1.size(), 15u);
  EXPECT_EQ(line1[2], L'.');
  EXPECT_EQ(line1[5], L'.');
  EXPECT_EQ(line1[8], L':');
  EXPECT_EQ(line1.substr(12), L" - *** Error *** - vl_interface.cpp (42) - failed 7");
  EXPECT_EQ(text.substr(first + 1 + 12), L" - Info - vl_interface.cpp (43) - ready\n");  // one line feed only
}

// The user-interface thread and the monitor thread log at the same time; each line must name
// the source its own thread set, and neither thread may tear the other's.
TEST_F(LogTest, ThreadsLoggingAtOnceEachKeepTheirOwnSource) {
  OpenDebugLog(L"\\qv_Prog\\qv_conn.log", kLogLevelInfo);
  constexpr int kLines = 400;
  auto logFrom = [](const char* source, int line, const wchar_t* who) {
    CDebugLog* log = GetDebugLog();
    for (int i = 0; i < kLines; ++i) {
      log->SetLine(line);
      log->SetSourceFile(source);
      LogInfo(log, L"%s", who);
    }
  };
  std::thread monitor(logFrom, "\\src\\app\\monitor_thread_with_a_long_source_name.cpp", 7, L"monitor");
  logFrom("\\src\\app\\ui.cpp", 3, L"ui");
  monitor.join();
  const std::wstring text = LogText();
  int monitorLines = 0;
  int uiLines = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find(L'\n', start);
    ASSERT_NE(end, std::wstring::npos);
    const std::wstring body = text.substr(start + 12, end - start - 12);
    if (body == L" - Info - monitor_thread_with_a_long_source_name.cpp (7) - monitor") {
      ++monitorLines;
    } else {
      EXPECT_EQ(body, L" - Info - ui.cpp (3) - ui");
      ++uiLines;
    }
    start = end + 1;
  }
  EXPECT_EQ(monitorLines, kLines);
  EXPECT_EQ(uiLines, kLines);
}

TEST_F(LogTest, AnErrorOnlyLogLeavesInformationOut) {
  OpenDebugLog(L"\\qv_Prog\\qv_conn.log", kLogLevelError);
  LogInfo(GetDebugLog(), L"not written");
  LogError(GetDebugLog(), L"written");
  const std::wstring text = LogText();
  EXPECT_EQ(text.find(L"not written"), std::wstring::npos);
  EXPECT_NE(text.find(L"written"), std::wstring::npos);
}

TEST_F(LogTest, TextsFromOutsideAreArgumentsNeverFormats) {
  OpenDebugLog(L"\\qv_Prog\\qv_conn.log", kLogLevelInfo);
  const CString path = L"\\qv_Data\\%s%n%d.igc";  // a name as a recorder might send it
  QV_LOG_ERROR(L"download flight, IGC filename already at system: %s", path.GetString());
  EXPECT_NE(LogText().find(L"already at system: \\qv_Data\\%s%n%d.igc"), std::wstring::npos);
}

TEST_F(LogTest, ALogThatCannotBeCreatedStaysSilent) {
  OpenDebugLog(L"\\no such folder\\x.log", kLogLevelInfo);
  EXPECT_EQ(GetDebugLog()->Threshold(), 0);
  LogError(GetDebugLog(), L"nothing");  // must not fail
  CloseDebugLog();
  EXPECT_NE(GetDebugLog(), nullptr);  // a fallback log is made on demand
}

class PathTest : public DeviceFolderTest {};

TEST_F(PathTest, AnExistingFileSplitsAndAnyOtherPathIsAllFolder) {
  qvtest::WriteBytes(root_ / "Storage Card" / "qv_Data" / "flight.2024.igc", "x");
  const FileSpec file(CString(L"\\Storage Card\\qv_Data\\flight.2024.igc"));
  EXPECT_EQ(file.GetFolder(), CString(L"\\Storage Card\\qv_Data\\"));
  EXPECT_EQ(file.GetName(), CString(L"flight.2024"));
  EXPECT_EQ(file.GetExtension(), CString(L".igc"));
  EXPECT_EQ(file.GetFullPath(), CString(L"\\Storage Card\\qv_Data\\flight.2024.igc"));

  const FileSpec missing(CString(L"\\Storage Card\\qv_Data\\new.igc"));
  EXPECT_EQ(missing.GetFolder(), CString(L"\\Storage Card\\qv_Data\\new.igc"));
  EXPECT_TRUE(missing.GetName().IsEmpty());
  EXPECT_TRUE(missing.GetExtension().IsEmpty());

  EXPECT_TRUE(FileSpec(99).GetFullPath().IsEmpty());
}

TEST_F(PathTest, ExistenceTests) {
  qvtest::WriteBytes(root_ / "qv_Data" / "turnpoint.txt", "x");
  EXPECT_TRUE(FileExists(L"\\qv_Data\\turnpoint.txt"));
  EXPECT_FALSE(FileExists(L"\\qv_Data"));  // a folder is no file
  EXPECT_FALSE(FileExists(L"\\qv_Data\\none.txt"));
  EXPECT_TRUE(FolderExists(L"\\qv_Data"));
  EXPECT_TRUE(FolderExists(L"\\qv_Data\\"));
  EXPECT_FALSE(FolderExists(L"\\qv_Nothing\\"));
  EXPECT_FALSE(FolderExists(L"\\qv_Nothing"));
}

TEST(SafeFileName, OnlyOnePlainNameMayBecomeAPath) {
  for (const wchar_t* good : {L"2024-05-01-GCS-AAA-01.igc", L"flight 1.IGC", L"a..b.igc", L"\x00e9t\x00e9.igc"})
    EXPECT_TRUE(IsSafeFileName(good)) << CString(good).Str().size();
  for (const wchar_t* bad : {L"", L".", L"..", L"..\\qv_Prog\\qv_conn.exe", L"sub\\x.igc", L"sub/x.igc",
                             L"C:x.igc", L"a*b.igc", L"a?b", L"a|b", L"a<b", L"a>b", L"a\"b", L"a\tb"})
    EXPECT_FALSE(IsSafeFileName(bad)) << CString(bad).Str().size();
}

TEST(DelimitedField, EmptyFieldsCountAndOutOfRangeGivesNothing) {
  const CString text = L"a,,b";
  EXPECT_EQ(GetDelimitedField(text, L',', 0), CString(L"a"));
  EXPECT_EQ(GetDelimitedField(text, L',', 1), CString(L""));
  EXPECT_EQ(GetDelimitedField(text, L',', 2), CString(L"b"));
  EXPECT_EQ(GetDelimitedField(text, L',', 3), CString(L""));
  EXPECT_EQ(GetDelimitedField(text, L',', -1), CString(L""));
  EXPECT_EQ(GetDelimitedField(L"", L',', 0), CString(L""));
  EXPECT_EQ(MinInt(3, -2), -2);
  EXPECT_EQ(MaxInt(3, -2), 3);
}

// Texts for the recorders' 8-bit fields go through the system code page both ways.
TEST(NarrowText, TheSystemCodePageBothWaysAndABufferTooSmallGetsNothing) {
  char buffer[8];
  EXPECT_EQ(WideToMultiByte(buffer, 8, L"M\u00fcller"), 7);
  EXPECT_EQ(std::string(buffer), "M\xfcller");
  EXPECT_EQ(WideToMultiByte(buffer, 8, L"\u20ac \u0141"), 4);  // the euro has a byte, L-stroke none
  EXPECT_EQ(std::string(buffer), "\x80 ?");
  EXPECT_EQ(WideToMultiByte(buffer, 4, L"Alpha"), 0);
  EXPECT_EQ(CStringFromNarrow("M\xfcller"), CString(L"M\u00fcller"));
  EXPECT_EQ(CStringFromNarrow(std::string("Pilot\0rest", 10)), CString(L"Pilot"));
  EXPECT_EQ(NarrowFromCString(L"\u00e9t\u00e9"), "\xe9t\xe9");
}

class Utf16WriterTest : public qvtest::DeviceFolderTest {};

TEST_F(Utf16WriterTest, WritesLittleEndianPairsAtTheFilesPositionWithoutAMark) {
  HANDLE file = CreateFile(L"\\qv_Data\\text.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CUtf16FileWriter writer(file);
  EXPECT_TRUE(writer.WriteString(L"A\u00e9"));
  EXPECT_TRUE(writer.WriteString(L""));
  EXPECT_TRUE(writer.WriteString(L"\u20ac"));
  CloseHandle(file);
  EXPECT_EQ(qvtest::ReadBytes(root_ / "qv_Data" / "text.bin"), std::string("A\0\xe9\0\xac\x20", 6));
  CUtf16FileWriter closed(INVALID_HANDLE_VALUE);
  EXPECT_FALSE(closed.WriteString(L"x"));
}

}  // namespace
