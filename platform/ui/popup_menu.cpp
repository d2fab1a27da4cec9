// TrackPopupMenu: one window per open menu level, a capture on the first one and a message
// loop of its own that ends when a command is chosen or the menu is dismissed.
#include <algorithm>
#include <mutex>
#include <string>

#include "base/last_error.h"
#include "ui/control_common.h"
#include "ui/menu_impl.h"

namespace platform::ui {
namespace {

// Runs a popup menu as a modal loop over a stack of levels, each with its own window. The state
// lives on the stack of TrackPopupMenu and is reached by the window procedure through a
// thread-local pointer, which is non-null only while a menu is tracked. Mouse input is hit-tested
// against the levels from the deepest outwards, and keys act on the deepest one. Both end in
// Activate, which opens a further level or records a command and sets the done flag that stops the
// loop. Measuring, painting and hit-testing walk the items with the same heights and must stay in
// step.
constexpr LPCTSTR kPopupClass = L"#32768";
// Space kept left of the text for the tick, which is drawn from 3 to 11 pixels in and so fits.
constexpr int kCheckColumn = 14;
constexpr int kArrowColumn = 14;
constexpr int kSeparatorHeight = 7;

struct Level {
  HMENU menu = nullptr;
  HWND hwnd = nullptr;
  int hot = -1;  // highlighted item
};

struct Tracking {
  // Index 0 is the menu first opened, which holds the capture; the last entry is the deepest
  // submenu.
  std::vector<Level> levels;
  bool done = false;
  // Zero stands for no choice, so an item whose id is 0 ends the menu without a command being
  // posted.
  UINT chosen = 0;
  // The stylus that opened the menu (a tap-and-hold) is still down: its lift, wherever the
  // menu came to lie under it, chooses nothing; the menu waits for a tap.
  bool openingTouch = false;
};

thread_local Tracking* tTracking = nullptr;

int ItemHeight() {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  DeleteDC(dc);
  // Three pixels above and below the text: a font 13 high gives rows of 19.
  return (tm.tmHeight > 0 ? tm.tmHeight : 13) + 6;
}

int HeightOf(const MenuItem& i) { return (i.flags & MF_SEPARATOR) ? kSeparatorHeight : ItemHeight(); }

SIZE MeasureMenu(const MenuObject& m) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  // The width starts at 40 so that a menu with short or no texts still has a usable size.
  SIZE total{40, 0};
  for (const auto& i : m.items) {
    SIZE s{0, 0};
    if (!i.text.empty()) GetTextExtentPoint32(dc, i.text.c_str(), static_cast<int>(i.text.size()), &s);
    // A text 50 wide needs 50 + 14 + 14 + 4 = 82, or 84 with the border added below.
    total.cx = std::max<LONG>(total.cx, s.cx + kCheckColumn + kArrowColumn + 4);
    total.cy += HeightOf(i);
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  total.cx += 2;  // border
  total.cy += 2;
  return total;
}

// The item at a client point of a level window; -1 for none.
int ItemAt(const MenuObject& m, POINT client) {
  // Starts below the one-pixel border, as ItemRect does. With rows of 19, 7 and 19, y 0 gives -1,
  // y 19 the first item and y 20 the second. The x coordinate is not examined.
  int y = 1;
  for (size_t k = 0; k < m.items.size(); ++k) {
    int h = HeightOf(m.items[k]);
    if (client.y >= y && client.y < y + h) return static_cast<int>(k);
    y += h;
  }
  return -1;
}

RECT ItemRect(HWND hwnd, const MenuObject& m, int index) {
  RECT c;
  GetClientRect(hwnd, &c);
  int y = 1;
  for (int k = 0; k < index; ++k) y += HeightOf(m.items[static_cast<size_t>(k)]);
  // The index must name an existing item, as it is used without a check.
  return RECT{1, y, c.right - 1, y + HeightOf(m.items[static_cast<size_t>(index)])};
}

bool Selectable(const MenuItem& i) { return !(i.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)); }

void PaintLevel(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT c;
  GetClientRect(hwnd, &c);
  FillRect(dc, &c, GetSysColorBrush(COLOR_WINDOW));
  FrameRect(dc, &c, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // The window does not carry its menu, so the level is found by handle; if none matches, just the
  // background and frame are drawn.
  const Level* level = nullptr;
  if (tTracking)
    for (const auto& l : tTracking->levels)
      if (l.hwnd == hwnd) level = &l;
  auto m = level ? MenuOf(level->menu) : nullptr;
  if (m) {
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    for (size_t k = 0; k < m->items.size(); ++k) {
      const MenuItem& i = m->items[k];
      RECT r = ItemRect(hwnd, *m, static_cast<int>(k));
      if (i.flags & MF_SEPARATOR) {
        RECT line{r.left + 2, (r.top + r.bottom) / 2, r.right - 2, (r.top + r.bottom) / 2 + 1};
        FillRect(dc, &line, GetSysColorBrush(COLOR_GRAYTEXT));
        continue;
      }
      bool hot = static_cast<int>(k) == level->hot;
      bool grey = (i.flags & (MF_GRAYED | MF_DISABLED)) != 0;
      if (hot) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
      // Grey wins over the highlight colour, so a disabled item keeps its grey ink even when hot.
      COLORREF ink = grey ? GetSysColor(COLOR_GRAYTEXT)
                          : hot ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT);
      if (i.flags & MF_CHECKED) {
        // A tick drawn with lines: the font need not have one.
        HPEN pen = CreatePen(PS_SOLID, 2, ink);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        int cy = (r.top + r.bottom) / 2;
        MoveToEx(dc, r.left + 3, cy, nullptr);
        LineTo(dc, r.left + 6, cy + 3);
        LineTo(dc, r.left + 11, cy - 3);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
      }
      SetTextColor(dc, ink);
      RECT tr{r.left + kCheckColumn, r.top, r.right - kArrowColumn, r.bottom};
      DrawText(dc, i.text.c_str(), static_cast<int>(i.text.size()), &tr,
               DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      if (i.flags & MF_POPUP) {
        // The submenu mark: a small solid triangle pointing right.
        int cx = r.right - kArrowColumn / 2 - 2, cy = (r.top + r.bottom) / 2;
        // Four columns one pixel wide, 7, 5, 3 and 1 pixels high, centred on the same line.
        for (int d = 0; d < 4; ++d) {
          RECT bar{cx + d, cy - 3 + d, cx + d + 1, cy + 4 - d};
          HBRUSH b = CreateSolidBrush(ink);
          FillRect(dc, &bar, b);
          DeleteObject(b);
        }
      }
    }
    SelectObject(dc, oldFont);
  }
  EndPaint(hwnd, &ps);
}

// A menu window's text: its entries, one a line, the highlighted one marked "> ", so that
// whoever reads the window (a screenshot's text twin) reads what the menu shows.
std::wstring LevelText(HMENU menu, int hot) {
  auto m = MenuOf(menu);
  std::wstring text;
  for (size_t k = 0; m && k < m->items.size(); ++k) {
    const MenuItem& i = m->items[k];
    // Skipped entries still count in k, so the mark follows the item index and not the line: with
    // Cut, a separator and Paste, hot 2 marks the second line.
    if ((i.flags & MF_SEPARATOR) || i.text.empty()) continue;
    if (!text.empty()) text += L"\n";
    text += (static_cast<int>(k) == hot ? L"> " : L"") + i.text;
  }
  return text;
}

HWND OpenLevel(HMENU menu, int x, int y, UINT flags, HWND owner) {
  auto m = MenuOf(menu);
  SIZE s = MeasureMenu(*m);
  if (flags & TPM_RIGHTALIGN) x -= s.cx;
  else if (flags & TPM_CENTERALIGN) x -= s.cx / 2;
  if (flags & TPM_BOTTOMALIGN) y -= s.cy;
  else if (flags & TPM_VCENTERALIGN) y -= s.cy / 2;
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // Pulls the menu back onto the screen: on a screen 240 wide, a menu of width 84 asked for at 200
  // opens at 156. The outer max comes last, so a menu larger than the screen starts at 0.
  x = std::max(0, std::min<int>(x, sw - s.cx));
  y = std::max(0, std::min<int>(y, sh - s.cy));
  HWND hwnd = CreateWindowEx(WS_EX_TOPMOST, kPopupClass, LevelText(menu, -1).c_str(), WS_POPUP, x, y, s.cx, s.cy,
                             owner, nullptr, nullptr, nullptr);
  // Shown without being activated, so the owner's window stays the active one.
  if (hwnd) ShowWindow(hwnd, SW_SHOWNA);
  return hwnd;
}

void CloseLevelsAbove(size_t keep) {
  while (tTracking->levels.size() > keep) {
    HWND h = tTracking->levels.back().hwnd;
    // Removed from the list before its window is destroyed, so messages caused by the destruction
    // do not find a level for a dying window.
    tTracking->levels.pop_back();
    if (h) DestroyWindow(h);
  }
}

void Redraw(const Level& l) {
  // The window text carries the highlight mark too, so it has to change together with the picture.
  SetWindowText(l.hwnd, LevelText(l.menu, l.hot).c_str());
  InvalidateRect(l.hwnd, nullptr, TRUE);
}

// Opens the submenu of item `index` of level `depth` beside it.
void OpenSubmenu(size_t depth, int index) {
  Level& l = tTracking->levels[depth];
  auto m = MenuOf(l.menu);
  const MenuItem& i = m->items[static_cast<size_t>(index)];
  CloseLevelsAbove(depth + 1);
  if (!MenuOf(i.submenu)) return;
  RECT r = ItemRect(l.hwnd, *m, index);
  POINT topRight{r.right, r.top};
  ClientToScreen(l.hwnd, &topRight);
  SIZE s = MeasureMenu(*MenuOf(i.submenu));
  int x = topRight.x;
  // With a screen 240 wide, a right edge at 200 and a submenu of 84, 284 does not fit; a parent
  // starting at 116 then puts the submenu at 32.
  if (x + s.cx > GetSystemMetrics(SM_CXSCREEN)) {
    // No room on the right: open on the left of this level.
    RECT w;
    GetWindowRect(l.hwnd, &w);
    x = w.left - s.cx;
  }
  Level sub;
  sub.menu = i.submenu;
  sub.hwnd = OpenLevel(i.submenu, x, topRight.y, 0, GetWindow(tTracking->levels[0].hwnd, GW_OWNER));
  // This may move the vector's storage, so references to a level taken earlier, here or in a
  // caller, must not be used afterwards.
  tTracking->levels.push_back(sub);
}

// Acts on item `index` of level `depth`: opens a submenu or chooses a command.
void Activate(size_t depth, int index) {
  Level& l = tTracking->levels[depth];
  auto m = MenuOf(l.menu);
  if (!m || index < 0 || static_cast<size_t>(index) >= m->items.size()) return;
  const MenuItem& i = m->items[static_cast<size_t>(index)];
  if (!Selectable(i)) return;
  l.hot = index;
  Redraw(l);
  if (i.flags & MF_POPUP) {
    OpenSubmenu(depth, index);
    // A grown stack tells that a submenu was opened. It is reached through back() because the
    // reference l may no longer be valid; its first selectable item becomes hot.
    if (tTracking->levels.size() > depth + 1) {
      auto sm = MenuOf(tTracking->levels.back().menu);
      for (size_t k = 0; sm && k < sm->items.size(); ++k)
        if (Selectable(sm->items[k])) {
          tTracking->levels.back().hot = static_cast<int>(k);
          break;
        }
    }
    return;
  }
  tTracking->chosen = i.id;
  tTracking->done = true;
}

// The level and item under a screen point; false when the point lies outside every level.
bool HitTest(POINT screen, size_t& depth, int& index) {
  // Goes from the deepest level to the first, since a submenu may lie over its parent and must win
  // there.
  for (size_t d = tTracking->levels.size(); d-- > 0;) {
    RECT w;
    GetWindowRect(tTracking->levels[d].hwnd, &w);
    if (!PtInRect(&w, screen)) continue;
    POINT c = screen;
    ScreenToClient(tTracking->levels[d].hwnd, &c);
    auto m = MenuOf(tTracking->levels[d].menu);
    depth = d;
    index = m ? ItemAt(*m, c) : -1;
    return true;
  }
  return false;
}

void MoveHot(int step) {
  Level& l = tTracking->levels.back();
  auto m = MenuOf(l.menu);
  int n = m ? static_cast<int>(m->items.size()) : 0;
  for (int k = 1; k <= n; ++k) {
    // Wraps at both ends. With 3 items and none hot, down gives (-1 + 1 + 6) % 3 = 0 and up gives
    // (0 - 1 + 6) % 3 = 2; from item 2, down gives 0. Adding n * 2 keeps the left side from going
    // negative. An empty menu does not enter the loop, so there is no division by zero.
    int i = ((l.hot < 0 ? (step > 0 ? -1 : 0) : l.hot) + step * k + n * 2) % n;
    if (Selectable(m->items[static_cast<size_t>(i)])) {
      l.hot = i;
      Redraw(l);
      return;
    }
  }
}

LRESULT PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintLevel(hwnd);
      return 0;
    case WM_ERASEBKGND:
      // Claims the erase as done, because PaintLevel fills the whole client area itself.
      return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
      if (!tTracking || tTracking->done) return 0;
      const bool liftOfOpeningTouch = message == WM_LBUTTONUP && tTracking->openingTouch;
      // Cleared by the first press or lift, so at most one lift is swallowed.
      tTracking->openingTouch = false;
      if (liftOfOpeningTouch) return 0;
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // With the capture on the first level, points over other levels or outside the menu arrive
      // relative to that window, so they are turned into screen points before the hit test.
      ClientToScreen(hwnd, &p);
      size_t depth = 0;
      int index = -1;
      if (!HitTest(p, depth, index)) {
        if (message == WM_LBUTTONDOWN) tTracking->done = true;  // dismissed
        return 0;
      }
      if (index < 0) return 0;
      auto m = MenuOf(tTracking->levels[depth].menu);
      bool popup = m && (m->items[static_cast<size_t>(index)].flags & MF_POPUP);
      // Submenus open as the stylus goes down, commands are chosen as it comes up.
      if ((message == WM_LBUTTONDOWN) == popup) Activate(depth, index);
      else if (message == WM_LBUTTONDOWN && Selectable(m->items[static_cast<size_t>(index)])) {
        // Pressing a command merely highlights it and closes deeper submenus; the choice waits for
        // the lift, so the stylus can still slide off.
        CloseLevelsAbove(depth + 1);
        tTracking->levels[depth].hot = index;
        Redraw(tTracking->levels[depth]);
      }
      return 0;
    }
    case WM_KEYDOWN: {
      if (!tTracking || tTracking->done) return 0;
      size_t depth = tTracking->levels.size() - 1;
      switch (wParam) {
        case VK_UP: MoveHot(-1); break;
        case VK_DOWN: MoveHot(1); break;
        case VK_RIGHT: {
          auto m = MenuOf(tTracking->levels[depth].menu);
          int hot = tTracking->levels[depth].hot;
          if (m && hot >= 0 && (m->items[static_cast<size_t>(hot)].flags & MF_POPUP)) Activate(depth, hot);
          break;
        }
        case VK_RETURN:
          if (tTracking->levels[depth].hot >= 0) Activate(depth, tTracking->levels[depth].hot);
          break;
        case VK_LEFT:
        case VK_ESCAPE:
          if (depth == 0) {
            if (wParam == VK_ESCAPE) tTracking->done = true;
          } else {
            // Keeping depth levels drops just the deepest one, since depth is its index.
            CloseLevelsAbove(depth);
          }
          break;
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Losing the capture to another window dismisses the menu, as taps outside would no longer
      // be seen.
      if (tTracking && !tTracking->levels.empty() && hwnd == tTracking->levels[0].hwnd &&
          reinterpret_cast<HWND>(lParam) != hwnd)
        tTracking->done = true;
      return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

bool IsTrackingPopupMenu() { return tTracking != nullptr; }

HWND PopupMenuInFront() {
  return tTracking != nullptr && !tTracking->levels.empty() ? tTracking->levels.back().hwnd : nullptr;
}

}  // namespace platform::ui

using namespace platform::ui;

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  if (!MenuOf(menu) || tTracking) {
    SetLastError(tTracking ? ERROR_INVALID_PARAMETER : ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = &PopupProc;
    wc.lpszClassName = kPopupClass;
    RegisterClass(&wc);
  });
  if (owner && !(flags & TPM_NONOTIFY))
    SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  Tracking tracking;
  // A negative value means the high bit is set, that is, the button is down at this moment.
  tracking.openingTouch = GetAsyncKeyState(VK_LBUTTON) < 0;
  tTracking = &tracking;
  Level first;
  first.menu = menu;
  first.hwnd = OpenLevel(menu, x, y, flags, owner ? TopLevelOf(owner) : nullptr);
  if (!first.hwnd) {
    tTracking = nullptr;
    return FALSE;
  }
  tracking.levels.push_back(first);
  HWND oldFocus = GetFocus();
  SetFocus(first.hwnd);
  SetCapture(first.hwnd);
  MSG msg;
  while (!tracking.done) {
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      // GetMessage has already cleared the quit flag, so it is set again with the same code;
      // otherwise the outer loop would keep running.
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the loops outside
      tracking.chosen = 0;
      break;
    }
    // Keys go to the menu, whichever window had the focus.
    if (msg.message >= WM_KEYDOWN && msg.message <= WM_SYSKEYUP) msg.hwnd = first.hwnd;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // Also set after a quit, so that button, key and capture messages during the teardown are
  // ignored or change nothing.
  tracking.done = true;
  if (GetCapture() == first.hwnd) ReleaseCapture();
  // Must run before the pointer is cleared, because it reaches the levels through tTracking.
  CloseLevelsAbove(0);
  tTracking = nullptr;
  if (oldFocus && IsWindow(oldFocus)) SetFocus(oldFocus);
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(tracking.chosen);
  // Posted and not sent, so the owner handles the command from its own loop after the menu has
  // gone. A dismissed menu posts nothing and still returns TRUE.
  if (tracking.chosen && owner) PostMessage(owner, WM_COMMAND, MAKEWPARAM(tracking.chosen, 0), 0);
  return TRUE;
}
