// The headless host's input script.
#include <gtest/gtest.h>

#include "host/headless.h"
#include "host/input_script.h"
#include "ui/window_api.h"

namespace {

using platform::host::ParseInputScript;
using platform::host::ScriptEvent;

TEST(InputScript, EveryEventKindParses) {
  std::vector<ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(ParseInputScript("# a comment\n\nTAP 10 20\r\nhold 5 6 700\nkey 193\nkeydown 37\nkeyup 37\n"
                               "move 1 2\ntext Hello world\nwait 250\nscreenshot shots/one.png\nanswer 6\nhover 3 4\n",
                               events, error))
      << error;
  std::vector<ScriptEvent::Kind> kinds;
  for (auto& e : events) kinds.push_back(e.kind);
  using K = ScriptEvent;
  EXPECT_EQ(kinds, (std::vector<ScriptEvent::Kind>{K::Tap, K::Down, K::Wait, K::Up, K::KeyPress,
                                                   K::KeyDown, K::KeyUp, K::Move, K::Text, K::Wait,
                                                   K::Screenshot, K::Answer, K::Hover}));
  EXPECT_EQ(events[0].x, 10);
  EXPECT_EQ(events[0].y, 20);
  EXPECT_EQ(events[2].value, 700u);
  EXPECT_EQ(events[4].value, 193u);
  EXPECT_EQ(events[8].text, "Hello world");
  EXPECT_EQ(events[10].text, "shots/one.png");
  EXPECT_EQ(events[11].value, 6u);
  EXPECT_EQ(events[12].x, 3);
  EXPECT_EQ(events[12].y, 4);
}

TEST(InputScript, AWaitForAStateKeepsItsLimitItsTextAndItsLine) {
  std::vector<ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(ParseInputScript("tap 1 2\nWAITLOG 6000 connected to LX20  \nwaitwindow 250 Flight list\n", events, error))
      << error;
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].kind, ScriptEvent::WaitLog);
  EXPECT_EQ(events[1].value, 6000u);
  EXPECT_EQ(events[1].text, "connected to LX20");
  EXPECT_EQ(events[1].line, 2);
  EXPECT_EQ(events[2].kind, ScriptEvent::WaitWindow);
  EXPECT_EQ(events[2].text, "Flight list");
  EXPECT_EQ(events[2].line, 3);
}

TEST(InputScript, ErrorsNameTheLineAndAddNothing) {
  struct Case {
    const char* script;
    const char* expected;
  } cases[] = {
      {"tap 1\n", "line 1: expected x y"},
      {"tap 1 2 3\n", "line 1: expected x y"},
      {"tap 1 2\nkey 0\n", "line 2: expected a key code"},
      {"key 300\n", "line 1: expected a key code"},
      {"wait -5\n", "line 1: expected milliseconds"},
      {"wait 5ms\n", "line 1: expected milliseconds"},
      {"screenshot\n", "line 1: expected a file name"},
      {"waitfor   \n", "line 1: expected a window's text"},
      {"waitgone\n", "line 1: expected a window's text"},
      {"\n\nfly 1 2\n", "line 3: unknown event"},
      {"waitlog 500\n", "line 1: expected the text to wait for"},
      {"waitwindow ready\n", "line 1: expected milliseconds, then the text"},
      {"waitlog 0 ready\n", "line 1: expected milliseconds, then the text"},
  };
  for (const auto& c : cases) {
    std::vector<ScriptEvent> events{ScriptEvent(ScriptEvent::Wait)};
    std::string error;
    EXPECT_FALSE(ParseInputScript(c.script, events, error)) << c.script;
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    EXPECT_EQ(events.size(), 1u) << c.script;
  }
}

TEST(InputScript, AScriptWaitsForAWindowToShowAndToGo) {
  std::vector<ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(ParseInputScript("waitfor Main menu\nwaitgone Hot spots\n", events, error)) << error;
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, ScriptEvent::WaitFor);
  EXPECT_EQ(events[0].text, "Main menu");
  EXPECT_EQ(events[1].kind, ScriptEvent::WaitGone);

  // A window shown by a timer 5 s after the start: the script waits for it, then for its
  // going (a second timer hides it), and the key after the waits comes only then.
  platform::host::HeadlessHost host;
  HWND window = CreateWindow(L"STATIC", L"Late window", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  static HWND gLate;
  gLate = window;
  SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    ShowWindow(gLate, SW_SHOWNA);
    SetTimer(nullptr, 0, 3000, [](HWND, UINT, UINT_PTR again, DWORD) {
      KillTimer(nullptr, again);
      ShowWindow(gLate, SW_HIDE);
    });
  });
  const DWORD start = host.Now();
  ASSERT_TRUE(host.Script("waitfor Late window\n"));
  host.RunPending();
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_GE(host.Now() - start, 5000u);
  ASSERT_TRUE(host.Script("waitgone Late window\n"));
  host.RunPending();
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_GE(host.Now() - start, 8000u);
  EXPECT_LT(host.Now() - start, 30000u);
  EXPECT_FALSE(host.ScriptFailed());
  // A window that never comes: the wait gives up after its bound and fails the script.
  ASSERT_TRUE(host.Script("waitfor No such window\n"));
  host.RunPending();
  EXPECT_GE(host.Now() - start, 38000u);
  EXPECT_TRUE(host.ScriptFailed());
  DestroyWindow(window);
}

}  // namespace
