// What a window does with a message its procedure leaves to DefWindowProc.
#include <algorithm>

#include "ui/window_impl.h"

using namespace platform::ui;

namespace {

// Class backgrounds may be a system colour index plus one, as the native API allows.
HBRUSH BackgroundBrush(HBRUSH brush) {
  auto value = reinterpret_cast<std::uintptr_t>(brush);
  if (value > 0 && value <= 31) return GetSysColorBrush(static_cast<int>(value - 1));
  return brush;
}

}  // namespace

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT: {
      {
        std::lock_guard<std::recursive_mutex> lock(TreeLock());
        Window* w = FindLocked(hwnd);
        if (!w) return FALSE;
        w->text = lParam ? reinterpret_cast<LPCTSTR>(lParam) : L"";
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case WM_GETTEXT: {
      std::lock_guard<std::recursive_mutex> lock(TreeLock());
      Window* w = FindLocked(hwnd);
      auto* out = reinterpret_cast<LPTSTR>(lParam);
      int max = static_cast<int>(wParam);
      if (!w || !out || max <= 0) return 0;
      int n = std::min<int>(static_cast<int>(w->text.size()), max - 1);
      std::copy_n(w->text.c_str(), n, out);
      out[n] = 0;
      return n;
    }
    case WM_GETTEXTLENGTH: {
      std::lock_guard<std::recursive_mutex> lock(TreeLock());
      Window* w = FindLocked(hwnd);
      return w ? static_cast<LRESULT>(w->text.size()) : 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush;
      {
        std::lock_guard<std::recursive_mutex> lock(TreeLock());
        Window* w = FindLocked(hwnd);
        if (!w) return 0;
        brush = BackgroundBrush(w->background);
      }
      if (!brush) return 0;
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
      return 1;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SETFONT: {
      {
        std::lock_guard<std::recursive_mutex> lock(TreeLock());
        Window* w = FindLocked(hwnd);
        if (!w) return 0;
        w->font = reinterpret_cast<HFONT>(wParam);
      }
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_SETICON:
    case WM_GETICON: {
      std::lock_guard<std::recursive_mutex> lock(TreeLock());
      Window* w = FindLocked(hwnd);
      if (!w) return 0;
      HICON& slot = w->icons[wParam == ICON_SMALL ? ICON_SMALL : ICON_BIG];
      HICON previous = slot;
      if (message == WM_GETICON) return reinterpret_cast<LRESULT>(previous);
      slot = reinterpret_cast<HICON>(lParam);
      return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETFONT: {
      std::lock_guard<std::recursive_mutex> lock(TreeLock());
      Window* w = FindLocked(hwnd);
      return w ? reinterpret_cast<LRESULT>(w->font) : 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORSCROLLBAR: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
  }
  return 0;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}
