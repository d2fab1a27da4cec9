// The ends of a run that nobody ends by hand, end to end on the demo device: SIGINT and
// SIGTERM close the program as any close of its window does (threads stopped, settings
// saved, the recovery file of the flight in progress kept, the log closed), and a bounded
// run photographs its screen at every interval, the start-up window included, each picture
// with its text twin (screen_twin_test.cpp). A replay
// file that cannot be read is reported on standard error as well as in the log.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"

namespace {

using namespace e2e;

constexpr auto kStartWait = std::chrono::seconds(120);
constexpr size_t kRecordsBeforeSignal = 2;

class RunEnd : public DemoDeviceTest {
 protected:
  std::vector<std::string> Program(std::vector<std::string> options) const {
    options.insert(options.begin(), {SORVANE_PROGRAM, "--device", device_.string(), "--headless"});
    return options;
  }

  // Waits until `ready` holds while the program runs.
  template <typename Ready>
  void WaitWhileRunning(Child& program, Ready ready, const char* what) {
    const auto until = Clock::now() + kStartWait;
    while (!ready()) {
      ASSERT_FALSE(program.Ended()) << "pSorvane ended before " << what << ":\n" << program.Output();
      ASSERT_LT(Clock::now(), until) << "no " << what << " within the bound:\n" << program.Output();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }

  fs::path Rec() const { return device_ / "qv_Prog" / "Rec.txt"; }
  fs::path Log() const { return device_ / "qv_Prog" / "Log.txt"; }
  fs::path Settings() const { return device_ / "qv_Prog" / "pSorvane.ini.txt"; }
};

struct SignalCase {
  int signal;
  bool inFlight;  // while recording a flight; else while the start-up window is up
};

class StopSignal : public RunEnd, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(StopSignal, EndsTheRunCleanlyAndKeepsTheFlight) {
  const SignalCase c = GetParam();
  if (c.inFlight) {
    ASSERT_NO_FATAL_FAILURE(PutFlightAsGpsInput(scratch_, device_));
  }
  // The settings file as an old one: the end of the run writes it anew.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
  fs::last_write_time(Settings(), old);

  Child program(Program({"--run-seconds", "600"}), scratch_ / "run.txt");
  ASSERT_TRUE(program.Started());
  std::string atSignal;
  if (c.inFlight) {
    ASSERT_NO_FATAL_FAILURE(WaitWhileRunning(
        program, [&] { return BRecords(CompleteLines(ReadFile(Rec()))).size() >= kRecordsBeforeSignal; },
        "recording"));
    atSignal = ReadFile(Rec());
  } else {
    // The loading behind the start-up window keeps the window up for eight seconds from its
    // start: the signal comes once the first data file is being read.
    ASSERT_NO_FATAL_FAILURE(WaitWhileRunning(
        program, [&] { return ReadFile(Log()).find("I: airport.txt -> ") != std::string::npos; },
        "the loading behind the start-up window"));
  }
  program.Signal(c.signal);
  ASSERT_TRUE(program.WaitForEnd(kExitWait)) << "pSorvane did not end:\n" << program.Output();
  EXPECT_EQ(program.ExitCode(), 128 + c.signal) << program.Output();

  // The settings were saved, and the log says so and was closed last.
  EXPECT_GT(fs::last_write_time(Settings()), old);
  EXPECT_GT(fs::file_size(Settings()), 0u);
  EXPECT_TRUE(SavedThenClosed(ReadFile(Log())));

  // The flight in progress stays in the recovery file for the next start, every record
  // written before the signal with it.
  if (c.inFlight) {
    const std::vector<std::string> lines = CompleteLines(atSignal);
    std::string complete;
    for (const std::string& line : lines) complete += line + "\r\n";
    const std::string after = ReadFile(Rec());
    EXPECT_EQ(after.substr(0, complete.size()), complete);
    EXPECT_GE(BRecords(CompleteLines(after)).size(), kRecordsBeforeSignal);
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal,
                         ::testing::Values(SignalCase{SIGINT, true}, SignalCase{SIGTERM, true},
                                           SignalCase{SIGTERM, false}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) {
                           return std::string(info.param.signal == SIGINT ? "Sigint" : "Sigterm") +
                                  (info.param.inFlight ? "InFlight" : "DuringStartup");
                         });

TEST_F(RunEnd, ABoundedRunTakesOnePictureAtEveryInterval) {
  // Every option of the program at work, the replay of the demo flight included.
  fs::copy_file(fs::path(SORVANE_SOURCE_DIR) / "samples" / "demo-flight.igc", device_ / "qv_Data" / "demo-flight.igc");
  const fs::path shots = scratch_ / "shots";
  Child program(Program({"--run-seconds", "12", "--shot-every", "4", "--screenshots", shots.string(), "--scale", "3",
                         "--answer-yes", "--replay", "\\qv_Data\\demo-flight.igc"}),
                scratch_ / "run.txt", scratch_ / "errors.txt");
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.WaitForEnd(kExitWait)) << "pSorvane did not end:\n" << program.Output();
  EXPECT_EQ(program.ExitCode(), 0) << program.Output() << program.Errors();
  EXPECT_EQ(program.Errors(), "");

  // Twelve seconds with a picture every four: three, the first two of them while the
  // start-up window is up. (A picture of a window in front of the map, or of arrival heights
  // on it, has those texts beside it as well, in files of their own, and every picture
  // its sight twin.)
  std::vector<std::string> names, sideTexts;
  for (const auto& entry : fs::directory_iterator(shots)) {
    const std::string name = entry.path().filename().string();
    const bool side = name.ends_with(".window.txt") || name.ends_with(".map.txt") || name.ends_with(".seen.txt");
    (side ? sideTexts : names).push_back(name);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"screen-001.png", "screen-001.txt", "screen-002.png", "screen-002.txt",
                                             "screen-003.png", "screen-003.txt", "sounds.txt"}));
  for (const std::string& side : sideTexts)
    EXPECT_TRUE(fs::exists(shots / (side.substr(0, side.find('.')) + ".png"))) << side << " has no picture";
  for (const std::string& name : names) {
    if (name.rfind(".png") == name.size() - 4) {
      EXPECT_EQ(ReadFile(shots / name).substr(1, 3), "PNG") << name;
    }
  }
  EXPECT_EQ(ReadFile(Log()).find("E: Replay file"), std::string::npos);
  // Every link the flight, position and map layers used is the program's own.
  EXPECT_EQ(ReadFile(Log()).find("E: The link"), std::string::npos) << ReadFile(Log());
}

TEST_F(RunEnd, AReplayFileThatCannotBeReadIsReportedOnStandardError) {
  Child program(Program({"--run-seconds", "600", "--replay", "\\qv_Data\\missing.igc"}), scratch_ / "run.txt",
                scratch_ / "errors.txt");
  ASSERT_TRUE(program.Started());
  // The replay starts once the navigation data are loaded.
  ASSERT_NO_FATAL_FAILURE(WaitWhileRunning(
      program, [&] { return ReadFile(Log()).find("E: Replay file") != std::string::npos; }, "replay"));
  EXPECT_NE(ReadFile(Log()).find("E: Replay file \\qv_Data\\missing.igc cannot be replayed.\r\n"), std::string::npos);
  program.Signal(SIGTERM);
  ASSERT_TRUE(program.WaitForEnd(kExitWait)) << "pSorvane did not end:\n" << program.Output();
  EXPECT_EQ(program.ExitCode(), 128 + SIGTERM) << program.Output() << program.Errors();
  EXPECT_EQ(program.Errors(), "pSorvane: replay file \\qv_Data\\missing.igc cannot be replayed\n");
}

}  // namespace
