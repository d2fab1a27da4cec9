// A script's tap is a quick tap whatever the machine's load: its up is handled right after its
// down, before a timer the down started falls due. A window that tells a tap-and-hold by a
// timer (as the map does) never mistakes it for a hold, even when its down takes longer than
// the timer; separate `down` and `up` lines still let the timer come between them.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "host/headless.h"
#include "ui/message_loop.h"

namespace {

using platform::host::HeadlessHost;
using platform::host::HeadlessOptions;

constexpr UINT_PTR kHoldTimer = 7;

// What the window was told, in order.
std::string gSeen;

// The hold timer falls due 1 ms after the press; the press itself takes longer, as a busy
// machine's would, so the timer is due once the press is handled.
LRESULT HoldWatcher(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      gSeen += "down ";
      SetTimer(hwnd, kHoldTimer, 1, nullptr);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      return 0;
    case WM_LBUTTONUP:
      gSeen += "up ";
      KillTimer(hwnd, kHoldTimer);
      return 0;
    case WM_TIMER:
      if (wParam == kHoldTimer) {
        gSeen += "hold ";
        KillTimer(hwnd, kHoldTimer);
      }
      return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

TEST(ScriptTap, ATapNeverLetsTheTimerItsDownStartedComeBeforeItsUp) {
  WNDCLASS kind{};
  kind.lpfnWndProc = &HoldWatcher;
  kind.lpszClassName = L"ScriptTapHoldWatcher";
  RegisterClass(&kind);
  const HWND window = CreateWindowEx(0, L"ScriptTapHoldWatcher", L"Map", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320,
                                     nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  const struct {
    const char* script;
    const char* seen;
  } cases[] = {
      {"tap 100 100\n", "down up "},
      {"tap 100 100\ntap 120 200\n", "down up down up "},
      {"down 100 100\nup 100 100\n", "down hold up "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    gSeen.clear();
    HeadlessOptions options;
    options.virtualClock = false;  // the timer falls due in real time, as in the program
    HeadlessHost host(options);
    ASSERT_TRUE(host.Script(c.script));
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    EXPECT_EQ(gSeen, c.seen);
  }
  DestroyWindow(window);
}

}  // namespace
