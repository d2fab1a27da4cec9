// pSorvane's command line as people and scripts meet it: a bad option or value prints the
// usage on standard error and exits with 2 before anything runs; --help prints it on
// standard output; without a usable display the program says why and exits, unless
// --headless was given. (The good options at work are in run_end_test.cpp.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

using namespace e2e;

constexpr auto kQuickExit = std::chrono::seconds(60);

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = MakeScratchFolder("cli");
    device_ = scratch_ / "device";
    fs::create_directories(device_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(scratch_, ec);
  }

  // Runs pSorvane to its end; false when it did not end in time.
  bool Run(const std::vector<std::string>& options, const std::vector<std::string>& environment = {}) {
    std::vector<std::string> args{SORVANE_PROGRAM};
    args.insert(args.end(), options.begin(), options.end());
    Child program(args, scratch_ / "out.txt", scratch_ / "err.txt", environment);
    if (!program.Started() || !program.WaitForEnd(kQuickExit)) return false;
    exitCode_ = program.ExitCode();
    output_ = program.Output();
    errors_ = program.Errors();
    return true;
  }

  fs::path scratch_;
  fs::path device_;
  int exitCode_ = -1;
  std::string output_;
  std::string errors_;
};

TEST_F(CommandLine, BadOptionsAndValuesPrintTheUsageAndExitWith2) {
  const std::string device = device_.string();
  struct Case {
    std::vector<std::string> options;
    const char* why;  // what the first line of standard error says
  } cases[] = {
      {{"--device", device, "--headless", "--bogus"}, "unknown option --bogus"},
      {{"--device", device, "-x"}, "unknown option -x"},
      {{"--device", device, "stray"}, "unexpected argument stray"},
      {{"--headless"}, "--device is required"},
      {{"--device"}, "--device needs a value"},
      {{"--device", "--headless"}, "--device needs a value"},
      {{"--device", device, "--headless", "--run-seconds"}, "--run-seconds needs a value"},
      {{"--device", device, "--headless", "--run-seconds", "-5"}, "--run-seconds wants a whole number"},
      {{"--device", device, "--headless", "--run-seconds", "0"}, "--run-seconds wants a whole number"},
      {{"--device", device, "--headless", "--run-seconds", "5x"}, "--run-seconds wants a whole number"},
      {{"--device", device, "--headless", "--run-seconds", "1.5"}, "--run-seconds wants a whole number"},
      {{"--device", device, "--headless", "--run-seconds", ""}, "--run-seconds wants a whole number"},
      {{"--device", device, "--headless", "--run-seconds", "99999999999"}, "--run-seconds wants a whole number"},
      {{"--device", device, "--headless", "--run-seconds", "5", "--shot-every", "x"}, "--shot-every wants a whole"},
      {{"--device", device, "--headless", "--shot-every", "--run-seconds", "5"}, "--shot-every needs a value"},
      {{"--device", device, "--scale", "0"}, "--scale wants a whole number from 1 to 8"},
      {{"--device", device, "--scale", "9"}, "--scale wants a whole number from 1 to 8"},
      {{"--device", device, "--script"}, "--script needs a value"},
      {{"--device", device, "--headless", "--replay-speed", "0"}, "--replay-speed wants a whole number from 1 to 9"},
      {{"--device", device, "--headless", "--replay-speed", "10"}, "--replay-speed wants a whole number from 1 to 9"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& o : c.options) line += " " + o;
    SCOPED_TRACE("pSorvane" + line);
    ASSERT_TRUE(Run(c.options)) << "did not end";
    EXPECT_EQ(exitCode_, 2);
    EXPECT_EQ(errors_.rfind(std::string("pSorvane: ") + c.why, 0), 0u) << errors_;
    EXPECT_NE(errors_.find("\nusage: pSorvane --device DIR [options]\n"), std::string::npos) << errors_;
    EXPECT_EQ(output_, "");
  }
  // Nothing ran: no log, no settings file was written into the device.
  EXPECT_TRUE(fs::is_empty(device_));
}

TEST_F(CommandLine, HelpPrintsTheUsageOfEveryOptionOnStandardOutput) {
  ASSERT_TRUE(Run({"--help"}));
  EXPECT_EQ(exitCode_, 0);
  EXPECT_EQ(errors_, "");
  EXPECT_EQ(output_.rfind("usage: pSorvane --device DIR [options]\n", 0), 0u) << output_;
  for (const char* option : {"--device DIR", "--replay PATH", "--replay-speed N", "--run-seconds N", "--shot-every S", "--answer-yes",
                             "--headless", "--script FILE", "--screenshots DIR", "--scale N", "--help"})
    EXPECT_NE(output_.find(std::string("\n  ") + option + " "), std::string::npos) << option << "\n" << output_;
}

// The demo device maker: an option it does not know is refused, never made into a folder.
TEST_F(CommandLine, TheDemoDataMakerRefusesUnknownOptionsAndExplainsItself) {
  // Run from the scratch folder, where a wrongly made folder would land.
  struct BackHome {
    fs::path home = fs::current_path();
    ~BackHome() { fs::current_path(home); }
  } backHome;
  fs::current_path(scratch_);
  for (const char* option : {"--bogus", "-x"}) {
    SCOPED_TRACE(option);
    Child maker({SORVANE_DEMO_DATA, option}, scratch_ / "out.txt", scratch_ / "err.txt");
    ASSERT_TRUE(maker.Started() && maker.WaitForEnd(kQuickExit));
    EXPECT_EQ(maker.ExitCode(), 2);
    EXPECT_EQ(maker.Errors().rfind(std::string("demo-data: unknown option ") + option + "\nusage: demo-data ", 0), 0u)
        << maker.Errors();
  }
  Child help({SORVANE_DEMO_DATA, "--help"}, scratch_ / "out.txt", scratch_ / "err.txt");
  ASSERT_TRUE(help.Started() && help.WaitForEnd(kQuickExit));
  EXPECT_EQ(help.ExitCode(), 0);
  EXPECT_EQ(help.Output().rfind("usage: demo-data DEVICE-FOLDER\n", 0), 0u) << help.Output();
  // Only the files the runs' output went to; no folder named after an option.
  for (const auto& entry : fs::directory_iterator(scratch_)) EXPECT_FALSE(entry.path().filename().string()[0] == '-');
}

TEST_F(CommandLine, WithoutAUsableDisplayTheProgramSaysWhyAndEnds) {
  // The environment of a machine without a display, and one whose display is not there
  // (SDL then starts a driver that shows nothing).
  const std::vector<std::string> noDisplay{
      "PATH=/usr/bin:/bin", "HOME=" + scratch_.string(),
      "LSAN_OPTIONS=print_suppressions=0:suppressions=" SORVANE_SOURCE_DIR "/tests/e2e/system_library_leaks.supp"};
  std::vector<std::string> goneDisplay = noDisplay;
  goneDisplay.push_back("DISPLAY=:97");
  for (const auto& environment : {noDisplay, goneDisplay}) {
    SCOPED_TRACE(environment.size() == noDisplay.size() ? "no DISPLAY" : "DISPLAY=:97");
    ASSERT_TRUE(Run({"--device", device_.string(), "--run-seconds", "5"}, environment)) << "did not end";
    EXPECT_EQ(exitCode_, 1);
    // (System libraries may say something of their own first.)
    EXPECT_NE(errors_.find("pSorvane: cannot open the window: "), std::string::npos) << errors_;
    EXPECT_NE(errors_.find("--headless runs without one"), std::string::npos) << errors_;
    // No headless run took its place.
    EXPECT_FALSE(fs::exists(device_ / "qv_Prog" / "Log.txt"));
  }
}

// A screenshot folder that is not there yet is made; one that cannot be made is named on
// standard error and the program exits with 2 before it runs.
TEST_F(CommandLine, AMissingScreenshotFolderIsMadeAndOneThatCannotBeIsReported) {
  const fs::path script = scratch_ / "script.txt";
  WriteFile(script, "screenshot first.png\n");
  const fs::path missing = scratch_ / "new" / "shots";
  ASSERT_TRUE(Run({"--device", device_.string(), "--script", script.string(), "--screenshots", missing.string()}))
      << "did not end";
  EXPECT_EQ(exitCode_, 0) << errors_;
  EXPECT_TRUE(fs::exists(missing / "first.png")) << errors_;

  fs::remove(device_ / "qv_Prog" / "Log.txt");
  WriteFile(scratch_ / "a file", "in the way");
  ASSERT_TRUE(Run({"--device", device_.string(), "--script", script.string(), "--screenshots",
                   (scratch_ / "a file" / "shots").string()}))
      << "did not end";
  EXPECT_EQ(exitCode_, 2);
  EXPECT_NE(errors_.find("pSorvane: cannot make the screenshot folder "), std::string::npos) << errors_;
  EXPECT_FALSE(fs::exists(device_ / "qv_Prog" / "Log.txt")) << "the program ran";
}

}  // namespace
