#include "PDA/qv_connect/src/app/progress_dlg.h"

#include <algorithm>

#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/string_table.h"
#include "ui/window_api.h"

namespace {

constexpr int kMaxText = 511;

// The window is made at its final pixel size by Layout; the template only gives it its styles
// and children.
const DialogTemplate kProgressTemplate{
    WS_POPUP | WS_CAPTION | DS_MODALFRAME,
    0,
    0,
    130,
    50,
    L"Progress",
    {
        {WC_STATIC, L"", IDC_PROGRESS_LABEL, SS_LEFTNOWORDWRAP | SS_NOPREFIX | WS_VISIBLE, 0, 0, 10, 10},
        {PROGRESS_CLASS, L"", IDC_PROGRESS_BAR, WS_VISIBLE, 0, 0, 10, 10},
        {WC_BUTTON, L"", IDC_PROGRESS_CANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, 0, 10, 10},
    }};

}  // namespace

CString CProgressDlg::CancelCaption(const std::wstring* text) {
  return text != nullptr && !text->empty() ? CString(text->c_str()) : CString(L" &Cancle");
}

CProgressDlg::CProgressDlg(CWnd* parent, const CString& title, bool smooth)
    : m_state(title), m_cancelText(CancelCaption(platform::ui::FindString(IDS_PROGRESS_CANCEL))), m_smooth(smooth),
      m_parent(parent != nullptr ? parent : AfxGetMainWnd()) {
  if (!CreateIndirect(&kProgressTemplate, m_parent) || m_hWnd == nullptr) return;
  SetWindowText(title);
  Layout(m_lines, kCreateTextWidth);
  CenterWindow(m_parent);
  ResetWindow();
  if (m_parent && m_parent->m_hWnd) m_parent->EnableWindow(FALSE);
  EnableWindow(TRUE);
}

CProgressDlg::~CProgressDlg() {
  if (Exists()) DestroyWindow();
}

BOOL CProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_label.Attach(IDC_PROGRESS_LABEL, this);
  if (m_smooth) {
    if (CWnd* bar = GetDlgItem(IDC_PROGRESS_BAR)) bar->ModifyStyle(0, PBS_SMOOTH);
  }
  SetDlgItemText(IDC_PROGRESS_CANCEL, m_cancelText);
  return TRUE;
}

void CProgressDlg::Layout(int lines, int textWidth) {
  if (!Exists()) return;
  m_lines = lines;
  HDC dc = ::GetDC(m_hWnd);
  HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
  CString probe(L"M");
  for (int i = 1; i < lines; ++i) probe += L"\r\nM";
  RECT textRect{10, 10, 10 + textWidth, 10};
  RECT measured{0, 0, textWidth, 0};
  ::DrawText(dc, probe, -1, &measured, DT_CALCRECT | DT_NOCLIP | DT_NOPREFIX);
  textRect.bottom = textRect.top + (measured.bottom - measured.top);
  SIZE extent{};
  const CString buttonText = m_cancelText + L"  ";
  ::GetTextExtentPoint32(dc, buttonText, buttonText.GetLength(), &extent);
  ::SelectObject(dc, oldFont);
  ::ReleaseDC(m_hWnd, dc);

  const int edgeX = ::GetSystemMetrics(SM_CXEDGE);
  const int edgeY = ::GetSystemMetrics(SM_CYEDGE);
  const int buttonWidth = extent.cx + edgeX;
  const int buttonHeight = extent.cy + 3 * edgeY;
  const RECT button{textRect.right - buttonWidth, textRect.bottom + 10, textRect.right, textRect.bottom + 10 + buttonHeight};
  const RECT bar{textRect.left, button.top + edgeY, button.left - 10, button.bottom - edgeY};

  // Keep the top-left corner; make the client area fit.
  RECT window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  const int frameX = (window.right - window.left) - (client.right - client.left);
  const int frameY = (window.bottom - window.top) - (client.bottom - client.top);
  const int textHeight = textRect.bottom - textRect.top;
  SetWindowPos(nullptr, 0, 0, textWidth + 20 + frameX, textHeight + buttonHeight + 30 + frameY,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (CWnd* w = GetDlgItem(IDC_PROGRESS_BAR)) w->MoveWindow(&bar);
  if (CWnd* w = GetDlgItem(IDC_PROGRESS_CANCEL)) w->MoveWindow(&button);
  if (CWnd* w = GetDlgItem(IDC_PROGRESS_LABEL)) w->MoveWindow(&textRect);
}

void CProgressDlg::ResetWindow() {
  if (!Exists()) return;
  SetLabelText(L"");
  m_state.Reset();
  ApplyPos(0);
  m_cancelled = false;
  UpdateWindow();
  if (IsWindowVisible()) ShowWindow(SW_HIDE);
}

void CProgressDlg::SetLabelText(const CString& text) {
  if (!Exists()) return;
  m_label.SetText(text.GetLength() > kMaxText ? text.Left(kMaxText) : text);
}

int CProgressDlg::ApplyPos(int position) {
  if (!Exists()) return m_state.Pos();
  const int shown = m_state.SetPos(position);
  if (m_state.CaptionChanged()) SetWindowText(m_state.Caption());
  return static_cast<int>(SendDlgItemMessage(IDC_PROGRESS_BAR, PBM_SETPOS, static_cast<WPARAM>(shown)));
}

void CProgressDlg::PumpMessages() {
  if (!Exists()) return;
  if (m_disableParent && ::GetFocus() != m_hWnd) ::SetFocus(m_hWnd);
  MSG msg;
  while (!m_cancelled) {
    if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) return;
    if (msg.message == WM_CHAR && msg.wParam == 27) {
      Cancel();
    } else if (m_disableParent && msg.message == WM_LBUTTONUP && Exists()) {
      RECT r;
      if (CWnd* button = GetDlgItem(IDC_PROGRESS_CANCEL)) {
        button->GetWindowRect(&r);
        const DWORD at = ::GetMessagePos();
        const POINT p{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
        if (::PtInRect(&r, p)) Cancel();
      }
    }
    if (!::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) return;
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(0);
      return;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

void CProgressDlg::Cancel() {
  m_cancelled = true;
  if (m_disableParent && Exists()) SendMessage(WM_CLOSE);
  if (m_parent && m_parent->m_hWnd && ::IsWindow(m_parent->m_hWnd)) m_parent->SetActiveWindow();
}

BOOL CProgressDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_PROGRESS_CANCEL || LOWORD(wParam) == IDCANCEL) {
    Cancel();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

LRESULT CProgressDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow();
      return 0;
    case WM_DESTROY:
      if (m_disableParent) {
        m_disableParent = false;
        if (m_parent && m_parent->m_hWnd && ::IsWindow(m_parent->m_hWnd)) m_parent->EnableWindow(TRUE);
      }
      break;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
      break;
    default: break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

CProgressDlgCallback::CProgressDlgCallback(CWnd* parent, const CString& title, bool smooth)
    : CProgressDlg(parent, title, smooth) {
  PumpMessages();
}

void CProgressDlgCallback::Show() {
  if (!Exists()) return;
  ShowWindow(SW_SHOWNOACTIVATE);
  Invalidate();
  UpdateWindow();
  SetActiveWindow();
}

void CProgressDlgCallback::Hide() { ResetWindow(); }

bool CProgressDlgCallback::IsVisible() { return Exists() && IsWindowVisible(); }

void CProgressDlgCallback::SetLines(int lines) { Layout(lines, kLinesTextWidth); }

void CProgressDlgCallback::SetPercentInTitle(bool on) { m_state.SetPercentInTitle(on); }

int CProgressDlgCallback::SetStep(int step) {
  const int before = m_state.Step();
  m_state.SetStep(step);
  if (!Exists()) return before;
  return static_cast<int>(SendDlgItemMessage(IDC_PROGRESS_BAR, PBM_SETSTEP, static_cast<WPARAM>(step)));
}

int CProgressDlgCallback::SetRange(int low, int high) {
  if (!Exists()) return 0;
  SendDlgItemMessage(IDC_PROGRESS_BAR, PBM_SETRANGE32, static_cast<WPARAM>(low), high);
  m_state.SetRange(low, high);
  return static_cast<int>(SendDlgItemMessage(IDC_PROGRESS_BAR, PBM_SETSTEP, 1));
}

void CProgressDlgCallback::GetRange(int& high, int& low) {
  high = m_state.Upper();
  low = m_state.Lower();
}

int CProgressDlgCallback::GetPos() { return m_state.Pos(); }

int CProgressDlgCallback::SetPos(int pos) {
  PumpMessages();
  return ApplyPos(pos);
}

void CProgressDlgCallback::SetText(LPCTSTR text) {
  if (!Exists()) return;
  SetLabelText(text != nullptr ? CString(text) : CString());
  m_label.SetBkColor(::GetSysColor(COLOR_BTNFACE));
}

void CProgressDlgCallback::SetTextId(UINT stringId) {
  wchar_t buffer[kMaxText + 1] = {};
  ::LoadString(nullptr, stringId, buffer, kMaxText + 1);
  SetText(buffer);
}

int CProgressDlgCallback::GetText(LPTSTR buffer, int capacity) {
  if (buffer == nullptr || capacity <= 0) return 0;
  CString text;
  if (Exists()) m_label.GetWindowText(text);
  const int n = std::min(text.GetLength(), capacity - 1);
  std::copy_n(text.GetString(), n, buffer);
  buffer[n] = 0;
  return n;
}

int CProgressDlgCallback::StepIt() {
  PumpMessages();
  if (!Exists()) return m_state.Pos();
  return ApplyPos(m_state.Pos() + m_state.Step());
}

void CProgressDlgCallback::EnableCancel(bool on) {
  if (!Exists()) return;
  if (CWnd* button = GetDlgItem(IDC_PROGRESS_CANCEL)) button->EnableWindow(on ? TRUE : FALSE);
}
