// What the end-to-end tests share: files, a child process running one of the built
// programs, and the scratch device folder the run command would lay out.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Bounds for a loaded two-core machine under the sanitizers; the usual run takes a
// fraction of them.
constexpr auto kExitWait = std::chrono::seconds(120);
// A whole run of pSorvane through its start-up (the start-up window stays 8 s) on such a
// machine, when all the end-to-end tests and scenarios start pSorvane at once.
constexpr auto kStartUpWait = std::chrono::seconds(240);

// An input-script step that waits for the end of pSorvane's start-up: the last data file is
// read behind the start-up window on the user-interface thread, and a script goes on only
// once that thread has nothing left to do, so after the window has gone.
inline constexpr const char* kStartUpOver = "waitlog 200000 I: airspace.txt -> \n";
// The line of Log.txt that step waits for.
inline constexpr const char* kDataLoadedLine = "I: airspace.txt -> ";

std::string ReadFile(const fs::path& path);
void WriteFile(const fs::path& path, const std::string& text);

// Whether pSorvane's log `log` says that the settings were saved and then closed with the
// end of the run as its last lines.
::testing::AssertionResult SavedThenClosed(const std::string& log);

// The lines that end in CR LF, without it; a line cut short is not among them.
std::vector<std::string> CompleteLines(const std::string& text);
std::vector<std::string> BRecords(const std::vector<std::string>& lines);

// A child process with its standard output in `output` and its standard error in
// `errors` (with the output when empty), in the environment `environment` ("NAME=value";
// the test's own when empty).
class Child {
 public:
  Child(const std::vector<std::string>& args, const fs::path& output, const fs::path& errors = {},
        const std::vector<std::string>& environment = {});
  ~Child() { Kill(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // True once the process has ended; its wait status in Status().
  bool Ended();
  // Waits for the end within the bound; false when the process is still running.
  bool WaitForEnd(Clock::duration bound);
  void Signal(int signal);
  void Kill();
  int Status() const { return status_; }
  // The exit code, or -1 when the process did not exit by itself.
  int ExitCode() const;
  std::string Output() const { return ReadFile(output_); }
  std::string Errors() const { return ReadFile(errors_.empty() ? output_ : errors_); }

 private:
  pid_t pid_ = -1;
  int status_ = 0;
  fs::path output_;
  fs::path errors_;
};

// Runs pSorvane headless on `device` (whose GPS test file "\NMEA.txt" gives the flight)
// until its recovery file holds `records` complete B records, and kills it with SIGKILL
// there. Returns the recovery file as the kill left it. Fails the test when the program
// ends first or records too few within a bound.
std::string FlyUntilKilled(const fs::path& device, size_t records, const fs::path& output);

// The IGC files a device folder holds.
std::vector<fs::path> IgcFilesIn(const fs::path& device);

// What is wrong with an IGC file as the recorder stores it: a line not ended by CR LF, a
// B record that is not one (its length), records after the L record other than G records,
// not exactly one L record, or G records that do not check (one MD5 per 500 A, H, C and B
// lines, computed here with md5sum). Empty when it is whole.
std::string IgcFileFaults(const std::string& text);

// A picture as 0xRRGGBB values, row by row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// A PNG file (a screenshot); an empty picture when it cannot be read.
Picture ReadPng(const fs::path& file);

// A scratch folder of its own for each test, removed afterwards.
fs::path MakeScratchFolder(const std::string& name);

// Lays out the demo device in `device` as the run command does: maps, terrain, navigation
// data and the sample settings file. Fails the test when a step fails.
void LayOutDemoDevice(const fs::path& scratch, const fs::path& device);

// Puts the demo flight as the GPS test file "\NMEA.txt" into the device, from the first
// second the glider moves (a fix that does not move writes no B record).
void PutFlightAsGpsInput(const fs::path& scratch, const fs::path& device);

// A test with a scratch folder of its own (named after the test) holding the demo device.
class DemoDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = MakeScratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    device_ = scratch_ / "device";
    ASSERT_NO_FATAL_FAILURE(LayOutDemoDevice(scratch_, device_));
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(scratch_, ec);
  }

  fs::path scratch_;
  fs::path device_;
};

}  // namespace e2e
