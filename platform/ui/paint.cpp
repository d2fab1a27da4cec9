// Invalidation and painting. Every window draws into the screen surface through a window
// DC that covers its client area, clipped at each drawing to the parts that top-level
// windows in front leave seen (window_clip.cpp). Within one top-level window nothing is
// clipped: windows paint in painting order (a parent before its children), and when a
// window has painted, the windows of its own tree above it that overlap what it painted
// are invalidated so that they draw themselves again on top.
#include <algorithm>
#include <cwchar>
#include <string>

#include "gdi/surface.h"
#include "ui/window_impl.h"

namespace platform::ui {
namespace {

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r;
  if (!IntersectRect(&r, &a, &b)) return RECT{};
  return r;
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Visible part of a window's client area on the screen.
RECT VisibleClientLocked(HWND hwnd) {
  RECT vis = ClientScreenRectOf(hwnd);
  RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  vis = Intersect(vis, screen);
  Window* w = FindLocked(hwnd);
  for (Window* p = w ? FindLocked(w->parent) : nullptr; p; p = FindLocked(p->parent))
    vis = Intersect(vis, ClientScreenRectOf(p->hwnd));
  return vis;
}

void InvalidateLocked(Window* w, const RECT* rect, bool erase) {
  RECT client = ClientScreenRectOf(w->hwnd);
  OffsetRect(&client, -client.left, -client.top);
  RECT r = rect ? Intersect(*rect, client) : client;
  if (Empty(r)) return;
  if (w->invalid) {
    UnionRect(&w->update, &w->update, &r);
  } else {
    w->update = r;
    w->invalid = true;
  }
  w->erase = w->erase || erase;
}

// Invalidates what windows later in painting order than `after` (all windows when it is
// null; only those of its own top-level window otherwise, as the others are never painted
// over) show of the screen rectangle.
void InvalidateAboveLocked(HWND after, const RECT& screen) {
  std::vector<HWND> order;
  PaintOrderLocked(order);
  auto it = after ? std::find(order.begin(), order.end(), after) : order.begin();
  if (it == order.end()) return;
  const HWND tree = after ? TopLevelOf(after) : nullptr;
  if (after) ++it;
  for (; it != order.end(); ++it) {
    if (tree != nullptr && TopLevelOf(*it) != tree) continue;
    RECT windowScreen = ScreenRectOf(*it);
    RECT hit = Intersect(windowScreen, screen);
    if (Empty(hit)) continue;
    Window* w = FindLocked(*it);
    RECT client = ClientScreenRectOf(*it);
    if (!EqualRect(&windowScreen, &client)) {
      InvalidateLocked(w, nullptr, true);  // the border needs drawing again too
      continue;
    }
    OffsetRect(&hit, -client.left, -client.top);
    InvalidateLocked(w, &hit, true);
  }
}

// Where no window lies the screen shows black, as it does before any window has drawn.
constexpr COLORREF kDesktopColour = RGB(0, 0, 0);

// Paints the desktop background over the parts of a screen rectangle that no visible
// top-level window covers: nothing else would ever draw there again after a window that
// lay there hid, moved or went away.
void PaintUncoveredDesktopLocked(const RECT& screen) {
  std::vector<RECT> uncovered{screen};
  for (HWND h : TopLevelLocked()) {
    if (uncovered.empty()) return;
    if (!IsVisibleLocked(h)) continue;
    RECT window = ScreenRectOf(h);
    std::vector<RECT> rest;
    for (const RECT& piece : uncovered) SubtractRect(piece, window, rest);
    uncovered = std::move(rest);
  }
  if (uncovered.empty()) return;
  HDC dc = MakeWindowDC(nullptr, false);
  HBRUSH brush = CreateSolidBrush(kDesktopColour);
  for (const RECT& piece : uncovered) FillRect(dc, &piece, brush);
  DeleteObject(brush);
  DeleteDC(dc);
}

// The caption bar: the window's title, bold, in the caption colours.
void DrawCaption(HDC dc, const RECT& bar, const std::wstring& title) {
  FillRect(dc, &bar, GetSysColorBrush(COLOR_ACTIVECAPTION));
  LOGFONT lf{};
  lf.lfHeight = -11;
  lf.lfWeight = FW_BOLD;
  wcsncpy(lf.lfFaceName, L"Tahoma", LF_FACESIZE - 1);
  HFONT font = CreateFontIndirect(&lf);
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
  RECT text = bar;
  InflateRect(&text, -3, 0);
  DrawText(dc, title.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
  DeleteObject(font);
}

void DrawBorder(HWND hwnd) {
  DWORD style, exStyle;
  int caption;
  std::wstring title;
  {
    std::lock_guard<std::recursive_mutex> lock(TreeLock());
    Window* w = FindLocked(hwnd);
    style = w->style;
    exStyle = w->exStyle;
    caption = CaptionHeightOf(w->style, w->parent == nullptr, w->desktop);
    if (caption) title = w->text;
  }
  int b = BorderOf(style, exStyle);
  if (b == 0 && caption == 0) return;
  HDC dc = GetWindowDC(hwnd);
  RECT r = ScreenRectOf(hwnd);
  OffsetRect(&r, -r.left, -r.top);
  if (b == 2) {
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
  } else if (b == 1) {
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  if (caption) DrawCaption(dc, RECT{b, b, r.right - b, b + caption}, title);
  ReleaseDC(hwnd, dc);
}

}  // namespace

void InvalidateScreenArea(const RECT& screen) {
  {
    std::lock_guard<std::recursive_mutex> lock(TreeLock());
    PaintUncoveredDesktopLocked(screen);
    InvalidateAboveLocked(nullptr, screen);
  }
  std::vector<HWND> order;
  {
    std::lock_guard<std::recursive_mutex> lock(TreeLock());
    PaintOrderLocked(order);
  }
  for (HWND h : order) WakeOwner(h);
}

// A DC over the client area of `hwnd` (the whole window with `whole`), clipped to what the
// window's ancestors show and, at each drawing, to what windows in front leave seen.
HDC MakeWindowDC(HWND hwnd, bool whole) {
  ClipWindowDrawing();
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  HBITMAP screen = platform::gdi::ScreenSurface();
  if (!hwnd) {
    RECT all{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return platform::gdi::CreateSurfaceDC(screen, all);
  }
  if (!FindLocked(hwnd)) return nullptr;
  RECT area = whole ? ScreenRectOf(hwnd) : ClientScreenRectOf(hwnd);
  HDC dc = platform::gdi::CreateSurfaceDC(screen, area, hwnd);
  RECT vis = VisibleClientLocked(hwnd);
  if (whole) {
    Window* w = FindLocked(hwnd);
    vis = w->parent ? Intersect(area, VisibleClientLocked(w->parent)) : area;
  }
  OffsetRect(&vis, -area.left, -area.top);
  IntersectClipRect(dc, vis.left, vis.top, std::max(vis.left, vis.right),
                    std::max(vis.top, vis.bottom));
  return dc;
}

}  // namespace platform::ui

using namespace platform::ui;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!hwnd) {
    RECT all{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    InvalidateScreenArea(all);
    return TRUE;
  }
  {
    std::lock_guard<std::recursive_mutex> lock(TreeLock());
    Window* w = FindLocked(hwnd);
    if (!w) return FALSE;
    InvalidateLocked(w, rect, erase != FALSE);
  }
  WakeOwner(hwnd);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  Window* w = FindLocked(hwnd);
  if (!w) return FALSE;
  if (!rect) {
    w->invalid = false;
  } else {
    RECT hole = Intersect(w->update, *rect);
    if (EqualRect(&hole, &w->update)) w->invalid = false;
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  Window* w = FindLocked(hwnd);
  if (!w) return FALSE;
  if (rect) *rect = w->invalid ? w->update : RECT{};
  return w->invalid ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  // Paint the window, then whatever of its own children its painting covered.
  for (int guard = 0; guard < 256; ++guard) {
    HWND next = nullptr;
    {
      std::lock_guard<std::recursive_mutex> lock(TreeLock());
      std::vector<HWND> order;
      PaintOrderLocked(order);
      for (HWND h : order) {
        Window* w = FindLocked(h);
        if (w->invalid && (h == hwnd || IsChild(hwnd, h)) && IsVisibleLocked(h)) {
          next = h;
          break;
        }
      }
    }
    if (!next) break;
    SendMessage(next, WM_PAINT, 0, 0);
    std::lock_guard<std::recursive_mutex> lock(TreeLock());
    if (Window* w = FindLocked(next)) w->invalid = false;
  }
  return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags) {
  if (flags & RDW_INVALIDATE) InvalidateRect(hwnd, rect, (flags & RDW_ERASE) != 0);
  if (flags & RDW_UPDATENOW) UpdateWindow(hwnd);
  return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  if (!paint) return nullptr;
  bool erase;
  RECT update;
  {
    std::lock_guard<std::recursive_mutex> lock(TreeLock());
    Window* w = FindLocked(hwnd);
    if (!w) return nullptr;
    RECT client;
    GetClientRect(hwnd, &client);
    update = w->invalid ? w->update : client;
    erase = w->invalid ? w->erase : false;
    w->invalid = false;
    w->erase = false;
  }
  DrawBorder(hwnd);
  *paint = PAINTSTRUCT{};
  paint->rcPaint = update;
  paint->hdc = MakeWindowDC(hwnd, false);
  IntersectClipRect(paint->hdc, update.left, update.top, update.right, update.bottom);
  paint->fErase = TRUE;
  if (erase) {
    platform::gdi::SetDrawingGround(paint->hdc, true);
    if (SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0)) paint->fErase = FALSE;
    platform::gdi::SetDrawingGround(paint->hdc, false);
  }
  return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  DeleteDC(paint->hdc);
  {
    std::lock_guard<std::recursive_mutex> lock(TreeLock());
    if (!FindLocked(hwnd)) return FALSE;
    RECT client = ClientScreenRectOf(hwnd);
    RECT painted = paint->rcPaint;
    OffsetRect(&painted, client.left, client.top);
    InvalidateAboveLocked(hwnd, painted);
  }
  return TRUE;
}

HDC GetDC(HWND hwnd) { return MakeWindowDC(hwnd, false); }
HDC GetWindowDC(HWND hwnd) { return MakeWindowDC(hwnd, true); }

int ReleaseDC(HWND, HDC hdc) { return DeleteDC(hdc) ? 1 : 0; }
