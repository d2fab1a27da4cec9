// The header control: a row of column titles with widths, alignment, images left or right
// of the text, owner-drawn items (WM_DRAWITEM with ODT_HEADER to the parent) and a pressed
// look while a button-style item is held; a tap on an item notifies HDN_ITEMCLICK.
#include <algorithm>
#include <vector>

#include "ui/control_common.h"
#include "ui/list_view.h"

namespace platform::ui {
namespace {

struct HeaderItem {
  std::wstring text;
  int width = 0;
  int fmt = HDF_LEFT | HDF_STRING;
  LPARAM param = 0;
  // -1 means no image, even when `fmt` has HDF_IMAGE.
  int image = -1;
};

struct HeaderState : ControlState {
  std::vector<HeaderItem> items;
  HIMAGELIST images = nullptr;
  // -1 when nothing is held, the index when an item is held and drawn pressed, and -2 - index when
  // it is held without the pressed look. Item 3 is then stored as -5, and -2 - (-5) gives 3 back.
  int pressed = -1;
  int offset = 0;  // horizontal scroll of the list the header belongs to
};

HeaderState* St(HWND h) { return ControlOf<HeaderState>(h); }

bool Valid(const HeaderState* s, int index) {
  return index >= 0 && index < static_cast<int>(s->items.size());
}

// Adds up the widths before the item, starting at minus the scroll offset. With widths 50, 70 and
// 40 and an offset of 20, item 2 spans 100 to 140. The index is not checked here, so callers must
// pass a valid one.
RECT ItemRect(HWND h, int index) {
  auto* s = St(h);
  RECT client;
  GetClientRect(h, &client);
  int x = -s->offset;
  for (int i = 0; i < index; ++i) x += s->items[static_cast<size_t>(i)].width;
  return RECT{x, 0, x + s->items[static_cast<size_t>(index)].width, client.bottom};
}

// PtInRect leaves out the right and bottom edges, so a point on the border of two items belongs to
// the right one, and an item of width 0 cannot be hit.
int HitItem(HWND h, POINT p) {
  auto* s = St(h);
  for (int i = 0; i < static_cast<int>(s->items.size()); ++i) {
    RECT r = ItemRect(h, i);
    if (PtInRect(&r, p)) return i;
  }
  return -1;
}

void DrawItem(HWND h, HDC dc, int index) {
  auto* s = St(h);
  const HeaderItem& item = s->items[static_cast<size_t>(index)];
  RECT r = ItemRect(h, index);
  const bool pressed = index == s->pressed;
  // The parent draws the whole item over the plain background that Paint has laid down; none of
  // the drawing below applies.
  if (item.fmt & HDF_OWNERDRAW) {
    DRAWITEMSTRUCT dis{ODT_HEADER, static_cast<UINT>(GetDlgCtrlID(h)), static_cast<UINT>(index),
                       ODA_DRAWENTIRE, static_cast<UINT>(pressed ? ODS_SELECTED : 0), h, dc, r,
                       static_cast<ULONG_PTR>(item.param)};
    if (HWND parent = GetParent(h)) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  RECT edge = r;
  DrawEdge(dc, &edge, pressed ? BDR_SUNKENOUTER : EDGE_RAISED, BF_RECT);
  RECT text{r.left + 4, r.top, r.right - 4, r.bottom};
  // Moving the content by one pixel goes with the sunken edge to make the item look pushed in.
  if (pressed) OffsetRect(&text, 1, 1);
  int cx = 0, cy = 0;
  // The size query also sets `cx` and `cy` for the placement below; if it fails, the item is drawn
  // as text alone.
  const bool image = (item.fmt & HDF_IMAGE) && item.image >= 0 && ImageList_GetIconSize(s->images, &cx, &cy);
  if (image) {
    const int y = text.top + (text.bottom - text.top - cy) / 2;
    if (item.fmt & HDF_BITMAP_ON_RIGHT) {
      SIZE extent{};
      // The text must be measured in the control's own font, or the image would not sit beside the
      // text as drawn.
      HGDIOBJ old = SelectObject(dc, FontOf(h));
      GetTextExtentPoint32(dc, item.text.c_str(), static_cast<int>(item.text.size()), &extent);
      SelectObject(dc, old);
      // The image follows the text by 4 pixels but stays inside the item. With text from 4 to 96
      // and an image 16 wide, an extent of 30 puts it at 38, while an extent of 100 puts it at 80
      // and the text is cut off at 78.
      const int x = std::min<int>(text.left + extent.cx + 4, text.right - cx);
      ImageList_Draw(s->images, item.image, dc, x, y, ILD_TRANSPARENT);
      text.right = x - 2;
    } else {
      ImageList_Draw(s->images, item.image, dc, text.left, y, ILD_TRANSPARENT);
      text.left += cx + 2;
    }
  }
  UINT align = (item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT ? DT_RIGHT
               : (item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                             : DT_LEFT;
  DrawControlText(h, dc, item.text, text, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
                  GetSysColor(COLOR_BTNTEXT));
}

// Fills the whole client area itself, which is why WM_ERASEBKGND can answer 1 without drawing.
void Paint(HWND h) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT r;
  GetClientRect(h, &r);
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  auto* s = St(h);
  for (int i = 0; i < static_cast<int>(s->items.size()); ++i) {
    RECT ir = ItemRect(h, i);
    // Keeps long text and the parent's own drawing inside the item. The clip is cleared after each
    // item, because intersecting can only shrink it and the next item would vanish.
    IntersectClipRect(dc, ir.left, ir.top, ir.right, ir.bottom);
    DrawItem(h, dc, i);
    SelectClipRgn(dc, nullptr);
  }
  EndPaint(h, &ps);
}

// Copies what `mask` asks for from `item` into `out`.
void GetItem(const HeaderItem& item, HDITEM* out) {
  if (out->mask & HDI_WIDTH) out->cxy = item.width;
  if (out->mask & HDI_FORMAT) out->fmt = item.fmt;
  if (out->mask & HDI_LPARAM) out->lParam = item.param;
  if (out->mask & HDI_IMAGE) out->iImage = item.image;
  if ((out->mask & HDI_TEXT) && out->pszText && out->cchTextMax > 0) {
    // Text is cut to fit with its terminator: a cchTextMax of 10 carries at most 9 characters.
    size_t n = std::min(item.text.size(), static_cast<size_t>(out->cchTextMax - 1));
    std::copy_n(item.text.begin(), n, out->pszText);
    out->pszText[n] = L'\0';
  }
}

// Fields outside the mask keep their values, so an inserted item keeps HeaderItem's defaults for
// whatever the caller left out.
void SetItem(HeaderItem& item, const HDITEM* in) {
  if (in->mask & HDI_WIDTH) item.width = std::max(0, in->cxy);
  if (in->mask & HDI_FORMAT) item.fmt = in->fmt;
  if (in->mask & HDI_LPARAM) item.param = in->lParam;
  if (in->mask & HDI_IMAGE) item.image = in->iImage;
  // LPSTR_TEXTCALLBACK is a marker and not the address of a string, so it must not be read; the
  // old text stays.
  if ((in->mask & HDI_TEXT) && in->pszText && in->pszText != LPSTR_TEXTCALLBACK) item.text = in->pszText;
}

void NotifyClick(HWND h, int index) {
  NMHEADER nm{};
  nm.hdr = NMHDR{h, static_cast<UINT_PTR>(GetDlgCtrlID(h)), HDN_ITEMCLICK};
  nm.iItem = index;
  nm.iButton = 0;
  if (HWND parent = GetParent(h))
    SendMessage(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

}  // namespace

// The list view scrolls its header sideways with its rows.
void SetHeaderOffset(HWND header, int offset) {
  if (auto* s = ControlOf<HeaderState>(header)) {
    s->offset = offset;
    InvalidateRect(header, nullptr, TRUE);
  }
}

LRESULT HeaderProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* s = St(h);
  // Holds an item index just for the HDM_ messages that pass one; mouse messages use wParam
  // otherwise.
  const int index = static_cast<int>(wParam);
  switch (message) {
    case WM_PAINT:
      Paint(h);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN: {
      int hit = HitItem(h, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (hit < 0) return 0;
      s->pressed = (StyleOf(h) & HDS_BUTTONS) ? hit : -1;
      // With the capture the header also receives a button release outside its window, so an item
      // cannot stay held.
      SetCapture(h);
      InvalidateRect(h, nullptr, TRUE);
      // Recorded after the repaint request; DrawItem compares with the plain index, so a negative
      // value draws no item as pressed.
      if (!(StyleOf(h) & HDS_BUTTONS)) s->pressed = -2 - hit;  // held, but not drawn pressed
      return 0;
    }
    case WM_LBUTTONUP: {
      if (GetCapture() == h) ReleaseCapture();
      // Decodes either form of `pressed` before it is reset. A click is reported only if the
      // release falls on the item that was pressed, so sliding off cancels it.
      const int held = s->pressed >= 0 ? s->pressed : (s->pressed <= -2 ? -2 - s->pressed : -1);
      s->pressed = -1;
      InvalidateRect(h, nullptr, TRUE);
      if (held >= 0 && HitItem(h, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == held)
        NotifyClick(h, held);
      return 0;
    }
    case HDM_GETITEMCOUNT:
      return static_cast<LRESULT>(s->items.size());
    case HDM_INSERTITEM: {
      auto* in = reinterpret_cast<const HDITEM*>(lParam);
      if (!in || index < 0) return -1;
      HeaderItem item;
      SetItem(item, in);
      // An index past the end appends: 99 in a header of two items inserts at 2, and 2 is
      // returned.
      const int at = std::min(index, static_cast<int>(s->items.size()));
      s->items.insert(s->items.begin() + at, item);
      InvalidateRect(h, nullptr, TRUE);
      return at;
    }
    case HDM_DELETEITEM:
      if (!Valid(s, index)) return FALSE;
      s->items.erase(s->items.begin() + index);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case HDM_GETITEM:
      if (!Valid(s, index) || !lParam) return FALSE;
      GetItem(s->items[static_cast<size_t>(index)], reinterpret_cast<HDITEM*>(lParam));
      return TRUE;
    case HDM_SETITEM:
      if (!Valid(s, index) || !lParam) return FALSE;
      SetItem(s->items[static_cast<size_t>(index)], reinterpret_cast<const HDITEM*>(lParam));
      InvalidateRect(h, nullptr, TRUE);
      // Unlike an insertion or deletion, a change to an item also repaints the parent.
      if (HWND parent = GetParent(h)) InvalidateRect(parent, nullptr, TRUE);
      return TRUE;
    case HDM_GETITEMRECT:
      if (!Valid(s, index) || !lParam) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = ItemRect(h, index);
      return TRUE;
    case HDM_HITTEST: {
      auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam);
      if (!info) return -1;
      info->iItem = HitItem(h, info->pt);
      info->flags = info->iItem >= 0 ? HHT_ONHEADER : HHT_NOWHERE;
      return info->iItem;
    }
    case HDM_SETIMAGELIST: {
      HIMAGELIST old = s->images;
      auto list = reinterpret_cast<HIMAGELIST>(lParam);
      // Anything that is not an image list clears the images. The previous list is returned and
      // not destroyed, so it remains the caller's to manage.
      s->images = IsImageList(list) ? list : nullptr;
      InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case HDM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(s->images);
  }
  return DefWindowProc(h, message, wParam, lParam);
}

}  // namespace platform::ui
