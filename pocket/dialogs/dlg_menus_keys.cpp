#include "pocket/dialogs/dlg_menus_keys.h"

#include "pocket/core/action_assignment.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/main_menu_table.h"
#include "pocket/core/startup_state.h"
#include "pocket/dialogs/dlg_reset_defaults.h"
#include "pocket/dialogs/key_picture.h"
#include "pocket/dialogs/settings_ids.h"
#include "pocket/dialogs/settings_layout.h"
#include "pocket/dialogs/wrap_button_text.h"

using namespace settings_layout;

namespace {

constexpr DWORD kOwnerDrawn = BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE;
constexpr int kCellMargin = 4;
constexpr LPCWSTR kNone = L"\u00b7\u00b7\u00b7\u00b7\u00b7";
constexpr LPCWSTR kNoneItem = L".....";
constexpr LPCWSTR kRowTexts[8] = {L"#1", L"1x", L"#2", L"2x", L"#3", L"3x", L"Corner", L"#4"};
// The row buttons from the top: #1 1x #2 2x #3 3x #4 Corner.
constexpr int kRowOrder[8] = {0, 1, 2, 3, 4, 5, 7, 6};
constexpr int kEntryMenuPage2 = 24;

// The row buttons stand in a column on the right, the corner row's last: the key picture
// fills the room left of them down to the "Corner" button's bottom, under the instruction
// and the list; in the menu rows the nine cell buttons take that room.
DialogItemTemplate RowButton(int n) {
  const int row = kRowOrder[n];
  return {WC_BUTTON, kRowTexts[row], kMenusKeysRowIds[row], kOwnerDrawn, 66, short(1 + 12 * n), 19, 11};
}

DialogItemTemplate CellButton(int n) {
  return {WC_BUTTON, L"", IDC_MK_CELL0 + n, kOwnerDrawn, short(2 + 21 * (n % 3)), short(37 + 20 * (n / 3)), 20, 19};
}

const DialogTemplate kMenusKeysTemplate{
    kPage, 0, 0, 86, 110, L"Menus and keys",
    {
        RowButton(0), RowButton(1), RowButton(2), RowButton(3), RowButton(4), RowButton(5), RowButton(6), RowButton(7),
        Label(L"Info...", IDC_MK_INFO, 2, 1, 62, 12),
        {WC_COMBOBOX, L"", IDC_MK_LIST, kDropList | CBS_SORT | WS_DISABLED, 2, 13, 46, 80},
        {WC_BUTTON, L"X", IDC_MK_CLEAR, kPush | WS_DISABLED, 50, 13, 14, 12},
        Check(L"Main menu", IDC_MK_MAIN_MENU, 2, 26, 60, 9),
        CellButton(0), CellButton(1), CellButton(2), CellButton(3), CellButton(4), CellButton(5), CellButton(6),
        CellButton(7), CellButton(8),
        Push(L"Esc", IDCANCEL, 2, 97, 24, 12),
        Push(L"Def.", IDC_MK_DEFAULTS, 31, 97, 24, 12),
        {WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 60, 97, 24, 12},
    }};

int RowOfButton(int id) {
  for (int r = 0; r < 8; ++r)
    if (kMenusKeysRowIds[r] == id) return r;
  return -1;
}

}  // namespace

CDlgMenusAndKeys::CDlgMenusAndKeys() : CSettingsPage(&kMenusKeysTemplate) {}

void CDlgMenusAndKeys::InitPage() {
  for (int r = 0; r < 8; ++r) m_rowButtons[r].SubclassDlgItem(kMenusKeysRowIds[r], this);
  for (int c = 0; c < kActionColumns; ++c) {
    m_cellButtons[c].SubclassDlgItem(IDC_MK_CELL0 + c, this);
    m_cellButtons[c].m_margin = kCellMargin;
  }
  // The 16-pixel font on the list and the buttons, the 12-pixel one on the small print.
  if (gMenuFonts[1].GetSafeHandle() != nullptr) {
    for (COwnerDrawButton& b : m_rowButtons) b.SetFont(&gMenuFonts[1], FALSE);
    for (COwnerDrawButton& b : m_cellButtons) b.SetFont(&gMenuFonts[1], FALSE);
    if (CWnd* list = GetDlgItem(IDC_MK_LIST)) list->SetFont(&gMenuFonts[1], FALSE);
  }
  if (gMenuFonts[0].GetSafeHandle() != nullptr)
    for (int id : {IDC_MK_MAIN_MENU, IDC_MK_INFO})
      if (CWnd* control = GetDlgItem(id)) control->SetFont(&gMenuFonts[0], FALSE);
  const PageList list(*this, IDC_MK_LIST);
  for (int e : OfferedEntries(bogStartupDataLoaded != FALSE)) list.Add(CleanMenuTitle(gMainMenu[e].title), e);
  list.Add(kNoneItem, -1);
  list.SetCurSel(0);
  m_row = 0;
  ChooseRow(0);
}

void CDlgMenusAndKeys::ChooseRow(int row) {
  if (row < 0 || row >= kActionRows) return;
  m_row = row;
  for (int r = 0; r < 8; ++r) {
    m_rowButtons[r].m_marked = r == row;
    if (m_rowButtons[r].GetSafeHwnd() != nullptr) m_rowButtons[r].Invalidate();
  }
  m_cell = -1;
  ShowCells();
  CString info;
  switch (ActionRowMode(row)) {
    case kRowModeCorners: info = L"Klick the screen corner which you want to assign a function to!"; break;
    case kRowModeKeys:
      info.Format(L"Press key %dx: Select a key which you want to assign a function to!", row / 2 + 1);
      break;
    default: info.Format(L"Menu #%d: Press the button which you want to assign a function to!", row / 2 + 1);
  }
  SetDlgItemText(IDC_MK_INFO, info);
  UpdateControls();
  Invalidate();
}

CString CDlgMenusAndKeys::CellText(int cell) const {
  int action = gActionSlots[m_row][cell].action;
  if (action == 30 || action == 36 || action < 0 || action >= kMenuEntries) action = -1;
  const CString title = action < 0 ? CString(kNone) : gMainMenu[action].title;
  CString lines[kButtonLines];
  int lineHeight = 0;
  CWnd* button = GetDlgItem(IDC_MK_CELL0 + cell);
  RECT r{};
  if (button != nullptr) button->GetClientRect(&r);
  CClientDC dc(const_cast<CDlgMenusAndKeys*>(this));
  CFont* old = gMenuFonts[1].GetSafeHandle() != nullptr ? dc.SelectObject(&gMenuFonts[1]) : nullptr;
  WrapButtonText(title, dc.GetSafeHdc(), r.right - r.left - 2 * kCellMargin, lines, lineHeight);
  if (old != nullptr) dc.SelectObject(old);
  CString joined;
  for (const CString& line : lines) {
    if (line.IsEmpty()) continue;
    if (!joined.IsEmpty()) joined += L"\r\n";
    joined += line;
  }
  return joined;
}

void CDlgMenusAndKeys::ShowCells() {
  // The key and corner rows show the key picture instead of the buttons.
  const bool menuRow = ActionRowMode(m_row) == kRowModeMenu;
  for (int c = 0; c < kActionColumns; ++c) {
    COwnerDrawButton& button = m_cellButtons[c];
    if (button.GetSafeHwnd() == nullptr) continue;
    button.m_marked = 0;
    button.ShowWindow(menuRow ? SW_SHOW : SW_HIDE);
    if (menuRow) button.SetWindowText(CellText(c));
    button.Invalidate();
  }
}

void CDlgMenusAndKeys::MarkCell(int cell, bool marked) {
  if (cell < 0 || cell >= kActionColumns) return;
  if (ActionRowMode(m_row) == kRowModeMenu) {
    m_cellButtons[cell].m_marked = marked;
    m_cellButtons[cell].Invalidate();
  } else {
    Invalidate();  // the callouts are drawn again
  }
}

RECT CDlgMenusAndKeys::PictureArea() const {
  const RECT corner = ControlRect(kMenusKeysRowIds[kCornerRow]);
  return RECT{5, 5, corner.left - 5, corner.bottom};
}

void CDlgMenusAndKeys::OnPaint() {
  CSettingsPage::OnPaint();
  if (!IsKeyPictureRow(m_row)) return;
  CClientDC dc(this);
  if (m_picture.Place(PictureArea())) m_picture.Draw(dc, m_row, m_cell);
}

void CDlgMenusAndKeys::OnLButtonUp(UINT flags, CPoint point) {
  CSettingsPage::OnLButtonUp(flags, point);
  if (!IsKeyPictureRow(m_row) || !m_picture.Loaded()) return;
  const int cell = m_picture.HitTest(m_row, POINT{point.x, point.y});
  if (cell < 0) return;
  // A tap on a key behaves as the key itself; a corner is tapped directly.
  if (m_row == kCornerRow)
    TapCell(cell);
  else
    PostMessage(WM_KEYUP, gKeyCallouts[cell].keyCode, 0);
}

void CDlgMenusAndKeys::SelectListEntry(int entry) {
  const PageList list(*this, IDC_MK_LIST);
  for (int i = 0; i < list.GetCount(); ++i)
    if (list.GetItemData(i) == entry) {
      list.SetCurSel(i);
      return;
    }
}

void CDlgMenusAndKeys::UpdateControls() {
  const bool selected = m_cell >= 0;
  EnableControl(IDC_MK_LIST, selected);
  EnableControl(IDC_MK_CLEAR, selected);
  bool offersMenu = false;
  if (selected) {
    const ActionSlot slot = gActionSlots[m_row][m_cell];
    SelectListEntry(slot.action >= 0 ? slot.action : -1);
    offersMenu = ActionRowMode(m_row) == kRowModeMenu && slot.action >= 0 && slot.action < kMenuEntries &&
                 (gMainMenu[slot.action].flags & kMenuOffersMenu) != 0;
    CheckDlgButton(IDC_MK_MAIN_MENU, (slot.option & kOptionMainMenu) ? BST_CHECKED : BST_UNCHECKED);
  }
  ShowControl(IDC_MK_MAIN_MENU, offersMenu);
}

void CDlgMenusAndKeys::TapCell(int cell) {
  if (!IsSelectableCell(m_row, cell)) return;
  if (cell == m_cell) {
    RunMenuEntryChecked(gActionSlots[m_row][cell].action);
    return;
  }
  const int previous = m_cell;
  m_cell = cell;
  MarkCell(previous, false);
  MarkCell(cell, true);
  UpdateControls();
}

void CDlgMenusAndKeys::Refused(ActionEditResult result) {
  if (result == kEditDone || result == kEditNoCell) return;
  CoreMessageBox(ActionEditMessage(result), kMbOk);
}

void CDlgMenusAndKeys::ChooseEntry(int entry) {
  if (m_cell < 0) return;
  if (entry < 0) {
    ClearCell();
    return;
  }
  const ActionEditResult result = m_editor.Assign(m_row, m_cell, entry);
  if (result != kEditDone) {
    Refused(result);
    return;
  }
  ShowAssignment(m_cell);
  UpdateControls();
}

void CDlgMenusAndKeys::ShowAssignment(int cell) {
  if (ActionRowMode(m_row) != kRowModeMenu) {
    Invalidate();  // the picture's callouts
    return;
  }
  m_cellButtons[cell].m_marked = cell == m_cell;
  m_cellButtons[cell].SetWindowText(CellText(cell));
  m_cellButtons[cell].Invalidate();
}

void CDlgMenusAndKeys::ClearCell() {
  if (m_cell < 0) return;
  const ActionEditResult result = m_editor.Clear(m_row, m_cell);
  if (result != kEditDone) {
    Refused(result);
    return;
  }
  const int cleared = m_cell;
  if (ActionRowMode(m_row) == kRowModeMenu) m_cell = -1;
  ShowAssignment(cleared);
  UpdateControls();
}

BOOL CDlgMenusAndKeys::OnPageCommand(int id, int code) {
  if (const int row = RowOfButton(id); row >= 0 && code == BN_CLICKED) {
    ChooseRow(row);
    return TRUE;
  }
  if (id >= IDC_MK_CELL0 && id < IDC_MK_CELL0 + kActionColumns && code == BN_CLICKED) {
    TapCell(id - IDC_MK_CELL0);
    return TRUE;
  }
  switch (id) {
    case IDC_MK_LIST:
      if (code == CBN_SELCHANGE) {
        const PageList list(*this, IDC_MK_LIST);
        if (list.GetCurSel() >= 0) ChooseEntry(list.GetItemData(list.GetCurSel()));
      }
      return TRUE;
    case IDC_MK_CLEAR:
      if (code == BN_CLICKED) ClearCell();
      return TRUE;
    case IDC_MK_MAIN_MENU:
      if (code == BN_CLICKED && m_cell >= 0)
        m_editor.SetMainMenuOption(m_row, m_cell, IsDlgButtonChecked(IDC_MK_MAIN_MENU) == BST_CHECKED);
      return TRUE;
    case IDC_MK_DEFAULTS:
      if (code == BN_CLICKED && CoreMessageBox(L"Reset settings to the defaults?", kMbYesNo) == kIdYes) {
        CDlgResetDefaults reset;
        reset.DoModal();
      }
      return TRUE;
    default:
      return FALSE;
  }
}

void CDlgMenusAndKeys::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  const int cell = AssignableKeyColumn(key);
  if (cell >= 0 && ActionRowMode(m_row) == kRowModeKeys) {
    TapCell(cell);
    return;
  }
  CSettingsPage::OnKeyUp(key, repeat, flags);
}

void CDlgMenusAndKeys::OnOK() {
  m_accepted = true;
  EndPage(0, true);
}

void CDlgMenusAndKeys::OnCancel() {
  m_editor.Restore();
  EndPage(0, true);
}
