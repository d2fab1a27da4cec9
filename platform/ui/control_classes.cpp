// Registers the built-in control classes once, and the helpers they share.
#include <mutex>

#include "ui/control_common.h"
#include "ui/list_view.h"
#include "ui/tooltip.h"
#include "ui/tree_view.h"
#include "ui/richedit.h"

namespace platform::ui {

void RegisterControlClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct {
      LPCTSTR name;
      WNDPROC proc;
    } classes[] = {{WC_STATIC, &StaticProc},   {WC_BUTTON, &ButtonProc},
                   {WC_EDIT, &EditProc},       {WC_LISTBOX, &ListBoxProc},
                   {WC_COMBOBOX, &ComboBoxProc}, {PROGRESS_CLASS, &ProgressProc},
                   {UPDOWN_CLASS, &UpDownProc},
                   {WC_LISTVIEW, &ListViewProc},
                   {WC_HEADER, &HeaderProc},
                   {WC_TREEVIEW, &TreeViewProc},
                   {TOOLTIPS_CLASS, &ToolTipProc}};
    for (auto& c : classes) {
      WNDCLASS wc{};
      wc.lpfnWndProc = c.proc;
      wc.lpszClassName = c.name;
      wc.style = 0x0008;  // CS_DBLCLKS
      RegisterClass(&wc);
    }
    RegisterRichEditClass();
  });
}

HFONT FontOf(HWND control) {
  auto f = reinterpret_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0));
  return f ? f : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

HBRUSH PrepareColours(HWND control, HDC dc, UINT message) {
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  HWND parent = GetParent(control);
  LRESULT r = parent ? SendMessage(parent, message, reinterpret_cast<WPARAM>(dc),
                                   reinterpret_cast<LPARAM>(control))
                     : DefWindowProc(control, message, reinterpret_cast<WPARAM>(dc),
                                     reinterpret_cast<LPARAM>(control));
  return r ? reinterpret_cast<HBRUSH>(r) : GetSysColorBrush(COLOR_WINDOW);
}

void NotifyParent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (parent)
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                reinterpret_cast<LPARAM>(control));
}

std::wstring TextOf(HWND control) {
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  Window* w = FindLocked(control);
  return w ? w->text : std::wstring();
}

DWORD StyleOf(HWND control) { return static_cast<DWORD>(GetWindowLong(control, GWL_STYLE)); }

void DrawControlText(HWND control, HDC dc, const std::wstring& text, RECT r, UINT format,
                     COLORREF colour) {
  HGDIOBJ old = SelectObject(dc, FontOf(control));
  SetTextColor(dc, colour);
  int mode = SetBkMode(dc, TRANSPARENT);
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
  SetBkMode(dc, mode);
  SelectObject(dc, old);
}

int LineHeightOf(HWND control) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, FontOf(control));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  DeleteDC(dc);
  return tm.tmHeight > 0 ? tm.tmHeight : 13;
}

}  // namespace platform::ui
