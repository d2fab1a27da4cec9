#include "Tessaro/src/wizard/GradientButton.h"

#include <string>

#include "Tessaro/src/wizard/Gradient.h"

CGradientButton::CGradientButton() : normalFont(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))) {
  LOGFONT lf{};
  ::GetObject(normalFont, sizeof lf, &lf);
  lf.lfWeight = FW_BOLD;
  boldFont = ::CreateFontIndirect(&lf);
}

CGradientButton::~CGradientButton() {
  if (boldFont) ::DeleteObject(boldFont);
}

void CGradientButton::PreSubclassWindow() { ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW); }

void CGradientButton::DrawItem(LPDRAWITEMSTRUCT dis) {
  HDC dc = dis->hDC;
  const RECT& item = dis->rcItem;
  wchar_t buffer[512] = {};
  ::GetWindowText(dis->hwndItem, buffer, 511);
  const std::wstring text = buffer;
  if (text.empty()) {
    ::FillRect(dc, &item, ::GetSysColorBrush(COLOR_BTNFACE));
    return;
  }
  DrawHorizontalGradient(dc, item, colorFrom, colorTo);

  const COLORREF oldColour = ::SetTextColor(dc, textColor);
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = ::SelectObject(dc, boldFont);
  RECT place{item.left + 2, item.top + 1, item.right - 2, item.bottom};
  const UINT format = DT_SINGLELINE | DT_NOPREFIX;
  const size_t tab = text.find(L'\t');
  const std::wstring left = tab == std::wstring::npos ? text : text.substr(0, tab);
  ::DrawText(dc, left.c_str(), -1, &place, format | DT_LEFT);
  if (tab != std::wstring::npos) {
    const std::wstring right = text.substr(tab + 1);
    ::SelectObject(dc, normalFont);
    ::DrawText(dc, right.c_str(), -1, &place, format | DT_RIGHT);
  }
  ::SelectObject(dc, oldFont);
  ::SetBkMode(dc, oldMode);
  ::SetTextColor(dc, oldColour);
}
