// Keys in a modal dialog: the dialog in front has the keyboard from its first moment, even
// with no control that takes the focus, and a dropped combo list takes Enter and Esc for
// itself, closing only the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless.h"
#include "recording_window.h"
#include "ui/controls.h"
#include "ui/dialog.h"

namespace {

using platform::host::HeadlessHost;

constexpr int kBreakList = 7101;

// A settings page of the pocket: a drop-down list and the Esc and OK buttons, none of them
// a tab stop.
const DialogTemplate kBreakPage{WS_POPUP | WS_VISIBLE, 0, 0, 86, 110, L"Break",
                                {{WC_COMBOBOX, L"", kBreakList, CBS_DROPDOWNLIST | WS_VISIBLE, 4, 4, 78, 60},
                                 {WC_BUTTON, L"Esc", IDCANCEL, BS_PUSHBUTTON | WS_VISIBLE, 4, 95, 36, 12},
                                 {WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_VISIBLE, 46, 95, 36, 12}}};
// The centres of the list's field and of the buttons on the screen.
const char* const kBreakField = "60 16";
const char* const kEscButton = "61 294";
const char* const kOkButton = "178 294";

// What reached the page, in order, and the script it runs once open.
struct BreakPageRun {
  std::vector<std::string> events;
  std::string script;
  HeadlessHost* host = nullptr;
};
BreakPageRun gBreakPage;

INT_PTR BreakPageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    HWND list = GetDlgItem(dialog, kBreakList);
    for (LPCTSTR s : {L"1 minute", L"2 minutes", L"3 minutes"}) SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessage(list, CB_SETCURSEL, 0, 0);
    gBreakPage.host->Script(gBreakPage.script);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case IDOK:
    case IDCANCEL:
      gBreakPage.events.push_back(LOWORD(wParam) == IDOK ? "OK" : "Esc");
      EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    case kBreakList:
      if (HIWORD(wParam) == CBN_SELENDOK) gBreakPage.events.push_back("list closed, choice taken");
      if (HIWORD(wParam) == CBN_SELENDCANCEL) gBreakPage.events.push_back("list closed");
      return TRUE;
  }
  return FALSE;
}

std::vector<std::string> RunBreakPage(HeadlessHost& host, HWND owner, const std::string& script) {
  gBreakPage = BreakPageRun{{}, script, &host};
  DialogBoxIndirectParam(nullptr, &kBreakPage, owner, &BreakPageProc, 0);
  host.RunPending();
  host.ResetQuit();
  return gBreakPage.events;
}

TEST(DialogKeys, ADialogJustOpenedTakesEnterAndEscBeforeAnyTap) {
  HeadlessHost host;
  RecordingWindows windows;
  // The page opens from a menu that runs over the main window (which it disabled) and whose
  // button had the keyboard.
  HWND main = windows.Top(0, 0, 240, 320);
  HWND menu = windows.Top(0, 0, 240, 320);
  HWND menuButton = windows.Child(menu, 1, 0, 0, 240, 40);
  EnableWindow(main, FALSE);
  struct Case {
    const char* key;
    const char* event;
    const char* otherButton;  // tapped after the key: it ends a page the key did not reach
  };
  const Case cases[] = {{"27", "Esc", kOkButton}, {"13", "OK", kEscButton}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    SetFocus(menuButton);
    EXPECT_EQ(RunBreakPage(host, main, std::string("key ") + c.key + "\ntap " + c.otherButton + "\n"),
              std::vector<std::string>{c.event});
  }
  EnableWindow(main, TRUE);
}

TEST(DialogKeys, EnterOrEscInADroppedListClosesTheListNotTheDialog) {
  HeadlessHost host;
  RecordingWindows windows;
  HWND main = windows.Top(0, 0, 240, 320);
  struct Case {
    const char* key;
    const char* event;
  };
  const Case cases[] = {{"13", "list closed, choice taken"}, {"27", "list closed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The list's key, then Esc again: now the page's.
    EXPECT_EQ(RunBreakPage(host, main, std::string("tap ") + kBreakField + "\nkey " + c.key + "\nkey 27\n"),
              (std::vector<std::string>{c.event, "Esc"}));
  }
}

}  // namespace
