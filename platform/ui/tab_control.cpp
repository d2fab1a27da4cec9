// The tab control window.
#include "ui/tab_control.h"

#include <mutex>
#include <string>
#include <vector>

#include "ui/control_common.h"

namespace platform::ui {
namespace {

struct TabState : ControlState {
  std::vector<std::wstring> texts;
  int selected = -1;
};

std::vector<RECT> TabRects(HWND tab, const TabState& s) {
  std::vector<RECT> rects;
  RECT c;
  GetClientRect(tab, &c);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, FontOf(tab));
  int x = 0;
  for (const auto& t : s.texts) {
    SIZE sz{0, 0};
    GetTextExtentPoint32(dc, t.c_str(), static_cast<int>(t.size()), &sz);
    rects.push_back(RECT{x, 0, x + sz.cx + 10, c.bottom});
    x += sz.cx + 10;
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return rects;
}

void Notify(HWND tab, UINT code, LRESULT* result) {
  NMHDR n{tab, static_cast<UINT_PTR>(GetDlgCtrlID(tab)), code};
  LRESULT r = SendMessage(GetParent(tab), WM_NOTIFY, n.idFrom, reinterpret_cast<LPARAM>(&n));
  if (result) *result = r;
}

void Paint(HWND tab) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(tab, &ps);
  auto* s = ControlOf<TabState>(tab);
  RECT c;
  GetClientRect(tab, &c);
  FillRect(dc, &c, GetSysColorBrush(COLOR_BTNFACE));
  RECT line{0, 0, c.right, 1};
  FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
  auto rects = TabRects(tab, *s);
  for (size_t k = 0; k < rects.size(); ++k) {
    RECT r = rects[k];
    bool sel = static_cast<int>(k) == s->selected;
    if (sel) FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
    else r.bottom -= 2;
    // The tabs hang below the pages: open at the top, framed on the other three sides.
    RECT left{r.left, r.top, r.left + 1, r.bottom}, right{r.right - 1, r.top, r.right, r.bottom},
        bottom{r.left, r.bottom - 1, r.right, r.bottom};
    for (RECT* e : {&left, &right, &bottom}) FillRect(dc, e, GetSysColorBrush(COLOR_BTNSHADOW));
    DrawControlText(tab, dc, s->texts[k], r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                    GetSysColor(COLOR_BTNTEXT));
  }
  EndPaint(tab, &ps);
}

LRESULT TabProc(HWND tab, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* s = ControlOf<TabState>(tab);
  int count = static_cast<int>(s->texts.size());
  switch (message) {
    case WM_PAINT:
      Paint(tab);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      auto rects = TabRects(tab, *s);
      for (size_t k = 0; k < rects.size(); ++k)
        if (PtInRect(&rects[k], p) && static_cast<int>(k) != s->selected) {
          LRESULT veto = 0;
          Notify(tab, TCN_SELCHANGING, &veto);
          if (veto || !IsWindow(tab)) return 0;
          s->selected = static_cast<int>(k);
          InvalidateRect(tab, nullptr, TRUE);
          Notify(tab, TCN_SELCHANGE, nullptr);
          return 0;
        }
      return 0;
    }
    case TCM_GETITEMCOUNT:
      return count;
    case TCM_GETCURSEL:
      return s->selected;
    case TCM_SETCURSEL: {
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= count) return -1;
      int old = s->selected;
      s->selected = i;
      InvalidateRect(tab, nullptr, TRUE);
      return old;
    }
    case TCM_INSERTITEM:
    case TCM_SETITEM: {
      auto* item = reinterpret_cast<const TCITEM*>(lParam);
      int i = static_cast<int>(wParam);
      if (!item || i < 0 || i > count || (message == TCM_SETITEM && i == count)) return -1;
      std::wstring text = (item->mask & TCIF_TEXT) && item->pszText ? item->pszText : L"";
      if (message == TCM_SETITEM) {
        s->texts[static_cast<size_t>(i)] = text;
      } else {
        s->texts.insert(s->texts.begin() + i, text);
        if (s->selected >= i) ++s->selected;
        if (s->selected < 0) s->selected = 0;
      }
      InvalidateRect(tab, nullptr, TRUE);
      return message == TCM_SETITEM ? TRUE : i;
    }
    case TCM_DELETEITEM: {
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= count) return FALSE;
      s->texts.erase(s->texts.begin() + i);
      if (s->selected > i || s->selected >= count - 1) --s->selected;
      InvalidateRect(tab, nullptr, TRUE);
      return TRUE;
    }
    case TCM_DELETEALLITEMS:
      s->texts.clear();
      s->selected = -1;
      InvalidateRect(tab, nullptr, TRUE);
      return TRUE;
  }
  return DefWindowProc(tab, message, wParam, lParam);
}

}  // namespace

void RegisterTabControlClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = &TabProc;
    wc.lpszClassName = WC_TABCONTROL;
    RegisterClass(&wc);
  });
}

}  // namespace platform::ui
