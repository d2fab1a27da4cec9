// A script's waits for a state: `waitlog` goes on once the program's log writes a line
// with the text (from any thread, before the step or during it), never on a line an earlier
// step matched; `waitwindow` goes on once the window in front shows the text. A state that
// does not come within the limit fails the script: the steps after it are dropped.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "base/log_tap.h"
#include "host/headless.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/menu.h"
#include "ui/message_loop.h"

namespace {

using platform::host::HeadlessHost;
using platform::host::HeadlessOptions;

// Runs the thread's message loop until the script's end posts WM_QUIT.
void RunUntilTheScriptEnds() {
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

HeadlessOptions RealTime() {
  HeadlessOptions options;
  options.virtualClock = false;  // the log lines come from another thread, in real time
  return options;
}

// Every key the script presses after its waits: what ran.
std::string gPressed;
LRESULT KeyCatcher(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN) gPressed += static_cast<char>(wParam);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class ScriptWait : public ::testing::Test {
 protected:
  void SetUp() override {
    gPressed.clear();
    WNDCLASS kind{};
    kind.lpfnWndProc = &KeyCatcher;
    kind.lpszClassName = L"ScriptWaitCatcher";
    RegisterClass(&kind);
    window_ = CreateWindowEx(0, L"ScriptWaitCatcher", L"Loading", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    label_ = CreateWindowEx(0, WC_STATIC, L"busy", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, window_, nullptr, nullptr,
                            nullptr);
    SetForegroundWindow(window_);
    SetFocus(window_);
  }
  void TearDown() override {
    if (window_ != nullptr) DestroyWindow(window_);
  }
  HWND window_ = nullptr;
  HWND label_ = nullptr;
};

TEST_F(ScriptWait, TheLogLinesAStepWaitsForLetTheScriptGoOnEachOnce) {
  struct Case {
    const char* name;
    const char* script;
    std::vector<const wchar_t*> before;  // logged before the script runs
    std::vector<const wchar_t*> during;  // logged by another thread while it runs
    const char* pressed;
    bool failed;
  } cases[] = {
      {"a line logged while the step waits", "waitlog 20000 recorder found\nkey 65\n", {}, {L"I: recorder found\r\n"},
       "A", false},
      {"a line logged before the step", "key 65\nwaitlog 20000 loaded\nkey 66\n", {L"I: all loaded (3)\r\n"}, {}, "AB",
       false},
      {"the same line twice for two steps", "waitlog 20000 tick\nkey 65\nwaitlog 20000 tick\nkey 66\n", {L"tick 1"},
       {L"tock", L"tick 2"}, "AB", false},
      {"one line for two steps", "waitlog 20000 tick\nkey 65\nwaitlog 300 tick\nkey 66\n", {L"tick 1"}, {}, "A", true},
      {"a line that never comes", "waitlog 300 never\nkey 65\n", {L"other"}, {L"another"}, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gPressed.clear();
    HeadlessHost host(RealTime());
    ASSERT_TRUE(host.Script(c.script));
    for (const wchar_t* line : c.before) platform::NoteLogLine(line);
    std::thread writer([&] {
      for (const wchar_t* line : c.during) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        platform::NoteLogLine(line);
      }
    });
    RunUntilTheScriptEnds();
    writer.join();
    EXPECT_EQ(gPressed, c.pressed);
    EXPECT_EQ(host.ScriptFailed(), c.failed);
    EXPECT_TRUE(host.ScriptDone());
  }
  // Without a host the log's lines go nowhere.
  platform::NoteLogLine(L"after the host");
}

TEST_F(ScriptWait, TheWindowInFrontShowingTheTextLetsTheScriptGoOn) {
  HeadlessHost host(RealTime());
  // The label changes a moment after the loop starts, as a program's page does.
  SetTimer(window_, 1, 100, [](HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    SetWindowText(GetWindow(hwnd, GW_CHILD), L"Flights read");
  });
  ASSERT_TRUE(host.Script("waitwindow 20000 Flights read\nkey 65\nwaitwindow 20000 Loading\nkey 66\n"
                          "waitwindow 300 Declaration\nkey 67\n"));
  RunUntilTheScriptEnds();
  EXPECT_EQ(gPressed, "AB");
  EXPECT_TRUE(host.ScriptFailed());
}

TEST_F(ScriptWait, AnOpenPopupMenuIsTheWindowInFront) {
  platform::ui::RegisterMenuTemplate(7301, {{nullptr, 0, MF_POPUP, {{L"WP insert", 32814}, {L"Delete WP", 32802}}}});
  HMENU bar = LoadMenu(nullptr, MAKEINTRESOURCE(7301));
  HeadlessHost host;
  // The menu is not the foreground window, yet it is what lies in front.
  ASSERT_TRUE(host.Script("waitwindow 20000 Delete WP\nkey 40\nkey 13\n"));
  EXPECT_EQ(TrackPopupMenu(GetSubMenu(bar, 0), TPM_RETURNCMD, 20, 20, 0, window_, nullptr), 32814);
  EXPECT_FALSE(host.ScriptFailed());
  DestroyMenu(bar);
}

TEST_F(ScriptWait, ADroppedListIsTheWindowInFront) {
  HWND list = CreateWindowEx(0, WC_COMBOBOX, L"", CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE, 10, 40, 120, 100, window_,
                             nullptr, nullptr, nullptr);
  for (LPCTSTR s : {L"one", L"two"}) SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessage(list, CB_SETCURSEL, 1, 0);
  SetFocus(list);
  SendMessage(list, CB_SHOWDROPDOWN, TRUE, 0);
  HeadlessHost host;
  ASSERT_TRUE(host.Script("waitwindow 20000 > two\nkey 27\n"));
  RunUntilTheScriptEnds();
  EXPECT_FALSE(host.ScriptFailed());
  EXPECT_FALSE(SendMessage(list, CB_GETDROPPEDSTATE, 0, 0));
}

}  // namespace
