// The dialog manager: creation from templates, modal loops, default buttons and keyboard
// handling, and the dialog-item helpers.
#include "ui/dialog.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/window_impl.h"

namespace platform::ui {
namespace {

struct DialogState : ControlState {
  DLGPROC proc = nullptr;
  bool ended = false;
  bool inLoop = false;
  INT_PTR result = 0;
  int defId = IDOK;
  HFONT font = nullptr;
  bool ownFont = false;
};

// The dialogs whose modal loops run on this thread, innermost last.
thread_local std::vector<HWND> tModalDialogs;

std::mutex gTemplatesLock;
std::map<std::wstring, DialogTemplate>& Templates() {
  static auto* t = new std::map<std::wstring, DialogTemplate>;
  return *t;
}
std::wstring TemplateKey(LPCTSTR name) {
  if (IS_INTRESOURCE(name)) return L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name));
  return name;
}

SIZE gPageUnits{86, 110};
SIZE gPagePixels{240, 320};
std::function<bool(MSG*)> gFilter;

int MulDivRound(int v, int num, int den) {
  long long p = static_cast<long long>(v) * num;
  return static_cast<int>((p >= 0 ? p + den / 2 : p - den / 2) / den);
}

DialogState* StateOf(HWND dialog) {
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  Window* w = FindLocked(dialog);
  if (!w) return nullptr;
  return dynamic_cast<DialogState*>(w->control.get());
}

LRESULT DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefDlgProc(hwnd, message, wParam, lParam);
}

bool IsTabStop(HWND h) {
  return (GetWindowLong(h, GWL_STYLE) & WS_TABSTOP) && IsWindowVisible(h) && IsWindowEnabled(h);
}

std::vector<HWND> ChildrenOf(HWND dialog) {
  std::vector<HWND> out;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
  return out;
}

bool IsPushButton(HWND h) {
  wchar_t cls[16];
  GetClassName(h, cls, 16);
  if (std::wstring(cls) != WC_BUTTON) return false;
  DWORD type = GetWindowLong(h, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

}  // namespace

void RegisterDialogTemplate(UINT id, const DialogTemplate& tmpl) {
  std::lock_guard<std::mutex> lock(gTemplatesLock);
  Templates()[TemplateKey(MAKEINTRESOURCE(id))] = tmpl;
}

const DialogTemplate* FindDialogTemplate(LPCTSTR name) {
  std::lock_guard<std::mutex> lock(gTemplatesLock);
  auto it = Templates().find(TemplateKey(name));
  return it == Templates().end() ? nullptr : &it->second;
}

void SetDialogPage(SIZE units, SIZE pixels) {
  gPageUnits = units;
  gPagePixels = pixels;
}

void SetMessageFilter(std::function<bool(MSG*)> filter) { gFilter = std::move(filter); }

bool CallMessageFilter(MSG* msg) { return gFilter && gFilter(msg); }

bool IsInModalLoop(HWND dialog) {
  DialogState* s = StateOf(dialog);
  return s && s->inLoop && !s->ended;
}

HWND InnermostModalDialog() { return tModalDialogs.empty() ? nullptr : tModalDialogs.back(); }

bool CloseDialogInFront(HWND& asked) {
  const HWND dialog = InnermostModalDialog();
  if (!dialog) return false;
  if (dialog != asked) {
    asked = dialog;
    ::PostMessage(dialog, WM_CLOSE, 0, 0);
  } else {
    ::EndDialog(dialog, IDCANCEL);
  }
  return true;
}

HWND ModalWindowInFrontOf(HWND owner) {
  if (!owner) return nullptr;
  owner = TopLevelOf(owner);
  for (auto it = tModalDialogs.rbegin(); it != tModalDialogs.rend(); ++it) {
    // A dialog that has ended is on its way out (its loop returns once the inner ones
    // have): what the user sees in front lies beneath it.
    if (!IsInModalLoop(*it) || !IsWindowVisible(*it)) continue;
    for (HWND h = *it; h; h = GetWindow(h, GW_OWNER))
      if (h == owner) return *it;
  }
  return owner;
}

INT_PTR RunModalLoop(HWND dialog) {
  DialogState* s = StateOf(dialog);
  if (!s) return -1;
  s->inLoop = true;
  tModalDialogs.push_back(dialog);
  MSG msg;
  while (IsWindow(dialog) && !(s = StateOf(dialog))->ended) {
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      // Leave the quit for the loops outside this one.
      PostQuitMessage(static_cast<int>(msg.wParam));
      if ((s = StateOf(dialog))) {
        s->result = IDCANCEL;
        s->ended = true;
      }
      break;
    }
    if (CallMessageFilter(&msg)) continue;
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  tModalDialogs.pop_back();
  s = StateOf(dialog);
  if (!s) return -1;
  s->inLoop = false;
  return s->result;
}

}  // namespace platform::ui

using namespace platform::ui;

LONG GetDialogBaseUnits() {
  return MAKELONG(gPagePixels.cx * 4 / gPageUnits.cx, gPagePixels.cy * 8 / gPageUnits.cy);
}

BOOL MapDialogRect(HWND, LPRECT r) {
  if (!r) return FALSE;
  r->left = MulDivRound(r->left, gPagePixels.cx, gPageUnits.cx);
  r->right = MulDivRound(r->right, gPagePixels.cx, gPageUnits.cx);
  r->top = MulDivRound(r->top, gPagePixels.cy, gPageUnits.cy);
  r->bottom = MulDivRound(r->bottom, gPagePixels.cy, gPageUnits.cy);
  return TRUE;
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner,
                               DLGPROC proc, LPARAM param) {
  if (!tmpl) return nullptr;
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = &DialogWindowProc;
    wc.lpszClassName = WC_DIALOG;
    RegisterClass(&wc);
  });
  RECT r{tmpl->x, tmpl->y, tmpl->x + tmpl->cx, tmpl->y + tmpl->cy};
  MapDialogRect(nullptr, &r);
  DWORD style = tmpl->style & ~WS_VISIBLE;
  bool child = (style & WS_CHILD) != 0;
  if (!child) style |= WS_POPUP;
  int border = BorderOf(style, tmpl->exStyle);
  int w = r.right - r.left + 2 * border;
  int h = r.bottom - r.top + 2 * border + CaptionHeightFor(style, !child);
  int x = r.left, y = r.top;
  if (!child) {
    RECT base{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (owner && IsWindow(owner) && !(tmpl->style & DS_ABSALIGN)) {
      RECT o;
      GetClientRect(owner, &o);
      POINT p{0, 0};
      ClientToScreen(owner, &p);
      if (tmpl->style & DS_CENTER) base = RECT{p.x, p.y, p.x + o.right, p.y + o.bottom};
      else x += p.x, y += p.y;
    }
    if (tmpl->style & DS_CENTER) {
      x = base.left + (base.right - base.left - w) / 2;
      y = base.top + (base.bottom - base.top - h) / 2;
    }
  }
  HWND dialog = CreateWindowEx(tmpl->exStyle, WC_DIALOG, tmpl->caption, style, x, y, w, h,
                               owner, nullptr, instance, nullptr);
  if (!dialog) return nullptr;
  auto* state = ControlOf<DialogState>(dialog);
  state->proc = proc;
  if ((tmpl->style & DS_SETFONT) && tmpl->fontName) {
    LOGFONT lf{};
    lf.lfHeight = -MulDivRound(tmpl->fontPoints, 96, 72);
    lf.lfWeight = FW_NORMAL;
    wcsncpy(lf.lfFaceName, tmpl->fontName, LF_FACESIZE - 1);
    state->font = CreateFontIndirect(&lf);
    state->ownFont = true;
  } else {
    state->font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }
  HFONT font = state->font;
  SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (const auto& item : tmpl->items) {
    RECT ir{item.x, item.y, item.x + item.cx, item.y + item.cy};
    MapDialogRect(dialog, &ir);
    HWND c = CreateWindowEx(item.exStyle, item.className, item.text, item.style | WS_CHILD,
                            ir.left, ir.top, ir.right - ir.left, ir.bottom - ir.top, dialog,
                            reinterpret_cast<HMENU>(static_cast<intptr_t>(item.id)), instance,
                            nullptr);
    if (!c) continue;  // an unknown class leaves the control out, as a failed create would
    SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if ((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && IsPushButton(c))
      if (auto* s = StateOf(dialog)) s->defId = item.id;
  }
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && first)
    SetFocus(first);
  if (IsWindow(dialog) && (tmpl->style & WS_VISIBLE)) ShowWindow(dialog, SW_SHOW);
  return dialog;
}

HWND CreateDialogParam(HINSTANCE instance, LPCTSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  return CreateDialogIndirectParam(instance, FindDialogTemplate(name), owner, proc, param);
}

HWND CreateDialog(HINSTANCE instance, LPCTSTR name, HWND owner, DLGPROC proc) {
  return CreateDialogParam(instance, name, owner, proc, 0);
}

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner,
                               DLGPROC proc, LPARAM param) {
  if (owner) owner = TopLevelOf(owner);
  // The keyboard goes back where it was when the dialog ends (the owner's view, say).
  const HWND focusBefore = GetFocus();
  HWND dialog = CreateDialogIndirectParam(instance, tmpl, owner, proc, param);
  if (!dialog) return -1;
  bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  INT_PTR result;
  DialogState* s = StateOf(dialog);
  if (s && s->ended) {
    result = s->result;  // ended inside WM_INITDIALOG
  } else {
    ShowWindow(dialog, SW_SHOW);
    // The keys go to the dialog in front from its first moment: one that focused none of its
    // controls (none is a tab stop) takes them itself, so Esc and Enter work before any tap.
    if (const HWND focus = GetFocus(); focus != dialog && !IsChild(dialog, focus)) SetFocus(dialog);
    result = RunModalLoop(dialog);
  }
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  if (owner && IsWindow(owner)) SetActiveWindow(owner);
  if (focusBefore && IsWindow(focusBefore) && IsWindowVisible(focusBefore) && IsWindowEnabled(focusBefore))
    SetFocus(focusBefore);
  return result;
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCTSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  return DialogBoxIndirectParam(instance, FindDialogTemplate(name), owner, proc, param);
}

INT_PTR DialogBox(HINSTANCE instance, LPCTSTR name, HWND owner, DLGPROC proc) {
  return DialogBoxParam(instance, name, owner, proc, 0);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogState* s = StateOf(dialog);
  if (!s) return FALSE;
  s->ended = true;
  s->result = result;
  // A modeless dialog just hides; a modal loop notices at its next message.
  ShowWindow(dialog, SW_HIDE);
  PostMessage(dialog, WM_NULL, 0, 0);
  return TRUE;
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* s = StateOf(dialog);
  if (s && s->proc) {
    SetWindowLongPtr(dialog, DWL_MSGRESULT, 0);
    INT_PTR handled = s->proc(dialog, message, wParam, lParam);
    if (handled) {
      switch (message) {
        case WM_INITDIALOG:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORMSGBOX:
          return handled;
      }
      return GetWindowLongPtr(dialog, DWL_MSGRESULT);
    }
    if (message == WM_INITDIALOG) return FALSE;
  }
  switch (message) {
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      auto brush = reinterpret_cast<HBRUSH>(
          SendMessage(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
      RECT r;
      GetClientRect(dialog, &r);
      FillRect(dc, &r, brush ? brush : GetSysColorBrush(COLOR_WINDOW));
      return 1;
    }
    case WM_CLOSE:
      PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      return 0;
    case DM_GETDEFID:
      return s ? MAKELRESULT(s->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      if (s) s->defId = static_cast<int>(wParam);
      return TRUE;
    case WM_NCDESTROY:
      if (s && s->ownFont) DeleteObject(s->font);
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      return DefWindowProc(dialog, message, wParam, lParam);
  }
  return DefWindowProc(dialog, message, wParam, lParam);
}

BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
  if (!msg || !dialog || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))) return FALSE;
  if (msg->message == WM_KEYDOWN) {
    LRESULT code = 0;
    if (msg->hwnd != dialog) code = SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, 0);
    constexpr LRESULT kWantAll = 0x0004, kWantTab = 0x0002;
    switch (msg->wParam) {
      case VK_RETURN:
        if (code & kWantAll) break;
        {
          HWND focus = GetFocus();
          int id = LOWORD(SendMessage(dialog, DM_GETDEFID, 0, 0));
          // A focused push button is the button Enter presses.
          if (focus && IsChild(dialog, focus) && IsPushButton(focus)) id = GetDlgCtrlID(focus);
          if (!id) id = IDOK;
          HWND button = GetDlgItem(dialog, id);
          if (button && !IsWindowEnabled(button)) return TRUE;
          SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                      reinterpret_cast<LPARAM>(button));
        }
        return TRUE;
      case VK_ESCAPE:
        if (code & kWantAll) break;  // a dropped combo list closes itself
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return TRUE;
      case VK_TAB:
        if (code & (kWantAll | kWantTab)) break;
        if (HWND next = GetNextDlgTabItem(dialog, GetFocus(), GetKeyState(VK_SHIFT) < 0))
          SetFocus(next);
        return TRUE;
    }
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  auto kids = ChildrenOf(dialog);
  if (kids.empty()) return nullptr;
  if (previous) std::reverse(kids.begin(), kids.end());
  auto it = std::find(kids.begin(), kids.end(), control);
  size_t start = it == kids.end() ? kids.size() - 1 : static_cast<size_t>(it - kids.begin());
  for (size_t i = 1; i <= kids.size(); ++i) {
    HWND h = kids[(start + i) % kids.size()];
    if (IsTabStop(h)) return h;
  }
  return nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  auto kids = ChildrenOf(dialog);
  auto it = std::find(kids.begin(), kids.end(), control);
  if (it == kids.end()) return nullptr;
  // The group runs from the last WS_GROUP at or before the control to the next WS_GROUP.
  size_t i = static_cast<size_t>(it - kids.begin());
  size_t first = i;
  while (first > 0 && !(GetWindowLong(kids[first], GWL_STYLE) & WS_GROUP)) --first;
  size_t last = i;
  while (last + 1 < kids.size() && !(GetWindowLong(kids[last + 1], GWL_STYLE) & WS_GROUP)) ++last;
  size_t n = last - first + 1;
  for (size_t step = 1; step <= n; ++step) {
    size_t k = previous ? first + (i - first + n - step) % n : first + (i - first + step) % n;
    if (IsWindowVisible(kids[k]) && IsWindowEnabled(kids[k])) return kids[k];
  }
  return control;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCTSTR text) {
  HWND c = GetDlgItem(dialog, id);
  return c ? SetWindowText(c, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPTSTR buffer, int maxCount) {
  HWND c = GetDlgItem(dialog, id);
  if (!c) {
    if (buffer && maxCount > 0) buffer[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowText(c, buffer, maxCount));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  std::wstring text = isSigned ? std::to_wstring(static_cast<int>(value)) : std::to_wstring(value);
  return SetDlgItemText(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  wchar_t buf[64];
  if (!GetDlgItemText(dialog, id, buf, 64) && !GetDlgItem(dialog, id)) return 0;
  std::wstring s = buf;
  s.erase(0, s.find_first_not_of(L" \t"));
  while (!s.empty() && (s.back() == L' ' || s.back() == L'\t')) s.pop_back();
  bool negative = !s.empty() && s[0] == L'-';
  if (negative && !isSigned) return 0;
  size_t start = negative ? 1 : 0;
  if (s.size() == start) return 0;
  unsigned long long v = 0;
  for (size_t i = start; i < s.size(); ++i) {
    if (s[i] < L'0' || s[i] > L'9') return 0;
    v = v * 10 + static_cast<unsigned>(s[i] - L'0');
    if (v > (isSigned ? 0x80000000ull : 0xFFFFFFFFull)) return 0;
  }
  if (isSigned && !negative && v > 0x7FFFFFFFull) return 0;
  if (translated) *translated = TRUE;
  return negative ? static_cast<UINT>(-static_cast<long long>(v)) : static_cast<UINT>(v);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND c = GetDlgItem(dialog, id);
  if (!c) return FALSE;
  SendMessage(c, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND c = GetDlgItem(dialog, id);
  return c ? static_cast<UINT>(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  for (int id = first; id <= last; ++id)
    if (HWND c = GetDlgItem(dialog, id))
      SendMessage(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND c = GetDlgItem(dialog, id);
  return c ? SendMessage(c, message, wParam, lParam) : 0;
}
