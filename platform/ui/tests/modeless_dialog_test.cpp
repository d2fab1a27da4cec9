// A modeless dialog from a template with a dialog procedure: it stays above its owner, takes
// taps while the owner's modal loop runs, and goes away cleanly with its owner.
#include <gtest/gtest.h>

#include <string>

#include "host/headless.h"
#include "ui/controls.h"
#include "ui/dialog.h"

namespace {

using platform::host::HeadlessHost;

struct Log {
  int taps = 0;
  int destroyed = 0;
  HWND modeless = nullptr;
  HWND hitAtButton = nullptr;  // the window under the button's centre, seen from the owner
  POINT button{};
};
Log gLog;

INT_PTR ModelessProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && LOWORD(wParam) == 7001) {
    ++gLog.taps;
    SetDlgItemInt(dialog, 7002, static_cast<UINT>(gLog.taps), FALSE);
    return TRUE;
  }
  if (message == WM_DESTROY) ++gLog.destroyed;
  return message == WM_INITDIALOG;
}

const DialogTemplate kModeless{WS_POPUP | WS_VISIBLE | WS_BORDER, 10, 30, 60, 30, L"Progress",
                               {{WC_BUTTON, L"Tap", 7001, BS_PUSHBUTTON | WS_VISIBLE, 10, 4, 40, 12},
                                {WC_STATIC, L"0", 7002, SS_LEFT | WS_VISIBLE, 10, 18, 40, 8}}};

INT_PTR OwnerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      gLog.modeless = CreateDialogIndirectParam(nullptr, &kModeless, dialog, &ModelessProc, 0);
      HWND button = GetDlgItem(gLog.modeless, 7001);
      RECT r;
      GetWindowRect(button, &r);
      gLog.button = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK) {
        gLog.hitAtButton = WindowFromPoint(gLog.button);
        EXPECT_EQ(gLog.hitAtButton, GetDlgItem(gLog.modeless, 7001)) << "the owned window lies above its owner";
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      if (IsWindow(gLog.modeless)) DestroyWindow(gLog.modeless);
      return FALSE;
  }
  return FALSE;
}

TEST(ModelessDialog, TakesTapsWhileItsOwnerRunsAndGoesWithIt) {
  HeadlessHost host;
  gLog = Log{};
  // The button's place is known once the dialog exists: the script is given from inside.
  const DialogTemplate owner{WS_POPUP | WS_VISIBLE, 0, 0, 86, 110, L"Owner",
                             {{WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_VISIBLE, 25, 95, 36, 12}}};
  struct Starter {
    static INT_PTR Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
      const INT_PTR r = OwnerProc(dialog, message, wParam, lParam);
      if (message == WM_INITDIALOG) {
        auto* h = reinterpret_cast<HeadlessHost*>(lParam);
        const std::string at = std::to_string(gLog.button.x) + " " + std::to_string(gLog.button.y);
        h->Script("tap " + at + "\ntap " + at + "\nkey 27\n");
      }
      return r;
    }
  };
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &owner, nullptr, &Starter::Proc, reinterpret_cast<LPARAM>(&host)),
            IDCANCEL);
  EXPECT_EQ(gLog.taps, 2);
  EXPECT_EQ(gLog.destroyed, 1);
  EXPECT_FALSE(IsWindow(gLog.modeless));
}

TEST(ModelessDialog, StaysAboveItsOwnerWhenTheOwnerIsRaised) {
  HeadlessHost host;
  const DialogTemplate ownerTemplate{WS_POPUP | WS_VISIBLE, 0, 0, 86, 110, L"Owner", {}};
  HWND owner = CreateDialogIndirectParam(nullptr, &ownerTemplate, nullptr, &ModelessProc, 0);
  ASSERT_NE(owner, nullptr);
  HWND modeless = CreateDialogIndirectParam(nullptr, &kModeless, owner, &ModelessProc, 0);
  ASSERT_NE(modeless, nullptr);
  SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetActiveWindow(owner);
  RECT r;
  GetWindowRect(GetDlgItem(modeless, 7001), &r);
  EXPECT_EQ(WindowFromPoint(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}), GetDlgItem(modeless, 7001));
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(modeless)) << "owned windows go with their owner";
}

}  // namespace
