// The converter runner with a stand-in converter: direct start with an argument list, a
// private folder per run, the prepared standard input, the result check, the end of an
// overrunning converter and the cleaning up.
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>

#include "Desktop/src/tools/FilePathParts.h"
#include "Desktop/src/tools/tests/desktop_fixture.h"
#include "Sorvane/src/FileIO/ConsoleApp.h"
#include "base/codepage.h"
#include "kernel/free_space.h"

namespace {

class ConverterRunner : public DesktopFixture {
 protected:
  void SetUp() override {
    DesktopFixture::SetUp();
    bin_ = c_ / "Apps" / "Sorvane" / "bin";
    fs::create_directories(bin_);
    fs::copy_file(FAKE_CONVERTER, bin_ / "conv-lxn", fs::copy_options::overwrite_existing);
    WriteAll(c_ / "Flights" / "my flight; rm x.lxn", "raw flight bytes");
    unsetenv("FAKE_CONVERTER_MODE");
  }
  void TearDown() override {
    unsetenv("FAKE_CONVERTER_MODE");
    platform::ClearFreeSpaceOverrides(platform::PathNamespace::Desktop);
    DesktopFixture::TearDown();
  }
  fs::path HostOf(const std::string& desktopPath) { return *platform::ToHostPath(platform::AnsiToWide(desktopPath)); }
  std::wstring LastBox() {
    auto shown = platform::ui::ShownMessageBoxes();
    return shown.empty() ? L"" : shown.back().text;
  }

  fs::path bin_;
  const std::string source_ = "C:\\Flights\\my flight; rm x.lxn";
};

TEST_F(ConverterRunner, TheConverterGetsTheCopyItsArgumentsAndItsInputAndTheFilesGoAfterwards) {
  fs::path folder;
  {
    CConvertConsoleApp app("conv-lxn.exe", source_, "-v \"two words\"");
    app.SetInputText("\r\n\r\n");
    ASSERT_TRUE(app.Exec(10000, 0));
    folder = HostOf(app.EnsurePrivateFolder());
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(FileSpec(app.GetResultPath()).Dir().find("\\Temp\\~conv"), 0u);
    std::string result = ReadAll(HostOf(app.GetResultPath()));
    EXPECT_EQ(result, "arg=my flight; rm x.lxn\narg=-v\narg=two words\nstdin=\r\n\r\n");
    EXPECT_TRUE(fs::exists(folder / "my flight; rm x.lxn"));
  }
  EXPECT_FALSE(fs::exists(folder));  // copy, result, input file and folder removed
  EXPECT_EQ(ReadAll(c_ / "Flights" / "my flight; rm x.lxn"), "raw flight bytes");
  EXPECT_TRUE(platform::ui::ShownMessageBoxes().empty());
}

TEST_F(ConverterRunner, TheResultFileDecidesWhateverTheExitCode) {
  struct Case {
    const char* mode;
    bool ok;
  } cases[] = {{"exit3", true}, {"nofile", false}};
  for (const Case& c : cases) {
    setenv("FAKE_CONVERTER_MODE", c.mode, 1);
    CConvertConsoleApp app("conv-lxn.exe", source_, "");
    EXPECT_EQ(app.Exec(10000, 0), c.ok) << c.mode;
  }
}

TEST_F(ConverterRunner, AnOldResultNeverCountsAndASourceInThePrivateFolderStays) {
  setenv("FAKE_CONVERTER_MODE", "nofile", 1);
  CConvertConsoleApp stale("conv-lxn.exe", "", "");
  std::string folder = stale.EnsurePrivateFolder();
  ASSERT_FALSE(folder.empty());
  WriteAll(HostOf(folder + "inside.lxn"), "raw");
  WriteAll(HostOf(folder + "inside.igc"), "result of an earlier run");
  stale.SetSource(folder + "inside.lxn");
  EXPECT_FALSE(stale.Exec(10000, 0));  // the converter left nothing; the old file is gone
  EXPECT_FALSE(fs::exists(HostOf(folder + "inside.igc")));

  unsetenv("FAKE_CONVERTER_MODE");
  fs::path hostFolder;
  {
    CConvertConsoleApp app("conv-lxn.exe", "", "");
    std::string own = app.EnsurePrivateFolder();
    hostFolder = HostOf(own);
    WriteAll(hostFolder / "inside.lxn", "raw");
    app.SetSource(own + "INSIDE.lxn");  // the same file, compared without regard to case
    EXPECT_TRUE(app.Exec(10000, 0));
    EXPECT_TRUE(fs::exists(hostFolder / "inside.igc") || fs::exists(hostFolder / "INSIDE.igc"));
  }
  EXPECT_EQ(ReadAll(hostFolder / "inside.lxn"), "raw");  // the caller's file is not deleted
  EXPECT_FALSE(fs::exists(hostFolder / "inside.igc"));
  EXPECT_FALSE(fs::exists(hostFolder / "INSIDE.igc"));
}

TEST_F(ConverterRunner, AnOverrunningConverterIsEndedAndReported) {
  setenv("FAKE_CONVERTER_MODE", "sleep", 1);
  CConvertConsoleApp app("conv-lxn.exe", source_, "");
  // Long enough for the converter to start and note its id even on a busy machine.
  EXPECT_FALSE(app.Exec(3000, 0));
  EXPECT_EQ(LastBox(), L"External command conv-lxn.exe, time out reached!");
  std::string pidText = ReadAll(HostOf(app.EnsurePrivateFolder() + "my flight; rm x.pid"));
  ASSERT_FALSE(pidText.empty());
  pid_t pid = std::atoi(pidText.c_str());
  EXPECT_NE(kill(pid, 0), 0);  // gone and reaped
}

TEST_F(ConverterRunner, ConvertersAreFoundOnlyBelowTheProgramsFolder) {
  // A converter of the same name in the current folder is never used.
  fs::path cwd = c_ / "Apps" / "Sorvane";
  fs::copy_file(FAKE_CONVERTER, cwd / "conv-sdi", fs::copy_options::overwrite_existing);
  EXPECT_EQ(FindConverter("conv-lxn.exe"), "C:\\Apps\\Sorvane\\bin\\conv-lxn");
  EXPECT_EQ(FindConverter("conv-sdi.exe"), "C:\\Apps\\Sorvane\\conv-sdi");
  EXPECT_EQ(FindConverter("conv-zan.exe"), "");
  EXPECT_EQ(FindConverter("..\\..\\Flights\\my flight; rm x.lxn"), "");
  EXPECT_EQ(FindConverter("C:\\Apps\\Sorvane\\bin\\conv-lxn"), "C:\\Apps\\Sorvane\\bin\\conv-lxn");
  CConvertConsoleApp app("conv-zan.exe", source_, "");
  EXPECT_FALSE(app.Exec(10000, 0));
  EXPECT_EQ(LastBox(), L"External command conv-zan.exe could not be found");
}

TEST_F(ConverterRunner, MissingSourcesAndFullDisksStopTheRun) {
  CConvertConsoleApp missing("conv-lxn.exe", "C:\\Flights\\none.lxn", "");
  EXPECT_FALSE(missing.Exec(10000, 0));
  EXPECT_EQ(LastBox(), L"Source file C:\\Flights\\none.lxn could not be found");
  struct Case {
    ULONGLONG kb;
    bool runs;
  } cases[] = {{5119, false}, {5120, true}};
  for (const Case& c : cases) {
    platform::ui::ClearShownMessageBoxes();
    platform::SetFreeSpaceOverride(platform::PathNamespace::Desktop, L"C:\\", c.kb * 1024);
    CConvertConsoleApp app("conv-lxn.exe", source_, "");
    EXPECT_EQ(app.Exec(10000, 0), c.runs) << c.kb;
    if (!c.runs) {
      EXPECT_EQ(LastBox(), L"External command conv-lxn.exe, low on disk space!");
    }
  }
}

TEST_F(ConverterRunner, TheBaseRunnerStartsTheCommandWithTheSourceAndAcceptsAnyEnd) {
  setenv("FAKE_CONVERTER_MODE", "exit3", 1);
  WriteAll(c_ / "Temp" / "plain.txt", "x");
  CConsoleApp app("C:\\Apps\\Sorvane\\bin\\conv-lxn", "C:\\Temp\\plain.txt", "a b");
  EXPECT_TRUE(app.Exec(10000, 0));
}

}  // namespace
