// The text twins of a headless run: beside every screenshot the info boxes it shows as
// text, and the sounds played in sounds.txt, so that scenarios can check what the pilot
// sees and hears without reading pixels.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"

namespace {

using namespace e2e;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

// The file name of picture n of the clock, with another ending.
std::string ShotName(int n, const char* ending) {
  char name[32];
  std::snprintf(name, sizeof name, "screen-%03d%s", n, ending);
  return name;
}

TEST(ScreenTwin, EveryScreenshotHasItsBoxesAsTextAndTheSoundsAreListed) {
  const fs::path scratch = MakeScratchFolder("ScreenTwin");
  const fs::path device = scratch / "device";
  ASSERT_NO_FATAL_FAILURE(LayOutDemoDevice(scratch, device));
  fs::copy_file(fs::path(SORVANE_SOURCE_DIR) / "samples" / "demo-flight.igc", device / "qv_Data" / "demo-flight.igc");
  const fs::path shots = scratch / "shots";
  Child program({SORVANE_PROGRAM, "--device", device.string(), "--headless", "--run-seconds", "600", "--shot-every",
                 "3", "--screenshots", shots.string(), "--replay", "\\qv_Data\\demo-flight.igc"},
                scratch / "run.txt", scratch / "errors.txt");
  ASSERT_TRUE(program.Started());
  // The run goes on until a picture shows the replay flying (a ground speed in its boxes),
  // however long the start-up takes; a picture's files are complete once the next one has
  // begun.
  const std::regex groundSpeed(R"(GS \| [1-9][0-9]* \| km/h)");
  const auto flying = [&](int n) {
    const std::vector<std::string> boxes = Lines(ReadFile(shots / ShotName(n, ".txt")));
    return std::any_of(boxes.begin(), boxes.end(), [&](const std::string& l) { return std::regex_match(l, groundSpeed); });
  };
  const auto until = Clock::now() + kStartUpWait;
  int complete = 0;
  while (complete == 0 || !flying(complete)) {
    ASSERT_FALSE(program.Ended()) << "pSorvane ended:\n" << program.Output() << program.Errors();
    ASSERT_LT(Clock::now(), until) << "no picture shows the replay flying";
    if (fs::exists(shots / ShotName(complete + 2, ".png")))
      ++complete;
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  program.Signal(SIGTERM);
  ASSERT_TRUE(program.WaitForEnd(kExitWait)) << "pSorvane did not end:\n" << program.Output();
  ASSERT_EQ(program.ExitCode(), 128 + SIGTERM) << program.Output() << program.Errors();
  EXPECT_EQ(program.Errors(), "");

  // Every picture has its boxes and its sight twin beside it; the start-up window's pictures
  // its texts too, and no picture after the start-up window has gone.
  int lastStartUp = 0;
  for (int n = 1; n <= complete; ++n) {
    EXPECT_TRUE(fs::exists(shots / ShotName(n, ".txt"))) << n;
    EXPECT_TRUE(fs::exists(shots / ShotName(n, ".seen.txt"))) << n;
    if (fs::exists(shots / ShotName(n, ".window.txt"))) lastStartUp = n;
  }
  for (int n = 1; n <= lastStartUp; ++n) EXPECT_TRUE(fs::exists(shots / ShotName(n, ".window.txt"))) << n;
  for (const auto& entry : fs::directory_iterator(shots)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "sounds.txt" || name.rfind("screen-", 0) == 0) << name;
  }

  // The start-up window covers the map for its first seconds: no box is visible then, and
  // the window's own texts are listed beside the picture, its safety advice among them. Once
  // the replay flies, every box of the demo layout is listed with what it draws, among
  // them the ground speed in km/h and the two task boxes, whose titles carry the active
  // task's names: the next turnpoint (the flight starts at Velmark, the task's start) and
  // the task itself, whose final glide the box shows.
  ASSERT_GE(lastStartUp, 1) << "no picture shows the start-up window";
  EXPECT_EQ(ReadFile(shots / ShotName(lastStartUp, ".txt")), "");
  const std::vector<std::string> startup = Lines(ReadFile(shots / ShotName(lastStartUp, ".window.txt")));
  EXPECT_NE(std::find(startup.begin(), startup.end(), "SAFETY ADVICE"), startup.end())
      << ReadFile(shots / ShotName(lastStartUp, ".window.txt"));
  // The window in front is seen, not only open: first the start-up window, later the map.
  EXPECT_EQ(ReadFile(shots / ShotName(lastStartUp, ".seen.txt")).rfind("seen | ", 0), 0u)
      << ReadFile(shots / ShotName(lastStartUp, ".seen.txt"));
  EXPECT_EQ(ReadFile(shots / ShotName(complete, ".seen.txt")).rfind("seen | ", 0), 0u)
      << ReadFile(shots / ShotName(complete, ".seen.txt"));
  const std::vector<std::string> last = Lines(ReadFile(shots / ShotName(complete, ".txt")));
  ASSERT_FALSE(last.empty()) << "no box in the last screenshot";
  for (const std::string& line : last) EXPECT_NE(line.find(" | "), std::string::npos) << line;
  EXPECT_EQ(std::count_if(last.begin(), last.end(), [&](const std::string& l) { return std::regex_match(l, groundSpeed); }),
            1)
      << ReadFile(shots / ShotName(complete, ".txt"));
  EXPECT_EQ(std::count_if(last.begin(), last.end(), [](const std::string& l) { return l.rfind("Velmark | ", 0) == 0; }),
            1);
  EXPECT_EQ(std::count_if(last.begin(), last.end(), [](const std::string& l) { return l.rfind("Demo Quad | ", 0) == 0; }),
            1);

  // Nothing the demo flight's first seconds do makes a sound: the list is there and empty.
  EXPECT_EQ(ReadFile(shots / "sounds.txt"), "");
  std::error_code ec;
  fs::remove_all(scratch, ec);
}

}  // namespace
