// The dialogs of the running glide computer stand on the dialog grey (0xC0C0C0) with their
// statics, captions and check boxes, as every settings page does: the start-up window, the
// main menu's title, Date and Time, Optimizations, Map orientation, the waypoint view and
// the partner-code line of the keyboard, each photographed as the pilot opens it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "pilot_script.h"

namespace {

using namespace e2e;

constexpr uint32_t kDialogGrey = 0xC0C0C0;
constexpr uint32_t kWhite = 0xFFFFFF;

// Pixels of the colour inside a rectangle of the picture.
size_t PixelsIn(const Picture& picture, uint32_t rgb, int left, int top, int right, int bottom) {
  size_t count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) count += picture.At(x, y) == rgb;
  return count;
}

using DialogGround = DemoDeviceTest;

TEST_F(DialogGround, TheStartUpWindowIsGrey) {
  // The screenshot clock photographs the start-up window while the data load behind it (the
  // loading keeps the script waiting); the window stays at least 8 s after it was painted,
  // so the last of its pictures, taken within the second before it went, is long painted.
  // However slowly the program starts, the run lasts until the start-up is over.
  const fs::path shots = scratch_ / "shots";
  WriteFile(scratch_ / "script.txt", kStartUpOver);
  Child program({SORVANE_PROGRAM, "--device", device_.string(), "--script", (scratch_ / "script.txt").string(),
                 "--shot-every", "1", "--screenshots", shots.string()},
                scratch_ / "output.txt");
  ASSERT_TRUE(program.WaitForEnd(kExitWait)) << program.Output();
  ASSERT_EQ(program.ExitCode(), 0) << program.Output();
  std::string last;
  for (int shot = 1;; ++shot) {
    char name[32];
    std::snprintf(name, sizeof name, "screen-%03d.png", shot);
    if (!fs::exists(shots / name)) break;
    const std::vector<std::string> window = WindowTwin(shots / name);
    if (!window.empty() && window[0] == "Launching pocket*Sorvane V4.00c...") last = name;
  }
  ASSERT_FALSE(last.empty()) << "no picture of the start-up window";
  const Picture picture = ReadPng(shots / last);
  ASSERT_EQ(picture.width, 240);
  // It covers the screen on the grey: no white ground, text in black.
  EXPECT_EQ(PixelsOf(picture, kWhite), 0u) << last;
  EXPECT_GT(PixelsOf(picture, kDialogGrey), picture.pixels.size() * 8 / 10) << last;
}

TEST_F(DialogGround, DialogsOfTheMainMenuStandOnTheDialogGrey) {
  struct Case {
    const char* picture;
    int page, button;
    const char* caption;  // first line of the window twin
  };
  const Case cases[] = {
      {"date_time.png", 4, 0, "Date and Time"},
      {"optimizations.png", 4, 4, "Optimizations"},
      {"orientation.png", 2, 8, "Map"},
      {"waypoint_view.png", 3, 2, "Waypoint view"},
  };
  std::string script = kAfterStartUp + OpenMenuPage(1) + "screenshot menu.png\n" + kCloseMenu;
  // Each dialog is left with its Esc button (bottom left on all of them), then the menu.
  for (const Case& c : cases)
    script += OpenMenuPage(c.page) + TapMenuButton(c.button, c.caption) + "screenshot " + c.picture + "\n" +
              EscBackToMenu(c.page) + kCloseMenu;
  const fs::path shots = scratch_ / "shots";
  ASSERT_NO_FATAL_FAILURE(RunScripted(device_, script, shots, scratch_ / "output.txt"));

  // The main menu's title "Menu #1" beside "<<<": its static on the grey.
  const Picture menu = ReadPng(shots / "menu.png");
  ASSERT_EQ(menu.width, 240);
  ASSERT_FALSE(WindowTwin(shots / "menu.png").empty());
  EXPECT_EQ(WindowTwin(shots / "menu.png").back(), "Menu #1");
  EXPECT_EQ(PixelsIn(menu, kWhite, 90, 252, 236, 276), 0u);
  EXPECT_GT(PixelsIn(menu, kDialogGrey, 90, 252, 236, 276), 2000u);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    const std::vector<std::string> window = WindowTwin(shots / c.picture);
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(window[0], c.caption);
    const Picture picture = ReadPng(shots / c.picture);
    ASSERT_EQ(picture.width, 240);
    // The ground is grey; only the insides of check boxes, radio buttons and the combo box
    // may be white.
    EXPECT_GT(PixelsOf(picture, kDialogGrey), picture.pixels.size() * 6 / 10);
    EXPECT_LT(PixelsOf(picture, kWhite), picture.pixels.size() / 10);
  }

  // "Triangle (OLC && DMSt)" shows one ampersand; a single one would underline "D".
  const std::vector<std::string> optimizations = WindowTwin(shots / "optimizations.png");
  EXPECT_NE(std::find(optimizations.begin(), optimizations.end(), "Triangle (OLC && DMSt)"), optimizations.end());
}

TEST_F(DialogGround, ThePartnerCodeLineStandsOnTheKeyboardsGrey) {
  // The keyboard of the partner code: "Enter partner code!" under the text field, across
  // the keyboard's width, above the grid of keys.
  const fs::path shots = scratch_ / "shots";
  ASSERT_NO_FATAL_FAILURE(RunScripted(device_, kAfterStartUp + OpenPartnerKeyboard() + "screenshot partner.png\n",
                                      shots, scratch_ / "output.txt"));
  const std::vector<std::string> window = WindowTwin(shots / "partner.png");
  ASSERT_NE(std::find(window.begin(), window.end(), "Enter partner code!"), window.end())
      << ReadFile(shots / "partner.window.txt");
  const Picture picture = ReadPng(shots / "partner.png");
  ASSERT_EQ(picture.width, 240);
  // The line's band (dialog units 16 to 24 of 110: pixels 47 to 69), between the field and
  // the grid: grey around black text, no white.
  EXPECT_EQ(PixelsIn(picture, kWhite, 0, 48, 240, 68), 0u);
  EXPECT_GT(PixelsIn(picture, kDialogGrey, 0, 48, 240, 68), 240u * 20 * 7 / 10);
}

}  // namespace
