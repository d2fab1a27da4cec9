// The debug log: starting afresh past 1 MiB, the level threshold, the line layout and the
// process-wide log.

#include "Desktop/src/tools/DebugLog.h"
#include "Desktop/src/tools/tests/desktop_fixture.h"

namespace {

class DebugLogTest : public DesktopFixture {
 protected:
  void TearDown() override {
    CloseDebugLog();
    DesktopFixture::TearDown();
  }
  fs::path LogFile() const { return c_ / "Temp" / "test.log"; }
};

TEST_F(DebugLogTest, AFileLongerThanOneMebibyteStartsAfreshAndOneOfExactlyThatSizeIsContinued) {
  struct Case {
    size_t size;
    bool emptied;
  } cases[] = {{1048576, false}, {1048577, true}, {10, false}};
  for (const Case& c : cases) {
    WriteAll(LogFile(), std::string(c.size, 'x'));
    OpenDebugLog("C:\\Temp\\test.log", kLogError);
    GetDebugLog()->SetTimeStamps(false);
    GetDebugLog()->SetSourceInfo(false);
    LogError(GetDebugLog(), "next");
    CloseDebugLog();
    std::string text = ReadAll(LogFile());
    const std::string line = "*** Error *** - next\n";
    if (c.emptied) {
      EXPECT_EQ(text, line) << c.size;
    } else {
      EXPECT_EQ(text.size(), c.size + line.size()) << c.size;
      EXPECT_EQ(text.substr(c.size), line) << c.size;
    }
  }
}

TEST_F(DebugLogTest, LinesCarryTimeLevelWordAndSourceAndOnlyLevelsUpToTheThresholdAreWritten) {
  OpenDebugLog("C:\\Temp\\test.log", kLogError);
  CDebugLog* log = GetDebugLog();
  log->SetSourceFile("C:\\src\\FileIO\\ConsoleApp.cpp");
  log->SetLine(42);
  LogInfo(log, "not written %d", 1);
  LogDebug(log, "not written either");
  LogError(log, "failed %s", "copy");
  log->SetLevel(kLogDebug);
  log->SetTimeStamps(false);
  LogInfo(log, "two\n");
  log->SetSourceInfo(false);
  LogDebug(log, "%s", "");
  const char* empty = "";
  LogDebug(log, empty);
  CloseDebugLog();
  std::string text = ReadAll(LogFile());
  // "HH:MM:SS:mmm - " first.
  ASSERT_GE(text.size(), 15u);
  std::string stamp = text.substr(0, 15);
  for (size_t i : {0, 1, 3, 4, 6, 7, 9, 10, 11}) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(stamp[i]))) << stamp;
  EXPECT_EQ(stamp[2], ':');
  EXPECT_EQ(stamp.substr(12), " - ");
  EXPECT_EQ(text.substr(15),
            "*** Error *** - ConsoleApp.cpp (42) - failed copy\n"
            "Info - ConsoleApp.cpp (42) - two\n"
            "Debug - \n"
            "Debug - \n");
}

TEST_F(DebugLogTest, ScopesWriteEnterAndLeaveOnlyAtTheThreeLevels) {
  OpenDebugLog("C:\\Temp\\test.log", kLogDebug);
  GetDebugLog()->SetTimeStamps(false);
  GetDebugLog()->SetSourceInfo(false);
  { CLogScope scope(GetDebugLog(), "download", kLogInfo); }
  { CLogScope scope(GetDebugLog(), "ignored", 150); }
  CloseDebugLog();
  EXPECT_EQ(ReadAll(LogFile()), "Info - Enter download\nInfo - Leave download\n");
}

TEST_F(DebugLogTest, TheProcessLogIsMadeOnceOnDebugLogInTheCurrentFolderAndAgainAfterClosing) {
  CloseDebugLog();
  CDebugLog* first = GetDebugLog();
  EXPECT_EQ(GetDebugLog(), first);
  EXPECT_EQ(first->GetLevel(), kLogError);
  LogError(first, "in the current folder");
  EXPECT_TRUE(fs::exists(c_ / "Apps" / "Sorvane" / "debug.log"));
  CloseDebugLog();
  CDebugLog* second = GetDebugLog();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetLevel(), kLogError);
}

TEST_F(DebugLogTest, ALogThatCannotOpenItsFileSwallowsEverything) {
  OpenDebugLog("C:\\No Such Folder\\x.log", kLogDebug);
  EXPECT_EQ(GetDebugLog()->GetLevel(), 0);
  LogError(GetDebugLog(), "lost");  // must not crash
}

}  // namespace
