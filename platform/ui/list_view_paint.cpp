// How a list view lays out and draws its rows: cells with images and aligned texts, the
// selection highlight (whole row with full-row selection), custom draw per item and per
// sub-item, owner-drawn rows, and scroll bars when rows or columns do not fit.
#include <algorithm>

#include "ui/list_view_state.h"

namespace platform::ui {

// Answers what a list view holds and paints it. ListViewPaint computes the layout, then steps down
// from the top row; DrawRow takes each row across its columns, and DrawCell draws the image and
// text. What the list does not keep is asked of the parent by a WM_NOTIFY message whose struct the
// parent fills in. All of it works on the window's one ListViewState, which is fetched through
// ListViewOf because that call replaces a zero row height before anything divides or steps by it.
ListViewState* ListViewOf(HWND h) {
  auto* s = ControlOf<ListViewState>(h);
  if (s->rowHeight == 0) s->rowHeight = LineHeightOf(h) + 2;
  return s;
}

bool ListViewOwnerData(HWND h) { return (StyleOf(h) & LVS_OWNERDATA) != 0; }

int ListViewCount(HWND h) {
  auto* s = ListViewOf(h);
  return ListViewOwnerData(h) ? s->ownerCount : static_cast<int>(s->rows.size());
}

UINT ListViewStateOf(HWND h, int row) {
  auto* s = ListViewOf(h);
  if (row < 0 || row >= ListViewCount(h)) return 0;
  // An owner-data list has no rows to hold a state, so ownerStates must have at least ownerCount
  // entries for this index to be valid.
  return ListViewOwnerData(h) ? s->ownerStates[static_cast<size_t>(row)] : s->rows[static_cast<size_t>(row)].state;
}

// On false the three outputs are left untouched, which is why callers set them to 0 first.
bool ListViewColumnSpan(HWND h, int column, int& left, int& right, int& fmt) {
  auto* s = ListViewOf(h);
  if (!s->header || column < 0 || column >= static_cast<int>(s->columns.size())) return false;
  RECT r{};
  // The rectangle is passed on as the header reports it, with no xOffset subtracted, so cells
  // follow horizontal scrolling only if the header is scrolled too.
  if (!SendMessage(s->header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&r))) return false;
  HDITEM hi{};
  hi.mask = HDI_FORMAT;
  SendMessage(s->header, HDM_GETITEM, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&hi));
  left = r.left;
  right = r.right;
  fmt = hi.fmt;
  return true;
}

ListViewLayout ListViewLayoutOf(HWND h) {
  auto* s = ListViewOf(h);
  ListViewLayout l;
  RECT client;
  GetClientRect(h, &client);
  int headerHeight = 0;
  if (s->header && IsWindowVisible(s->header)) {
    RECT hr;
    GetWindowRect(s->header, &hr);
    headerHeight = hr.bottom - hr.top;
  }
  for (size_t c = 0; c < s->columns.size(); ++c)
    l.totalWidth += static_cast<int>(SendMessage(h, LVM_GETCOLUMNWIDTH, c, 0));
  l.rows = RECT{0, headerHeight, client.right, client.bottom};
  const DWORD style = StyleOf(h);
  const int count = ListViewCount(h);
  // Each bar takes room from the other direction, so one pass is not enough. Take a 200 by 100
  // client without header, five 18-pixel rows and 210 pixels of columns: pass one fits 90 into 100
  // but needs the horizontal bar, leaving 87. Pass two finds 90 over 87, adds the vertical bar and
  // narrows the rows to 187.
  for (int pass = 0; pass < 2; ++pass) {
    const int height = static_cast<int>(l.rows.bottom - l.rows.top);
    l.vScroll = (style & WS_VSCROLL) != 0 || count * s->rowHeight > height;
    // Drops the bar when all rows fit, even with WS_VSCROLL set, and for a single row taller than
    // the area, as there is nothing to scroll to.
    l.vScroll = l.vScroll && count > std::max(1, height / std::max(1, s->rowHeight));
    l.hScroll = l.totalWidth > client.right - (l.vScroll ? kListScrollSize : 0);
    l.rows.right = client.right - (l.vScroll ? kListScrollSize : 0);
    l.rows.bottom = client.bottom - (l.hScroll ? kListScrollSize : 0);
  }
  return l;
}

int ListViewVisibleRows(HWND h) {
  ListViewLayout l = ListViewLayoutOf(h);
  // Counts whole rows only: 87 pixels of 18-pixel rows give 4. The result is at least 1, even for
  // a window too small for one row.
  return std::max(1, static_cast<int>(l.rows.bottom - l.rows.top) / std::max(1, ListViewOf(h)->rowHeight));
}

// The header must be the first member of the full notification struct: the parent casts the
// pointer back and writes its answers there. Without a parent the result is 0, which custom draw
// reads as CDRF_DODEFAULT.
LRESULT ListViewNotify(HWND h, NMHDR& hdr) {
  HWND parent = GetParent(h);
  return parent ? SendMessage(parent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr)) : 0;
}

namespace {

// Asks the parent for what the list does not keep.
NMLVDISPINFO AskDisplayInfo(HWND h, int row, int subItem, UINT mask, wchar_t* buffer, int size) {
  NMLVDISPINFO info{};
  info.hdr = NMHDR{h, static_cast<UINT_PTR>(GetDlgCtrlID(h)), LVN_GETDISPINFO};
  info.item.mask = mask;
  info.item.iItem = row;
  info.item.iSubItem = subItem;
  info.item.pszText = buffer;
  info.item.cchTextMax = size;
  // Preset, like the empty buffer below, so that a parent that does not answer yields no image and
  // no text.
  info.item.iImage = I_IMAGENONE;
  // Indexes without a check, so callers must have validated the row.
  info.item.lParam = ListViewOwnerData(h) ? 0 : ListViewOf(h)->rows[static_cast<size_t>(row)].param;
  buffer[0] = L'\0';
  ListViewNotify(h, info.hdr);
  return info;
}

}  // namespace

std::wstring ListViewCellText(HWND h, int row, int subItem) {
  auto* s = ListViewOf(h);
  if (row < 0 || row >= ListViewCount(h) || subItem < 0) return std::wstring();
  bool ask = ListViewOwnerData(h);
  if (!ask) {
    const ListViewRow& r = s->rows[static_cast<size_t>(row)];
    if (static_cast<size_t>(subItem) >= r.texts.size()) return std::wstring();
    // Only the length of texts was checked, so callback must be kept at least as long as texts.
    if (!r.callback[static_cast<size_t>(subItem)]) return r.texts[static_cast<size_t>(subItem)];
  }
  wchar_t buffer[260];
  NMLVDISPINFO info = AskDisplayInfo(h, row, subItem, LVIF_TEXT, buffer, 260);
  // The parent may answer with a text of its own instead of filling the buffer.
  if (!info.item.pszText || info.item.pszText == LPSTR_TEXTCALLBACK) return std::wstring();
  // A parent that fills all 260 characters may leave no terminator; this one bounds the copy.
  buffer[259] = L'\0';
  return info.item.pszText == buffer ? std::wstring(buffer) : std::wstring(info.item.pszText);
}

int ListViewRowImage(HWND h, int row) {
  auto* s = ListViewOf(h);
  if (row < 0 || row >= ListViewCount(h)) return I_IMAGENONE;
  // A kept image index is answered even without an image list; the parent is asked only when there
  // is a list to draw from.
  if (!ListViewOwnerData(h) && s->rows[static_cast<size_t>(row)].image != I_IMAGECALLBACK)
    return s->rows[static_cast<size_t>(row)].image;
  if (!s->smallImages) return I_IMAGENONE;
  wchar_t buffer[4];
  return AskDisplayInfo(h, row, 0, LVIF_IMAGE, buffer, 4).item.iImage;
}

LPARAM ListViewRowParam(HWND h, int row) {
  auto* s = ListViewOf(h);
  if (ListViewOwnerData(h) || row < 0 || row >= ListViewCount(h)) return 0;
  return s->rows[static_cast<size_t>(row)].param;
}

namespace {

COLORREF Background(ListViewState* s) {
  return s->background == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : s->background;
}

DWORD CustomDraw(HWND h, NMLVCUSTOMDRAW& cd) {
  return static_cast<DWORD>(ListViewNotify(h, cd.nmcd.hdr));
}

NMLVCUSTOMDRAW DrawNote(HWND h, HDC dc, DWORD stage, RECT rc) {
  NMLVCUSTOMDRAW cd{};
  cd.nmcd.hdr = NMHDR{h, static_cast<UINT_PTR>(GetDlgCtrlID(h)), NM_CUSTOMDRAW};
  cd.nmcd.dwDrawStage = stage;
  cd.nmcd.hdc = dc;
  cd.nmcd.rc = rc;
  return cd;
}

void FillColour(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH b = CreateSolidBrush(colour);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

void DrawCell(HWND h, HDC dc, int row, int column, const RECT& cell, COLORREF text, COLORREF back, bool highlight) {
  auto* s = ListViewOf(h);
  int left = 0, right = 0, fmt = 0;
  ListViewColumnSpan(h, column, left, right, fmt);
  RECT area = cell;
  int cx = 0, cy = 0;
  // Only the first column shows images. Without an image list the size call fails and the text
  // gets the full cell.
  const bool images = column == 0 && ImageList_GetIconSize(s->smallImages, &cx, &cy);
  if (images) {
    const int image = ListViewRowImage(h, row);
    // The strip is reserved even for a row without an image, so texts line up, and it keeps the
    // list background, so the highlight starts to its right. A 16-pixel image takes 18 pixels and
    // the text begins 20 from the cell's left edge.
    RECT iconArea{area.left, area.top, area.left + cx + 2, area.bottom};
    FillColour(dc, iconArea, Background(s));
    if (image >= 0) ImageList_Draw(s->smallImages, image, dc, area.left + 1, area.top + (area.bottom - area.top - cy) / 2, ILD_TRANSPARENT);
    area.left += cx + 2;
  }
  FillColour(dc, area, highlight ? GetSysColor(COLOR_HIGHLIGHT) : back);
  // The column's position gives its place and alignment, but its subItem picks the text, and the
  // two may differ.
  const int subItem = s->columns[static_cast<size_t>(column)].subItem;
  RECT textRect{area.left + 2, area.top, area.right - 3, area.bottom};
  const UINT align = (fmt & HDF_JUSTIFYMASK) == HDF_RIGHT ? DT_RIGHT : (fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER : DT_LEFT;
  DrawControlText(h, dc, ListViewCellText(h, row, subItem), textRect, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
                  highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
}

void DrawRow(HWND h, HDC dc, int row, const RECT& bounds, const RECT& area, DWORD listAnswer) {
  auto* s = ListViewOf(h);
  const UINT state = ListViewStateOf(h, row);
  const bool showSel = s->focus || (StyleOf(h) & LVS_SHOWSELALWAYS);
  const bool selected = (state & LVIS_SELECTED) && showSel;
  if (StyleOf(h) & LVS_OWNERDRAWFIXED) {
    // The parent draws the whole row here. It is told of the selection even when the list lacks
    // focus, unlike the highlight drawn below.
    DRAWITEMSTRUCT dis{ODT_LISTVIEW, static_cast<UINT>(GetDlgCtrlID(h)), static_cast<UINT>(row), ODA_DRAWENTIRE,
                       static_cast<UINT>(((state & LVIS_SELECTED) ? ODS_SELECTED : 0) | ((state & LVIS_FOCUSED) && s->focus ? ODS_FOCUS : 0)),
                       h, dc, bounds, static_cast<ULONG_PTR>(ListViewRowParam(h, row))};
    if (HWND parent = GetParent(h)) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  NMLVCUSTOMDRAW item = DrawNote(h, dc, CDDS_ITEMPREPAINT, bounds);
  item.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
  item.nmcd.uItemState = ((state & LVIS_SELECTED) ? CDIS_SELECTED : 0) | ((state & LVIS_FOCUSED) ? CDIS_FOCUS : 0);
  item.nmcd.lItemlParam = ListViewRowParam(h, row);
  item.clrText = GetSysColor(COLOR_WINDOWTEXT);
  item.clrTextBk = Background(s);
  DWORD itemAnswer = CDRF_DODEFAULT;
  // Sent only if the parent asked for it at the list's prepaint stage. Colours it writes into item
  // become the defaults for all cells of the row.
  if (listAnswer & CDRF_NOTIFYITEMDRAW) itemAnswer = CustomDraw(h, item);
  if (itemAnswer & CDRF_SKIPDEFAULT) return;
  const bool fullRow = (s->exStyle & LVS_EX_FULLROWSELECT) != 0;
  FillColour(dc, bounds, Background(s));
  for (int c = 0; c < static_cast<int>(s->columns.size()); ++c) {
    int left = 0, right = 0, fmt = 0;
    if (!ListViewColumnSpan(h, c, left, right, fmt)) continue;
    RECT cell{left, bounds.top, right, bounds.bottom};
    COLORREF text = item.clrText, back = item.clrTextBk;
    if (itemAnswer & CDRF_NOTIFYSUBITEMDRAW) {
      // A copy, so colours set for one cell do not carry over to the next.
      NMLVCUSTOMDRAW sub = item;
      sub.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
      sub.nmcd.rc = cell;
      sub.iSubItem = c;
      if (CustomDraw(h, sub) & CDRF_SKIPDEFAULT) continue;
      text = sub.clrText;
      back = sub.clrTextBk;
    }
    RECT clip;
    if (!IntersectRect(&clip, &cell, &area)) continue;
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    DrawCell(h, dc, row, c, cell, text, back, selected && (c == 0 || fullRow));
    // Clipping only ever narrows, so without this reset the next column would intersect with this
    // cell and come out empty.
    SelectClipRgn(dc, nullptr);
  }
  if (s->exStyle & LVS_EX_GRIDLINES) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, bounds.left, bounds.bottom - 1, nullptr);
    LineTo(dc, bounds.right, bounds.bottom - 1);
    SelectObject(dc, old);
    DeleteObject(pen);
  }
  if ((state & LVIS_FOCUSED) && s->focus) {
    RECT fr = bounds;
    if (!fullRow) {
      int left = 0, right = 0, fmt = 0;
      ListViewColumnSpan(h, 0, left, right, fmt);
      fr.right = right;
    }
    DrawFocusRect(dc, &fr);
  }
  if (itemAnswer & CDRF_NOTIFYPOSTPAINT) {
    item.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
    CustomDraw(h, item);
  }
}

void DrawScrollBar(HDC dc, RECT bar, bool vertical, int first, int shown, int total) {
  FillRect(dc, &bar, GetSysColorBrush(COLOR_SCROLLBAR));
  const int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
  // With a length of 174 and 4 of 10 rows shown from row 3, the thumb is 69 long and starts at 105
  // * 3 / 6 = 52. At row 6 it starts at 105 and ends exactly at 174. The minimum of 8 keeps it
  // visible in long lists.
  const int thumb = std::max(8, length * shown / std::max(total, 1));
  const int span = std::max(1, total - shown);
  const int at = (length - thumb) * std::clamp(first, 0, span) / span;
  RECT t = vertical ? RECT{bar.left + 1, bar.top + at, bar.right - 1, bar.top + at + thumb}
                    : RECT{bar.left + at, bar.top + 1, bar.left + at + thumb, bar.bottom - 1};
  DrawFrameControl(dc, &t, DFC_BUTTON, DFCS_BUTTONPUSH);
}

}  // namespace

void ListViewPaint(HWND h) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  auto* s = ListViewOf(h);
  // Painting is still begun and ended with redraw off; otherwise the area would stay invalid and
  // WM_PAINT would keep coming.
  if (!s->redraw) {
    EndPaint(h, &ps);
    return;
  }
  RECT client;
  GetClientRect(h, &client);
  ListViewLayout l = ListViewLayoutOf(h);
  FillColour(dc, client, Background(s));
  NMLVCUSTOMDRAW whole = DrawNote(h, dc, CDDS_PREPAINT, client);
  const DWORD listAnswer = (StyleOf(h) & LVS_OWNERDRAWFIXED) ? CDRF_DODEFAULT : CustomDraw(h, whole);
  if (!(listAnswer & CDRF_SKIPDEFAULT)) {
    const int n = ListViewCount(h);
    for (int row = s->top, y = l.rows.top; row < n && y < l.rows.bottom; ++row, y += s->rowHeight) {
      // Spans all columns, shifted by the scroll offset, but reaches at least the right edge of
      // the row area. Offset 30, columns of 210 and an edge at 187 give -30 to 187.
      RECT bounds{-s->xOffset, y, std::max<int>(l.rows.right, l.totalWidth - s->xOffset), y + s->rowHeight};
      DrawRow(h, dc, row, bounds, l.rows, listAnswer);
    }
  }
  // Bars come after the rows because a partly visible last row, or columns wider than the area,
  // may have painted into their space. This one counts in rows, the horizontal one in pixels.
  if (l.vScroll)
    DrawScrollBar(dc, RECT{l.rows.right, l.rows.top, client.right, l.rows.bottom}, true, s->top,
                  ListViewVisibleRows(h), ListViewCount(h));
  if (l.hScroll)
    DrawScrollBar(dc, RECT{0, l.rows.bottom, l.rows.right, client.bottom}, false, s->xOffset,
                  l.rows.right - l.rows.left, l.totalWidth);
  // Comes last, so the parent can draw over rows and bars alike, and is sent even if it skipped
  // the default drawing.
  if (listAnswer & CDRF_NOTIFYPOSTPAINT) {
    whole.nmcd.dwDrawStage = CDDS_POSTPAINT;
    CustomDraw(h, whole);
  }
  EndPaint(h, &ps);
}

}  // namespace platform::ui
