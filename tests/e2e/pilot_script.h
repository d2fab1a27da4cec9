// The pilot's hand on the running glide computer: pSorvane on a device folder, driven by an
// input script (taps, keys, answers, screenshots) until the script ends, and what it
// showed read back from the screenshots and their text twins.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace e2e {

// The script's first lines: the start-up (the data loaded behind the start-up window for
// at least 8 s) is over before the pilot's first tap, however long it takes.
inline const std::string kAfterStartUp = kStartUpOver;

// Opens main-menu page `page` (1..4) with a tap on the top-right corner and ">>>" taps.
inline std::string OpenMenuPage(int page) {
  std::string script = "tap 236 4\nwait 800\n";
  for (int i = 1; i < page; ++i) script += "tap 43 300\nwait 600\n";
  return script;
}

// The main menu comes back when a dialog of it ends; its Esc closes it.
inline const std::string kCloseMenu = "tap 160 300\nwait 800\n";

// A tap on button n (0..8, row by row) of the open main-menu page, and time for its dialog.
inline std::string TapMenuButton(int n) {
  static const int kColumns[3] = {43, 121, 199};
  static const int kRows[3] = {45, 126, 208};
  return "tap " + std::to_string(kColumns[n % 3]) + " " + std::to_string(kRows[n / 3]) + "\nwait 1000\n";
}

// QUIT (main-menu page 3, button 8): Yes to "Quit?", then No to keeping the flight for a
// recovery, so that it is stored as an IGC file.
inline std::string QuitStoringTheFlight() { return OpenMenuPage(3) + "answer 6\nanswer 7\n" + TapMenuButton(8); }

// Runs pSorvane headless on `device` with `script`, pictures into `shots`, and waits for its
// end; fails the test unless it ended by itself with 0. The output goes to `output`.
inline void RunScripted(const fs::path& device, const std::string& script, const fs::path& shots,
                        const fs::path& output) {
  fs::create_directories(shots);
  const fs::path scriptFile = output.parent_path() / (output.stem().string() + "-script.txt");
  WriteFile(scriptFile, script);
  Child program({SORVANE_PROGRAM, "--device", device.string(), "--headless", "--script", scriptFile.string(),
                 "--screenshots", shots.string()},
                output);
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.WaitForEnd(kStartUpWait)) << program.Output();
  ASSERT_EQ(program.ExitCode(), 0) << program.Output();
}

// The lines of the window-in-front twin of a picture (none when the map was not covered).
inline std::vector<std::string> WindowTwin(const fs::path& picture) {
  fs::path twin = picture;
  twin.replace_extension(".window.txt");
  std::istringstream in(ReadFile(twin));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline size_t PixelsOf(const Picture& picture, uint32_t rgb) {
  size_t count = 0;
  for (uint32_t pixel : picture.pixels) count += pixel == rgb;
  return count;
}

}  // namespace e2e
