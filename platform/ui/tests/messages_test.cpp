// Message queues, sending across threads, quitting, timers and hot keys.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "host/headless.h"
#include "recording_window.h"
#include "base/ticks_time.h"
#include "ui/dialog.h"
#include "ui/message_loop.h"

namespace {

using platform::host::HeadlessHost;

TEST(Messages, WorkerPostsCommandsThatTheUiThreadRunsInOrder) {
  RecordingWindows windows;
  HWND main = windows.Top(0, 0, 240, 320);
  std::vector<WPARAM> ran;
  windows.hook = [&](HWND, UINT m, WPARAM w, LPARAM, bool&) -> LRESULT {
    if (m == WM_COMMAND) {
      ran.push_back(w);
      if (w == 500) PostQuitMessage(7);
    }
    return 0;
  };
  std::thread worker([main] {
    for (WPARAM id = 1; id <= 500; ++id) ASSERT_TRUE(PostMessage(main, WM_COMMAND, id, 0));
  });
  MSG msg;
  BOOL got;
  while ((got = GetMessage(&msg, nullptr, 0, 0)) > 0) DispatchMessage(&msg);
  worker.join();
  EXPECT_EQ(got, FALSE);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 7u);
  ASSERT_EQ(ran.size(), 500u);
  for (size_t i = 0; i < ran.size(); ++i) ASSERT_EQ(ran[i], i + 1);
  for (auto& r : windows.Of(WM_COMMAND)) EXPECT_EQ(r.thread, std::this_thread::get_id());
}

TEST(Messages, SendFromAnotherThreadRunsOnTheOwnerAndReturnsItsResult) {
  RecordingWindows windows;
  HWND main = windows.Top(0, 0, 240, 320);
  windows.hook = [&](HWND, UINT m, WPARAM w, LPARAM, bool& handled) -> LRESULT {
    if (m != WM_USER + 1) return 0;
    handled = true;
    return static_cast<LRESULT>(w * 2);
  };
  std::atomic<LRESULT> result{0};
  std::thread worker([&] {
    result = SendMessage(main, WM_USER + 1, 21, 0);
    PostMessage(main, WM_USER + 2, 0, 0);
  });
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_USER + 2) break;
    DispatchMessage(&msg);
  }
  worker.join();
  EXPECT_EQ(result.load(), 42);
  auto sent = windows.Of(WM_USER + 1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].thread, std::this_thread::get_id());
}

TEST(Messages, PostedMessagesComeBeforeQuitAndDeadWindowsGetNothing) {
  RecordingWindows windows;
  HWND a = windows.Top(0, 0, 10, 10, WS_POPUP);
  HWND b = windows.Top(0, 0, 10, 10, WS_POPUP);
  PostMessage(a, WM_USER, 1, 0);
  PostQuitMessage(3);
  PostMessage(b, WM_USER, 2, 0);
  PostMessage(a, WM_USER, 3, 0);
  DestroyWindow(a);
  EXPECT_FALSE(PostMessage(a, WM_USER, 4, 0));
  EXPECT_EQ(SendMessage(a, WM_USER, 5, 0), 0);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.hwnd, b);
  EXPECT_EQ(msg.wParam, 2u);
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(Messages, TheQuitAHostPostsWhenItsScriptRunsOutGoesWithTheHost) {
  {
    HeadlessHost host;
    // Nothing ends this dialog: the script's end does, and its loop leaves the quit behind
    // for the loops outside it.
    const DialogTemplate empty{WS_POPUP | WS_VISIBLE, 0, 0, 86, 30, L"", {}};
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, &empty, nullptr, [](HWND, UINT m, WPARAM, LPARAM) -> INT_PTR {
                return m == WM_INITDIALOG;
              }, 0), IDCANCEL);
    MSG msg;
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
  }
  // The next host on the thread starts with a queue that lets its loops run.
  HeadlessHost next;
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

TEST(Messages, PeekFiltersByWindowAndRange) {
  RecordingWindows windows;
  HWND a = windows.Top(0, 0, 10, 10, WS_POPUP);
  HWND b = windows.Top(0, 0, 10, 10, WS_POPUP);
  PostMessage(a, WM_USER + 1, 0, 0);
  PostMessage(b, WM_USER + 2, 0, 0);
  PostMessage(a, WM_TIMER + 0, 9, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 9u);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(Timers, FireAtTheirIntervalAcrossTheTickWrapAndStopWhenKilled) {
  HeadlessHost host;
  RecordingWindows windows;
  HWND main = windows.Top(0, 0, 240, 320, WS_POPUP);
  DWORD start = host.Now();
  ASSERT_EQ(SetTimer(main, 5, 100, nullptr), 5u);
  ASSERT_EQ(SetTimer(main, 6, 250, nullptr), 6u);
  std::vector<DWORD> fired5;
  windows.hook = [&](HWND, UINT m, WPARAM w, LPARAM, bool&) -> LRESULT {
    if (m == WM_TIMER && w == 5) fired5.push_back(GetTickCount() - start);
    return 0;
  };
  host.Wait(1000);  // the virtual clock starts 4096 ms before the 32-bit wrap
  host.Wait(4000);
  host.RunPending();
  ASSERT_GE(fired5.size(), 50u);
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(fired5[i], (i + 1) * 100);
  EXPECT_EQ(windows.Of(WM_TIMER).size() - fired5.size(), 20u);  // 5000 / 250
  EXPECT_TRUE(KillTimer(main, 5));
  EXPECT_FALSE(KillTimer(main, 5));
  size_t before = fired5.size();
  host.Wait(1000);
  host.RunPending();
  EXPECT_EQ(fired5.size(), before);
}

std::vector<UINT_PTR> gProcTimers;
void CALLBACK_TimerProc(HWND, UINT, UINT_PTR id, DWORD) { gProcTimers.push_back(id); }

TEST(Timers, WindowlessTimerCallsItsProcedure) {
  HeadlessHost host;
  gProcTimers.clear();
  UINT_PTR id = SetTimer(nullptr, 0, 50, &CALLBACK_TimerProc);
  ASSERT_NE(id, 0u);
  host.Wait(120);
  host.RunPending();
  EXPECT_EQ(gProcTimers, (std::vector<UINT_PTR>{id, id}));
  KillTimer(nullptr, id);
}

TEST(HotKeys, RegisteredHardwareKeyGoesToItsWindowOthersToTheFocus) {
  HeadlessHost host;
  RecordingWindows windows;
  HWND main = windows.Top(0, 0, 240, 320);
  HWND edit = windows.Child(main, 10, 0, 0, 100, 20);
  SetFocus(edit);
  ASSERT_TRUE(RegisterHotKey(main, 77, 0, 0xC1));
  EXPECT_FALSE(RegisterHotKey(main, 78, 0, 0xC1));
  windows.Clear();
  host.Key(0xC1);
  host.Key(VK_UP);
  host.RunPending();
  auto hot = windows.Of(WM_HOTKEY);
  ASSERT_EQ(hot.size(), 1u);
  EXPECT_EQ(hot[0].hwnd, main);
  EXPECT_EQ(hot[0].wParam, 77u);
  EXPECT_EQ(HIWORD(hot[0].lParam), 0xC1);
  auto ups = windows.Of(WM_KEYUP);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0].hwnd, edit);
  EXPECT_EQ(ups[0].wParam, static_cast<WPARAM>(VK_UP));
  EXPECT_TRUE(UnregisterHotKey(main, 77));
  windows.Clear();
  host.Key(0xC1);
  host.RunPending();
  EXPECT_TRUE(windows.Of(WM_HOTKEY).empty());
  EXPECT_EQ(windows.Of(WM_KEYUP).size(), 1u);
}

}  // namespace
