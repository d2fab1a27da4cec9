// A window in front stays seen: every window DC, a kept one a drawing thread uses included,
// draws only where its window is seen, worked out when it draws. And a picture tells what
// it shows of each window: what the window drew ("seen"), nothing because windows in front
// hide it or something painted over it ("covered"), or nothing but the window's ground
// ("blank").
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "gdi/gdi_api.h"
#include "gdi/surface.h"
#include "host/headless.h"
#include "recording_window.h"
#include "ui/window_sight.h"

namespace {

using platform::host::HeadlessHost;
using platform::ui::WindowSight;
using Look = WindowSight::Look;

constexpr COLORREF kPainted = RGB(0, 128, 0);
constexpr COLORREF kMapColour = RGB(200, 0, 0);

WindowSight SightOf(HWND window) {
  for (const WindowSight& sight : platform::ui::SightOfScreen().windows)
    if (sight.window == window) return sight;
  return {};
}

COLORREF ScreenAt(int x, int y) {
  const BYTE* p = platform::gdi::PixelsOf(platform::gdi::ScreenSurface()).Pixel(x, y);
  return RGB(p[2], p[1], p[0]);
}

// Fills the window's whole client area through `dc`, as a drawing thread does through the
// DC it keeps.
void Fill(HWND window, HDC dc, COLORREF colour) {
  RECT all;
  GetClientRect(window, &all);
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &all, brush);
  DeleteObject(brush);
}

// A headless host keeping what windows draw, and windows that paint themselves green.
class Sight : public ::testing::Test {
 protected:
  Sight() { windows_.paintColour = [](HWND) { return kPainted; }; }
  // A window over the whole screen that has painted itself.
  HWND WholeScreen() {
    const HWND window = windows_.Top(0, 0, 240, 320);
    host_.RunPending();
    return window;
  }

  HeadlessHost host_;
  RecordingWindows windows_;
};

TEST_F(Sight, AKeptDcDrawsAroundWindowsThatOpenedAfterItWasMade) {
  const HWND map = WholeScreen();
  HDC kept = GetDC(map);  // made before the windows in front opened
  const HWND menu = windows_.Top(60, 80, 100, 90);
  const HWND item = windows_.Child(menu, 1, 10, 10, 80, 20);
  const HWND aside = windows_.Top(0, 300, 20, 20);
  host_.RunPending();

  // Only what lies over the map is in front of it, front first; nothing is in front of the
  // menu, and a window's own children never are.
  EXPECT_EQ(platform::ui::WindowsInFrontOf(map), (std::vector<HWND>{aside, menu}));
  EXPECT_TRUE(platform::ui::WindowsInFrontOf(menu).empty());
  EXPECT_TRUE(platform::ui::WindowsInFrontOf(item).empty());

  Fill(map, kept, kMapColour);
  EXPECT_EQ(ScreenAt(110, 125), kPainted);  // the menu, untouched
  EXPECT_EQ(ScreenAt(5, 310), kPainted);    // the window aside
  EXPECT_EQ(ScreenAt(59, 125), kMapColour);  // the map around them
  EXPECT_EQ(ScreenAt(160, 125), kMapColour);
  EXPECT_EQ(SightOf(menu).Sight(), Look::Seen);
  EXPECT_EQ(SightOf(aside).Sight(), Look::Seen);
  EXPECT_EQ(SightOf(map).Sight(), Look::Seen);

  // The menu goes: the kept DC reaches where it was at the next drawing.
  DestroyWindow(menu);
  host_.RunPending();
  Fill(map, kept, kMapColour);
  EXPECT_EQ(ScreenAt(110, 125), kMapColour);
  ReleaseDC(map, kept);
}

TEST_F(Sight, ADrawingThreadNeverPaintsOverABoxThatOpensMeanwhile) {
  const HWND map = WholeScreen();
  HDC kept = GetDC(map);
  std::atomic<bool> stop{false};
  std::atomic<int> frames{0};
  std::thread painter([&] {
    for (int i = 0; !stop; ++i) {
      Fill(map, kept, i % 2 ? kMapColour : RGB(0, 0, 200));
      ++frames;
    }
  });
  // The box opens and paints itself while the frames go on; once more frames have been
  // drawn after it painted, it still shows what it drew.
  const HWND box = windows_.Top(40, 100, 160, 80);
  UpdateWindow(box);
  const int painted = frames;
  while (frames < painted + 3) std::this_thread::yield();
  const WindowSight sight = SightOf(box);
  stop = true;
  painter.join();
  ReleaseDC(map, kept);
  EXPECT_EQ(sight.Sight(), Look::Seen) << sight.differingPixels << " of " << sight.shownPixels;
  EXPECT_EQ(ScreenAt(120, 140), kPainted);
}

TEST_F(Sight, ADrawingOutsideThePaintHandlerIsSeenWhateverItsDcWasLastClippedTo) {
  const HWND dialog = WholeScreen();
  // A bar drawn through a DC of the moment, which is clipped to a text area afterwards
  // and draws the text there: both stay part of what the window drew.
  HDC dc = GetDC(dialog);
  RECT bar{150, 10, 230, 300};
  FillRect(dc, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  IntersectClipRect(dc, 10, 10, 140, 100);
  TextOut(dc, 12, 12, L"Speed-to-fly", 12);
  ReleaseDC(dialog, dc);
  EXPECT_EQ(SightOf(dialog).Sight(), Look::Seen);
}

TEST_F(Sight, AWindowShowingOnlyItsGroundIsBlankAndOneHiddenOrPaintedOverIsCovered) {
  windows_.paintColour = nullptr;
  const HWND view = WholeScreen();  // erased with its class background (white), nothing drawn on it
  EXPECT_EQ(SightOf(view).Sight(), Look::Blank);

  // A drawing thread's frame makes it seen; erased again, it is blank again.
  HDC kept = GetDC(view);
  Fill(view, kept, kMapColour);
  EXPECT_EQ(SightOf(view).Sight(), Look::Seen);
  InvalidateRect(view, nullptr, TRUE);
  host_.RunPending();
  EXPECT_EQ(SightOf(view).Sight(), Look::Blank);
  Fill(view, kept, kMapColour);

  // A window that never drew is blank too, even where the screen happens to match.
  const HWND silent = CreateWindow(L"STATIC", L"", WS_VISIBLE | WS_POPUP, 100, 200, 10, 10, nullptr, nullptr,
                                   nullptr, nullptr);
  EXPECT_EQ(SightOf(silent).Sight(), Look::Blank);
  DestroyWindow(silent);

  // Wholly behind a window in front: covered, with nothing shown.
  windows_.paintColour = [](HWND) { return kPainted; };
  const HWND over = WholeScreen();
  const WindowSight hidden = SightOf(view);
  EXPECT_EQ(hidden.Sight(), Look::Covered);
  EXPECT_EQ(hidden.shownPixels, 0);
  EXPECT_EQ(SightOf(over).Sight(), Look::Seen);

  // The screen's own DC draws over every window: what lies under it is covered.
  HDC screen = GetDC(nullptr);
  RECT stripe{0, 0, 240, 10};
  FillRect(screen, &stripe, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(nullptr, screen);
  const WindowSight under = SightOf(over);
  EXPECT_EQ(under.Sight(), Look::Covered);
  EXPECT_EQ(under.differingPixels, 240 * 10);
  EXPECT_EQ(under.shownPixels, 240 * 320);
  ReleaseDC(view, kept);
}

TEST_F(Sight, DisablingATopLevelWindowLeavesWhatItShowsWhileAControlRepaintsGreyed) {
  windows_.paintColour = nullptr;  // erased white, as a view whose thread draws the content
  const HWND view = WholeScreen();
  const HWND control = windows_.Child(view, 1, 10, 10, 50, 20);
  host_.RunPending();
  HDC kept = GetDC(view);
  RECT map{0, 40, 240, 320};
  FillRect(kept, &map, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  // A box disables its owner: the map stays as drawn, nothing erases it.
  EnableWindow(view, FALSE);
  host_.RunPending();
  EXPECT_EQ(ScreenAt(120, 200), RGB(128, 128, 128));
  EXPECT_EQ(SightOf(view).Sight(), Look::Seen);
  // A disabled control is asked to paint itself again.
  windows_.Clear();
  EnableWindow(control, FALSE);
  host_.RunPending();
  EXPECT_EQ(windows_.Of(WM_PAINT).size(), 1u);
  EnableWindow(view, TRUE);
  ReleaseDC(view, kept);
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
