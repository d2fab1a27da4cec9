// The static control: text (left, centred, right, no-wrap), a bitmap, or owner-drawn; with
// SS_NOTIFY it reports taps as STN_CLICKED. A bitmap static made with a text (a dialog
// template's "#131") shows that bitmap resource and frees it when it goes.
#include "ui/control_common.h"
#include "ui/resources.h"

namespace platform::ui {
namespace {

struct StaticState : ControlState {
  HBITMAP bitmap = nullptr;
  HBITMAP loaded = nullptr;  // loaded from the window text at creation; owned
  bool pressed = false;
};

void PaintStatic(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  DWORD style = StyleOf(hwnd);
  DWORD type = style & SS_TYPEMASK;
  if (type == SS_OWNERDRAW) {
    DRAWITEMSTRUCT dis{ODT_STATIC, static_cast<UINT>(GetDlgCtrlID(hwnd)), 0, ODA_DRAWENTIRE,
                       IsWindowEnabled(hwnd) ? 0u : static_cast<UINT>(ODS_DISABLED), hwnd, dc, r, 0};
    SendMessage(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    EndPaint(hwnd, &ps);
    return;
  }
  HBRUSH brush = PrepareColours(hwnd, dc, WM_CTLCOLORSTATIC);
  COLORREF text = GetTextColor(dc);
  if (brush) FillRect(dc, &r, brush);
  if (style & SS_SUNKEN) {
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  }
  if (type == SS_BITMAP) {
    if (HBITMAP bmp = ControlOf<StaticState>(hwnd)->bitmap) {
      BITMAP bm{};
      GetObject(bmp, sizeof(bm), &bm);
      int x = 0, y = 0;
      if (style & SS_CENTERIMAGE) {
        x = (r.right - bm.bmWidth) / 2;
        y = (r.bottom - bm.bmHeight) / 2;
      }
      HDC mem = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(mem, bmp);
      BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
      SelectObject(mem, old);
      DeleteDC(mem);
    }
  } else {
    UINT format = DT_NOPREFIX;
    switch (type) {
      case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
      case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
      case SS_LEFTNOWORDWRAP: format |= DT_LEFT | DT_SINGLELINE; break;
      default: format |= DT_LEFT | DT_WORDBREAK; break;
    }
    if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    DrawControlText(hwnd, dc, TextOf(hwnd), r, format,
                    IsWindowEnabled(hwnd) ? text : GetSysColor(COLOR_GRAYTEXT));
  }
  EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const std::wstring name = TextOf(hwnd);
      if ((StyleOf(hwnd) & SS_TYPEMASK) == SS_BITMAP && !name.empty()) {
        auto* s = ControlOf<StaticState>(hwnd);
        s->bitmap = s->loaded = LoadBitmap(nullptr, name.c_str());
      }
      break;
    }
    case WM_NCDESTROY:
      if (auto* s = ControlOf<StaticState>(hwnd); s && s->loaded) {
        DeleteObject(s->loaded);
        s->loaded = nullptr;
      }
      break;
    case WM_PAINT:
      PaintStatic(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painted with the parent's colours in WM_PAINT
    case STM_SETIMAGE: {
      auto* s = ControlOf<StaticState>(hwnd);
      HBITMAP old = s->bitmap;
      s->bitmap = reinterpret_cast<HBITMAP>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
      return reinterpret_cast<LRESULT>(ControlOf<StaticState>(hwnd)->bitmap);
    case WM_LBUTTONDOWN:
      ControlOf<StaticState>(hwnd)->pressed = true;
      return 0;
    case WM_LBUTTONUP: {
      auto* s = ControlOf<StaticState>(hwnd);
      bool was = s->pressed;
      s->pressed = false;
      if (was && (StyleOf(hwnd) & SS_NOTIFY)) NotifyParent(hwnd, STN_CLICKED);
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      if (StyleOf(hwnd) & SS_NOTIFY) NotifyParent(hwnd, STN_DBLCLK);
      return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace platform::ui
