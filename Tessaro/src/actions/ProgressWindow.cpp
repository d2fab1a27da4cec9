#include "Tessaro/src/actions/ProgressWindow.h"

#include <algorithm>
#include <cstdarg>
#include <cwchar>
#include <string>

#include "Tessaro/src/LanguageManager.h"
#include "gdi/cdc.h"
#include "gdi/gdi_api.h"
#include "kernel/desktop_folder.h"
#include "kernel/profile.h"
#include "mfc/win_app.h"
#include "ui/controls.h"
#include "ui/string_table.h"
#include "ui/window_api.h"

namespace {

constexpr int kMargin = 10;
#ifndef WS_EX_DLGMODALFRAME
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001L;
#endif

std::wstring CancelLabel() {
  if (std::wstring text = InstallerText(CProgressWindow::kCancelLabelString); !text.empty()) return text;
  return L" &Cancle";
}

SIZE TextExtent(HWND window, HFONT font, const std::wstring& text, bool multiLine) {
  HDC dc = ::GetDC(window);
  HGDIOBJ old = ::SelectObject(dc, font);
  RECT r{0, 0, 0, 0};
  ::DrawText(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_NOPREFIX | (multiLine ? 0 : DT_SINGLELINE));
  ::SelectObject(dc, old);
  ::ReleaseDC(window, dc);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

}  // namespace

CProgressWindow::CProgressWindow(CWnd* parent, LPCTSTR title, BOOL smooth) { Create(parent, title, smooth); }

CProgressWindow::~CProgressWindow() {
  if (m_hWnd) Close();
}

BOOL CProgressWindow::Create(CWnd* parent, LPCTSTR title, BOOL smooth) {
  if (title) captionBase_ = title;
  font_ = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  parent_ = parent ? parent : AfxGetMainWnd();
  RECT frame{0, 0, kWidth, 130};
  if (!CreateEx(WS_EX_DLGMODALFRAME, nullptr, captionBase_.c_str(), WS_POPUP | WS_CAPTION, frame, parent_, 0))
    return FALSE;
  RECT none{0, 0, 0, 0};
  if (!text_.Create(L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, none, this, kTextId) ||
      !bar_.Create(PROGRESS_CLASS, L"", WS_CHILD | WS_VISIBLE | (smooth ? PBS_SMOOTH : 0), none, this, kBarId) ||
      !cancel_.Create(L"BUTTON", CancelLabel().c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, none, this,
                      kCancelId))
    return FALSE;
  text_.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  cancel_.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  LayoutForLines(textLines_, kWidth);
  PlaceWindow();
  Hide();
  if (disableParent_) {
    if (parent_ && parent_->m_hWnd) parent_->EnableWindow(FALSE);
    EnableWindow(TRUE);
  }
  return TRUE;
}

BOOL CProgressWindow::Begin(LPCTSTR title, BOOL smooth) {
  if (!m_hWnd && !Create(AfxGetMainWnd(), title, smooth)) return FALSE;
  if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) main->EnableWindow(FALSE);
  EnableWindow(TRUE);
  disableParent_ = true;
  return TRUE;
}

void CProgressWindow::Show() {
  if (!m_hWnd) return;
  ShowWindow(SW_SHOWNOACTIVATE);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CProgressWindow::Hide() {
  if (!m_hWnd) return;
  text_.SetWindowText(L"");
  cancelled_ = false;
  SetPos(lower_);
  position_ = 0;
  ShowWindow(SW_HIDE);
}

void CProgressWindow::Close() {
  if (!m_hWnd) return;
  if (rememberPosition_) SaveWindowPosition();
  if (disableParent_) {
    disableParent_ = false;
    if (parent_ && parent_->m_hWnd) parent_->EnableWindow(TRUE);
  }
  DestroyWindow();
}

int CProgressWindow::SetRange(int lower, int upper, int step) {
  lower_ = lower;
  upper_ = upper;
  step_ = step;
  if (!m_hWnd) return 0;
  bar_.SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper);
  return static_cast<int>(bar_.SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step)));
}

int CProgressWindow::SetStep(int step) {
  int previous = step_;
  step_ = step;
  if (m_hWnd) bar_.SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step));
  return previous;
}

// A position past either end shows that end: a finished run shows a full bar and 100 %.
int CProgressWindow::SetPos(int position) {
  const int range = upper_ - lower_;
  if (range > 0) position = std::clamp(position, lower_, upper_);
  if (!m_hWnd) return position_;
  position_ = position;
  if (percentInCaption_) {
    const int percent = range > 0 ? static_cast<int>((static_cast<long long>(position - lower_) * 100) / range) : 0;
    if (percent != lastPercent_) {
      lastPercent_ = percent;
      wchar_t caption[600];
      std::swprintf(caption, 600, L"%ls [%d%%]", captionBase_.c_str(), percent);
      SetWindowText(caption);
    }
  }
  return static_cast<int>(bar_.SendMessage(PBM_SETPOS, static_cast<WPARAM>(position)));
}

void CProgressWindow::SetText(LPCTSTR format, ...) {
  wchar_t buffer[512];
  va_list args;
  va_start(args, format);
  int n = std::vswprintf(buffer, 512, format, args);
  va_end(args);
  if (n < 0) buffer[511] = 0;  // cut, as the 512-character buffer allows
  if (m_hWnd) text_.SetWindowText(buffer);
}

void CProgressWindow::GetText(LPTSTR buffer, int size) const {
  if (!buffer || size <= 0) return;
  buffer[0] = 0;
  if (m_hWnd) text_.GetWindowText(buffer, size);
}

std::wstring CProgressWindow::Text() const {
  wchar_t buffer[512];
  GetText(buffer, 512);
  return buffer;
}

void CProgressWindow::EnableCancel(BOOL enable) {
  if (m_hWnd) cancel_.EnableWindow(enable);
}

void CProgressWindow::SetPercentInCaption(BOOL on) {
  percentInCaption_ = on;
  if (!on && m_hWnd) SetWindowText(captionBase_.c_str());
}

void CProgressWindow::LayoutForLines(int lines, int width) {
  textLines_ = std::max(1, lines);
  if (!m_hWnd) return;
  std::wstring sample = L"M";
  for (int i = 1; i < textLines_; ++i) sample += L"\nM";
  const int textHeight = TextExtent(m_hWnd, font_, sample, true).cy;
  const SIZE label = TextExtent(m_hWnd, font_, CancelLabel() + L"  ", false);
  const int edgeX = ::GetSystemMetrics(SM_CXEDGE), edgeY = ::GetSystemMetrics(SM_CYEDGE);
  const int buttonW = label.cx + 4 * edgeX, buttonH = label.cy + 3 * edgeY;
  const int buttonTop = kMargin + textHeight + kMargin;
  text_.MoveWindow(kMargin, kMargin, width, textHeight);
  cancel_.MoveWindow(kMargin + width - buttonW, buttonTop, buttonW, buttonH);
  bar_.MoveWindow(kMargin, buttonTop + edgeY, width - buttonW - kMargin, buttonH - 2 * edgeY);
  // Frame around a client area of text width + 20 by text + button + 30.
  RECT client{0, 0, width + 2 * kMargin, textHeight + buttonH + 3 * kMargin};
  RECT window{}, inner{};
  GetWindowRect(&window);
  GetClientRect(&inner);
  const int frameW = (window.right - window.left) - (inner.right - inner.left);
  const int frameH = (window.bottom - window.top) - (inner.bottom - inner.top);
  SetWindowPos(nullptr, 0, 0, client.right + frameW, client.bottom + frameH, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CProgressWindow::PlaceWindow() {
  if (rememberPosition_) {
    const std::wstring profile = platform::ProfileFile();
    const int x = static_cast<int>(GetPrivateProfileInt(L"Settings", L"X", -1, profile.c_str()));
    const int y = static_cast<int>(GetPrivateProfileInt(L"Settings", L"Y", -1, profile.c_str()));
    if (x >= 0 && y >= 0 && x < ::GetSystemMetrics(SM_CXSCREEN) && y < ::GetSystemMetrics(SM_CYSCREEN)) {
      SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return;
    }
  }
  RECT r{};
  GetWindowRect(&r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  SetWindowPos(nullptr, std::max(0, (::GetSystemMetrics(SM_CXSCREEN) - w) / 2),
               std::max(0, (::GetSystemMetrics(SM_CYSCREEN) - h) / 2), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CProgressWindow::SaveWindowPosition() {
  RECT r{};
  GetWindowRect(&r);
  const std::wstring profile = platform::ProfileFile();
  WritePrivateProfileString(L"Settings", L"X", std::to_wstring(r.left).c_str(), profile.c_str());
  WritePrivateProfileString(L"Settings", L"Y", std::to_wstring(r.top).c_str(), profile.c_str());
}

void CProgressWindow::PumpMessages(BOOL escapeCancels) {
  if (!m_hWnd) return;
  if (disableParent_ && ::GetFocus() != m_hWnd && !::IsChild(m_hWnd, ::GetFocus())) SetFocus();
  MSG msg;
  while (!cancelled_ && ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    if (escapeCancels && msg.message == WM_CHAR && msg.wParam == VK_ESCAPE) {
      Cancel();
    } else if (disableParent_ && msg.message == WM_LBUTTONUP) {
      POINT p{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
      if (msg.hwnd) ::ClientToScreen(msg.hwnd, &p);  // the message carries its client position
      RECT button{};
      cancel_.GetWindowRect(&button);
      if (::PtInRect(&button, p)) Cancel();
    }
    if (!::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) break;
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

void CProgressWindow::Cancel() {
  cancelled_ = true;
  if (disableParent_ && m_hWnd) PostMessage(WM_CLOSE);
  if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) main->SetForegroundWindow();
}

// A close request only cancels: the caller ends the window when its work has stopped.
BOOL CProgressWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kCancelId) {
    Cancel();
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

void CProgressWindow::OnClose() { cancelled_ = true; }

// The text line lies on the window's button face, not on a white field.
HBRUSH CProgressWindow::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (wnd && wnd->m_hWnd == text_.m_hWnd) {
    ::SetBkColor(dc->GetSafeHdc(), ::GetSysColor(COLOR_BTNFACE));
    return ::GetSysColorBrush(COLOR_BTNFACE);
  }
  return CWnd::OnCtlColor(dc, wnd, ctlColor);
}

BOOL CProgressWindow::OnEraseBkgnd(CDC* dc) {
  RECT clip{};
  ::GetClipBox(dc->GetSafeHdc(), &clip);
  ::FillRect(dc->GetSafeHdc(), &clip, ::GetSysColorBrush(COLOR_BTNFACE));
  return TRUE;
}
