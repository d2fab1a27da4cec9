// The built-in controls, driven through their messages and the stylus.
#include <gtest/gtest.h>

#include <string>

#include "host/headless.h"
#include "recording_window.h"
#include "ui/controls.h"
#include "ui/shell.h"

namespace {

using platform::host::HeadlessHost;

class Controls : public ::testing::Test {
 protected:
  HWND Make(LPCTSTR cls, DWORD style, int id = 100, LPCTSTR text = L"", int x = 10, int y = 10,
            int w = 120, int h = 60) {
    return CreateWindow(cls, text, style | WS_CHILD | WS_VISIBLE, x, y, w, h, parent,
                        reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  }
  std::vector<WORD> Notifications(int id) {
    std::vector<WORD> out;
    for (auto& r : windows.Of(WM_COMMAND))
      if (LOWORD(r.wParam) == id) out.push_back(HIWORD(r.wParam));
    return out;
  }
  std::wstring Text(HWND h) {
    wchar_t buf[256];
    GetWindowText(h, buf, 256);
    return buf;
  }
  HeadlessHost host;
  RecordingWindows windows;
  HWND parent = windows.Top(0, 0, 240, 320);
};

TEST_F(Controls, EditReplacesTheSelectionWithinItsLimitAndReportsChanges) {
  HWND e = Make(WC_EDIT, ES_AUTOHSCROLL);
  SetWindowText(e, L"Glider");
  windows.Clear();
  SendMessage(e, EM_SETSEL, 1, 3);
  DWORD a = 0, b = 0;
  SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  EXPECT_EQ(a, 1u);
  EXPECT_EQ(b, 3u);
  SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(L"LI"));
  EXPECT_EQ(Text(e), L"GLIder");
  SendMessage(e, EM_LIMITTEXT, 8, 0);
  SendMessage(e, EM_SETSEL, 6, 6);
  SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(L"s and more"));
  EXPECT_EQ(Text(e), L"GLIders ");
  auto codes = Notifications(100);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_CHANGE), 2);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT), 1);
  EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
}

TEST_F(Controls, EditTypingHonoursReadOnlyNumberAndLineBreaks) {
  struct Case {
    DWORD style;
    const wchar_t* start;
    const wchar_t* typed;
    const wchar_t* expected;
  } cases[] = {
      {ES_AUTOHSCROLL, L"ab", L"c\b\bX", L"aX"},
      {ES_READONLY, L"ab", L"cd\b", L"ab"},
      {ES_NUMBER, L"1", L"2a3", L"123"},
      {ES_UPPERCASE, L"", L"vario", L"VARIO"},
      {ES_MULTILINE | ES_WANTRETURN, L"a", L"\rb\b\b", L"a"},  // one backspace takes "\r\n"
      {ES_AUTOHSCROLL, L"a", L"\r", L"a"},  // single line: Enter is the dialog's
  };
  for (const auto& c : cases) {
    HWND e = Make(WC_EDIT, c.style);
    SetWindowText(e, c.start);
    SendMessage(e, EM_SETSEL, 99, 99);
    for (const wchar_t* p = c.typed; *p; ++p) SendMessage(e, WM_CHAR, *p, 1);
    EXPECT_EQ(Text(e), c.expected) << c.typed;
    DestroyWindow(e);
  }
}

TEST_F(Controls, MultiLineEditCountsWrapsAndScrollsLines) {
  HWND e = Make(WC_EDIT, ES_MULTILINE | ES_READONLY | WS_VSCROLL, 100, L"", 10, 10, 100, 30);
  SetWindowText(e, L"one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix");
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 6);
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 2, 0), 10);
  EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 10, 0), 5);
  EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 11, 0), 2);
  SendMessage(e, EM_LINESCROLL, 0, 100);  // clamps at the last page
  LRESULT first = SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0);
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 6);
  SendMessage(e, EM_LINESCROLL, 0, -100);
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  // A long line wraps at spaces when the edit does not scroll sideways.
  SetWindowText(e, L"a fairly long line of words that cannot fit");
  EXPECT_GT(SendMessage(e, EM_GETLINECOUNT, 0, 0), 1);
}

TEST_F(Controls, ListBoxKeepsSortedItemsDataAndSelections) {
  HWND single = Make(WC_LISTBOX, LBS_SORT | LBS_NOTIFY);
  for (LPCTSTR s : {L"delta", L"Alpha", L"charlie", L"Bravo"}) SendMessage(single, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  wchar_t buf[32];
  SendMessage(single, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(buf));
  EXPECT_STREQ(buf, L"Bravo");
  EXPECT_EQ(SendMessage(single, LB_GETCURSEL, 0, 0), LB_ERR);
  SendMessage(single, LB_SETITEMDATA, 2, 77);
  EXPECT_EQ(SendMessage(single, LB_GETITEMDATA, 2, 0), 77);
  EXPECT_EQ(SendMessage(single, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"CH")), 2);
  EXPECT_EQ(SendMessage(single, LB_FINDSTRING, 2, reinterpret_cast<LPARAM>(L"a")), 0);  // wraps round
  EXPECT_EQ(SendMessage(single, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"brav")), LB_ERR);
  EXPECT_EQ(SendMessage(single, LB_SETCURSEL, 3, 0), 3);
  SendMessage(single, LB_DELETESTRING, 0, 0);
  EXPECT_EQ(SendMessage(single, LB_GETCURSEL, 0, 0), 2);  // still "delta"
  EXPECT_EQ(SendMessage(single, LB_SETCURSEL, 9, 0), LB_ERR);
  EXPECT_EQ(SendMessage(single, LB_GETCURSEL, 0, 0), LB_ERR);

  HWND multi = Make(WC_LISTBOX, LBS_MULTIPLESEL | LBS_NOTIFY, 101, L"", 10, 100, 120, 100);
  for (LPCTSTR s : {L"a", L"b", L"c", L"d"}) SendMessage(multi, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessage(multi, LB_SETSEL, TRUE, 1);
  SendMessage(multi, LB_SETSEL, TRUE, 3);
  int items[4] = {};
  ASSERT_EQ(SendMessage(multi, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(items)), 2);
  EXPECT_EQ(items[0], 1);
  EXPECT_EQ(items[1], 3);
  EXPECT_EQ(SendMessage(multi, LB_SETCURSEL, 0, 0), LB_ERR);
  // A tap on the first row toggles it and tells the parent.
  windows.Clear();
  host.Tap(20, 102);
  host.RunPending();
  EXPECT_EQ(SendMessage(multi, LB_GETSELCOUNT, 0, 0), 3);
  EXPECT_EQ(Notifications(101), (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE}));
}

TEST_F(Controls, AnItemChosenFromTheDroppedListLeavesItsWindowInFront) {
  HWND c = Make(WC_COMBOBOX, CBS_DROPDOWNLIST, 100, L"", 10, 10, 120, 100);
  for (LPCTSTR s : {L"10 seconds", L"20 seconds", L"30 seconds"}) SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SetActiveWindow(parent);
  host.Tap(20, 15);
  host.RunPending();
  ASSERT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  RECT field;
  GetWindowRect(c, &field);
  host.Tap(20, field.bottom + 3);  // the list's first row
  host.RunPending();
  EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(GetActiveWindow(), parent);
  EXPECT_EQ(GetForegroundWindow(), parent);
}

TEST_F(Controls, DropDownListComboSortsFindsAndSelectsWithKeys) {
  HWND c = Make(WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_SORT, 100, L"", 10, 10, 120, 100);
  RECT r;
  GetClientRect(c, &r);
  EXPECT_LT(r.bottom, 40);  // only the field remains of the template height
  for (LPCTSTR s : {L"Ventus", L"ASW20", L"LS4"}) SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(GetWindowTextLength(c), 0);
  SendMessage(c, CB_SETITEMDATA, 1, 42);
  EXPECT_EQ(SendMessage(c, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"ls")), 1);
  EXPECT_EQ(SendMessage(c, CB_GETITEMDATA, SendMessage(c, CB_GETCURSEL, 0, 0), 0), 42);
  EXPECT_EQ(Text(c), L"LS4");
  windows.Clear();
  SetFocus(c);
  host.Key(VK_DOWN);
  host.Key(VK_DOWN);  // already the last: nothing more
  host.RunPending();
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
  auto codes = Notifications(100);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELCHANGE), 1);
  // Dropped and closed by a tap outside, the selection stays.
  host.Tap(20, 15);
  host.RunPending();
  EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  host.Tap(200, 300);
  host.RunPending();
  EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
  // A second tap on the field closes the list, and the tap after it reaches its window.
  host.Tap(20, 15);
  host.RunPending();
  EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  host.Tap(20, 15);
  host.RunPending();
  EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  HWND push = Make(WC_BUTTON, BS_PUSHBUTTON, 101, L"Go", 10, 200, 60, 20);
  windows.Clear();
  host.Tap(20, 210);
  host.RunPending();
  EXPECT_EQ(Notifications(101), (std::vector<WORD>{BN_CLICKED}));
  (void)push;
}

TEST_F(Controls, TheArrowKeysMoveTheChoiceOfTheDroppedListIntoViewAndMarkIt) {
  HWND c = Make(WC_COMBOBOX, CBS_DROPDOWNLIST, 100, L"", 10, 10, 120, 100);
  for (int port = 0; port < 10; ++port)
    SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_wstring(port).c_str()));
  SendMessage(c, CB_SETCURSEL, 1, 0);
  host.Tap(20, 15);
  host.RunPending();
  HWND drop = FindWindow(L"ComboDropList", nullptr);
  ASSERT_NE(drop, nullptr);
  // The list shows eight rows; its text is what it shows, the choice marked.
  EXPECT_EQ(Text(drop), L"0\n> 1\n2\n3\n4\n5\n6\n7");
  for (int step = 0; step < 8; ++step) host.Key(VK_DOWN);
  host.RunPending();
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 9);
  EXPECT_EQ(Text(drop), L"2\n3\n4\n5\n6\n7\n8\n> 9");
  for (int step = 0; step < 5; ++step) host.Key(VK_UP);
  host.RunPending();
  EXPECT_EQ(Text(drop), L"2\n3\n> 4\n5\n6\n7\n8\n9");  // in view: the list stays
  host.Key(VK_UP);
  host.Key(VK_UP);
  host.Key(VK_UP);
  host.RunPending();
  EXPECT_EQ(Text(drop), L"> 1\n2\n3\n4\n5\n6\n7\n8");
  host.Key(VK_RETURN);
  host.RunPending();
  EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(Text(c), L"1");
}

TEST_F(Controls, ButtonsCheckCycleAndGroupAsTheirKindSays) {
  HWND check = Make(WC_BUTTON, BS_CHECKBOX, 200, L"plain", 10, 10, 80, 16);
  HWND three = Make(WC_BUTTON, BS_AUTO3STATE, 201, L"three", 10, 30, 80, 16);
  HWND north = Make(WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, 202, L"N", 10, 50, 40, 16);
  HWND south = Make(WC_BUTTON, BS_AUTORADIOBUTTON, 203, L"S", 60, 50, 40, 16);
  HWND other = Make(WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, 204, L"O", 110, 50, 40, 16);
  SendMessage(other, BM_SETCHECK, BST_CHECKED, 0);
  windows.Clear();
  SendMessage(check, BM_CLICK, 0, 0);  // a plain check box only reports the click
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  std::vector<LRESULT> states;
  for (int i = 0; i < 4; ++i) {
    SendMessage(three, BM_CLICK, 0, 0);
    states.push_back(SendMessage(three, BM_GETCHECK, 0, 0));
  }
  EXPECT_EQ(states, (std::vector<LRESULT>{BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED, BST_CHECKED}));
  SendMessage(north, BM_CLICK, 0, 0);
  SendMessage(south, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessage(north, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessage(south, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), BST_CHECKED);  // another group
  EXPECT_EQ(Notifications(200), (std::vector<WORD>{BN_CLICKED}));
  EnableWindow(check, FALSE);
  windows.Clear();
  SendMessage(check, BM_CLICK, 0, 0);
  EXPECT_TRUE(Notifications(200).empty());
  // A tap that slides off the button before lifting is no click.
  HWND push = Make(WC_BUTTON, BS_PUSHBUTTON, 205, L"Go", 10, 80, 60, 20);
  windows.Clear();
  host.Script("down 20 90\nmove 150 200\nup 150 200\n");
  host.RunPending();
  EXPECT_TRUE(Notifications(205).empty());
  host.Tap(20, 90);
  host.RunPending();
  EXPECT_EQ(Notifications(205), (std::vector<WORD>{BN_CLICKED}));
  (void)push;
}

// A button's text marks its access key with '&': the mark is drawn as an underline, never as
// an ampersand. Compared by the rightmost inked column against the
// same text without the mark, which an ampersand drawn as such would push to the right.
TEST_F(Controls, ButtonTextsDrawTheirAccessKeyMarkNotAnAmpersand) {
  struct Case {
    DWORD style;
    const wchar_t* marked;
    const wchar_t* plain;
  } cases[] = {
      {BS_PUSHBUTTON, L"&North", L"North"},
      {BS_AUTORADIOBUTTON, L"&North", L"North"},
      {BS_AUTOCHECKBOX, L"Sou&th", L"South"},
      {BS_GROUPBOX, L"&Wind", L"Wind"},
  };
  auto rightmostInk = [](HWND button) {
    UpdateWindow(button);
    RECT r;
    GetClientRect(button, &r);
    HDC dc = GetDC(button);
    const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    int rightmost = -1;
    for (int x = 0; x < r.right; ++x)
      for (int y = 0; y < r.bottom; ++y)
        if (GetPixel(dc, x, y) == ink) rightmost = x;
    ReleaseDC(button, dc);
    return rightmost;
  };
  int id = 300;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.marked)));
    HWND marked = Make(WC_BUTTON, c.style, id++, c.marked, 10, 10, 150, 24);
    HWND plain = Make(WC_BUTTON, c.style, id++, c.plain, 10, 40, 150, 24);
    const int plainInk = rightmostInk(plain);
    ASSERT_GT(plainInk, 0);
    EXPECT_EQ(rightmostInk(marked), plainInk);
    DestroyWindow(marked);
    DestroyWindow(plain);
  }
}

// A check box taller than its text: the text, of one line or wrapped into two, stands level
// with the mark in the middle of the box, not at its top.
TEST_F(Controls, AMultiLineCheckBoxCentresItsTextOnTheMark) {
  struct Case {
    const wchar_t* text;
    int width, height;
  } cases[] = {
      {L"Show targets", 150, 40},
      {L"Show targets on map (above 19200 bps)", 100, 50},
  };
  int id = 400;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    HWND box = Make(WC_BUTTON, BS_AUTOCHECKBOX | BS_MULTILINE, id++, c.text, 10, 10, c.width, c.height);
    UpdateWindow(box);
    HDC dc = GetDC(box);
    const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    int top = -1, bottom = -1;
    for (int y = 0; y < c.height; ++y)
      for (int x = 17; x < c.width; ++x)  // right of the 13-pixel mark and its gap
        if (GetPixel(dc, x, y) == ink) {
          if (top < 0) top = y;
          bottom = y;
        }
    ReleaseDC(box, dc);
    ASSERT_GE(top, 0) << "no text drawn";
    EXPECT_NEAR((top + bottom) / 2.0, c.height / 2.0, 4.0) << "text from row " << top << " to " << bottom;
    DestroyWindow(box);
  }
}

TEST_F(Controls, StaticNotifiesTapsOnlyWithNotifyStyle) {
  Make(WC_STATIC, SS_LEFT, 300, L"quiet", 10, 10, 60, 16);
  Make(WC_STATIC, SS_LEFT | SS_NOTIFY, 301, L"loud", 10, 40, 60, 16);
  windows.Clear();
  host.Tap(15, 15);
  host.Tap(15, 45);
  host.RunPending();
  EXPECT_TRUE(Notifications(300).empty());
  EXPECT_EQ(Notifications(301), (std::vector<WORD>{STN_CLICKED}));
}

TEST_F(Controls, ProgressClampsAndStepsRoundToTheStart) {
  HWND p = Make(PROGRESS_CLASS, 0);
  SendMessage(p, PBM_SETRANGE32, 0, 100);
  SendMessage(p, PBM_SETPOS, 150, 0);
  EXPECT_EQ(SendMessage(p, PBM_GETPOS, 0, 0), 100);
  SendMessage(p, PBM_SETPOS, 90, 0);
  SendMessage(p, PBM_SETSTEP, 20, 0);
  SendMessage(p, PBM_STEPIT, 0, 0);
  EXPECT_EQ(SendMessage(p, PBM_GETPOS, 0, 0), 10);
  PBRANGE range{};
  SendMessage(p, PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(range.iHigh, 100);
}

TEST_F(Controls, UpDownStepsItsBuddyWrapsAndLetsTheParentRefuse) {
  HWND buddy = Make(WC_EDIT, ES_NUMBER, 400, L"", 10, 10, 60, 20);
  HWND spin = Make(UPDOWN_CLASS, UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_WRAP, 401, L"", 0, 0, 14, 20);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(spin, UDM_GETBUDDY, 0, 0)), buddy);
  SendMessage(spin, UDM_SETRANGE32, 0, 3);
  SendMessage(spin, UDM_SETPOS32, 0, 2);
  EXPECT_EQ(Text(buddy), L"2");
  RECT r;
  GetWindowRect(spin, &r);
  host.Tap(r.left + 3, r.top + 2);  // upper half: up
  host.Tap(r.left + 3, r.top + 2);  // past the top: wraps
  host.RunPending();
  EXPECT_EQ(Text(buddy), L"0");
  SetWindowText(buddy, L"2");
  EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), 2);  // the buddy's text is the position
  windows.hook = [](HWND, UINT m, WPARAM, LPARAM, bool& handled) -> LRESULT {
    if (m != WM_NOTIFY) return 0;
    handled = true;
    return TRUE;  // refuse every step
  };
  host.Tap(r.left + 3, r.bottom - 2);
  host.RunPending();
  EXPECT_EQ(Text(buddy), L"2");
}

TEST(DialogUnits, ThePocketPageFillsTheScreen) {
  RECT r{0, 0, 86, 110};
  MapDialogRect(nullptr, &r);
  EXPECT_EQ(r.right, 240);
  EXPECT_EQ(r.bottom, 320);
  RECT half{43, 55, 86, 110};
  MapDialogRect(nullptr, &half);
  EXPECT_EQ(half.left, 120);
  EXPECT_EQ(half.top, 160);
}

TEST(Shell, StandInsKeepTheStateTheyWouldHaveSet) {
  RecordingWindows windows;
  HWND dlg = windows.Top(10, 10, 100, 100);
  platform::ui::ResetShellState();
  SHFullScreen(dlg, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON);
  SHINITDLGINFO info{SHIDIM_FLAGS, dlg, SHIDIF_DONEBUTTON | SHIDIF_SIPDOWN | SHIDIF_FULLSCREENNOMENUBAR};
  SHSipPreference(dlg, SIP_UP);
  ASSERT_TRUE(SHInitDialog(&info));
  auto s = platform::ui::CurrentShellState();
  EXPECT_TRUE(s.taskBarHidden);
  EXPECT_TRUE(s.sipButtonHidden);
  EXPECT_TRUE(s.startIconHidden);
  EXPECT_FALSE(s.inputPanelUp);
  EXPECT_TRUE(platform::ui::HasDoneButton(dlg));
  RECT r;
  GetWindowRect(dlg, &r);
  EXPECT_EQ(r.right - r.left, 240);
  EXPECT_EQ(r.bottom - r.top, 320);
  SHFullScreen(dlg, SHFS_SHOWTASKBAR);
  EXPECT_FALSE(platform::ui::CurrentShellState().taskBarHidden);
}

}  // namespace
