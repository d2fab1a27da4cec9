// The report list view: columns kept in its header, rows with images, sub-item texts and
// item data, or an owner-data row count whose texts the parent gives (LVN_GETDISPINFO,
// LVN_ODFINDITEM); selection with the vetoable LVN_ITEMCHANGING; sorting by callback; taps,
// double taps, column clicks and keys; owner-drawn fixed rows and custom draw.
#include <algorithm>
#include <cwctype>

#include "base/ticks_time.h"
#include "ui/list_view_state.h"

namespace platform::ui {
namespace {

bool SameIgnoringCase(const std::wstring& a, const std::wstring& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return towupper(x) == towupper(y); });
}

bool OwnerDrawn(HWND h) { return (StyleOf(h) & LVS_OWNERDRAWFIXED) != 0; }

void Measure(HWND h) {
  auto* s = ListViewOf(h);
  int cx = 0, cy = 0;
  ImageList_GetIconSize(s->smallImages, &cx, &cy);
  s->rowHeight = std::max(LineHeightOf(h) + 2, cy + 1);
  if (!OwnerDrawn(h)) return;
  MEASUREITEMSTRUCT mis{ODT_LISTVIEW, static_cast<UINT>(GetDlgCtrlID(h)), 0, 0,
                        static_cast<UINT>(s->rowHeight), 0};
  if (HWND parent = GetParent(h)) SendMessage(parent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  if (mis.itemHeight > 0) s->rowHeight = static_cast<int>(mis.itemHeight);
}

void PlaceHeader(HWND h) {
  auto* s = ListViewOf(h);
  if (!s->header) return;
  RECT r;
  GetClientRect(h, &r);
  const bool shown = (StyleOf(h) & LVS_NOCOLUMNHEADER) == 0;
  MoveWindow(s->header, 0, 0, r.right, LineHeightOf(h) + 6, TRUE);
  ShowWindow(s->header, shown ? SW_SHOWNA : SW_HIDE);
}

void ClampScroll(HWND h) {
  auto* s = ListViewOf(h);
  const int maxTop = std::max(0, ListViewCount(h) - ListViewVisibleRows(h));
  s->top = std::clamp(s->top, 0, maxTop);
  ListViewLayout l = ListViewLayoutOf(h);
  const int maxX = std::max(0, l.totalWidth - static_cast<int>(l.rows.right - l.rows.left));
  s->xOffset = std::clamp(s->xOffset, 0, maxX);
  if (s->header) SetHeaderOffset(s->header, s->xOffset);
}

void Invalidate(HWND h) {
  if (ListViewOf(h)->redraw) InvalidateRect(h, nullptr, TRUE);
}

bool ValidRow(HWND h, int row) { return row >= 0 && row < ListViewCount(h); }

UINT& StateRef(HWND h, int row) {
  auto* s = ListViewOf(h);
  return ListViewOwnerData(h) ? s->ownerStates[static_cast<size_t>(row)] : s->rows[static_cast<size_t>(row)].state;
}

NMLISTVIEW ChangeNote(HWND h, UINT code, int row, UINT oldState, UINT newState) {
  NMLISTVIEW nm{};
  nm.hdr = NMHDR{h, static_cast<UINT_PTR>(GetDlgCtrlID(h)), code};
  nm.iItem = row;
  nm.uOldState = oldState;
  nm.uNewState = newState;
  nm.uChanged = LVIF_STATE;
  nm.lParam = ListViewRowParam(h, row);
  return nm;
}

// Sets the state bits of one row, asking first; false when the parent vetoed.
bool ChangeState(HWND h, int row, UINT state, UINT mask) {
  const UINT old = StateRef(h, row);
  const UINT now = (old & ~mask) | (state & mask);
  if (now == old) return true;
  if (!ListViewOwnerData(h)) {
    NMLISTVIEW asking = ChangeNote(h, LVN_ITEMCHANGING, row, old, now);
    if (ListViewNotify(h, asking.hdr)) return false;
  }
  if (!ValidRow(h, row)) return false;  // the parent may have removed it meanwhile
  StateRef(h, row) = now;
  // One focused row at most.
  if ((now & ~old) & LVIS_FOCUSED)
    for (int i = 0; i < ListViewCount(h); ++i)
      if (i != row && (StateRef(h, i) & LVIS_FOCUSED)) StateRef(h, i) &= ~LVIS_FOCUSED;
  Invalidate(h);
  NMLISTVIEW told = ChangeNote(h, LVN_ITEMCHANGED, row, old, now);
  ListViewNotify(h, told.hdr);
  return true;
}

bool SetState(HWND h, int row, UINT state, UINT mask) {
  if (row == -1) {
    bool all = true;
    for (int i = 0; i < ListViewCount(h); ++i) all = ChangeState(h, i, state, mask) && all;
    return all;
  }
  if (!ValidRow(h, row)) return false;
  return ChangeState(h, row, state, mask);
}

void EnsureVisible(HWND h, int row, bool partialOk) {
  auto* s = ListViewOf(h);
  if (!ValidRow(h, row)) return;
  const int visible = ListViewVisibleRows(h);
  if (row < s->top) s->top = row;
  else if (row >= s->top + visible && !(partialOk && row == s->top + visible)) s->top = row - visible + 1;
  ClampScroll(h);
  Invalidate(h);
}

// Makes `row` the one selected and focused row (single selection by tap or key); answers
// false when the parent refused a change.
bool SelectOnly(HWND h, int row) {
  for (int i = 0; i < ListViewCount(h); ++i)
    if (i != row && (StateRef(h, i) & LVIS_SELECTED))
      if (!ChangeState(h, i, 0, LVIS_SELECTED)) return false;
  if (!ChangeState(h, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED)) return false;
  ListViewOf(h)->selectionMark = row;
  EnsureVisible(h, row, false);
  return true;
}

int HitTest(HWND h, POINT p, UINT& flags, int& subItem) {
  auto* s = ListViewOf(h);
  ListViewLayout l = ListViewLayoutOf(h);
  flags = LVHT_NOWHERE;
  subItem = -1;
  if (!PtInRect(&l.rows, p)) {
    if (p.y < l.rows.top) flags = LVHT_ABOVE;
    if (p.y >= l.rows.bottom) flags = LVHT_BELOW;
    return -1;
  }
  const int row = s->top + (p.y - l.rows.top) / std::max(1, s->rowHeight);
  if (!ValidRow(h, row)) return -1;
  for (int c = 0; c < static_cast<int>(s->columns.size()); ++c) {
    int left = 0, right = 0, fmt = 0;
    if (ListViewColumnSpan(h, c, left, right, fmt) && p.x >= left && p.x < right) subItem = c;
  }
  int left0 = 0, right0 = 0, fmt0 = 0;
  ListViewColumnSpan(h, 0, left0, right0, fmt0);
  const bool fullRow = (s->exStyle & LVS_EX_FULLROWSELECT) != 0;
  if (subItem == 0 || (fullRow && subItem >= 0)) {
    int cx = 0, cy = 0;
    const bool icon = ImageList_GetIconSize(s->smallImages, &cx, &cy) && p.x < left0 + cx + 2 && subItem == 0;
    flags = icon ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
    return row;
  }
  return -1;
}

void NotifyActivate(HWND h, UINT code, int row, int subItem, POINT p) {
  NMITEMACTIVATE nm{};
  nm.hdr = NMHDR{h, static_cast<UINT_PTR>(GetDlgCtrlID(h)), code};
  nm.iItem = row;
  nm.iSubItem = subItem;
  nm.ptAction = p;
  nm.lParam = row >= 0 ? ListViewRowParam(h, row) : 0;
  ListViewNotify(h, nm.hdr);
}

bool TapScrollBars(HWND h, POINT p) {
  auto* s = ListViewOf(h);
  ListViewLayout l = ListViewLayoutOf(h);
  if (l.vScroll && p.x >= l.rows.right && p.y >= l.rows.top && p.y < l.rows.bottom) {
    const int page = ListViewVisibleRows(h);
    s->top += p.y < (l.rows.top + l.rows.bottom) / 2 ? -page : page;
  } else if (l.hScroll && p.y >= l.rows.bottom && p.x < l.rows.right) {
    const int page = std::max(16, static_cast<int>(l.rows.right - l.rows.left) / 2);
    s->xOffset += p.x < (l.rows.left + l.rows.right) / 2 ? -page : page;
  } else {
    return false;
  }
  ClampScroll(h);
  Invalidate(h);
  return true;
}

void Tap(HWND h, POINT p, bool dbl) {
  if (TapScrollBars(h, p)) return;
  UINT flags = 0;
  int subItem = -1;
  const int row = HitTest(h, p, flags, subItem);
  if (!dbl && row >= 0) SelectOnly(h, row);
  NotifyActivate(h, dbl ? NM_DBLCLK : NM_CLICK, row, subItem, p);
}

int FindText(HWND h, int start, const std::wstring& text, bool partial, bool wrap) {
  const int n = ListViewCount(h);
  if (n == 0) return -1;
  if (start < 0 || start >= n) start = 0;
  for (int k = 0; k < n; ++k) {
    const int row = start + k;
    if (row >= n && !wrap) break;
    std::wstring t = ListViewCellText(h, row % n, 0);
    if (partial) t = t.substr(0, text.size());
    if (SameIgnoringCase(t, text)) return row % n;
  }
  return -1;
}

LRESULT Find(HWND h, int start, const LVFINDINFO* info) {
  if (!info) return -1;
  auto* s = ListViewOf(h);
  if (ListViewOwnerData(h)) {
    NMLVFINDITEM nm{};
    nm.hdr = NMHDR{h, static_cast<UINT_PTR>(GetDlgCtrlID(h)), LVN_ODFINDITEM};
    nm.iStart = start + 1;
    nm.lvfi = *info;
    LRESULT r = ListViewNotify(h, nm.hdr);
    return ValidRow(h, static_cast<int>(r)) ? r : -1;
  }
  if (info->flags & LVFI_PARAM) {
    for (int i = start + 1; i < static_cast<int>(s->rows.size()); ++i)
      if (s->rows[static_cast<size_t>(i)].param == info->lParam) return i;
    return -1;
  }
  if ((info->flags & (LVFI_STRING | LVFI_PARTIAL)) && info->psz)
    return FindText(h, start + 1, info->psz, (info->flags & LVFI_PARTIAL) != 0, (info->flags & LVFI_WRAP) != 0);
  return -1;
}

void TypeChar(HWND h, wchar_t ch) {
  auto* s = ListViewOf(h);
  const DWORD now = GetTickCount();
  if (now - s->typedAt > 1000) s->typed.clear();
  s->typedAt = now;
  s->typed += ch;
  int focused = -1;
  for (int i = 0; i < ListViewCount(h) && focused < 0; ++i)
    if (StateRef(h, i) & LVIS_FOCUSED) focused = i;
  LVFINDINFO info{LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP, s->typed.c_str(), 0, {}, 0};
  // A fresh search starts below the focused row, a growing one at it.
  const int start = s->typed.size() == 1 ? focused : focused - 1;
  LRESULT row = Find(h, std::max(-1, start), &info);
  if (row >= 0) SelectOnly(h, static_cast<int>(row));
}

void Key(HWND h, WPARAM key) {
  const int n = ListViewCount(h);
  if (key == VK_RETURN) {
    NMHDR nm{h, static_cast<UINT_PTR>(GetDlgCtrlID(h)), NM_RETURN};
    ListViewNotify(h, nm);
    return;
  }
  if (n == 0) return;
  int focused = -1;
  for (int i = 0; i < n && focused < 0; ++i)
    if (StateRef(h, i) & LVIS_FOCUSED) focused = i;
  int next = focused;
  const int page = std::max(1, ListViewVisibleRows(h) - 1);
  switch (key) {
    case VK_UP: next = focused < 0 ? 0 : focused - 1; break;
    case VK_DOWN: next = focused + 1; break;
    case VK_PRIOR: next = focused - page; break;
    case VK_NEXT: next = focused + page; break;
    case VK_HOME: next = 0; break;
    case VK_END: next = n - 1; break;
    default: return;
  }
  next = std::clamp(next, 0, n - 1);
  if (next != focused || !(StateRef(h, next) & LVIS_SELECTED)) SelectOnly(h, next);
}

void CopyText(const std::wstring& text, LPTSTR out, int size) {
  if (!out || size <= 0 || out == LPSTR_TEXTCALLBACK) return;
  const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::copy_n(text.begin(), n, out);
  out[n] = L'\0';
}

void StoreText(ListViewRow& row, int subItem, LPCTSTR text) {
  if (row.texts.size() <= static_cast<size_t>(subItem)) {
    row.texts.resize(static_cast<size_t>(subItem) + 1);
    row.callback.resize(static_cast<size_t>(subItem) + 1);
  }
  const bool cb = text == LPSTR_TEXTCALLBACK;
  row.callback[static_cast<size_t>(subItem)] = cb;
  row.texts[static_cast<size_t>(subItem)] = cb || !text ? std::wstring() : std::wstring(text);
}

BOOL GetItem(HWND h, LVITEM* item) {
  if (!item || !ValidRow(h, item->iItem) || item->iSubItem < 0) return FALSE;
  if (item->mask & LVIF_TEXT) CopyText(ListViewCellText(h, item->iItem, item->iSubItem), item->pszText, item->cchTextMax);
  if (item->mask & LVIF_IMAGE) item->iImage = ListViewRowImage(h, item->iItem);
  if (item->mask & LVIF_PARAM) item->lParam = ListViewRowParam(h, item->iItem);
  if (item->mask & LVIF_STATE) item->state = StateRef(h, item->iItem) & item->stateMask;
  return TRUE;
}

BOOL SetItem(HWND h, const LVITEM* item) {
  auto* s = ListViewOf(h);
  if (!item || !ValidRow(h, item->iItem) || item->iSubItem < 0) return FALSE;
  if (ListViewOwnerData(h)) {
    if (item->mask & LVIF_STATE) return SetState(h, item->iItem, item->state, item->stateMask);
    return FALSE;
  }
  ListViewRow& row = s->rows[static_cast<size_t>(item->iItem)];
  if (item->mask & LVIF_TEXT) StoreText(row, item->iSubItem, item->pszText);
  if (item->iSubItem == 0) {
    if (item->mask & LVIF_IMAGE) row.image = item->iImage;
    if (item->mask & LVIF_PARAM) row.param = item->lParam;
  }
  Invalidate(h);
  if (item->mask & LVIF_STATE) return SetState(h, item->iItem, item->state, item->stateMask);
  return TRUE;
}

LRESULT InsertItem(HWND h, const LVITEM* item) {
  auto* s = ListViewOf(h);
  if (!item || item->iItem < 0 || item->iSubItem != 0 || ListViewOwnerData(h)) return -1;
  const int at = std::min(item->iItem, static_cast<int>(s->rows.size()));
  ListViewRow row;
  if (item->mask & LVIF_TEXT) StoreText(row, 0, item->pszText);
  if (item->mask & LVIF_IMAGE) row.image = item->iImage;
  if (item->mask & LVIF_PARAM) row.param = item->lParam;
  if (item->mask & LVIF_STATE) row.state = item->state & item->stateMask;
  s->rows.insert(s->rows.begin() + at, std::move(row));
  if (s->selectionMark >= at) ++s->selectionMark;
  NMLISTVIEW nm = ChangeNote(h, LVN_INSERTITEM, at, 0, 0);
  nm.uChanged = 0;
  ListViewNotify(h, nm.hdr);
  ClampScroll(h);
  Invalidate(h);
  return at;
}

BOOL DeleteItem(HWND h, int index) {
  auto* s = ListViewOf(h);
  if (!ValidRow(h, index)) return FALSE;
  if (ListViewOwnerData(h)) {
    --s->ownerCount;
    s->ownerStates.erase(s->ownerStates.begin() + index);
  } else {
    NMLISTVIEW nm = ChangeNote(h, LVN_DELETEITEM, index, 0, 0);
    nm.uChanged = 0;
    ListViewNotify(h, nm.hdr);
    s->rows.erase(s->rows.begin() + index);
  }
  if (s->selectionMark == index) s->selectionMark = -1;
  else if (s->selectionMark > index) --s->selectionMark;
  ClampScroll(h);
  Invalidate(h);
  return TRUE;
}

BOOL DeleteAll(HWND h) {
  auto* s = ListViewOf(h);
  if (!ListViewOwnerData(h) && !s->rows.empty()) {
    NMLISTVIEW all = ChangeNote(h, LVN_DELETEALLITEMS, -1, 0, 0);
    all.uChanged = 0;
    // A parent that answers TRUE wants no LVN_DELETEITEM per row.
    if (!ListViewNotify(h, all.hdr))
      for (int i = 0; i < static_cast<int>(s->rows.size()); ++i) {
        NMLISTVIEW nm = ChangeNote(h, LVN_DELETEITEM, i, 0, 0);
        nm.uChanged = 0;
        ListViewNotify(h, nm.hdr);
      }
  }
  s->rows.clear();
  s->ownerStates.clear();
  s->ownerCount = 0;
  s->selectionMark = -1;
  s->top = 0;
  Invalidate(h);
  return TRUE;
}

BOOL SortItems(HWND h, PFNLVCOMPARE compare, LPARAM data) {
  auto* s = ListViewOf(h);
  if (!compare || ListViewOwnerData(h)) return FALSE;
  const bool hadMark = s->selectionMark >= 0;
  std::vector<size_t> order(s->rows.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return compare(s->rows[a].param, s->rows[b].param, data) < 0;
  });
  std::vector<ListViewRow> sorted;
  sorted.reserve(order.size());
  int newMark = -1;
  for (size_t i = 0; i < order.size(); ++i) {
    if (hadMark && order[i] == static_cast<size_t>(s->selectionMark)) newMark = static_cast<int>(i);
    sorted.push_back(std::move(s->rows[order[i]]));
  }
  s->rows = std::move(sorted);
  s->selectionMark = newMark;
  Invalidate(h);
  return TRUE;
}

BOOL ItemRect(HWND h, int row, int subItem, int code, RECT* out) {
  auto* s = ListViewOf(h);
  if (!out || !ValidRow(h, row)) return FALSE;
  ListViewLayout l = ListViewLayoutOf(h);
  const int y = l.rows.top + (row - s->top) * s->rowHeight;
  int left = 0, right = 0, fmt = 0;
  if (subItem > 0) {
    if (!ListViewColumnSpan(h, subItem, left, right, fmt)) return FALSE;
    *out = RECT{left, y, right, y + s->rowHeight};
    return TRUE;
  }
  ListViewColumnSpan(h, 0, left, right, fmt);
  int cx = 0, cy = 0;
  const bool images = ImageList_GetIconSize(s->smallImages, &cx, &cy);
  switch (code) {
    case LVIR_BOUNDS:
      *out = RECT{-s->xOffset, y, -s->xOffset + l.totalWidth, y + s->rowHeight};
      return TRUE;
    case LVIR_ICON:
      *out = RECT{left, y, images ? left + cx + 2 : left, y + s->rowHeight};
      return TRUE;
    case LVIR_LABEL:
      *out = RECT{images ? left + cx + 2 : left, y, right, y + s->rowHeight};
      return TRUE;
  }
  return FALSE;
}

// Columns: the header holds title, width and format; the list keeps the sub-item number.
LRESULT InsertColumn(HWND h, int index, const LVCOLUMN* col) {
  auto* s = ListViewOf(h);
  if (!col || index < 0 || !s->header) return -1;
  HDITEM hi{};
  hi.mask = HDI_FORMAT | HDI_WIDTH;
  hi.fmt = HDF_STRING | ((col->mask & LVCF_FMT) ? (col->fmt & HDF_JUSTIFYMASK) : HDF_LEFT);
  // The first column is always left-aligned.
  if (index == 0 || s->columns.empty()) hi.fmt &= ~HDF_JUSTIFYMASK;
  hi.cxy = (col->mask & LVCF_WIDTH) ? col->cx : 50;
  if ((col->mask & LVCF_TEXT) && col->pszText) {
    hi.mask |= HDI_TEXT;
    hi.pszText = col->pszText;
  }
  if (col->mask & LVCF_IMAGE) {
    hi.mask |= HDI_IMAGE;
    hi.iImage = col->iImage;
  }
  const LRESULT at = SendMessage(s->header, HDM_INSERTITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&hi));
  if (at < 0) return -1;
  ListViewColumn c;
  c.subItem = (col->mask & LVCF_SUBITEM) ? col->iSubItem : static_cast<int>(at);
  s->columns.insert(s->columns.begin() + at, c);
  ClampScroll(h);
  Invalidate(h);
  return at;
}

bool ValidColumn(HWND h, int index) {
  return index >= 0 && index < static_cast<int>(ListViewOf(h)->columns.size());
}

BOOL GetColumn(HWND h, int index, LVCOLUMN* col) {
  auto* s = ListViewOf(h);
  if (!col || !ValidColumn(h, index)) return FALSE;
  HDITEM hi{};
  hi.mask = HDI_FORMAT | HDI_WIDTH | HDI_IMAGE | ((col->mask & LVCF_TEXT) ? HDI_TEXT : 0);
  hi.pszText = col->pszText;
  hi.cchTextMax = col->cchTextMax;
  SendMessage(s->header, HDM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&hi));
  if (col->mask & LVCF_FMT) col->fmt = hi.fmt & (HDF_JUSTIFYMASK | HDF_IMAGE | HDF_BITMAP_ON_RIGHT);
  if (col->mask & LVCF_WIDTH) col->cx = hi.cxy;
  if (col->mask & LVCF_SUBITEM) col->iSubItem = s->columns[static_cast<size_t>(index)].subItem;
  if (col->mask & LVCF_IMAGE) col->iImage = hi.iImage;
  return TRUE;
}

BOOL SetColumn(HWND h, int index, const LVCOLUMN* col) {
  auto* s = ListViewOf(h);
  if (!col || !ValidColumn(h, index)) return FALSE;
  HDITEM hi{};
  hi.mask = HDI_FORMAT;
  SendMessage(s->header, HDM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&hi));
  if (col->mask & LVCF_FMT) hi.fmt = (hi.fmt & ~HDF_JUSTIFYMASK) | (index == 0 ? 0 : (col->fmt & HDF_JUSTIFYMASK));
  if (col->mask & LVCF_WIDTH) {
    hi.mask |= HDI_WIDTH;
    hi.cxy = col->cx;
  }
  if ((col->mask & LVCF_TEXT) && col->pszText) {
    hi.mask |= HDI_TEXT;
    hi.pszText = col->pszText;
  }
  if (col->mask & LVCF_IMAGE) {
    hi.mask |= HDI_IMAGE;
    hi.iImage = col->iImage;
  }
  if (col->mask & LVCF_SUBITEM) s->columns[static_cast<size_t>(index)].subItem = col->iSubItem;
  SendMessage(s->header, HDM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&hi));
  ClampScroll(h);
  Invalidate(h);
  return TRUE;
}

int StringWidth(HWND h, LPCTSTR text) {
  if (!text) return 0;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, FontOf(h));
  SIZE size{};
  GetTextExtentPoint32(dc, text, static_cast<int>(wcslen(text)), &size);
  SelectObject(dc, old);
  DeleteDC(dc);
  return size.cx;
}

BOOL SetColumnWidth(HWND h, int index, int width) {
  if (!ValidColumn(h, index)) return FALSE;
  if (width < 0) {
    // Wide enough for the widest text of the column (and its title when asked).
    int widest = 0;
    for (int r = 0; r < ListViewCount(h); ++r)
      widest = std::max(widest, StringWidth(h, ListViewCellText(h, r, ListViewOf(h)->columns[static_cast<size_t>(index)].subItem).c_str()));
    if (width == LVSCW_AUTOSIZE_USEHEADER) {
      wchar_t title[260] = L"";
      LVCOLUMN c{LVCF_TEXT, 0, 0, title, 260, 0, 0, 0};
      GetColumn(h, index, &c);
      widest = std::max(widest, StringWidth(h, title));
    }
    width = widest + 12;
    // The first column's cells draw their small image before the text.
    int cx = 0, cy = 0;
    if (index == 0 && ImageList_GetIconSize(ListViewOf(h)->smallImages, &cx, &cy)) width += cx + 2;
  }
  LVCOLUMN c{LVCF_WIDTH, 0, width, nullptr, 0, 0, 0, 0};
  return SetColumn(h, index, &c);
}

BOOL SetImageList(HWND h, int which, HIMAGELIST list, LRESULT& old) {
  auto* s = ListViewOf(h);
  HIMAGELIST* slot = which == LVSIL_SMALL ? &s->smallImages : which == LVSIL_NORMAL ? &s->normalImages : nullptr;
  if (!slot) return FALSE;
  old = reinterpret_cast<LRESULT>(*slot);
  // A handle that names no image list counts as none: rows are then drawn without images.
  *slot = IsImageList(list) ? list : nullptr;
  Measure(h);
  ClampScroll(h);
  Invalidate(h);
  return TRUE;
}

void CreateHeader(HWND h) {
  auto* s = ListViewOf(h);
  s->header = CreateWindowEx(0, WC_HEADER, L"", WS_CHILD | HDS_BUTTONS | WS_VISIBLE, 0, 0, 0, 0, h, nullptr, nullptr, nullptr);
  if (s->header) SendMessage(s->header, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(h)), FALSE);
  PlaceHeader(h);
}

}  // namespace

LRESULT ListViewProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETFONT) return DefWindowProc(h, message, wParam, lParam);
  auto* s = ListViewOf(h);
  const int index = static_cast<int>(wParam);
  switch (message) {
    case WM_CREATE:
      CreateHeader(h);
      Measure(h);
      return 0;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
      PlaceHeader(h);
      Measure(h);
      ClampScroll(h);
      Invalidate(h);
      break;
    case WM_SETFONT:
      DefWindowProc(h, message, wParam, lParam);
      if (s->header) SendMessage(s->header, WM_SETFONT, wParam, lParam);
      PlaceHeader(h);
      Measure(h);
      ClampScroll(h);
      Invalidate(h);
      return 0;
    case WM_SETREDRAW:
      s->redraw = wParam != 0;
      if (s->redraw) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_PAINT:
      ListViewPaint(h);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      s->focus = message == WM_SETFOCUS;
      Invalidate(h);
      NMHDR nm{h, static_cast<UINT_PTR>(GetDlgCtrlID(h)), s->focus ? NM_SETFOCUS : NM_KILLFOCUS};
      ListViewNotify(h, nm);
      return 0;
    }
    case WM_LBUTTONDOWN:
      SetFocus(h);
      Tap(h, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, false);
      return 0;
    case WM_LBUTTONDBLCLK:
      Tap(h, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, true);
      return 0;
    case WM_KEYDOWN:
      Key(h, wParam);
      return 0;
    case WM_CHAR:
      if (wParam > L' ') TypeChar(h, static_cast<wchar_t>(wParam));
      return 0;
    case WM_GETDLGCODE:
      return 0x0001 | 0x0080;  // the arrow keys and characters
    case WM_NOTIFY: {
      // The header's column tap becomes the list's column click.
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      if (hdr && hdr->hwndFrom == s->header && hdr->code == HDN_ITEMCLICK) {
        NMLISTVIEW nm{};
        nm.hdr = NMHDR{h, static_cast<UINT_PTR>(GetDlgCtrlID(h)), LVN_COLUMNCLICK};
        nm.iItem = -1;
        nm.iSubItem = reinterpret_cast<NMHEADER*>(lParam)->iItem;
        if (!(StyleOf(h) & LVS_NOSORTHEADER)) ListViewNotify(h, nm.hdr);
      }
      return 0;
    }
    case WM_DRAWITEM:
      // An owner-drawn header item is drawn by the list's parent.
      if (HWND parent = GetParent(h)) return SendMessage(parent, message, wParam, lParam);
      return 0;
    case WM_DESTROY:
      DeleteAll(h);
      break;

    case LVM_GETITEMCOUNT:
      return ListViewCount(h);
    case LVM_SETITEMCOUNT:
      if (!ListViewOwnerData(h)) {
        s->rows.reserve(static_cast<size_t>(std::max(0, index)));
        return TRUE;
      }
      if (index < 0) return FALSE;
      s->ownerCount = index;
      s->ownerStates.resize(static_cast<size_t>(index));
      if (s->selectionMark >= index) s->selectionMark = -1;
      ClampScroll(h);
      if (!(lParam & LVSICF_NOINVALIDATEALL)) Invalidate(h);
      return TRUE;
    case LVM_GETITEM:
      return GetItem(h, reinterpret_cast<LVITEM*>(lParam));
    case LVM_SETITEM:
      return SetItem(h, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_INSERTITEM:
      return InsertItem(h, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_DELETEITEM:
      return DeleteItem(h, index);
    case LVM_DELETEALLITEMS:
      return DeleteAll(h);
    case LVM_GETITEMTEXT: {
      auto* item = reinterpret_cast<LVITEM*>(lParam);
      if (!item || !ValidRow(h, index) || item->iSubItem < 0) return 0;
      std::wstring text = ListViewCellText(h, index, item->iSubItem);
      CopyText(text, item->pszText, item->cchTextMax);
      return item->pszText && item->cchTextMax > 0
                 ? static_cast<LRESULT>(std::min(text.size(), static_cast<size_t>(item->cchTextMax - 1)))
                 : 0;
    }
    case LVM_SETITEMTEXT: {
      auto* item = reinterpret_cast<const LVITEM*>(lParam);
      if (!item || !ValidRow(h, index) || item->iSubItem < 0 || ListViewOwnerData(h)) return FALSE;
      StoreText(s->rows[static_cast<size_t>(index)], item->iSubItem, item->pszText);
      Invalidate(h);
      return TRUE;
    }
    case LVM_SETITEMSTATE: {
      auto* item = reinterpret_cast<const LVITEM*>(lParam);
      if (!item) return FALSE;
      return SetState(h, index, item->state, item->stateMask);
    }
    case LVM_GETITEMSTATE:
      return ValidRow(h, index) ? (StateRef(h, index) & static_cast<UINT>(lParam)) : 0;
    case LVM_GETNEXTITEM: {
      const UINT flags = LOWORD(lParam);
      const bool up = (flags & LVNI_ABOVE) != 0;
      const int n = ListViewCount(h);
      for (int i = up ? index - 1 : index + 1; i >= 0 && i < n; i += up ? -1 : 1) {
        const UINT st = StateRef(h, i);
        if ((flags & LVNI_SELECTED) && !(st & LVIS_SELECTED)) continue;
        if ((flags & LVNI_FOCUSED) && !(st & LVIS_FOCUSED)) continue;
        return i;
      }
      return -1;
    }
    case LVM_GETSELECTEDCOUNT: {
      int n = 0;
      for (int i = 0; i < ListViewCount(h); ++i)
        if (StateRef(h, i) & LVIS_SELECTED) ++n;
      return n;
    }
    case LVM_GETSELECTIONMARK:
      return s->selectionMark;
    case LVM_SETSELECTIONMARK: {
      const int old = s->selectionMark;
      s->selectionMark = ValidRow(h, static_cast<int>(lParam)) ? static_cast<int>(lParam) : -1;
      return old;
    }
    case LVM_FINDITEM:
      return Find(h, index, reinterpret_cast<const LVFINDINFO*>(lParam));
    case LVM_SORTITEMS:
      return SortItems(h, reinterpret_cast<PFNLVCOMPARE>(lParam), static_cast<LPARAM>(wParam));
    case LVM_ENSUREVISIBLE:
      if (!ValidRow(h, index)) return FALSE;
      EnsureVisible(h, index, lParam != 0);
      return TRUE;
    case LVM_GETTOPINDEX:
      return s->top;
    case LVM_GETCOUNTPERPAGE:
      return ListViewVisibleRows(h);
    case LVM_REDRAWITEMS:
      Invalidate(h);
      return TRUE;
    case LVM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      return r ? ItemRect(h, index, 0, r->left, r) : FALSE;
    }
    case LVM_GETSUBITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      return r ? ItemRect(h, index, r->top, r->left, r) : FALSE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
      if (!info) return -1;
      int sub = -1;
      info->iItem = HitTest(h, info->pt, info->flags, sub);
      info->iSubItem = sub;
      return info->iItem;
    }
    case LVM_INSERTCOLUMN:
      return InsertColumn(h, index, reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_DELETECOLUMN:
      if (!ValidColumn(h, index)) return FALSE;
      SendMessage(s->header, HDM_DELETEITEM, wParam, 0);
      s->columns.erase(s->columns.begin() + index);
      ClampScroll(h);
      Invalidate(h);
      return TRUE;
    case LVM_GETCOLUMN:
      return GetColumn(h, index, reinterpret_cast<LVCOLUMN*>(lParam));
    case LVM_SETCOLUMN:
      return SetColumn(h, index, reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_GETCOLUMNWIDTH: {
      LVCOLUMN c{LVCF_WIDTH, 0, 0, nullptr, 0, 0, 0, 0};
      return GetColumn(h, index, &c) ? c.cx : 0;
    }
    case LVM_SETCOLUMNWIDTH:
      return SetColumnWidth(h, index, static_cast<int>(static_cast<short>(LOWORD(lParam))));
    case LVM_GETHEADER:
      return reinterpret_cast<LRESULT>(s->header);
    case LVM_GETSTRINGWIDTH:
      return StringWidth(h, reinterpret_cast<LPCTSTR>(lParam));
    case LVM_SETIMAGELIST: {
      LRESULT old = 0;
      return SetImageList(h, index, reinterpret_cast<HIMAGELIST>(lParam), old) ? old : 0;
    }
    case LVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(index == LVSIL_SMALL ? s->smallImages : index == LVSIL_NORMAL ? s->normalImages : nullptr);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      const DWORD old = s->exStyle;
      const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
      s->exStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
      Invalidate(h);
      return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return s->exStyle;
    case LVM_SETBKCOLOR:
      s->background = static_cast<COLORREF>(lParam);
      Invalidate(h);
      return TRUE;
    case LVM_GETBKCOLOR:
      return s->background == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : s->background;
  }
  return DefWindowProc(h, message, wParam, lParam);
}

}  // namespace platform::ui
