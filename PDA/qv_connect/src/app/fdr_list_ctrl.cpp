/*
 * Turns a dialog's report list into a list whose rows are known by one int of item data, and adds
 * matching helpers to a combo box. Attach takes over the dialog's control and, if asked, the
 * list's header. A column tap goes through OnColumnClick to SortByColumn, which first stores the
 * column in the header control and then sorts; the default comparison reads the column back from
 * there, so that order matters. Column widths are read from the ini store when a column is
 * inserted and written back when the columns are deleted or the window is destroyed.
 */
#include "PDA/qv_connect/src/app/fdr_list_ctrl.h"

#include <algorithm>

#include "PDA/qv_connect/src/common/ini_store.h"
#include "ui/controls.h"
#include "ui/string_table.h"
#include "ui/window_api.h"

namespace {

// The zeroed buffer makes a failed load come out as an empty string; a text longer than 255
// characters is cut.
CString LoadText(UINT id) {
  wchar_t buffer[256] = {};
  ::LoadString(nullptr, id, buffer, 256);
  return buffer;
}

// Joins the points in order with a one-pixel pen; at least one point is required, since the first
// is read unchecked. The old pen is selected back before the new one is deleted, because a GDI
// object must not be deleted while a device context holds it. LineTo leaves out the end pixel of
// the last stretch.
void Line(HDC dc, COLORREF colour, std::initializer_list<POINT> points) {
  HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = ::SelectObject(dc, pen);
  auto it = points.begin();
  ::MoveToEx(dc, it->x, it->y, nullptr);
  for (++it; it != points.end(); ++it) ::LineTo(dc, it->x, it->y);
  ::SelectObject(dc, old);
  ::DeleteObject(pen);
}

}  // namespace

// The column and direction are kept even without a window. With one, the item's format is read
// first and the owner-draw bit added to it, so the alignment survives. The bit stays on columns
// sorted earlier: they keep coming to DrawItem, which then draws them without a triangle.
int CSortHeaderCtrl::SetSortColumn(int column, bool ascending) {
  const int previous = m_sortColumn;
  m_sortColumn = column;
  m_ascending = ascending;
  if (m_hWnd) {
    HDITEM item{};
    item.mask = HDI_FORMAT;
    GetItem(column, &item);
    item.fmt |= HDF_OWNERDRAW;
    SetItem(column, &item);
    Invalidate();
  }
  return previous;
}

void CSortHeaderCtrl::DrawItem(const DRAWITEMSTRUCT& di) {
  HDC dc = di.hDC;
  RECT r = di.rcItem;
  HBRUSH face = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
  ::FillRect(dc, &r, face);
  ::DeleteObject(face);

  wchar_t text[256] = {};
  HDITEM item{};
  item.mask = HDI_TEXT | HDI_FORMAT;
  item.pszText = text;
  // One less than the buffer, so the zeroed last element still ends the text.
  item.cchTextMax = 255;
  GetItem(static_cast<int>(di.itemID), &item);

  HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
  SIZE blank{};
  ::GetTextExtentPoint32(dc, L" ", 1, &blank);
  // All spacing is counted in widths of a blank, at least 1. With s = 3 and an item from x 0 to
  // 100, the text of the sort column runs from 6 to 76 and its triangle lies between 83 and 91;
  // the text of another column may run to 94.
  const int s = std::max<int>(1, blank.cx);
  const bool sorted = static_cast<int>(di.itemID) == m_sortColumn;
  RECT t{r.left + 2 * s, r.top, r.right - 2 * s - (sorted ? 6 * s : 0), r.bottom};
  // A pressed header shifts its text one pixel right and one down: the text is centred vertically,
  // so moving the top by 2 moves the centre by 1.
  if (di.itemState & ODS_SELECTED) {
    ++t.left;
    ++t.right;
    t.top += 2;
  }
  UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  format |= (item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
            : (item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT ? DT_RIGHT
                                                        : DT_LEFT;
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  ::DrawText(dc, text, -1, &t, format);
  ::SetBkMode(dc, oldMode);
  ::SelectObject(dc, oldFont);
  if (!sorted) return;

  const COLORREF h = ::GetSysColor(COLOR_3DHILIGHT);
  const COLORREF sh = ::GetSysColor(COLOR_3DSHADOW);
  const LONG R = r.right, B = r.bottom;
  // Ascending points up, descending points down; the highlight and shadow lines together give the
  // raised look.
  if (m_ascending) {
    Line(dc, h, {{R - 4 * s, 2 * s - 1}, {R - 3 * s, B - 2 * s}, {R - 5 * s - 2, B - 2 * s}});
    Line(dc, sh, {{R - 5 * s - 1, B - 2 * s - 1}, {R - 4 * s, 2 * s - 2}});
  } else {
    Line(dc, h, {{R - 3 * s, 2 * s - 1}, {R - 4 * s - 1, B - 2 * s + 1}});
    Line(dc, sh, {{R - 4 * s - 1, B - 2 * s}, {R - 5 * s - 1, 2 * s - 1}, {R - 3 * s, 2 * s - 1}});
  }
}

CFDRListCtrl::CFDRListCtrl(DWORD extendedStyle, int viewNumber, bool useSortHeader)
    : m_extendedStyle(extendedStyle), m_viewNumber(viewNumber), m_useSortHeader(useSortHeader) {}

CFDRListCtrl::~CFDRListCtrl() {
  // Members are destroyed before the base class, so the header window must be released here or its
  // messages would reach a dead object.
  if (m_header.m_hWnd) m_header.UnsubclassWindow();
}

BOOL CFDRListCtrl::Attach(UINT id, CWnd* parent) {
  if (!SubclassDlgItem(id, parent)) return FALSE;
  // Report style comes first, since the header fetched below belongs to the report view. The zero
  // mask in the next message replaces the whole extended style instead of adding to it.
  ModifyStyle(0, LVS_REPORT | LVS_SHOWSELALWAYS);
  SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(m_extendedStyle | LVS_EX_FULLROWSELECT));
  if (m_useSortHeader) {
    if (HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER))) m_header.SubclassWindow(header);
  }
  return TRUE;
}

// View 3, column 0 gives "fview3_colum_0". The spelling is part of the stored key; changing it
// would lose the widths already saved.
CString CFDRListCtrl::WidthKey(int viewNumber, int column) {
  CString key;
  key.Format(L"fview%d_colum_%d", viewNumber, column);
  return key;
}

// The new column goes behind the existing ones, and its index is also part of the width key. A
// view must therefore insert its columns in the same order each time, or it picks up another
// column's width.
int CFDRListCtrl::InsertColumn(const CString& title, int widthInM, int alignment) {
  CHeaderCtrl* header = GetHeaderCtrl();
  const int index = header ? header->GetItemCount() : 0;
  CString ms;
  for (int i = 0; i < widthInM; ++i) ms += L'M';
  int width = GetStringWidth(ms);
  if (m_viewNumber != 0) {
    if (CIniStore* ini = GetGlobalIni()) ini->GetInt(kSection, WidthKey(m_viewNumber, index), width);
  }
  return CListCtrl::InsertColumn(index, title, alignment == 1 ? LVCFMT_RIGHT : alignment, width);
}

int CFDRListCtrl::InsertColumn(UINT titleId, int widthInM, int alignment) {
  return InsertColumn(LoadText(titleId), widthInM, alignment);
}

// Autosizing may also shrink the column, so the earlier width is put back: 80 autosized to 60
// returns to 80, while 95 stays.
void CFDRListCtrl::FitColumnToTexts(int column) {
  const int width = GetColumnWidth(column);
  SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
  if (GetColumnWidth(column) < width) SetColumnWidth(column, width);
}

void CFDRListCtrl::StretchColumn(int column) {
  CHeaderCtrl* header = GetHeaderCtrl();
  if (header == nullptr) return;
  RECT client{};
  GetClientRect(&client);
  int others = 0;
  for (int i = 0; i < header->GetItemCount(); ++i)
    if (i != column) others += GetColumnWidth(i);
  // With a client width of 240 and other columns of 60 and 50, the column gets 130. When nothing
  // is left it keeps its width, so the others should have their final widths before this call.
  const int rest = client.right - client.left - others;
  if (rest > 0) SetColumnWidth(column, rest);
}

// View number 0 means the widths are not kept. The widths are measured on the live header, so this
// has to run before the columns or the window go.
void CFDRListCtrl::SaveColumnWidths() {
  if (m_viewNumber == 0 || m_hWnd == nullptr) return;
  CIniStore* ini = GetGlobalIni();
  CHeaderCtrl* header = GetHeaderCtrl();
  if (ini == nullptr || header == nullptr) return;
  for (int i = 0; i < header->GetItemCount(); ++i) {
    RECT r{};
    header->GetItemRect(i, &r);
    ini->SetInt(kSection, WidthKey(m_viewNumber, i), r.right - r.left);
  }
}

void CFDRListCtrl::DeleteAllColumns() {
  SaveColumnWidths();
  DeleteAllItems();
  CHeaderCtrl* header = GetHeaderCtrl();
  // Going from the last column to the first keeps the remaining indexes valid.
  for (int i = header ? header->GetItemCount() - 1 : -1; i >= 0; --i) DeleteColumn(i);
}

int CFDRListCtrl::AddItem(const CString& text, int data) {
  return CListCtrl::InsertItem(LVIF_TEXT | LVIF_PARAM, GetItemCount(), text, 0, 0, 0, data);
}

// Answers the first row with this value, or -1; SelectItem ignores -1, so SelectByData does
// nothing for unknown data.
int CFDRListCtrl::FindItemByData(int data) const {
  for (int row = 0; row < GetItemCount(); ++row) {
    if (static_cast<int>(GetItemData(row)) == data) return row;
  }
  return -1;
}

int CFDRListCtrl::GetFirstSelected() const { return GetNextItem(-1, LVNI_SELECTED); }

int CFDRListCtrl::GetFirstSelectedData() const {
  const int row = GetFirstSelected();
  return row < 0 ? -1 : static_cast<int>(GetItemData(row));
}

int CFDRListCtrl::GetSelectedData(std::vector<int>& data) const {
  data.clear();
  // Each search starts after the row found last, so the values come in row order.
  for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED)) {
    data.push_back(static_cast<int>(GetItemData(row)));
  }
  return static_cast<int>(data.size());
}

void CFDRListCtrl::SelectItem(int row, bool select) {
  if (row == -1) return;
  // Only the selected bit is in the mask, so focus stays as it is and, in a multiple-selection
  // list, so do the other rows. The row is scrolled fully into view even when it is being
  // deselected.
  SetItemState(row, select ? LVIS_SELECTED : 0, LVIS_SELECTED);
  EnsureVisible(row, FALSE);
}

void CFDRListCtrl::SelectByData(int data, bool select) { SelectItem(FindItemByData(data), select); }

// The sort hands over item data, not row numbers. Descending order swaps the two arguments, so an
// override of CompareItems only has to know the ascending order.
int CFDRListCtrl::CompareRows(LPARAM a, LPARAM b, LPARAM self) {
  auto* list = reinterpret_cast<CFDRListCtrl*>(self);
  return list->m_sortAscending ? list->CompareItems(static_cast<int>(a), static_cast<int>(b))
                               : list->CompareItems(static_cast<int>(b), static_cast<int>(a));
}

void CFDRListCtrl::SortByColumn(int column, bool ascending) {
  if (m_header.m_hWnd && (GetStyle() & LVS_TYPEMASK) == LVS_REPORT) m_header.SetSortColumn(column, ascending);
  m_sortAscending = ascending;
  SortItems(&CFDRListCtrl::CompareRows, reinterpret_cast<DWORD_PTR>(this));
}

int CFDRListCtrl::CompareItems(int dataA, int dataB) {
  const int column = m_header.GetSortColumn();
  const CString a = GetItemText(FindItemByData(dataA), column);
  const CString b = GetItemText(FindItemByData(dataB), column);
  return a.CompareNoCase(b);
}

bool CFDRListCtrl::OnColumnClick(int column) {
  if (m_header.m_hWnd == nullptr) return false;
  // A new column starts ascending. With column 2 ascending, tapping 2 gives descending, tapping it
  // again ascending, and tapping 1 sorts column 1 ascending.
  const bool ascending = column != m_header.GetSortColumn() || !m_header.IsSortAscending();
  SortByColumn(column, ascending);
  return true;
}

// A header sends its draw requests to its parent, which is this list, so they are passed back to
// m_header here. On WM_DESTROY the child header still exists, which makes it the last moment to
// measure the widths.
LRESULT CFDRListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM) {
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if (item && item->CtlType == ODT_HEADER && m_header.m_hWnd && item->hwndItem == m_header.m_hWnd) {
      m_header.DrawItem(*item);
      return TRUE;
    }
  }
  if (message == WM_DESTROY) SaveColumnWidths();
  return CListCtrl::WindowProc(message, wParam, lParam);
}

int CDataComboBox::AddItem(const CString& text, int data) {
  const int index = AddString(text);
  // AddString answers a negative code on failure; there is then no row to attach the data to.
  if (index >= 0) SetItemData(index, static_cast<DWORD_PTR>(data));
  return index;
}

int CDataComboBox::FindItemData(int data) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (static_cast<int>(GetItemData(i)) == data) return i;
  }
  return -1;
}

// Without a selected row, as when the user typed into the edit field, the window text is the
// answer. The buffer has one extra element for the terminator.
CString CDataComboBox::GetSelectedText() const {
  CString text;
  const int index = GetCurSel();
  if (index >= 0) {
    std::vector<wchar_t> buffer(static_cast<size_t>(GetLBTextLen(index)) + 1);
    SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    text = buffer.data();
  } else {
    GetWindowText(text);
  }
  return text;
}

int CDataComboBox::GetSelectedData() const {
  const int index = GetCurSel();
  return index < 0 ? -1 : static_cast<int>(GetItemData(index));
}

void CDataComboBox::RemoveAll() {
  while (GetCount() > 0) DeleteString(0);
}

// The search begins after row 0 and matches beginnings: with rows "Alpha" and "Alphabet", the text
// "Alpha" selects row 1.
int CDataComboBox::SelectText(const CString& text) {
  int index = static_cast<int>(SendMessage(CB_FINDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString())));
  if (index < 0) index = 0;
  SetCurSel(index);
  return index;
}

// Unknown data gives index -1, which clears the selection.
void CDataComboBox::SelectByData(int data) { SetCurSel(FindItemData(data)); }
