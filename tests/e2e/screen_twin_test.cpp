// The text twins of a headless run: beside every screenshot the info boxes it shows as
// text, and the sounds played in sounds.txt, so that scenarios can check what the pilot
// sees and hears without reading pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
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

TEST(ScreenTwin, EveryScreenshotHasItsBoxesAsTextAndTheSoundsAreListed) {
  const fs::path scratch = MakeScratchFolder("ScreenTwin");
  const fs::path device = scratch / "device";
  ASSERT_NO_FATAL_FAILURE(LayOutDemoDevice(scratch, device));
  fs::copy_file(fs::path(SORVANE_SOURCE_DIR) / "samples" / "demo-flight.igc", device / "qv_Data" / "demo-flight.igc");
  const fs::path shots = scratch / "shots";
  Child program({SORVANE_PROGRAM, "--device", device.string(), "--headless", "--run-seconds", "24", "--shot-every",
                 "6", "--screenshots", shots.string(), "--replay", "\\qv_Data\\demo-flight.igc"},
                scratch / "run.txt", scratch / "errors.txt");
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.WaitForEnd(kExitWait)) << "pSorvane did not end:\n" << program.Output();
  ASSERT_EQ(program.ExitCode(), 0) << program.Output() << program.Errors();
  EXPECT_EQ(program.Errors(), "");

  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(shots)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"screen-001.png", "screen-001.seen.txt", "screen-001.txt",
                                             "screen-001.window.txt", "screen-002.png", "screen-002.seen.txt",
                                             "screen-002.txt", "screen-003.png", "screen-003.seen.txt", "screen-003.txt",
                                             "screen-004.png", "screen-004.seen.txt", "screen-004.txt", "sounds.txt"}));

  // The start-up window covers the map for its first seconds: no box is visible then, and
  // the window's own texts are listed beside the picture, its safety advice among them. Once
  // the replay flies, every box of the demo layout is listed with what it draws, among
  // them the ground speed in km/h and the two task boxes, whose titles carry the active
  // task's names: the next turnpoint (the flight starts at Velmark, the task's start) and
  // the task itself, whose final glide the box shows.
  EXPECT_EQ(ReadFile(shots / "screen-001.txt"), "");
  const std::vector<std::string> startup = Lines(ReadFile(shots / "screen-001.window.txt"));
  EXPECT_NE(std::find(startup.begin(), startup.end(), "SAFETY ADVICE"), startup.end())
      << ReadFile(shots / "screen-001.window.txt");
  // The window in front is seen, not only open: first the start-up window, later the map.
  EXPECT_EQ(ReadFile(shots / "screen-001.seen.txt").rfind("seen | ", 0), 0u) << ReadFile(shots / "screen-001.seen.txt");
  EXPECT_EQ(ReadFile(shots / "screen-004.seen.txt").rfind("seen | ", 0), 0u) << ReadFile(shots / "screen-004.seen.txt");
  const std::vector<std::string> last = Lines(ReadFile(shots / "screen-004.txt"));
  ASSERT_FALSE(last.empty()) << "no box in the last screenshot";
  for (const std::string& line : last) EXPECT_NE(line.find(" | "), std::string::npos) << line;
  const std::regex groundSpeed(R"(GS \| [1-9][0-9]* \| km/h)");
  EXPECT_EQ(std::count_if(last.begin(), last.end(), [&](const std::string& l) { return std::regex_match(l, groundSpeed); }),
            1)
      << ReadFile(shots / "screen-004.txt");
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
