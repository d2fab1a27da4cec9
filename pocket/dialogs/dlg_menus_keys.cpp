#include "pocket/dialogs/dlg_menus_keys.h"

#include "pocket/core/action_assignment.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/main_menu_table.h"
#include "pocket/core/startup_state.h"
#include "pocket/dialogs/dlg_reset_defaults.h"
#include "pocket/dialogs/settings_ids.h"
#include "pocket/dialogs/settings_layout.h"
#include "pocket/dialogs/wrap_button_text.h"

using namespace settings_layout;

namespace {

constexpr DWORD kOwnerDrawn = BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE;
constexpr COLORREF kMarked = RGB(255, 255, 0);
constexpr COLORREF kFace = RGB(0xE0, 0xE0, 0xE0);
constexpr int kCellMargin = 4;
constexpr LPCWSTR kNone = L"\u00b7\u00b7\u00b7\u00b7\u00b7";
constexpr LPCWSTR kNoneItem = L".....";
constexpr LPCWSTR kRowTexts[8] = {L"#1", L"1x", L"#2", L"2x", L"#3", L"3x", L"Corner", L"#4"};
// The row buttons in screen order: #1 1x #2 2x / #3 3x Corner #4.
constexpr int kRowOrder[8] = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr LPCWSTR kKeyNames[kKeyCells] = {L"App 2", L"Up", L"App 3", L"Left", L"Action", L"Right", L"App 1", L"Down",
                                          L"App 4"};
constexpr LPCWSTR kCornerNames[kCornerCells] = {L"Top left", L"Top right", L"Bottom left", L"Bottom right"};
constexpr int kEntryMenuPage2 = 24;

DialogItemTemplate RowButton(int n) {
  const int row = kRowOrder[n];
  return {WC_BUTTON, kRowTexts[row], kMenusKeysRowIds[row], kOwnerDrawn, short(2 + 21 * (n % 4)), short(1 + 11 * (n / 4)),
          19, 10};
}

DialogItemTemplate CellButton(int n) {
  return {WC_BUTTON, L"", IDC_MK_CELL0 + n, kOwnerDrawn, short(2 + 28 * (n % 3)), short(60 + 12 * (n / 3)), 26, 11};
}

const DialogTemplate kMenusKeysTemplate{
    kPage, 0, 0, 86, 110, L"Menus and keys",
    {
        RowButton(0), RowButton(1), RowButton(2), RowButton(3), RowButton(4), RowButton(5), RowButton(6), RowButton(7),
        Label(L"Info...", IDC_MK_INFO, 2, 23, 82, 14),
        {WC_COMBOBOX, L"", IDC_MK_LIST, kDropList | CBS_SORT | WS_DISABLED, 2, 38, 64, 80},
        {WC_BUTTON, L"X", IDC_MK_CLEAR, kPush | WS_DISABLED, 68, 38, 16, 12},
        Check(L"Main menu", IDC_MK_MAIN_MENU, 2, 50, 60, 9),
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
  for (int r = 0; r < 8; ++r)
    if (CWnd* b = GetDlgItem(kMenusKeysRowIds[r])) b->Invalidate();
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
  // A key or corner cell: its name over the entry's title.
  switch (ActionRowMode(m_row)) {
    case kRowModeKeys: return CString(kKeyNames[cell]) + L"\r" + CleanMenuTitle(title);
    case kRowModeCorners: return CString(kCornerNames[cell]) + L"\r" + CleanMenuTitle(title);
    default: break;
  }
  CString lines[kButtonLines];
  int lineHeight = 0;
  CWnd* button = GetDlgItem(IDC_MK_CELL0 + cell);
  RECT r{};
  if (button != nullptr) button->GetClientRect(&r);
  CClientDC dc(const_cast<CDlgMenusAndKeys*>(this));
  WrapButtonText(title, dc.GetSafeHdc(), r.right - r.left - 2 * kCellMargin, lines, lineHeight);
  CString joined;
  for (const CString& line : lines) {
    if (line.IsEmpty()) continue;
    if (!joined.IsEmpty()) joined += L"\r";
    joined += line;
  }
  return joined;
}

void CDlgMenusAndKeys::ShowCells() {
  for (int c = 0; c < kActionColumns; ++c) {
    CWnd* button = GetDlgItem(IDC_MK_CELL0 + c);
    if (button == nullptr) continue;
    const bool shown = IsSelectableCell(m_row, c);
    button->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    if (shown) button->SetWindowText(CellText(c));
    button->Invalidate();
  }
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
  for (int c : {previous, cell})
    if (CWnd* b = c >= 0 ? GetDlgItem(IDC_MK_CELL0 + c) : nullptr) b->Invalidate();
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
  if (CWnd* b = GetDlgItem(IDC_MK_CELL0 + m_cell)) {
    b->SetWindowText(CellText(m_cell));
    b->Invalidate();
  }
  UpdateControls();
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
  if (CWnd* b = GetDlgItem(IDC_MK_CELL0 + cleared)) {
    b->SetWindowText(CellText(cleared));
    b->Invalidate();
  }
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

void CDlgMenusAndKeys::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
  const int row = RowOfButton(id);
  const bool cell = id >= IDC_MK_CELL0 && id < IDC_MK_CELL0 + kActionColumns;
  if (row < 0 && !cell) {
    CSettingsPage::OnDrawItem(id, dis);
    return;
  }
  const bool marked = row >= 0 ? row == m_row : id - IDC_MK_CELL0 == m_cell;
  CDC* dc = CDC::FromHandle(dis->hDC);
  RECT r = dis->rcItem;
  dc->FillSolidRect(&r, marked ? kMarked : kFace);
  CBrush frame(RGB(0, 0, 0));
  dc->FrameRect(&r, &frame);
  CString text;
  if (CWnd* button = GetDlgItem(id)) button->GetWindowText(text);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(RGB(0, 0, 0));
  // One line per "\r", centred as a block.
  std::vector<CString> lines;
  int start = 0;
  for (CString line = text.Tokenize(L"\r", start); start >= 0; line = text.Tokenize(L"\r", start))
    lines.push_back(line);
  const int lineHeight = dc->GetTextExtent(L"Ag").cy;
  int y = r.top + ((r.bottom - r.top) - lineHeight * int(lines.size())) / 2;
  for (const CString& line : lines) {
    RECT lineRect{r.left + kCellMargin, y, r.right - kCellMargin, y + lineHeight};
    dc->DrawText(line, &lineRect, DT_CENTER | DT_SINGLELINE);
    y += lineHeight;
  }
}

void CDlgMenusAndKeys::OnOK() {
  m_accepted = true;
  EndPage(0, true);
}

void CDlgMenusAndKeys::OnCancel() {
  m_editor.Restore();
  EndPage(0, true);
}
