// qv_conn run as a program on a scratch device folder, headless: what a first and a second
// start leave behind, a program file under another name, the command line, and SIGTERM.
#include "program_fixture.h"

namespace {

using namespace qvprogram;

// Both runs share one scratch folder, so the second start finds the shortcut and settings the
// first one left. No signal is sent: Run blocks in waitpid until the program ends by itself after
// SetUp's one-line script.
TEST_F(ProgramTest, AFirstStartLeavesShortcutSettingsAndLogAndASecondMakesNoShortcut) {
  const Outcome first = Run("qv_conn", {"-m1", "--script", script_.string()});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const fs::path shortcut = root_ / "Windows" / "Start Menu" / "qv-Connect.lnk";
  ASSERT_TRUE(fs::exists(shortcut));
  EXPECT_NE(ReadBytes(shortcut).find("\\qv_Prog\\qv_conn.exe"), std::string::npos);
  const std::wstring settings = ReadUtf16(root_ / "qv_Prog" / "qv_conn.ini.txt");
  // rfind from position 0 can match only at the very start, so 0 means the file begins with this
  // section. ReadUtf16 gives an empty text when the FF FE mark is absent, and the check then fails
  // with npos.
  EXPECT_EQ(settings.rfind(L"\r\n[common]\r\n", 0), 0u);  // UTF-16 with its mark, the sections' layout
  EXPECT_NE(settings.find(L"tp_file_name=\\qv_Data\\turnpoint.txt\r\n"), std::wstring::npos);
  const std::wstring log = ReadUtf16(root_ / "qv_Prog" / "qv_conn.log");
  EXPECT_NE(log.find(L"starting qv_connect version 1.80"), std::wstring::npos);
  EXPECT_NE(log.find(L"startup entry '\\Windows\\Start Menu\\qv-Connect.lnk'does not exist"), std::wstring::npos);
  EXPECT_NE(log.find(L"normal exit qv_connect"), std::wstring::npos);

  const Outcome second = Run("qv_conn", {"--script", script_.string()});  // without -m1: the same
  ASSERT_EQ(second.exitCode, 0) << second.err;
  // The first run's log held "does not exist", so this passes only if the second start begins the
  // log afresh instead of appending to it.
  const std::wstring log2 = ReadUtf16(root_ / "qv_Prog" / "qv_conn.log");
  EXPECT_EQ(log2.find(L"does not exist"), std::wstring::npos);
  EXPECT_NE(log2.find(L"normal exit qv_connect"), std::wstring::npos);
}

// Install copies the same binary as "x". The settings and log names follow the program file, while
// the shortcut's target stays fixed.
TEST_F(ProgramTest, AProgramFileUnderAnotherNameKeepsItsOwnFilesButTheShortcutNamesQvConn) {
  Install("x");
  const Outcome run = Run("x", {"--script", script_.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(fs::exists(root_ / "qv_Prog" / "x.ini.txt"));
  EXPECT_TRUE(fs::exists(root_ / "qv_Prog" / "x.log"));
  EXPECT_FALSE(fs::exists(root_ / "qv_Prog" / "qv_conn.ini.txt"));
  EXPECT_NE(ReadBytes(root_ / "Windows" / "Start Menu" / "qv-Connect.lnk").find("\\qv_Prog\\qv_conn.exe"),
            std::string::npos);
}

// The glide computer's file is written as plain bytes without a UTF-16 mark, before any settings
// of qv_conn exist. Its logger_name arrives under FDR in a longer spelling, its pilot_name under
// fdr_name.
TEST_F(ProgramTest, TheGlideComputersRecorderIsTakenOver) {
  std::ofstream(root_ / "qv_Prog" / "pSorvane.ini.txt") << "pilot_name=Jane Pilot\r\nlogger_name=Cambridge\r\n";
  ASSERT_EQ(Run("qv_conn", {"--script", script_.string()}).exitCode, 0);
  const std::wstring settings = ReadUtf16(root_ / "qv_Prog" / "qv_conn.ini.txt");
  EXPECT_NE(settings.find(L"FDR=Cambridge (Universal)\r\n"), std::wstring::npos);
  EXPECT_NE(settings.find(L"fdr_name=Jane Pilot\r\n"), std::wstring::npos);
}

// Each entry is refused for a different reason: an unknown option, a near miss of -m1, a count of
// zero, a stray word, an option lacking its value. Zero matters because RunEndTimer takes a limit
// of 0 ms as no limit.
TEST_F(ProgramTest, BadOptionsPrintTheUsageAndExitWith2) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--bogus"}, {"-m2"}, {"--run-seconds", "0"}, {"stray"}, {"--device"}}) {
    const Outcome run = Run("qv_conn", args);
    EXPECT_EQ(run.exitCode, 2) << args[0];
    EXPECT_NE(run.err.find("usage: qv_conn"), std::string::npos) << args[0];
  }
  const Outcome help = Run("qv_conn", {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("-m1"), std::string::npos);
  // These options parse, so the 2 comes from main's own check of the device folder and no usage
  // text is expected.
  const Outcome noDevice = Run("qv_conn", {"--device", (root_ / "none").string(), "--headless"});
  EXPECT_EQ(noDevice.exitCode, 2);
}

TEST_F(ProgramTest, SigtermClosesTheSheetTheNormalWayAndKeepsTheSettings) {
  const Outcome run = Run("qv_conn", {"--headless"}, "CFDRInterface::StartFDRMonitor");
  // Run also reports 128 + signal for a process the signal killed outright, so 143 alone doesn't
  // show an orderly end. The settings and the log's closing lines below do.
  EXPECT_EQ(run.exitCode, 128 + SIGTERM) << run.err;
  EXPECT_NE(ReadUtf16(root_ / "qv_Prog" / "qv_conn.ini.txt").find(L"tp_file_name="), std::wstring::npos);
  const std::wstring log = ReadUtf16(root_ / "qv_Prog" / "qv_conn.log");
  EXPECT_NE(log.find(L"FDR monitor stopped"), std::wstring::npos);
  EXPECT_NE(log.find(L"normal exit qv_connect"), std::wstring::npos);
}

// A script waits for what the program's log and its sheet say; a state that never comes
// within the limit ends the run the normal way, names the script's line and exits with 1.
TEST_F(ProgramTest, AScriptWaitsForTheLogAndTheSheetAndAStateThatNeverComesFailsTheRun) {
  std::ofstream(script_) << "waitlog 60000 CFDRInterface::StartFDRMonitor\nwaitwindow 60000 Recorder type:\n";
  const Outcome reached = Run("qv_conn", {"--script", script_.string()});
  EXPECT_EQ(reached.exitCode, 0) << reached.err;

  std::ofstream(script_) << "waitlog 60000 CFDRInterface::StartFDRMonitor\nwaitlog 500 connected to\nwait 100\n";
  const Outcome missed = Run("qv_conn", {"--script", script_.string()});
  EXPECT_EQ(missed.exitCode, 1);
  EXPECT_NE(missed.err.find("script line 2: the log wrote no line with \"connected to\" within 500 ms"), std::string::npos)
      << missed.err;
  // main looks at ScriptFailed only after the application has returned, so the log's last line and
  // the settings must be there despite the exit code.
  const std::wstring log = ReadUtf16(root_ / "qv_Prog" / "qv_conn.log");
  EXPECT_NE(log.find(L"normal exit qv_connect"), std::wstring::npos);
  EXPECT_NE(ReadUtf16(root_ / "qv_Prog" / "qv_conn.ini.txt").find(L"tp_file_name="), std::wstring::npos);
}

TEST_F(ProgramTest, ASettingsFileThatCannotBeWrittenIsReported) {
  // A folder where the settings file should be: the save cannot replace it.
  fs::create_directories(root_ / "qv_Prog" / "qv_conn.ini.txt");
  const Outcome run = Run("qv_conn", {"--script", script_.string()});
  // The script itself succeeds; main tests for a failed save before the stop signal and the
  // script's result, so 1 wins.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("settings file could not be written"), std::string::npos);
  EXPECT_NE(ReadUtf16(root_ / "qv_Prog" / "qv_conn.log").find(L"*** Error *** - "), std::wstring::npos);
}

}  // namespace

namespace {

// The French build under its second file name: its own files, the same page ids, French texts
// on its pages (its pictures are for a person to look at; the test compares them with the
// English build's).
TEST_F(ProgramTest, TheFrenchBuildRunsUnderItsOwnNameWithItsOwnTexts) {
  // Install copies only the English build, so this one is copied by hand; SetUp has already put
  // qv_conn beside it.
  fs::copy_file(QV_CONN_FR_PROGRAM, root_ / "qv_Prog" / "qv_conn_fr", fs::copy_options::overwrite_existing);
  const fs::path french = root_ / "sheet_fr.png", english = root_ / "sheet_en.png";
  const fs::path frenchOptions = root_ / "options_fr.png";
  // The sheet is pictured before the two taps open File and then Options, so it shows the same
  // state as the English picture.
  std::ofstream(root_ / "fr.txt") << "wait 300\nscreenshot " << french.string() << "\ntap 8 307\ntap 30 265\nwait 300\nscreenshot "
                                  << frenchOptions.string() << "\n";
  std::ofstream(root_ / "en.txt") << "wait 300\nscreenshot " << english.string() << "\n";
  const Outcome fr = Run("qv_conn_fr", {"--script", (root_ / "fr.txt").string()});
  ASSERT_EQ(fr.exitCode, 0) << fr.err;
  const Outcome en = Run("qv_conn", {"--script", (root_ / "en.txt").string()});
  ASSERT_EQ(en.exitCode, 0) << en.err;
  EXPECT_TRUE(fs::exists(root_ / "qv_Prog" / "qv_conn_fr.ini.txt"));
  EXPECT_NE(ReadUtf16(root_ / "qv_Prog" / "qv_conn_fr.log").find(L"starting qv_connect version 1.80"), std::wstring::npos);
  // ReadBytes returns an empty string for a missing file, so without these two checks an absent
  // picture would pass as a different one.
  ASSERT_TRUE(fs::exists(french));
  ASSERT_TRUE(fs::exists(english));
  EXPECT_NE(ReadBytes(french), ReadBytes(english));
  // TearDown deletes the scratch folder, so pictures outlast the test only when this variable
  // names an existing folder.
  const char* keep = std::getenv("QV_CONN_KEEP_PICTURES");
  if (keep != nullptr) {
    fs::copy_file(french, fs::path(keep) / "qv_conn_fr_sheet.png", fs::copy_options::overwrite_existing);
    fs::copy_file(english, fs::path(keep) / "qv_conn_en_sheet.png", fs::copy_options::overwrite_existing);
    // The options picture is not asserted, and copy_file would throw if it were missing.
    if (fs::exists(frenchOptions)) {
      fs::copy_file(frenchOptions, fs::path(keep) / "qv_conn_fr_options.png", fs::copy_options::overwrite_existing);
    }
  }
}

}  // namespace
