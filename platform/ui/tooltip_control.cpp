// The tooltip control: a hidden popup that knows its tools (a window, or a rectangle of
// one). Relayed stylus moves that rest over a tool show the tip after the initial delay;
// a tap, a move off the tool, a relayed mouse-leave notice or the auto-pop time hides it.
#include <algorithm>
#include <vector>

#include "ui/control_common.h"
#include "ui/tooltip.h"

namespace platform::ui {
namespace {

const UINT_PTR kShowTimer = 1;
const UINT_PTR kPopTimer = 2;

struct Tool {
  TOOLINFO info{};
  std::wstring text;
};

struct TipState : ControlState {
  std::vector<Tool> tools;
  bool active = true;
  int maxWidth = -1;
  int initialDelay = 500;
  int autoPop = 5000;
  int pending = -1;  // the tool under the stylus
  int shown = -1;
  POINT at{};        // screen point of the last relayed move
};

TipState* St(HWND h) { return ControlOf<TipState>(h); }

int FindTool(TipState* s, const TOOLINFO* ti) {
  if (!ti) return -1;
  for (size_t i = 0; i < s->tools.size(); ++i)
    if (s->tools[i].info.hwnd == ti->hwnd && s->tools[i].info.uId == ti->uId) return static_cast<int>(i);
  return -1;
}

RECT ToolScreenRect(const TOOLINFO& ti) {
  RECT r{};
  if (ti.uFlags & TTF_IDISHWND) {
    GetWindowRect(reinterpret_cast<HWND>(ti.uId), &r);
  } else {
    r = ti.rect;
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ClientToScreen(ti.hwnd, &a);
    ClientToScreen(ti.hwnd, &b);
    r = RECT{a.x, a.y, b.x, b.y};
  }
  return r;
}

void Hide(HWND h) {
  auto* s = St(h);
  KillTimer(h, kShowTimer);
  KillTimer(h, kPopTimer);
  s->pending = -1;
  if (s->shown >= 0) {
    s->shown = -1;
    ShowWindow(h, SW_HIDE);
  }
}

UINT TextFormat(HWND h) {
  return DT_LEFT | DT_NOPREFIX | (St(h)->maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
}

void Show(HWND h) {
  auto* s = St(h);
  if (s->pending < 0 || !s->active) return;
  s->shown = s->pending;
  const std::wstring& text = s->tools[static_cast<size_t>(s->shown)].text;
  SetWindowText(h, text.c_str());
  // Measure the text, wrapped at the maximum width when one is set.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, FontOf(h));
  RECT r{0, 0, s->maxWidth > 0 ? s->maxWidth : 1000, 0};
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, TextFormat(h) | DT_CALCRECT);
  SelectObject(dc, old);
  DeleteDC(dc);
  const int w = r.right + 8, hgt = r.bottom + 6;
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  int x = std::clamp(static_cast<int>(s->at.x), 0, std::max(0, screenW - w));
  int y = s->at.y + 20;
  if (y + hgt > screenH) y = std::max(0, static_cast<int>(s->at.y) - hgt - 4);
  SetWindowPos(h, HWND_TOPMOST, x, y, w, hgt, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  KillTimer(h, kShowTimer);
  SetTimer(h, kPopTimer, static_cast<UINT>(s->autoPop), nullptr);
}

void Relay(HWND h, const MSG* msg) {
  auto* s = St(h);
  if (!msg || !s->active) return;
  if (msg->message != WM_MOUSEMOVE) {
    // The pointer leaving the tool's window ends the tip as a move off the tool would.
    if (msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONUP || msg->message == WM_MOUSELEAVE) Hide(h);
    return;
  }
  POINT p{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
  ClientToScreen(msg->hwnd, &p);
  s->at = p;
  int over = -1;
  for (size_t i = 0; i < s->tools.size() && over < 0; ++i) {
    RECT r = ToolScreenRect(s->tools[i].info);
    if (PtInRect(&r, p)) over = static_cast<int>(i);
  }
  if (over < 0) {
    Hide(h);
  } else if (over != s->pending) {
    Hide(h);
    s->pending = over;
    SetTimer(h, kShowTimer, static_cast<UINT>(s->initialDelay), nullptr);
  }
}

void Paint(HWND h) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT r;
  GetClientRect(h, &r);
  FillRect(dc, &r, GetSysColorBrush(COLOR_INFOBK));
  FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
  RECT t{r.left + 4, r.top + 3, r.right - 4, r.bottom - 3};
  DrawControlText(h, dc, TextOf(h), t, TextFormat(h), GetSysColor(COLOR_INFOTEXT));
  EndPaint(h, &ps);
}

}  // namespace

LRESULT ToolTipProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETFONT || message == WM_GETTEXT || message == WM_GETTEXTLENGTH || message == WM_SETTEXT)
    return DefWindowProc(h, message, wParam, lParam);
  auto* s = St(h);
  switch (message) {
    case WM_PAINT:
      Paint(h);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_TIMER:
      if (wParam == kShowTimer) Show(h);
      else if (wParam == kPopTimer) Hide(h);
      return 0;
    case WM_LBUTTONDOWN:
      Hide(h);
      return 0;
    case TTM_ACTIVATE:
      s->active = wParam != 0;
      if (!s->active) Hide(h);
      return 0;
    case TTM_ADDTOOL: {
      auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
      if (!ti || FindTool(s, ti) >= 0) return FALSE;
      Tool tool;
      tool.info = *ti;
      if (ti->lpszText && ti->lpszText != LPSTR_TEXTCALLBACK_TIP) tool.text = ti->lpszText;
      tool.info.lpszText = nullptr;
      s->tools.push_back(tool);
      return TRUE;
    }
    case TTM_DELTOOL: {
      const int i = FindTool(s, reinterpret_cast<const TOOLINFO*>(lParam));
      if (i < 0) return 0;
      if (s->shown == i || s->pending == i) Hide(h);
      s->tools.erase(s->tools.begin() + i);
      return 0;
    }
    case TTM_NEWTOOLRECT:
    case TTM_UPDATETIPTEXT: {
      auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
      const int i = FindTool(s, ti);
      if (i < 0) return 0;
      if (message == TTM_NEWTOOLRECT) s->tools[static_cast<size_t>(i)].info.rect = ti->rect;
      else s->tools[static_cast<size_t>(i)].text = ti->lpszText && ti->lpszText != LPSTR_TEXTCALLBACK_TIP ? ti->lpszText : L"";
      if (s->shown == i) Show(h);
      return 0;
    }
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(s->tools.size());
    case TTM_RELAYEVENT:
      Relay(h, reinterpret_cast<const MSG*>(lParam));
      return 0;
    case TTM_SETMAXTIPWIDTH: {
      const int old = s->maxWidth;
      s->maxWidth = static_cast<int>(lParam);
      return old;
    }
    case TTM_GETMAXTIPWIDTH:
      return s->maxWidth;
    case TTM_SETDELAYTIME:
      if (wParam == TTDT_INITIAL || wParam == TTDT_AUTOMATIC) s->initialDelay = std::max(0, static_cast<int>(LOWORD(lParam)));
      if (wParam == TTDT_AUTOPOP) s->autoPop = std::max(0, static_cast<int>(LOWORD(lParam)));
      return 0;
    case TTM_POP:
      Hide(h);
      return 0;
  }
  return DefWindowProc(h, message, wParam, lParam);
}

}  // namespace platform::ui
