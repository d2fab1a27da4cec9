// The command bar window: menu buttons, toolbar buttons and adornments in one strip.
#include "ui/command_bar.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "base/last_error.h"
#include "ui/control_common.h"
#include "ui/menu_impl.h"

namespace platform::ui {
namespace {

enum class Kind { MenuButton, Button, Separator, Close, Ok };

struct BarItem {
  Kind kind = Kind::Button;
  int id = 0;            // command; for a menu button, the index of its popup in `menu`
  BYTE state = TBSTATE_ENABLED;
  std::wstring label;
  RECT rect{};           // client coordinates, set by Layout
};

struct CommandBarState : ControlState {
  HMENU menu = nullptr;
  std::vector<BarItem> items;
  int tracking = -1;  // item the stylus went down on
  ~CommandBarState() override {
    if (menu) DestroyMenu(menu);
  }
};

std::mutex gToolBarsLock;
std::map<UINT, std::vector<ToolBarTemplateButton>>& ToolBars() {
  static std::map<UINT, std::vector<ToolBarTemplateButton>> bars;
  return bars;
}

int TextWidth(HWND bar, const std::wstring& text) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, FontOf(bar));
  SIZE s{0, 0};
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &s);
  SelectObject(dc, old);
  DeleteDC(dc);
  return s.cx;
}

// Menu and toolbar items from the left, adornments from the right.
void Layout(HWND bar, CommandBarState* s) {
  RECT c;
  GetClientRect(bar, &c);
  int x = 2, right = c.right - 2;
  for (auto& i : s->items) {
    if (i.state & TBSTATE_HIDDEN) {
      i.rect = RECT{};
      continue;
    }
    int w = 0;
    switch (i.kind) {
      case Kind::Separator: w = 6; break;
      case Kind::MenuButton: w = TextWidth(bar, i.label) + 10; break;
      case Kind::Button: w = std::max(23, TextWidth(bar, i.label) + 8); break;
      case Kind::Close:
      case Kind::Ok: {
        w = i.kind == Kind::Close ? 22 : TextWidth(bar, i.label) + 10;
        i.rect = RECT{right - w, 2, right, c.bottom - 2};
        right -= w + 2;
        continue;
      }
    }
    i.rect = RECT{x, 2, x + w, c.bottom - 2};
    x += w + (i.kind == Kind::MenuButton ? 0 : 1);
  }
}

void DrawItem(HWND bar, HDC dc, const BarItem& i, bool tracked) {
  RECT r = i.rect;
  if (i.kind == Kind::Separator) {
    RECT line{(r.left + r.right) / 2, r.top + 2, (r.left + r.right) / 2 + 1, r.bottom - 2};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
    return;
  }
  bool enabled = (i.state & TBSTATE_ENABLED) != 0;
  bool down = tracked || (i.state & (TBSTATE_PRESSED | TBSTATE_CHECKED));
  if (down) {
    // Pressed and checked buttons look pushed in: a darker face inside a sunken edge.
    HBRUSH b = CreateSolidBrush(RGB(200, 200, 200));
    FillRect(dc, &r, b);
    DeleteObject(b);
    RECT e = r;
    DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT);
  } else if (i.kind != Kind::MenuButton) {
    RECT e = r;
    DrawEdge(dc, &e, EDGE_RAISED, BF_RECT);
  }
  RECT tr = r;
  if (down) OffsetRect(&tr, 1, 1);
  std::wstring text = i.kind == Kind::Close ? std::wstring(L"X") : i.label;
  DrawControlText(bar, dc, text, tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                  enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
}

void Paint(HWND bar) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(bar, &ps);
  auto* s = ControlOf<CommandBarState>(bar);
  RECT c;
  GetClientRect(bar, &c);
  FillRect(dc, &c, GetSysColorBrush(COLOR_BTNFACE));
  RECT top{0, 0, c.right, 1};
  FillRect(dc, &top, GetSysColorBrush(COLOR_BTNSHADOW));
  Layout(bar, s);
  for (size_t k = 0; k < s->items.size(); ++k)
    if (!(s->items[k].state & TBSTATE_HIDDEN))
      DrawItem(bar, dc, s->items[k], static_cast<int>(k) == s->tracking);
  EndPaint(bar, &ps);
}

int ItemAt(CommandBarState* s, POINT p) {
  for (size_t k = 0; k < s->items.size(); ++k)
    if (s->items[k].kind != Kind::Separator && !(s->items[k].state & TBSTATE_HIDDEN) &&
        PtInRect(&s->items[k].rect, p))
      return static_cast<int>(k);
  return -1;
}

BarItem* ButtonOf(CommandBarState* s, WPARAM id) {
  for (auto& i : s->items)
    if (i.kind == Kind::Button && i.id == static_cast<int>(id)) return &i;
  return nullptr;
}

void OpenMenu(HWND bar, CommandBarState* s, int k) {
  HMENU popup = GetSubMenu(s->menu, s->items[static_cast<size_t>(k)].id);
  if (!popup) return;
  s->tracking = k;
  InvalidateRect(bar, nullptr, TRUE);
  UpdateWindow(bar);
  POINT p{s->items[static_cast<size_t>(k)].rect.left, 0};
  ClientToScreen(bar, &p);
  TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_BOTTOMALIGN, p.x, p.y, 0, GetParent(bar), nullptr);
  if (IsWindow(bar)) {
    s->tracking = -1;
    InvalidateRect(bar, nullptr, TRUE);
  }
}

void Release(HWND bar, CommandBarState* s, POINT p) {
  int k = s->tracking;
  s->tracking = -1;
  ReleaseCapture();
  InvalidateRect(bar, nullptr, TRUE);
  if (k < 0 || ItemAt(s, p) != k) return;
  const BarItem i = s->items[static_cast<size_t>(k)];
  if (!(i.state & TBSTATE_ENABLED)) return;
  HWND parent = GetParent(bar);
  switch (i.kind) {
    case Kind::Button:
      SendMessage(parent, WM_COMMAND, MAKEWPARAM(i.id, BN_CLICKED), reinterpret_cast<LPARAM>(bar));
      break;
    case Kind::Close:
      PostMessage(TopLevelOf(parent), WM_CLOSE, 0, 0);
      break;
    case Kind::Ok:
      SendMessage(parent, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(bar));
      break;
    default:
      break;
  }
}

}  // namespace

LRESULT CommandBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* s = ControlOf<CommandBarState>(bar);
  switch (message) {
    case WM_PAINT:
      Paint(bar);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      Layout(bar, s);
      int k = ItemAt(s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (k < 0 || !(s->items[static_cast<size_t>(k)].state & TBSTATE_ENABLED)) return 0;
      if (s->items[static_cast<size_t>(k)].kind == Kind::MenuButton) {
        OpenMenu(bar, s, k);
        return 0;
      }
      s->tracking = k;
      SetCapture(bar);
      InvalidateRect(bar, nullptr, TRUE);
      return 0;
    }
    case WM_LBUTTONUP:
      if (s->tracking >= 0) Release(bar, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case TB_ENABLEBUTTON:
    case TB_CHECKBUTTON:
    case TB_PRESSBUTTON:
    case TB_HIDEBUTTON: {
      BarItem* i = ButtonOf(s, wParam);
      if (!i) return FALSE;
      BYTE bit = message == TB_ENABLEBUTTON ? TBSTATE_ENABLED
                 : message == TB_CHECKBUTTON ? TBSTATE_CHECKED
                 : message == TB_PRESSBUTTON ? TBSTATE_PRESSED : TBSTATE_HIDDEN;
      BYTE old = i->state;
      i->state = LOWORD(lParam) ? (i->state | bit) : (i->state & ~bit);
      if (i->state != old) InvalidateRect(bar, nullptr, TRUE);
      return TRUE;
    }
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONPRESSED: {
      BarItem* i = ButtonOf(s, wParam);
      if (!i) return FALSE;
      BYTE bit = message == TB_ISBUTTONENABLED ? TBSTATE_ENABLED
                 : message == TB_ISBUTTONCHECKED ? TBSTATE_CHECKED : TBSTATE_PRESSED;
      return (i->state & bit) ? TRUE : FALSE;
    }
    case TB_GETSTATE: {
      BarItem* i = ButtonOf(s, wParam);
      return i ? i->state : -1;
    }
    case TB_SETSTATE: {
      BarItem* i = ButtonOf(s, wParam);
      if (!i) return FALSE;
      i->state = static_cast<BYTE>(LOWORD(lParam));
      InvalidateRect(bar, nullptr, TRUE);
      return TRUE;
    }
    case TB_ADDBUTTONS: {
      auto* b = reinterpret_cast<const TBBUTTON*>(lParam);
      if (!b && wParam) return FALSE;
      // Buttons go before the adornments.
      auto at = std::find_if(s->items.begin(), s->items.end(), [](const BarItem& i) {
        return i.kind == Kind::Close || i.kind == Kind::Ok;
      });
      std::vector<BarItem> added;
      for (UINT k = 0; k < wParam; ++k) {
        BarItem i;
        i.kind = (b[k].fsStyle & TBSTYLE_SEP) ? Kind::Separator : Kind::Button;
        i.id = b[k].idCommand;
        i.state = b[k].fsState;
        if (b[k].iString) i.label = reinterpret_cast<LPCTSTR>(b[k].iString);
        added.push_back(i);
      }
      s->items.insert(at, added.begin(), added.end());
      InvalidateRect(bar, nullptr, TRUE);
      return TRUE;
    }
    case TB_BUTTONCOUNT:
      return static_cast<LRESULT>(std::count_if(s->items.begin(), s->items.end(), [](const BarItem& i) {
        return i.kind == Kind::Button || i.kind == Kind::Separator;
      }));
  }
  return DefWindowProc(bar, message, wParam, lParam);
}

void RegisterToolBarTemplate(UINT id, std::vector<ToolBarTemplateButton> buttons) {
  std::lock_guard<std::mutex> lock(gToolBarsLock);
  ToolBars()[id] = std::move(buttons);
}

const std::vector<ToolBarTemplateButton>* FindToolBarTemplate(UINT id) {
  std::lock_guard<std::mutex> lock(gToolBarsLock);
  auto it = ToolBars().find(id);
  return it == ToolBars().end() ? nullptr : &it->second;
}

BOOL CommandBarLoadToolBar(HWND bar, UINT toolBarId) {
  const auto* t = FindToolBarTemplate(toolBarId);
  if (!t || !IsWindow(bar)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return FALSE;
  }
  std::vector<TBBUTTON> buttons;
  for (const auto& b : *t)
    buttons.push_back(TBBUTTON{0, static_cast<int>(b.id), TBSTATE_ENABLED,
                               static_cast<BYTE>(b.id ? TBSTYLE_BUTTON : TBSTYLE_SEP), 0,
                               reinterpret_cast<INT_PTR>(b.label)});
  return CommandBar_AddButtons(bar, static_cast<UINT>(buttons.size()), buttons.data());
}

}  // namespace platform::ui

using namespace platform::ui;

HWND CommandBar_Create(HINSTANCE instance, HWND parent, int id) {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = &CommandBarProc;
    wc.lpszClassName = WC_COMMANDBAR;
    RegisterClass(&wc);
  });
  if (!IsWindow(parent)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  RECT c;
  GetClientRect(parent, &c);
  return CreateWindowEx(0, WC_COMMANDBAR, L"", WS_CHILD | WS_VISIBLE, 0, c.bottom - CMDBAR_HEIGHT,
                        c.right, CMDBAR_HEIGHT, parent,
                        reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), instance, nullptr);
}

BOOL CommandBar_InsertMenubar(HWND bar, HINSTANCE instance, WORD menuId, WORD position) {
  auto* s = IsWindow(bar) ? ControlOf<CommandBarState>(bar) : nullptr;
  if (!s) return FALSE;
  HMENU menu = LoadMenu(instance, MAKEINTRESOURCE(menuId));
  if (!menu) return FALSE;
  if (s->menu) {
    DestroyMenu(s->menu);
    s->items.erase(std::remove_if(s->items.begin(), s->items.end(),
                                  [](const BarItem& i) { return i.kind == Kind::MenuButton; }),
                   s->items.end());
  }
  s->menu = menu;
  std::vector<BarItem> buttons;
  auto m = MenuOf(menu);
  for (size_t k = 0; k < m->items.size(); ++k) {
    BarItem i;
    i.kind = Kind::MenuButton;
    i.id = static_cast<int>(k);
    i.label = m->items[k].text;
    if (m->items[k].flags & (MF_GRAYED | MF_DISABLED)) i.state = 0;
    buttons.push_back(i);
  }
  size_t at = std::min<size_t>(position, s->items.size());
  s->items.insert(s->items.begin() + static_cast<std::ptrdiff_t>(at), buttons.begin(), buttons.end());
  InvalidateRect(bar, nullptr, TRUE);
  return TRUE;
}

HMENU CommandBar_GetMenu(HWND bar, int) {
  auto* s = IsWindow(bar) ? ControlOf<CommandBarState>(bar) : nullptr;
  return s ? s->menu : nullptr;
}

BOOL CommandBar_AddAdornments(HWND bar, DWORD flags, DWORD) {
  auto* s = IsWindow(bar) ? ControlOf<CommandBarState>(bar) : nullptr;
  if (!s) return FALSE;
  BarItem close;
  close.kind = Kind::Close;
  s->items.push_back(close);
  if (flags & CMDBAR_OK) {
    BarItem ok;
    ok.kind = Kind::Ok;
    ok.label = L"ok";
    s->items.push_back(ok);
  }
  InvalidateRect(bar, nullptr, TRUE);
  return TRUE;
}

BOOL CommandBar_AddButtons(HWND bar, UINT count, const TBBUTTON* buttons) {
  return static_cast<BOOL>(SendMessage(bar, TB_ADDBUTTONS, count, reinterpret_cast<LPARAM>(buttons)));
}

BOOL CommandBar_Show(HWND bar, BOOL show) {
  if (!IsWindow(bar)) return FALSE;
  ShowWindow(bar, show ? SW_SHOW : SW_HIDE);
  return TRUE;
}

BOOL CommandBar_IsVisible(HWND bar) { return IsWindowVisible(bar); }

int CommandBar_Height(HWND bar) {
  RECT r;
  return GetWindowRect(bar, &r) ? r.bottom - r.top : 0;
}

void CommandBar_Destroy(HWND bar) { DestroyWindow(bar); }
