#include "pocket/dialogs/dlg_keyboard.h"

#include "base/ticks_time.h"
#include "pocket/core/dialog_helpers.h"
#include "pocket/core/global_tools.h"
#include "pocket/dialogs/dialog_bitmaps.h"

namespace {

const DialogTemplate kKeyboardTemplate{
    WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 0, 0, 86, 110, L"Keyboard",
    {
        {WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, 0, 14, 14},
        {WC_EDIT, L"", IDC_KEYBOARD_TEXT, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 13, 0, 60, 14},
        {WC_BUTTON, L"X", IDC_KEYBOARD_DELETE, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 72, 0, 14, 14},
        {WC_STATIC, L"Enter partner code!", IDC_KEYBOARD_PARTNER, SS_CENTER | WS_VISIBLE, 0, 16, 86, 8},
    }};

constexpr COLORREF kDigitBlue = RGB(0, 0, 255);

RECT ChildRect(CWnd& dialog, int id) {
  RECT r{};
  if (CWnd* child = dialog.GetDlgItem(id)) {
    child->GetWindowRect(&r);
    dialog.ScreenToClient(&r);
  }
  return r;
}

int RunKeyboardDialog(HWND parent) {
  gDlgKeyboard.m_pParentWnd = parent != nullptr ? CWnd::FromHandle(parent) : nullptr;
  return static_cast<int>(gDlgKeyboard.DoModal());
}

}  // namespace

CDlgKeyboard gDlgKeyboard;

void InstallKeyboardDialog() { gKeyboardRunner = &RunKeyboardDialog; }

CDlgKeyboard::CDlgKeyboard() : CGroundDialog(&kKeyboardTemplate, nullptr) {}

BOOL CDlgKeyboard::OnInitDialog() {
  CGroundDialog::OnInitDialog();
  EnterFullScreen(m_hWnd, nullptr);
  m_outline.left = -1;
  const int mode = gKeyboardPreset.mode;

  SetDlgItemText(IDC_KEYBOARD_TEXT, L"");
  ReplaceSelection(gKeyboardPreset.text);
  int start = 0, end = 0;
  OpeningSelection(gKeyboardPreset.text.GetLength(), gKeyboardPreset.selectionStart, gKeyboardPreset.selectionEnd,
                   start, end);
  SendDlgItemMessage(IDC_KEYBOARD_TEXT, EM_SETSEL, start, end);
  SendDlgItemMessage(IDC_KEYBOARD_TEXT, EM_SCROLLCARET, 0, 0);

  RECT client{};
  GetClientRect(&client);
  const int width = client.right - client.left, height = client.bottom - client.top;
  int gridBottom = height;
  if (CWnd* partner = GetDlgItem(IDC_KEYBOARD_PARTNER)) partner->ShowWindow(mode == KbPartnerCode ? SW_SHOW : SW_HIDE);
  for (int i = 0; i < 4; ++i) {
    if (m_kindBoxes[i].m_hWnd != nullptr) m_kindBoxes[i].DestroyWindow();
    m_kindPictures[i] = RECT{};
  }
  if (mode == KbWaypointSearch) {
    const int quarter = width / 4;
    for (int i = 0; i < 4; ++i) {
      const RECT box{i * quarter + 3, height - 27, i * quarter + 23, height - 3};
      m_kindBoxes[i].Create(L"", BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE | WS_CHILD, box, this,
                            IDC_KEYBOARD_KIND0 + i);
      m_kindBoxes[i].SendMessage(BM_SETCHECK, (gWaypointKindFilter >> i) & 1 ? BST_CHECKED : BST_UNCHECKED);
      m_kindPictures[i] = RECT{i * quarter + 23, height - 27, i * quarter + quarter - 2, height - 3};
    }
    gridBottom = height - 30;
  }
  const RECT above = ChildRect(*this, mode == KbPartnerCode ? IDC_KEYBOARD_PARTNER : IDC_KEYBOARD_TEXT);
  m_grid = LayoutKeyboardGrid(width, above.bottom + 3, gridBottom);
  if (CWnd* field = GetDlgItem(IDC_KEYBOARD_TEXT)) field->SetFocus();
  return FALSE;  // the focus is set
}

POINT CDlgKeyboard::KeyCentre(int column, int row) const {
  POINT p{m_grid.left + column * m_grid.columnWidth + m_grid.columnWidth / 2,
          m_grid.top + row * m_grid.rowHeight + m_grid.rowHeight / 2};
  ClientToScreen(&p);
  return p;
}

CString CDlgKeyboard::FieldText() const {
  CString text;
  GetDlgItemText(IDC_KEYBOARD_TEXT, text);
  return text;
}

void CDlgKeyboard::UpdateDeleteCaption() {
  SetDlgItemText(IDC_KEYBOARD_DELETE, FieldText().IsEmpty() ? L"Esc" : L"X");
}

void CDlgKeyboard::ReplaceSelection(const CString& text) {
  SendDlgItemMessage(IDC_KEYBOARD_TEXT, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>((LPCTSTR)text));
  UpdateDeleteCaption();
  if (CWnd* field = GetDlgItem(IDC_KEYBOARD_TEXT)) field->SetFocus();
}

void CDlgKeyboard::OnPaint() {
  CPaintDC dc(this);
  RECT client{};
  GetClientRect(&client);
  dc.FillSolidRect(&client, crDialogBackground);
  const KeyboardGrid& g = m_grid;
  if (g.columnWidth <= 0 || g.rowHeight <= 0) return;
  for (int r = 0; r <= kKeyRows; ++r) {
    dc.MoveTo(g.left, g.top + r * g.rowHeight);
    dc.LineTo(g.left + kKeyColumns * g.columnWidth, g.top + r * g.rowHeight);
  }
  for (int c = 0; c <= kKeyColumns; ++c) {
    dc.MoveTo(g.left + c * g.columnWidth, g.top);
    dc.LineTo(g.left + c * g.columnWidth, g.top + kKeyRows * g.rowHeight);
  }
  CFont* oldFont = gKeyboardFont.GetSafeHandle() != nullptr ? dc.SelectObject(&gKeyboardFont) : nullptr;
  dc.SetBkMode(TRANSPARENT);
  for (int index = 0; index < kKeyCount; ++index) {
    const int column = index % kKeyColumns, row = index / kKeyColumns;
    const CString key = KeyText(index, gKeyboardPreset.mode);
    // The ten digits are blue, everything else black.
    dc.SetTextColor(index >= 26 && index < 36 ? kDigitBlue : RGB(0, 0, 0));
    const SIZE size = dc.GetTextExtent(key);
    dc.TextOut(g.left + column * g.columnWidth + (g.columnWidth - size.cx) / 2,
               g.top + row * g.rowHeight + (g.rowHeight - size.cy) / 2, key);
  }
  if (oldFont != nullptr) dc.SelectObject(oldFont);
  for (int i = 0; i < 4; ++i)
    if (m_kindPictures[i].right > m_kindPictures[i].left)
      DrawBitmapResource(dc, IDB_WAYPOINT_KIND0 + i, m_kindPictures[i].left, m_kindPictures[i].top);
  if (m_outline.left != -1) {
    // A repaint while a key is held must keep it inverted.
    const int saved = dc.SetROP2(R2_NOT);
    const RECT& o = m_outline;
    const POINT corners[4] = {{o.left, o.top}, {o.right, o.top}, {o.right, o.bottom}, {o.left, o.bottom}};
    CBrush* oldBrush = dc.SelectObject(&gBrushBlack);
    CPen* oldPen = dc.SelectObject(&gPenNull);
    dc.Polygon(corners, 4);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    dc.SetROP2(saved);
  }
}

void CDlgKeyboard::InvertOutline() {
  if (m_outline.left == -1) return;
  CClientDC dc(this);
  const RECT& o = m_outline;
  const POINT corners[4] = {{o.left, o.top}, {o.right, o.top}, {o.right, o.bottom}, {o.left, o.bottom}};
  const int saved = dc.SetROP2(R2_NOT);
  CBrush* oldBrush = dc.SelectObject(&gBrushBlack);
  CPen* oldPen = dc.SelectObject(&gPenNull);
  dc.Polygon(corners, 4);
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
  dc.SetROP2(saved);
}

void CDlgKeyboard::PressAt(CPoint point) {
  m_outline.left = -1;
  int column = 0, row = 0;
  if (!KeyAt(m_grid, POINT{point.x, point.y}, column, row)) return;
  m_pressedColumn = column;
  m_pressedRow = row;
  m_outline = KeyOutline(m_grid, column, row);
  InvertOutline();
}

void CDlgKeyboard::OnLButtonDown(UINT flags, CPoint point) {
  PressAt(point);
  CGroundDialog::OnLButtonDown(flags, point);
}

void CDlgKeyboard::OnLButtonDblClk(UINT flags, CPoint point) {
  PressAt(point);
  CGroundDialog::OnLButtonDblClk(flags, point);
}

void CDlgKeyboard::OnLButtonUp(UINT flags, CPoint point) {
  if (m_outline.left != -1) {
    // The key is the one pressed; where the stylus is lifted does not matter.
    const CString key = KeyText(m_pressedRow * kKeyColumns + m_pressedColumn, gKeyboardPreset.mode);
    const DWORD now = GetTickCount();
    const KeyEntry entry = ResolveKeyTap(key, gKeyboardPreset.mode, m_previousKey, now, m_previousTick);
    if (entry.removePrevious) DeleteOne();
    ReplaceSelection(entry.text);
    m_previousKey = entry.text;
    m_previousTick = now;
    InvertOutline();
    m_outline.left = -1;
  }
  CGroundDialog::OnLButtonUp(flags, point);
}

void CDlgKeyboard::DeleteOne() {
  int start = 0, end = 0;
  SendDlgItemMessage(IDC_KEYBOARD_TEXT, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  int from = 0, to = 0;
  DeletionRange(start, end, from, to);
  SendDlgItemMessage(IDC_KEYBOARD_TEXT, EM_SETSEL, from, to);
  SendDlgItemMessage(IDC_KEYBOARD_TEXT, EM_SCROLLCARET, 0, 0);
  ReplaceSelection(CString());
}

BOOL CDlgKeyboard::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) != IDC_KEYBOARD_DELETE) return CGroundDialog::OnCommand(wParam, lParam);
  gKeyboardPreset.text = FieldText();
  if (!gKeyboardPreset.text.IsEmpty()) {
    DeleteOne();
    return TRUE;
  }
  Sleep(100);
  EndDialog(0);
  return TRUE;
}

void CDlgKeyboard::OnOK() {
  gKeyboardPreset.text = FieldText();
  if (gKeyboardPreset.mode == KbWaypointSearch) {
    BYTE kinds = 0;
    for (int i = 0; i < 4; ++i)
      if (m_kindBoxes[i].m_hWnd != nullptr && m_kindBoxes[i].SendMessage(BM_GETCHECK) == BST_CHECKED)
        kinds |= static_cast<BYTE>(1u << i);
    gWaypointKindFilter = kinds;
  }
  Sleep(100);
  EndDialog(1);
}
