#include "Tessaro/src/actions/WindowProgress.h"

#include <cstring>

#include "Tessaro/src/LanguageManager.h"
#include "base/codepage.h"
#include "mfc/win_app.h"
#include "ui/string_table.h"

WindowProgress::WindowProgress() { window_.Begin(L"Progress", FALSE); }

WindowProgress::WindowProgress(CWnd* parent, LPCTSTR caption, bool smooth) {
  window_.Create(parent, caption, smooth ? TRUE : FALSE);
  window_.PumpMessages(TRUE);
}

void WindowProgress::Show() {
  window_.Show();
  if (window_.m_hWnd) window_.SetActiveWindow();
}

void WindowProgress::Hide() { window_.Hide(); }

bool WindowProgress::IsVisible() { return window_.m_hWnd && window_.IsWindowVisible(); }

void WindowProgress::SetPos(int position) {
  window_.PumpMessages(TRUE);
  window_.SetPos(position);
}

void WindowProgress::StepIt() {
  window_.PumpMessages(TRUE);
  window_.StepIt();
}

void WindowProgress::SetText(const std::string& text) {
  window_.SetText(L"%ls", platform::AnsiToWide(text).c_str());
}

void WindowProgress::SetTextId(unsigned stringId) {
  const std::wstring text = InstallerText(stringId);
  window_.SetText(L"%ls", text.c_str());
}

void WindowProgress::GetText(char* buffer, int size) {
  if (!buffer || size <= 0) return;
  const std::string text = platform::WideToAnsi(window_.Text());
  const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
}
