// A question asked while a dialog runs over the main window belongs to that dialog: while it
// is open, nothing beneath it takes a tap or a key, the main window's hot keys included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless.h"
#include "recording_window.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace {

using platform::host::HeadlessHost;

constexpr int kDeleteButton = 7201;
constexpr UINT kHardwareKey = 193;

// A task list: "X" asks before it deletes, "Esc" closes; the question names the main window
// as its owner, as the program's messages do.
const DialogTemplate kAskingPage{WS_POPUP | WS_VISIBLE, 0, 0, 86, 110, L"Tasks",
                                 {{WC_BUTTON, L"X", kDeleteButton, BS_PUSHBUTTON | WS_VISIBLE, 29, 95, 28, 14},
                                  {WC_BUTTON, L"Esc", IDCANCEL, BS_PUSHBUTTON | WS_VISIBLE, 57, 95, 29, 14}}};
const char* const kDeleteAt = "120 298";
const char* const kEscAt = "200 298";

struct AskingPageRun {
  HWND main = nullptr;
  bool asking = false;
  std::vector<std::string> events;
  std::string script;
  HeadlessHost* host = nullptr;
};
AskingPageRun gAsking;

INT_PTR AskingPageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    gAsking.host->Script(gAsking.script);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const std::string under = gAsking.asking ? " under the question" : "";
  if (LOWORD(wParam) == kDeleteButton) {
    gAsking.events.push_back("X" + under);
    gAsking.asking = true;
    const int answer = MessageBox(gAsking.main, L"Do you really wish to delete the task?", L"Test", MB_YESNO);
    gAsking.asking = false;
    gAsking.events.push_back(answer == IDYES ? "Yes" : "not Yes");
    return TRUE;
  }
  if (LOWORD(wParam) == IDCANCEL) {
    gAsking.events.push_back("Esc" + under);
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

TEST(QuestionInFront, NothingBeneathAnOpenQuestionTakesATapOrAKey) {
  HeadlessHost host;
  RecordingWindows windows;
  HWND main = windows.Top(0, 0, 240, 320);
  HWND view = windows.Child(main, 1, 0, 0, 240, 320);
  ASSERT_TRUE(RegisterHotKey(view, static_cast<int>(kHardwareKey), MOD_WIN, kHardwareKey));
  SetFocus(view);
  const std::string keyOnce = "key " + std::to_string(kHardwareKey) + "\n";
  // Under the question: the page's Esc and X, the hardware key and Esc; then Enter answers
  // the question (Yes is its default) and the page's Esc closes it.
  gAsking = AskingPageRun{main, false, {}, "", &host};
  gAsking.script = std::string("tap ") + kDeleteAt + "\ntap " + kEscAt + "\ntap " + kDeleteAt + "\n" + keyOnce +
                   "key 27\nkey 13\ntap " + kEscAt + "\n";
  windows.Clear();
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &kAskingPage, main, &AskingPageProc, 0), IDCANCEL);
  host.RunPending();
  host.ResetQuit();
  EXPECT_EQ(gAsking.events, (std::vector<std::string>{"X", "Yes", "Esc"}));
  EXPECT_TRUE(windows.Of(WM_HOTKEY).empty());
  EXPECT_TRUE(windows.Of(WM_KEYDOWN).empty());

  // With nothing in front of it, the main window has its hot key again.
  host.Script(keyOnce);
  host.RunPending();
  host.ResetQuit();
  EXPECT_EQ(windows.Of(WM_HOTKEY).size(), 1u);
  UnregisterHotKey(view, static_cast<int>(kHardwareKey));
}

}  // namespace
