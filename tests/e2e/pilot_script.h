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

// The bound of a step that waits for a window in front (a loaded machine takes its time).
inline const std::string kWindowWaitMs = "60000";

// The script step that waits until the window in front shows `text` (its caption or a
// visible control's text).
inline std::string UntilShown(const std::string& text) { return "waitwindow " + kWindowWaitMs + " " + text + "\n"; }

// Opens main-menu page `page` (1..4) with a tap on the top-right corner and ">>>" taps, each
// once the page before is in front; ends once the page is in front.
inline std::string OpenMenuPage(int page) {
  std::string script = "tap 236 4\n" + UntilShown("Menu #1");
  for (int i = 1; i < page; ++i) script += "tap 43 300\n" + UntilShown("Menu #" + std::to_string(i + 1));
  return script;
}

// The main menu comes back when a dialog of it ends; its Esc closes it.
inline const std::string kCloseMenu = "tap 160 300\nwaitgone Main menu\n";

// The centre of button n (0..8, row by row) of a main-menu page, as "x y".
inline std::string MenuButtonCentre(int n) {
  static const int kColumns[3] = {43, 121, 199};
  static const int kRows[3] = {45, 126, 208};
  return std::to_string(kColumns[n % 3]) + " " + std::to_string(kRows[n / 3]);
}

// A tap on button n (0..8, row by row) of the open main-menu page; with a caption, the wait
// until the window it opens (exactly that caption) shows.
inline std::string TapMenuButton(int n, const std::string& opens = {}) {
  return "tap " + MenuButtonCentre(n) + "\n" + (opens.empty() ? std::string() : "waitfor " + opens + "\n");
}

// A tap on the bottom-left Esc of a dialog of the menu, and the wait until the menu page it
// came from is in front again.
inline std::string EscBackToMenu(int page) { return "tap 40 296\n" + UntilShown("Menu #" + std::to_string(page)); }

// From the map: a goal shown (GoTo > List, "A", the first waypoint found, goal button 1, OK),
// then GoTo > Partner; ends once the partner-code keyboard is in front. Each tap waits for
// the window it is meant for.
inline std::string OpenPartnerKeyboard() {
  return OpenMenuPage(1) + TapMenuButton(2, "GoTo") +
         "tap 200 116\nwaitfor Keyboard\n"  // List: the search keyboard
         "tap 20 63\n" + UntilShown("A") +   // A, in the text field
         "tap 20 20\nwaitfor Waypoints\n"   // OK: the search list
         "key 13\nwaitfor Goals\n"          // Goto: the goal memory
         "tap 120 20\n" + UntilShown("OK") + // goal button 1: its close button reads OK
         "tap 197 297\nwaitgone Goals\n" +  // OK
         OpenMenuPage(1) + TapMenuButton(2, "GoTo") + "tap 120 116\n" + UntilShown("Enter partner code!");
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

// The lines of a picture's twin of that extension: ".window.txt" the window in front (none
// when the map was not covered), ".seen.txt" the sight of every window, ".txt" the info boxes.
inline std::vector<std::string> TwinLines(const fs::path& picture, const char* extension) {
  fs::path twin = picture;
  twin.replace_extension(extension);
  std::istringstream in(ReadFile(twin));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline std::vector<std::string> WindowTwin(const fs::path& picture) { return TwinLines(picture, ".window.txt"); }

inline size_t PixelsOf(const Picture& picture, uint32_t rgb) {
  size_t count = 0;
  for (uint32_t pixel : picture.pixels) count += pixel == rgb;
  return count;
}

}  // namespace e2e
