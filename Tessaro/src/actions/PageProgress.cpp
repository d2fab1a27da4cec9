#include "Tessaro/src/actions/PageProgress.h"

#include "Tessaro/src/LanguageManager.h"
#include "base/codepage.h"
#include "mfc/controls.h"
#include "mfc/win_app.h"
#include "ui/string_table.h"
#include "ui/window_api.h"

namespace {

// Where a mouse message happened, in screen pixels: its client position in its window.
POINT ScreenPointOf(const MSG& msg) {
  POINT p{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
  if (msg.hwnd) ::ClientToScreen(msg.hwnd, &p);
  return p;
}

}  // namespace

PageProgress::PageProgress(CProgressCtrl* bar, CWnd* statusText, CWnd* cancelControl)
    : bar_(bar), statusText_(statusText), cancelControl_(cancelControl) {
  PumpMessages();
  if (bar_) bar_->SetStep(1);
}

void PageProgress::Show() {
  if (bar_) bar_->ShowWindow(SW_SHOWNORMAL);
}
void PageProgress::Hide() {
  if (bar_) bar_->ShowWindow(SW_HIDE);
}
bool PageProgress::IsVisible() { return bar_ && bar_->IsWindowVisible(); }
int PageProgress::SetStep(int step) { return bar_ ? bar_->SetStep(step) : 0; }
void PageProgress::SetRange(int lower, int upper) {
  if (bar_) bar_->SetRange32(lower, upper);
}
void PageProgress::GetRange(int& lower, int& upper) {
  lower = upper = 0;
  if (bar_) bar_->GetRange(lower, upper);
}
int PageProgress::GetPos() { return bar_ ? bar_->GetPos() : 0; }

void PageProgress::SetPos(int position) {
  PumpMessages();
  if (bar_) bar_->SetPos(position);
}

void PageProgress::SetText(const std::string& text) {
  if (statusText_) statusText_->SetWindowText(platform::AnsiToWide(text).c_str());
}

void PageProgress::SetTextId(unsigned stringId) {
  if (!statusText_) return;
  const std::wstring text = InstallerText(stringId);
  statusText_->SetWindowText(text.c_str());
}

void PageProgress::StepIt() {
  PumpMessages();
  if (bar_) bar_->StepIt();
}

void PageProgress::PumpMessages() {
  if (!cancelControl_ || cancelled_) return;
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    if (msg.message == WM_CHAR && msg.wParam == VK_ESCAPE) {
      cancelled_ = true;
    } else if (msg.message == WM_LBUTTONUP) {
      RECT r{};
      cancelControl_->GetWindowRect(&r);
      if (::PtInRect(&r, ScreenPointOf(msg))) cancelled_ = true;
    }
    if (!::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) break;
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
    if (cancelled_) break;
  }
}
