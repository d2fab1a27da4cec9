// The window tree, geometry, painting order and stylus routing.
#include <gtest/gtest.h>

#include "gdi/surface.h"
#include "host/headless.h"
#include "kernel/path_namespace.h"
#include "recording_window.h"

namespace {

using platform::host::HeadlessHost;

COLORREF ScreenPixel(int x, int y) {
  HDC dc = GetDC(nullptr);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(nullptr, dc);
  return c;
}

TEST(Tree, ChildrenAreFoundByIdAndPlacedInTheirParentsClientArea) {
  RecordingWindows windows;
  HWND top = windows.Top(10, 20, 200, 100, WS_VISIBLE | WS_POPUP | WS_BORDER);
  HWND child = windows.Child(top, 1001, 5, 6, 50, 20);
  EXPECT_EQ(GetDlgItem(top, 1001), child);
  EXPECT_EQ(GetDlgItem(top, 1002), nullptr);
  EXPECT_EQ(GetDlgCtrlID(child), 1001);
  EXPECT_EQ(GetParent(child), top);
  EXPECT_TRUE(IsChild(top, child));
  RECT r;
  GetWindowRect(child, &r);
  EXPECT_EQ(r.left, 10 + 1 + 5);  // the parent's 1-pixel border
  EXPECT_EQ(r.top, 20 + 1 + 6);
  GetClientRect(top, &r);
  EXPECT_EQ(r.right, 198);
  POINT p{100, 100};
  ScreenToClient(child, &p);
  EXPECT_EQ(p.x, 100 - 16);
  MoveWindow(child, 0, 0, 30, 10, TRUE);
  GetClientRect(child, &r);
  EXPECT_EQ(r.right, 30);
  ASSERT_FALSE(windows.Of(WM_SIZE).empty());
  EXPECT_EQ(windows.Of(WM_SIZE).back().lParam, MAKELPARAM(30, 10));
  DestroyWindow(top);
  EXPECT_FALSE(IsWindow(child));
  auto destroyed = windows.Of(WM_DESTROY);
  ASSERT_EQ(destroyed.size(), 2u);
  EXPECT_EQ(destroyed[0].hwnd, top);  // the parent hears first, as natively
}

TEST(Tree, TextAndStyleRoundTrip) {
  RecordingWindows windows;
  HWND top = windows.Top(0, 0, 10, 10, WS_POPUP);
  SetWindowText(top, L"Glide");
  wchar_t buf[4];
  EXPECT_EQ(GetWindowText(top, buf, 4), 3);
  EXPECT_STREQ(buf, L"Gli");
  EXPECT_EQ(GetWindowTextLength(top), 5);
  EXPECT_FALSE(IsWindowVisible(top));
  ShowWindow(top, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(top));
  EnableWindow(top, FALSE);
  EXPECT_FALSE(IsWindowEnabled(top));
  SetWindowLongPtr(top, GWL_USERDATA, 1234);
  EXPECT_EQ(GetWindowLongPtr(top, GWL_USERDATA), 1234);
}

TEST(Painting, InvalidationsMergeIntoOnePaintAndChildrenPaintOverTheirParent) {
  HeadlessHost host;
  RecordingWindows windows;
  windows.paintColour = [](HWND h) { return GetDlgCtrlID(h) ? RGB(255, 0, 0) : RGB(0, 0, 255); };
  HWND top = windows.Top(0, 0, 100, 100);
  HWND child = windows.Child(top, 1, 10, 10, 20, 20);
  host.RunPending();
  EXPECT_EQ(ScreenPixel(50, 50), RGB(0, 0, 255));
  EXPECT_EQ(ScreenPixel(15, 15), RGB(255, 0, 0));
  windows.Clear();
  RECT a{0, 0, 5, 5}, b{50, 50, 60, 60};
  InvalidateRect(top, &a, TRUE);
  InvalidateRect(top, &b, TRUE);
  InvalidateRect(top, nullptr, TRUE);
  host.RunPending();
  auto paints = windows.Of(WM_PAINT);
  ASSERT_EQ(paints.size(), 2u);
  EXPECT_EQ(paints[0].hwnd, top);
  EXPECT_EQ(paints[1].hwnd, child);  // covered by the parent's painting, so painted again
  EXPECT_EQ(ScreenPixel(15, 15), RGB(255, 0, 0));
}

TEST(Painting, UpdateWindowPaintsAtOnceAndAHiddenWindowUncoversWhatIsBelow) {
  HeadlessHost host;
  RecordingWindows windows;
  windows.paintColour = [](HWND h) {
    return GetWindowLongPtr(h, GWL_USERDATA) ? RGB(0, 255, 0) : RGB(0, 0, 255);
  };
  HWND below = windows.Top(0, 0, 100, 100);
  HWND above = windows.Top(20, 20, 40, 40, WS_POPUP);
  SetWindowLongPtr(above, GWL_USERDATA, 1);
  ShowWindow(above, SW_SHOW);
  UpdateWindow(below);
  UpdateWindow(above);
  EXPECT_EQ(ScreenPixel(30, 30), RGB(0, 255, 0));
  ShowWindow(above, SW_HIDE);
  host.RunPending();
  EXPECT_EQ(ScreenPixel(30, 30), RGB(0, 0, 255));
}

// A closed window leaves nothing of itself behind: what lay under it shows again, and the
// empty screen where no window lay.
TEST(Painting, AClosedWindowUncoversTheWindowBelowAndTheEmptyScreen) {
  HeadlessHost host;
  RecordingWindows windows;
  windows.paintColour = [](HWND h) {
    return GetWindowLongPtr(h, GWL_USERDATA) ? RGB(0, 255, 0) : RGB(0, 0, 255);
  };
  HWND below = windows.Top(0, 0, 100, 100);
  struct Case {
    const char* name;
    bool destroy;
  };
  for (const Case& c : {Case{"hidden", false}, Case{"destroyed", true}}) {
    SCOPED_TRACE(c.name);
    // Half over the lower window, half over the empty screen.
    HWND above = windows.Top(50, 50, 100, 100);
    SetWindowLongPtr(above, GWL_USERDATA, 1);
    host.RunPending();
    ASSERT_EQ(ScreenPixel(60, 60), RGB(0, 255, 0));
    ASSERT_EQ(ScreenPixel(140, 140), RGB(0, 255, 0));
    if (c.destroy) DestroyWindow(above); else ShowWindow(above, SW_HIDE);
    host.RunPending();
    EXPECT_EQ(ScreenPixel(60, 60), RGB(0, 0, 255));
    EXPECT_EQ(ScreenPixel(99, 99), RGB(0, 0, 255));
    EXPECT_EQ(ScreenPixel(140, 140), RGB(0, 0, 0));
    EXPECT_EQ(ScreenPixel(140, 60), RGB(0, 0, 0));
    EXPECT_EQ(ScreenPixel(60, 140), RGB(0, 0, 0));
    EXPECT_EQ(ScreenPixel(149, 149), RGB(0, 0, 0));
  }
  DestroyWindow(below);
}

// Desktop programs' top-level windows with a caption show their title in a bar above the
// client area; pocket windows and child windows have no bar.
TEST(Painting, DesktopWindowsWithACaptionShowABarAboveTheirClientArea) {
  HeadlessHost host;
  RecordingWindows windows;
  windows.paintColour = [](HWND) { return RGB(0, 0, 255); };
  struct Case {
    const char* name;
    platform::PathNamespace ns;
    DWORD style;
    int barHeight;
  };
  const DWORD caption = WS_VISIBLE | WS_POPUP | WS_CAPTION;
  for (const Case& c : {Case{"desktop", platform::PathNamespace::Desktop, caption, 18},
                        Case{"pocket", platform::PathNamespace::Pocket, caption, 0},
                        Case{"desktop without caption", platform::PathNamespace::Desktop,
                             WS_VISIBLE | WS_POPUP | WS_BORDER, 0}}) {
    SCOPED_TRACE(c.name);
    platform::NamespaceScope scope(c.ns);
    HWND top = windows.Top(10, 10, 120, 80, c.style);
    HWND child = windows.Child(top, 1, 0, 0, 20, 20, WS_VISIBLE | WS_CHILD | WS_CAPTION);
    SetWindowText(top, L"Setup");
    host.RunPending();
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    EXPECT_EQ(origin.y, 10 + 1 + c.barHeight);
    RECT client;
    GetClientRect(top, &client);
    EXPECT_EQ(client.bottom, 80 - 2 - c.barHeight);
    POINT childOrigin{0, 0};
    ClientToScreen(child, &childOrigin);
    EXPECT_EQ(childOrigin.y, origin.y + 1);  // the child's border, no bar
    if (c.barHeight) {
      EXPECT_EQ(ScreenPixel(100, 12), GetSysColor(COLOR_ACTIVECAPTION));
      // The title is written on the bar.
      bool text = false;
      for (int x = 11; x < 60; ++x)
        for (int y = 11; y < 11 + c.barHeight; ++y)
          text = text || ScreenPixel(x, y) == GetSysColor(COLOR_CAPTIONTEXT);
      EXPECT_TRUE(text);
    }
    EXPECT_EQ(ScreenPixel(100, origin.y + 30), RGB(0, 0, 255));
    DestroyWindow(top);
  }
}

TEST(Stylus, TapGoesToTheWindowUnderItUnlessCapturedOrDisabled) {
  HeadlessHost host;
  RecordingWindows windows;
  HWND top = windows.Top(0, 0, 240, 320);
  HWND child = windows.Child(top, 1, 100, 100, 40, 40);
  host.Tap(110, 120);
  host.RunPending();
  auto downs = windows.Of(WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].hwnd, child);
  EXPECT_EQ(downs[0].lParam, MAKELPARAM(10, 20));
  EXPECT_EQ(GetActiveWindow(), top);

  windows.Clear();
  SetCapture(child);
  host.Script("down 5 5\nmove 6 7\nup 6 7");
  host.RunPending();
  auto moves = windows.Of(WM_MOUSEMOVE);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].hwnd, child);
  EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), -94);
  ReleaseCapture();

  // A disabled child is passed over, as natively: the tap goes to its parent (a dialog
  // learns so that a greyed control was tapped); a disabled top-level window takes nothing.
  windows.Clear();
  EnableWindow(child, FALSE);
  EXPECT_EQ(WindowFromPoint(POINT{110, 120}), top);
  host.Tap(110, 120);
  host.RunPending();
  downs = windows.Of(WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].hwnd, top);
  EXPECT_EQ(downs[0].lParam, MAKELPARAM(110, 120));

  windows.Clear();
  EnableWindow(top, FALSE);
  EXPECT_EQ(WindowFromPoint(POINT{110, 120}), top);
  host.Tap(110, 120);
  host.RunPending();
  EXPECT_TRUE(windows.Of(WM_LBUTTONDOWN).empty());
}

TEST(Stylus, APointOverADisabledChildBelongsToTheWindowBelowIt) {
  RecordingWindows windows;
  HWND top = windows.Top(0, 0, 240, 320);
  HWND below = windows.Child(top, 1, 100, 100, 40, 40);
  HWND above = windows.Child(top, 2, 100, 100, 40, 40);  // made last: over `below`
  HWND panel = windows.Child(top, 3, 0, 200, 100, 100);
  HWND inPanel = windows.Child(panel, 4, 10, 10, 20, 20);
  EXPECT_EQ(WindowFromPoint(POINT{110, 110}), above);
  EnableWindow(above, FALSE);
  EXPECT_EQ(WindowFromPoint(POINT{110, 110}), below);
  EXPECT_EQ(WindowFromPoint(POINT{15, 215}), inPanel);
  EnableWindow(panel, FALSE);  // what lies inside a disabled child takes no input either
  EXPECT_EQ(WindowFromPoint(POINT{15, 215}), top);
  ShowWindow(below, SW_HIDE);
  EXPECT_EQ(WindowFromPoint(POINT{110, 110}), top);
}

TEST(Activation, ActivatingAnotherWindowTellsBoth) {
  RecordingWindows windows;
  HWND a = windows.Top(0, 0, 10, 10);
  HWND b = windows.Top(0, 0, 10, 10);
  SetActiveWindow(a);
  windows.Clear();
  SetActiveWindow(b);
  auto acts = windows.Of(WM_ACTIVATE);
  ASSERT_EQ(acts.size(), 2u);
  EXPECT_EQ(acts[0].hwnd, a);
  EXPECT_EQ(LOWORD(acts[0].wParam), WA_INACTIVE);
  EXPECT_EQ(acts[1].hwnd, b);
  EXPECT_EQ(LOWORD(acts[1].wParam), WA_ACTIVE);
  EXPECT_EQ(GetActiveWindow(), b);
  SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(WindowFromPoint(POINT{5, 5}), a);
  SetWindowPos(a, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(WindowFromPoint(POINT{5, 5}), b);
}

}  // namespace
