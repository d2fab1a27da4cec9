// CToolTipCtrl and the wait cursor count.
#include "mfc/tooltip_ctrl.h"

#include <mutex>

// Wraps the tooltip window's messages and keeps the nested count behind the wait cursor. Each tool
// call fills a TOOLINFO and sends it to the control, which finds a tool again by its window and
// id. Create must therefore succeed before tools are added.
BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  HWND owner = parent ? parent->m_hWnd : nullptr;
  HWND h = ::CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, L"", WS_POPUP | style, 0, 0, 0, 0, owner, nullptr, nullptr, nullptr);
  return h && Attach(h);
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCTSTR text, LPCRECT rect, UINT_PTR id) {
  if (!wnd) return FALSE;
  TOOLINFO ti{sizeof(TOOLINFO), 0, wnd->m_hWnd, id, {}, nullptr, const_cast<LPTSTR>(text ? text : L""), 0};
  if (rect) {
    ti.rect = *rect;
  } else if (id == 0) {
    // Without a rectangle or id the whole window is the tool: its handle serves as the id and its
    // parent as the owner, or the window itself if it has no parent.
    ti.uFlags = TTF_IDISHWND;
    ti.uId = reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
    ti.hwnd = ::GetParent(wnd->m_hWnd) ? ::GetParent(wnd->m_hWnd) : wnd->m_hWnd;
  }
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
}

namespace {
TOOLINFO ToolOf(CWnd* wnd, UINT_PTR id, LPCTSTR text) {
  TOOLINFO ti{sizeof(TOOLINFO), 0, wnd ? wnd->m_hWnd : nullptr, id, {}, nullptr, const_cast<LPTSTR>(text), 0};
  // Must match the key AddTool builds for a whole-window tool, or the control would not find it.
  if (wnd && id == 0) {
    ti.uFlags = TTF_IDISHWND;
    ti.uId = reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
    ti.hwnd = ::GetParent(wnd->m_hWnd) ? ::GetParent(wnd->m_hWnd) : wnd->m_hWnd;
  }
  return ti;
}
}  // namespace

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR id) {
  TOOLINFO ti = ToolOf(wnd, id, nullptr);
  SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR id) {
  TOOLINFO ti = ToolOf(wnd, id, text);
  SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
}

void AfxDoWaitCursor(int delta) {
  static std::mutex lock;
  static int depth = 0;
  static HCURSOR before = nullptr;
  std::lock_guard<std::mutex> guard(lock);
  HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
  if (delta > 0) {
    // Only the outermost spell saves the cursor; a nested one would save the wait cursor itself.
    if (depth++ == 0) before = SetCursor(wait);
    else SetCursor(wait);
  } else if (delta < 0) {
    if (depth == 0) return;  // an end without a beginning changes nothing
    if (--depth == 0) SetCursor(before);
  } else if (depth > 0) {
    SetCursor(wait);
  }
}
