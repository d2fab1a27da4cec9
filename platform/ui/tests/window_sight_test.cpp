// A window in front is seen only while the screen shows what it drew: a thread that draws
// through a DC of its own into the window below can paint over it while it stays open.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gdi/gdi_api.h"
#include "gdi/surface.h"
#include "host/headless.h"
#include "recording_window.h"
#include "ui/window_sight.h"

namespace {

using platform::host::HeadlessHost;
using platform::ui::WindowSight;

// A copy of the screen, as a screenshot takes it.
struct ScreenCopy {
  ScreenCopy() {
    pixels = platform::gdi::PixelsOf(platform::gdi::ScreenSurface());
    bytes.assign(pixels.bits, pixels.bits + size_t(pixels.stride) * size_t(pixels.height));
    pixels.bits = bytes.data();
  }
  platform::DibPixels pixels;
  std::vector<BYTE> bytes;
};

WindowSight SightOf(HWND window) {
  const ScreenCopy screen;
  for (const WindowSight& sight : platform::ui::SightOfWindows(screen.pixels))
    if (sight.window == window) return sight;
  return {};
}

// Fills the window's whole client area through a DC it keeps, as a drawing thread does.
void DrawThroughKeptDc(HWND window, HDC dc, COLORREF colour) {
  RECT all;
  GetClientRect(window, &all);
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  platform::ui::NoteWindowDrawn(window, dc);
}

TEST(WindowSight, AWindowPaintedOverIsOpenButNotSeenUntilItDrawsAgain) {
  HeadlessHost host;
  RecordingWindows windows;
  windows.paintColour = [](HWND) { return RGB(0, 128, 0); };
  const HWND map = windows.Top(0, 0, 240, 320);
  const HWND menu = windows.Top(60, 80, 100, 90);
  const HWND item = windows.Child(menu, 1, 10, 10, 80, 20);
  const HWND aside = windows.Top(0, 300, 20, 20);
  host.RunPending();

  // Only what lies over the map is in front of it, front first; nothing is in front of the
  // menu, and a window's own children never are.
  EXPECT_EQ(platform::ui::WindowsInFrontOf(map), (std::vector<HWND>{aside, menu}));
  EXPECT_TRUE(platform::ui::WindowsInFrontOf(menu).empty());
  EXPECT_TRUE(platform::ui::WindowsInFrontOf(item).empty());

  HDC kept = GetDC(map);
  DrawThroughKeptDc(map, kept, RGB(200, 0, 0));
  const WindowSight over = SightOf(menu);
  EXPECT_FALSE(over.Seen());
  EXPECT_EQ(over.shownPixels, 100 * 90);
  EXPECT_EQ(over.differingPixels, 100 * 90);
  EXPECT_TRUE(SightOf(map).Seen());  // the map shows what it drew last

  // The menu and its item draw themselves again: seen, and the map around them too.
  InvalidateRect(menu, nullptr, TRUE);
  host.RunPending();
  EXPECT_TRUE(SightOf(menu).Seen());
  EXPECT_TRUE(SightOf(map).Seen());

  // A window that never drew is not seen, even where the screen happens to match.
  const HWND silent = CreateWindow(L"STATIC", L"", WS_VISIBLE | WS_POPUP, 100, 200, 10, 10, nullptr, nullptr,
                                   nullptr, nullptr);
  EXPECT_FALSE(SightOf(silent).Seen());
  DestroyWindow(silent);
  ReleaseDC(map, kept);
}

TEST(WindowSight, NothingIsSeenWithoutAHostKeepingWhatWindowsDraw) {
  RecordingWindows windows;
  windows.paintColour = [](HWND) { return RGB(0, 0, 255); };
  const HWND window = windows.Top(10, 10, 50, 50);
  UpdateWindow(window);
  EXPECT_FALSE(platform::ui::KeepingWhatWindowsDraw());
  EXPECT_FALSE(SightOf(window).Seen());
}

}  // namespace
