// The demo a newcomer runs: on the demo device with the sample settings file, a tap on the
// top-right corner opens main-menu page #1, both in a headless scripted run and in the
// program's own window on a real X server, clicked once with xdotool after the start-up has
// begun loading the data and photographed from the server with xwd until the menu shows.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "pilot_script.h"

extern char** environ;

namespace {

using namespace e2e;

// An X window dump (xwd) of a true-colour window: 32 bits per pixel, masks in the header.
Picture ReadXwd(const fs::path& file) {
  Picture picture;
  const std::string data = ReadFile(file);
  const auto word = [&](size_t index) {
    const size_t at = index * 4;
    if (at + 4 > data.size()) return uint32_t(0);
    return uint32_t(uint8_t(data[at])) << 24 | uint32_t(uint8_t(data[at + 1])) << 16 |
           uint32_t(uint8_t(data[at + 2])) << 8 | uint32_t(uint8_t(data[at + 3]));
  };
  const uint32_t headerSize = word(0), width = word(4), height = word(5), byteOrder = word(7);
  const uint32_t bitsPerPixel = word(11), bytesPerLine = word(12);
  const uint32_t masks[3] = {word(14), word(15), word(16)};
  const uint32_t colours = word(19);
  if (bitsPerPixel != 32 || width == 0 || height == 0) return picture;
  const size_t start = headerSize + size_t(colours) * 12;
  if (start + size_t(bytesPerLine) * height > data.size()) return picture;
  const auto channel = [](uint32_t value, uint32_t mask) {
    if (mask == 0) return uint32_t(0);
    while ((mask & 1) == 0) {
      mask >>= 1;
      value >>= 1;
    }
    return value & mask & 0xFF;
  };
  picture.width = int(width);
  picture.height = int(height);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const unsigned char* p = reinterpret_cast<const unsigned char*>(data.data()) + start + y * bytesPerLine + x * 4;
      const uint32_t value = byteOrder == 0 ? uint32_t(p[0]) | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24
                                            : uint32_t(p[3]) | p[2] << 8 | p[1] << 16 | uint32_t(p[0]) << 24;
      picture.pixels.push_back(channel(value, masks[0]) << 16 | channel(value, masks[1]) << 8 | channel(value, masks[2]));
    }
  return picture;
}

// Main-menu page #1 fills the screen above its navigation rows with its grey buttons; the
// map, the start-up window and the info boxes are of other colours.
bool ShowsTheMainMenu(const Picture& picture) {
  if (picture.width <= 0 || picture.height <= 0) return false;
  const int rows = picture.height * 3 / 4;
  size_t grey = 0;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < picture.width; ++x) grey += picture.pixels[size_t(y) * picture.width + x] == 0xC0C0C0;
  return grey > size_t(rows) * picture.width * 3 / 4;
}

using DemoMenu = DemoDeviceTest;

TEST_F(DemoMenu, TheTopRightCornerOpensTheMainMenuInAScriptedRun) {
  // The start-up (the data loaded behind the start-up window) is over before the one tap;
  // the picture is taken once the menu page is in front.
  WriteFile(scratch_ / "script.txt", std::string(kStartUpOver) +
                                         "screenshot map.png\n"
                                         "tap 236 4\n"
                                         "waitwindow 60000 Menu #1\n"
                                         "screenshot menu.png\n"
                                         "key 27\n");
  Child program({SORVANE_PROGRAM, "--device", device_.string(), "--script", (scratch_ / "script.txt").string(),
                 "--screenshots", scratch_.string()},
                scratch_ / "output.txt");
  ASSERT_TRUE(program.WaitForEnd(kStartUpWait)) << program.Output();
  EXPECT_EQ(program.ExitCode(), 0) << program.Output();
  EXPECT_FALSE(ShowsTheMainMenu(ReadPng(scratch_ / "map.png")));
  EXPECT_TRUE(ShowsTheMainMenu(ReadPng(scratch_ / "menu.png")));
  const std::string log = ReadFile(device_ / "qv_Prog" / "Log.txt");
  EXPECT_NE(log.find("turnpoint.txt ->"), std::string::npos) << "the data were not loaded:\n" << log;
  EXPECT_EQ(log.find("unreachable"), std::string::npos) << "the sample needed mending:\n" << log;
}

TEST_F(DemoMenu, PageThreeHasTheMiddleColumnSwitchWhereAFreshStartPutsIt) {
  // The middle info-box column lies over the map; page #3 offers to put it away, between
  // "Interfaces" and "q*V-connect" as on a fresh start.
  ASSERT_NO_FATAL_FAILURE(RunScripted(device_, kAfterStartUp + OpenMenuPage(3) + "screenshot page3.png\nkey 27\n",
                                      scratch_, scratch_ / "output.txt"));
  // The page's button texts in button order, one line per line of a title.
  std::string page = "|";
  std::istringstream in(ReadFile(scratch_ / "page3.window.txt"));
  for (std::string line; std::getline(in, line);) page += line + "|";
  EXPECT_NE(page.find("|faces|Middle|thumbs|on/off|q*V-|"), std::string::npos) << page;
}

// Runs a command line and gives its standard output; empty when it failed.
std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    if (pclose(pipe) != 0) out.clear();
  }
  return out;
}

// The full path of an installed tool; empty when it is not installed.
std::string ToolPath(const char* tool) {
  std::string path = Capture(std::string("command -v ") + tool);
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  return path;
}

TEST_F(DemoMenu, TheTopRightCornerOpensTheMainMenuInTheWindowOnAnXServer) {
  for (const char* tool : {"Xvfb", "xdotool", "xwd"})
    if (ToolPath(tool).empty()) GTEST_SKIP() << tool << " is not installed (scripts/setup-deps installs it)";

  // The server picks a free display number and tells it on a pipe.
  int numberPipe[2];
  ASSERT_EQ(pipe(numberPipe), 0);
  Child server({ToolPath("Xvfb"), "-displayfd", std::to_string(numberPipe[1]), "-screen", "0", "640x800x24", "-nolisten", "tcp"},
               scratch_ / "xvfb.txt");
  close(numberPipe[1]);
  std::string number;
  char c;
  while (read(numberPipe[0], &c, 1) == 1 && c != '\n') number += c;
  close(numberPipe[0]);
  ASSERT_FALSE(number.empty()) << "Xvfb did not start:\n" << server.Output();
  const std::string display = ":" + number;

  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string(*e).rfind("DISPLAY=", 0) != 0 && std::string(*e).rfind("WAYLAND_DISPLAY=", 0) != 0)
      environment.push_back(*e);
  environment.push_back("DISPLAY=" + display);
  environment.push_back("SDL_AUDIODRIVER=dummy");
  Child program({SORVANE_PROGRAM, "--device", device_.string(), "--scale", "1"}, scratch_ / "output.txt", {},
                environment);

  const std::string x = "DISPLAY=" + display + " ";
  const auto until = Clock::now() + kStartUpWait;
  std::string window;
  while (window.empty()) {
    ASSERT_FALSE(program.Ended()) << "pSorvane ended:\n" << program.Output();
    ASSERT_LT(Clock::now(), until) << "no window appeared";
    window = Capture(x + "xdotool search --name '^Sorvane$' 2>/dev/null | head -n 1");
    while (!window.empty() && (window.back() == '\n' || window.back() == '\r')) window.pop_back();
    if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }

  // One tap once the data are being loaded (a second tap on the open menu would close it
  // again): the program takes it when the start-up window has gone, however long that takes.
  // Then the window is photographed until it shows the menu.
  const fs::path log = device_ / "qv_Prog" / "Log.txt";
  while (ReadFile(log).find(kDataLoadedLine) == std::string::npos) {
    ASSERT_FALSE(program.Ended()) << "pSorvane ended:\n" << program.Output();
    ASSERT_LT(Clock::now(), until) << "the data were not loaded:\n" << ReadFile(log);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(std::system((x + "xdotool mousemove --window " + window + " 236 4 click 1 >/dev/null 2>&1").c_str()), 0);
  const fs::path shot = scratch_ / "window.xwd";
  bool menu = false;
  while (!menu) {
    ASSERT_FALSE(program.Ended()) << "pSorvane ended:\n" << program.Output();
    ASSERT_LT(Clock::now(), until) << "the main menu did not open; last picture in " << shot;
    if (std::system((x + "xwd -silent -id " + window + " -out " + shot.string() + " 2>/dev/null").c_str()) == 0)
      menu = ShowsTheMainMenu(ReadXwd(shot));
    if (!menu) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  program.Signal(SIGTERM);
  EXPECT_TRUE(program.WaitForEnd(kExitWait)) << program.Output();
  server.Signal(SIGTERM);
  server.WaitForEnd(kExitWait);
}

}  // namespace
