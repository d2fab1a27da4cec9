/*
 * Shows one page of the menu per modal run, fills its nine buttons from the action assignment and
 * runs the entry of the button pressed. The caller sets m_page before opening and gets back the
 * page to show next, so turning a page means ending this run and starting another. OnInitDialog
 * looks up and wraps the titles; OnCommand sends a press either to RunButton or straight to End.
 * End marks the run as ended by the dialog itself before it closes.
 */
#include "pocket/dialogs/dlg_main_menu.h"

#include "pocket/core/action_assignment.h"
#include "pocket/core/dialog_helpers.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/main_menu_table.h"
#include "pocket/core/settings_vars.h"
#include "pocket/dialogs/main_menu_ids.h"
#include "pocket/dialogs/wrap_button_text.h"
#include "pocket/position/pos_source.h"

namespace {

constexpr DWORD kButton = BS_OWNERDRAW | BS_MULTILINE | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
// Button n sits in column n % 3 and row n / 3 of a 3 x 3 grid.
constexpr short kLeft = 1, kTop = 1, kSide = 29, kStep = 28;
constexpr int kEntryIgcStart = 12;
// Entries that never get a title.
constexpr int kHiddenEntries[] = {30, 36};
constexpr int kMargin = 5;

// Button 5 is in column 2, row 1, so it starts at x = 1 + 28 * 2 = 57 and y = 1 + 28 = 29. The
// side is one unit longer than the step, so neighbours overlap by a unit.
DialogItemTemplate Button(int n) {
  return {WC_BUTTON, L"", IDC_MENU_BUTTON0 + n, kButton, short(kLeft + kStep * (n % 3)), short(kTop + kStep * (n / 3)),
          kSide, kSide};
}

const DialogTemplate kMainMenuTemplate{
    WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 0, 0, 86, 110, L"Main menu",
    {
        Button(0), Button(1), Button(2), Button(3), Button(4), Button(5), Button(6), Button(7), Button(8),
        {WC_BUTTON, L"<<<", IDC_MENU_PREVIOUS, kPush, 1, 86, 29, 11},
        {WC_BUTTON, L">>>", IDC_MENU_NEXT, kPush, 1, 96, 29, 14},
        {WC_BUTTON, L"Esc", IDCANCEL, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 29, 96, 57, 14},
        {WC_STATIC, L"Menu #1", IDC_MENU_TITLE, SS_CENTER | WS_VISIBLE, 31, 87, 55, 8},
    }};

bool Hidden(int entry) {
  for (int hidden : kHiddenEntries)
    if (entry == hidden) return true;
  return false;
}

int EntryOf(int page, int n) { return gActionSlots[MenuPageRow(page)][n].action; }

POINT Centre(int x, int y, int w, int h) {
  RECT r{x, y, x + w, y + h};
  MapDialogRect(nullptr, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace

CDlgMainMenu::CDlgMainMenu() : CGroundDialog(&kMainMenuTemplate, nullptr) {}

POINT CDlgMainMenu::ButtonCentre(int n) { return Centre(kLeft + kStep * (n % 3), kTop + kStep * (n / 3), kSide, kSide); }
// The rectangles here and in the next two methods repeat those of the template; a control moved
// there must be moved here too.
POINT CDlgMainMenu::NextCentre() { return Centre(1, 96, 29, 14); }
POINT CDlgMainMenu::PreviousCentre() { return Centre(1, 86, 29, 11); }
POINT CDlgMainMenu::CloseCentre() { return Centre(29, 96, 57, 14); }

CString CDlgMainMenu::ButtonText(int n) const {
  CString text;
  // The buttons have windows only once OnInitDialog has attached them; before that the text is
  // empty.
  if (n >= 0 && n < 9 && m_buttons[n].m_hWnd != nullptr) m_buttons[n].GetWindowText(text);
  return text;
}

BOOL CDlgMainMenu::OnInitDialog() {
  CDialog::OnInitDialog();
  EnterFullScreen(m_hWnd, nullptr);
  // The object can be opened again, so the mark of an earlier run has to go.
  m_ended = FALSE;
  if (m_page < 0 || m_page > 3) m_page = 0;
  // In the base mode of operation the pages turn one way only.
  if (CWnd* next = GetDlgItem(IDC_MENU_NEXT)) next->ShowWindow(igOperationMode != 0 ? SW_SHOW : SW_HIDE);
  CString title;
  title.Format(L"Menu #%d", m_page + 1);
  SetDlgItemText(IDC_MENU_TITLE, title);
  // While a replay runs, "IGC Start" stops it; the table keeps the title in use.
  gMainMenu[kEntryIgcStart].title = bogReplayActive ? L"IGC Stop" : L"IGC Start";
  for (int n = 0; n < 9; ++n) {
    // Has to be done at each opening, since the dialog creates new button windows each time.
    m_buttons[n].SubclassDlgItem(IDC_MENU_BUTTON0 + n, this);
    int entry = EntryOf(m_page, n);
    // A hidden entry becomes -1, fails the range test below and gets an empty title, like an empty
    // cell.
    if (Hidden(entry)) entry = -1;
    const bool shown = entry >= 0 && entry < kMenuEntries && IsMenuEntryRunnable(entry);
    SetTitle(n, shown ? gMainMenu[entry].title : CString());
  }
  return TRUE;
}

void CDlgMainMenu::SetTitle(int n, const CString& title) {
  COwnerDrawButton& button = m_buttons[n];
  if (title.IsEmpty()) {
    button.SetWindowText(L"");
    return;
  }
  RECT r{};
  button.GetClientRect(&r);
  // Takes 30 pixels off the width and 10 off the height: a button of 90 x 90 leaves 60 x 80 for
  // the title.
  const int width = r.right - r.left - 6 * kMargin, room = r.bottom - r.top - 2 * kMargin;
  CString lines[kButtonLines];
  int lineHeight = 0;
  // The 20-pixel font when the wrapped title fits, else the 16-pixel one, fitting or not.
  CClientDC dc(&button);
  for (CFont* font : {&gMenuFonts[2], &gMenuFonts[1]}) {
    if (font->GetSafeHandle() != nullptr) {
      button.SetFont(font, TRUE);
      // The font goes to the button for drawing and to the device context for measuring;
      // WrapButtonText must measure with the font that will be shown.
      dc.SelectObject(font);
    }
    // Lines left from the larger font would otherwise stay behind when the smaller one needs
    // fewer.
    for (CString& line : lines) line.Empty();
    const SIZE size = WrapButtonText(title, dc.GetSafeHdc(), width, lines, lineHeight);
    if (size.cy <= room) break;
  }
  CString text = lines[0];
  for (int i = 1; i < kButtonLines && !lines[i].IsEmpty(); ++i) text += L"\r\n" + lines[i];
  button.SetWindowText(text);
}

BOOL CDlgMainMenu::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id >= IDC_MENU_BUTTON0 && id < IDC_MENU_BUTTON0 + 9) {
    RunButton(id - IDC_MENU_BUTTON0);
    return TRUE;
  }
  if (id == IDC_MENU_PREVIOUS) {
    // Adding 3 steps one page back without going negative: page 0 gives 3, page 2 gives 5 % 4 = 1.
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
  // Cell and flags are copied before the callback runs, so a callback that changes the assignment
  // cannot alter the decision below.
  const ActionSlot cell = gActionSlots[MenuPageRow(m_page)][n];
  const int entry = cell.action;
  // An empty cell, an entry without callback or one this mode of operation does not
  // offer leaves the menu open as it is.
  if (!IsMenuEntryRunnable(entry)) return;
  const int flags = gMainMenu[entry].flags;
  const int result = gMainMenu[entry].callback();
  // The menu closes when the callback returns nonzero, unless the entry has kMenuDialog and the
  // cell has kOptionMainMenu. In that case, or on a result of 0, the run still ends but returns
  // the current page, so the caller can show it again.
  const bool close = result != 0 && ((flags & kMenuDialog) == 0 || (cell.option & kOptionMainMenu) == 0);
  End(close ? -1 : m_page);
}

void CDlgMainMenu::End(int next) {
  m_ended = TRUE;
  EndDialog(next);
}
