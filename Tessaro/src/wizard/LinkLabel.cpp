#include "Tessaro/src/wizard/LinkLabel.h"

#include <algorithm>

#include "Tessaro/src/wizard/Gradient.h"
#include "ui/shell_execute.h"

namespace {

void CopyFace(LOGFONT& lf, LPCTSTR face) {
  std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), L'\0');
  for (int i = 0; face && face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
}

}  // namespace

CLinkLabel::CLinkLabel()
    : textColour_(::GetSysColor(COLOR_WINDOWTEXT)), defaultBrush_(::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE))) {
  // Until a control is attached: the system font.
  ::GetObject(::GetStockObject(SYSTEM_FONT), sizeof lf_, &lf_);
}

CLinkLabel::~CLinkLabel() {
  if (font_) ::DeleteObject(font_);
  if (defaultBrush_) ::DeleteObject(defaultBrush_);
  if (customBrush_) ::DeleteObject(customBrush_);
}

void CLinkLabel::PreSubclassWindow() {
  HFONT own = reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
  ::GetObject(own ? own : static_cast<HFONT>(::GetStockObject(SYSTEM_FONT)), sizeof lf_, &lf_);
  RemakeFont();
}

void CLinkLabel::RemakeFont() {
  if (font_) ::DeleteObject(font_);
  font_ = ::CreateFontIndirect(&lf_);
}

void CLinkLabel::RedrawNow() {
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- settings

CLinkLabel& CLinkLabel::SetText(LPCTSTR text) {
  const std::wstring value = text ? text : L"";
  if (value == text_ || !m_hWnd) return *this;
  text_ = value;
  SetWindowText(text_.c_str());
  RedrawNow();
  return *this;
}

CLinkLabel& CLinkLabel::SetText(const std::wstring& text) { return SetText(text.c_str()); }

CLinkLabel& CLinkLabel::SetBkColor(COLORREF background, COLORREF gradientEnd, bool gradient) {
  backColour_ = background;
  gradientEnd_ = gradientEnd;
  gradient_ = gradient;
  customBack_ = true;
  if (customBrush_) ::DeleteObject(customBrush_);
  customBrush_ = gradient ? nullptr : ::CreateSolidBrush(background);
  RedrawNow();
  return *this;
}

CLinkLabel& CLinkLabel::SetTextColor(COLORREF colour) {
  if (colour == textColour_) return *this;
  textColour_ = colour;
  RedrawNow();
  return *this;
}

CLinkLabel& CLinkLabel::SetFontBold(bool bold) {
  lf_.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  RemakeFont();
  RedrawNow();
  return *this;
}

CLinkLabel& CLinkLabel::SetFontName(LPCTSTR faceName, BYTE charSet) {
  CopyFace(lf_, faceName);
  lf_.lfCharSet = charSet;
  RemakeFont();
  RedrawNow();
  return *this;
}

CLinkLabel& CLinkLabel::SetFontUnderline(bool underline) {
  lf_.lfUnderline = underline ? 1 : 0;
  RemakeFont();
  RedrawNow();
  return *this;
}

CLinkLabel& CLinkLabel::SetFontItalic(bool italic) {
  lf_.lfItalic = italic ? 1 : 0;
  RemakeFont();
  RedrawNow();
  return *this;
}

CLinkLabel& CLinkLabel::SetFontSize(int points) {
  // The height a point font of the current face has at that size.
  CFont sized;
  if (sized.CreatePointFont(points * 10, lf_.lfFaceName)) {
    LOGFONT made{};
    sized.GetLogFont(&made);
    lf_.lfHeight = made.lfHeight;
  }
  RemakeFont();
  RedrawNow();
  return *this;
}

CLinkLabel& CLinkLabel::SetSunken(bool sunken) {
  if (m_hWnd) {
    const DWORD ex = GetExStyle();
    ::SetWindowLong(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(sunken ? ex | WS_EX_STATICEDGE : ex & ~WS_EX_STATICEDGE));
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  }
  return *this;
}

CLinkLabel& CLinkLabel::SetBorder(bool border) {
  if (m_hWnd) ModifyStyle(border ? 0 : WS_BORDER, border ? WS_BORDER : 0, SWP_FRAMECHANGED);
  return *this;
}

CLinkLabel& CLinkLabel::SetTransparent(bool transparent) {
  transparent_ = transparent;
  if (m_hWnd) {
    const DWORD ex = GetExStyle();
    ::SetWindowLong(m_hWnd, GWL_EXSTYLE,
                    static_cast<LONG>(transparent ? ex | WS_EX_TRANSPARENT : ex & ~WS_EX_TRANSPARENT));
  }
  RedrawNow();
  return *this;
}

void CLinkLabel::StartFlashing(bool text) {
  if (m_hWnd) KillTimer(kFlashTimer);
  flashText_ = text;
  flashBackground_ = !text;
  shown_ = true;
  if (m_hWnd) SetTimer(kFlashTimer, kFlashMs);
}

CLinkLabel& CLinkLabel::FlashText(bool flash) {
  if (m_hWnd) KillTimer(kFlashTimer);
  flashText_ = flashBackground_ = false;
  shown_ = true;
  if (flash) StartFlashing(true);
  RedrawNow();
  return *this;
}

CLinkLabel& CLinkLabel::FlashBackground(bool flash) {
  if (m_hWnd) KillTimer(kFlashTimer);
  flashText_ = flashBackground_ = false;
  shown_ = true;
  if (flash) StartFlashing(false);
  RedrawNow();
  return *this;
}

CLinkLabel& CLinkLabel::SetLink(bool link, bool notify) {
  linkMode_ = link ? kWebLink : kNoLink;
  notify_ = notify;
  if (m_hWnd) ModifyStyle(notify ? 0 : SS_NOTIFY, notify ? SS_NOTIFY : 0);
  return *this;
}

CLinkLabel& CLinkLabel::SetMailLink(bool link, bool notify) {
  linkMode_ = link ? kMailLink : kNoLink;
  notify_ = notify;
  if (m_hWnd) ModifyStyle(notify ? 0 : SS_NOTIFY, notify ? SS_NOTIFY : 0);
  return *this;
}

CLinkLabel& CLinkLabel::SetLinkCursor(HCURSOR cursor) {
  linkCursor_ = cursor;
  return *this;
}

CLinkLabel& CLinkLabel::SetLinkTarget(LPCTSTR target) {
  linkTarget_ = target ? target : L"";
  return *this;
}

std::wstring CLinkLabel::GetLinkTarget() const {
  if (!linkTarget_.empty() || !m_hWnd) return linkTarget_;
  wchar_t text[1024] = {};
  ::GetWindowText(m_hWnd, text, 1023);
  return text;
}

CLinkLabel& CLinkLabel::SetText3D(bool on, int direction) {
  text3D_ = on;
  direction3D_ = direction;
  RedrawNow();
  return *this;
}

CLinkLabel& CLinkLabel::SetRotationAngle(UINT degrees, bool rotate) {
  lf_.lfEscapement = lf_.lfOrientation = static_cast<LONG>(degrees * 10);
  rotate_ = rotate;
  RemakeFont();
  RedrawNow();
  return *this;
}

CLinkLabel& CLinkLabel::SetText3DHiliteColor(COLORREF colour) {
  highlight3D_ = colour;
  RedrawNow();
  return *this;
}

CLinkLabel& CLinkLabel::SetFont(LONG height, LONG width, LONG escapement, LONG orientation, LONG weight, BYTE italic,
                                BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                                BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName, bool rotate) {
  lf_.lfHeight = height;
  lf_.lfWidth = width;
  lf_.lfEscapement = escapement;
  lf_.lfOrientation = orientation;
  lf_.lfWeight = weight;
  lf_.lfItalic = italic;
  lf_.lfUnderline = underline;
  lf_.lfStrikeOut = strikeOut;
  lf_.lfCharSet = charSet;
  lf_.lfOutPrecision = outPrecision;
  lf_.lfClipPrecision = clipPrecision;
  lf_.lfQuality = quality;
  lf_.lfPitchAndFamily = pitchAndFamily;
  CopyFace(lf_, faceName);
  rotate_ = rotate;
  RemakeFont();
  RedrawNow();
  return *this;
}

// ---- messages

LRESULT CLinkLabel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return TRUE;  // the paint covers everything (or, transparent, leaves the parent showing)
    case WM_TIMER:
      if (wParam == kFlashTimer) {
        shown_ = !shown_;
        RedrawNow();
        return 0;
      }
      break;
    case WM_SETCURSOR:
      if (linkCursor_) {
        ::SetCursor(linkCursor_);
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
      OnClick();
      break;  // then the usual handling
    case WM_SYSCOLORCHANGE:
      if (defaultBrush_) ::DeleteObject(defaultBrush_);
      defaultBrush_ = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
      RedrawNow();
      return 0;
  }
  return CStatic::WindowProc(message, wParam, lParam);
}

void CLinkLabel::OnClick() {
  if (notify_) {
    NMHDR header{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), kLinkClicked};
    ::SendMessage(::GetParent(m_hWnd), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    return;
  }
  const std::wstring target = GetLinkTarget();
  if (target.empty()) return;
  if (linkMode_ == kWebLink) ::ShellExecute(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  if (linkMode_ == kMailLink)
    ::ShellExecute(nullptr, nullptr, (L"mailto:" + target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// ---- painting

void CLinkLabel::PaintBackground(HDC dc, const RECT& r) const {
  if (gradient_) {
    // Bands of equal width (within a pixel), at most kMaxGradientBands; a label of no width
    // has none.
    const int width = r.right - r.left;
    const int bands = std::min(width, kMaxGradientBands);
    for (int i = 0; i < bands; ++i) {
      const RECT band{r.left + width * i / bands, r.top, r.left + width * (i + 1) / bands, r.bottom};
      HBRUSH brush = ::CreateSolidBrush(GradientColour(backColour_, gradientEnd_, i, bands));
      ::FillRect(dc, &band, brush);
      ::DeleteObject(brush);
    }
    return;
  }
  ::FillRect(dc, &r, customBrush_ ? customBrush_ : defaultBrush_);
}

void CLinkLabel::Paint() {
  PAINTSTRUCT ps;
  HDC screen = ::BeginPaint(m_hWnd, &ps);
  RECT r;
  GetClientRect(&r);
  std::wstring text = text_;
  if (text.empty()) {
    wchar_t buffer[1024] = {};
    ::GetWindowText(m_hWnd, buffer, 1023);
    text = buffer;
  }

  // Drawn off screen and copied in one go, unless the parent is to show through.
  HDC dc = screen;
  HDC memory = nullptr;
  HBITMAP surface = nullptr;
  HGDIOBJ oldSurface = nullptr;
  if (!transparent_) {
    memory = ::CreateCompatibleDC(screen);
    surface = ::CreateCompatibleBitmap(screen, r.right, r.bottom);
    oldSurface = ::SelectObject(memory, surface);
    dc = memory;
    PaintBackground(dc, r);
  }

  // In the hidden phase of flashing text nothing is written.
  const bool showText = !(flashText_ && !shown_);
  if (showText && !text.empty()) {
    HGDIOBJ oldFont = ::SelectObject(dc, font_ ? font_ : static_cast<HFONT>(::GetStockObject(SYSTEM_FONT)));
    const COLORREF oldColour = ::SetTextColor(dc, textColour_);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    if (rotate_) {
      // On the baseline from the centre, along the font's angle.
      const UINT oldAlign = ::SetTextAlign(dc, TA_BASELINE | TA_LEFT);
      ::TextOut(dc, r.right / 2, r.bottom / 2, text.c_str(), static_cast<int>(text.size()));
      ::SetTextAlign(dc, oldAlign);
    } else {
      const DWORD style = GetStyle();
      UINT format = DT_NOPREFIX;
      switch (style & SS_TYPEMASK) {
        case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
        case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
        case SS_LEFTNOWORDWRAP: format |= DT_LEFT; break;
        default: format |= DT_LEFT | DT_WORDBREAK; break;
      }
      if (text.find(L'\t') != std::wstring::npos) format |= DT_EXPANDTABS;
      if (style & SS_CENTERIMAGE) {
        format = (format & ~(DT_LEFT | DT_RIGHT)) | DT_CENTER;
        if (text.find(L'\n') == std::wstring::npos) format = (format & ~DT_WORDBREAK) | DT_VCENTER | DT_SINGLELINE;
      }
      RECT place = r;
      ::DrawText(dc, text.c_str(), -1, &place, format);
      if (text3D_) {
        const int step = direction3D_ == kRaisedDownRight ? 1 : -1;
        ::OffsetRect(&place, step, step);
        ::SetTextColor(dc, highlight3D_);
        ::DrawText(dc, text.c_str(), -1, &place, format);
      }
    }
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, oldColour);
    ::SelectObject(dc, oldFont);
  }

  if (memory) {
    ::BitBlt(screen, 0, 0, r.right, r.bottom, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, oldSurface);
    ::DeleteObject(surface);
    ::DeleteDC(memory);
  }
  ::EndPaint(m_hWnd, &ps);
}
