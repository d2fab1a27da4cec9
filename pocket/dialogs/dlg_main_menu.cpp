#include "pocket/dialogs/dlg_main_menu.h"

#include "pocket/core/action_assignment.h"
#include "pocket/core/main_menu_table.h"
#include "pocket/dialogs/main_menu_ids.h"
#include "pocket/dialogs/wrap_button_text.h"
#include "pocket/position/pos_source.h"

namespace {

constexpr DWORD kButton = BS_PUSHBUTTON | BS_MULTILINE | WS_TABSTOP | WS_VISIBLE;
// Button n sits in column n % 3 and row n / 3 of a 3 x 3 grid.
constexpr short kLeft = 2, kTop = 2, kWidth = 26, kHeight = 30, kStepX = 28, kStepY = 32;
constexpr int kEntryIgcStart = 12;
// Entries that never get a button.
constexpr int kHiddenEntries[] = {30, 36};

DialogItemTemplate Button(int n) {
  return {WC_BUTTON, L"", IDC_MENU_BUTTON0 + n, kButton, short(kLeft + kStepX * (n % 3)),
          short(kTop + kStepY * (n / 3)), kWidth, kHeight};
}

const DialogTemplate kMainMenuTemplate{
    WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 0, 0, 86, 110, L"Main menu",
    {
        Button(0), Button(1), Button(2), Button(3), Button(4), Button(5), Button(6), Button(7), Button(8),
        {WC_BUTTON, L"<<<", IDC_MENU_PREVIOUS, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 2, 98, 26, 10},
        {WC_BUTTON, L"X", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 30, 98, 26, 10},
        {WC_BUTTON, L">>>", IDC_MENU_NEXT, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 58, 98, 26, 10},
    }};

bool Hidden(int entry) {
  for (int hidden : kHiddenEntries)
    if (entry == hidden) return true;
  return false;
}

int EntryOf(int page, int n) { return gActionSlots[MenuPageRow(page)][n].action; }

}  // namespace

CDlgMainMenu::CDlgMainMenu() : CDialog(&kMainMenuTemplate, nullptr) {}

POINT CDlgMainMenu::ButtonCentre(int n) {
  RECT r{kLeft + kStepX * (n % 3), kTop + kStepY * (n / 3), kLeft + kStepX * (n % 3) + kWidth,
         kTop + kStepY * (n / 3) + kHeight};
  MapDialogRect(nullptr, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

BOOL CDlgMainMenu::OnInitDialog() {
  CDialog::OnInitDialog();
  m_ended = FALSE;
  if (m_page < 0 || m_page > 3) m_page = 0;
  CClientDC dc(this);
  for (int n = 0; n < 9; ++n) {
    CWnd* button = GetDlgItem(IDC_MENU_BUTTON0 + n);
    if (button == nullptr) continue;
    const int entry = EntryOf(m_page, n);
    if (entry < 0 || entry >= kMenuEntries || Hidden(entry)) {
      button->ShowWindow(SW_HIDE);
      continue;
    }
    RECT r{};
    button->GetClientRect(&r);
    CString lines[kButtonLines];
    int lineHeight = 0;
    // While a replay runs, "IGC Start" stops it.
    const CString title = entry == kEntryIgcStart && bogReplayActive ? CString(L"IGC Stop") : gMainMenu[entry].title;
    WrapButtonText(title, dc.GetSafeHdc(), r.right - r.left - 4, lines, lineHeight);
    CString text;
    for (const CString& line : lines) {
      if (line.IsEmpty()) continue;
      if (!text.IsEmpty()) text += L"\r\n";
      text += line;
    }
    button->SetWindowText(text);
  }
  return TRUE;
}

BOOL CDlgMainMenu::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id >= IDC_MENU_BUTTON0 && id < IDC_MENU_BUTTON0 + 9) {
    RunButton(id - IDC_MENU_BUTTON0);
    return TRUE;
  }
  if (id == IDC_MENU_PREVIOUS) {
    End((m_page + 3) % 4);
    return TRUE;
  }
  if (id == IDC_MENU_NEXT) {
    End((m_page + 1) % 4);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CDlgMainMenu::RunButton(int n) {
  const ActionSlot cell = gActionSlots[MenuPageRow(m_page)][n];
  const int entry = cell.action;
  // An empty cell, an entry without callback or one this mode of operation does not
  // offer leaves the menu open as it is.
  if (!IsMenuEntryRunnable(entry)) return;
  const int flags = gMainMenu[entry].flags;
  const int result = gMainMenu[entry].callback();
  const bool close = result != 0 && ((flags & kMenuDialog) == 0 || (cell.option & kOptionMainMenu) == 0);
  End(close ? -1 : m_page);
}

void CDlgMainMenu::End(int next) {
  m_ended = TRUE;
  EndDialog(next);
}
