#include "PDA/qv_connect/src/app/text_label.h"

#include <algorithm>

#include "ui/controls.h"
#include "ui/window_api.h"

#ifndef WM_SYSCOLORCHANGE
#define WM_SYSCOLORCHANGE 0x0015
#endif
#ifndef WM_SETCURSOR
#define WM_SETCURSOR 0x0020
#endif

namespace {

constexpr UINT_PTR kFlashTimer = 1;
constexpr UINT kFlashPeriodMs = 500;

}  // namespace

std::vector<GradientBand> GradientBands(int left, int width, COLORREF start, COLORREF end, int stepLimit) {
  const int steps = std::max(1, std::min(width, stepLimit));
  const int divisor = steps;
  int value[3] = {GetRValue(start) * 256, GetGValue(start) * 256, GetBValue(start) * 256};
  const int increment[3] = {(GetRValue(end) - GetRValue(start)) * 256 / divisor,
                            (GetGValue(end) - GetGValue(start)) * 256 / divisor,
                            (GetBValue(end) - GetBValue(start)) * 256 / divisor};
  const int bandWidth = width / divisor;
  std::vector<GradientBand> bands;
  int x = left;
  for (int i = 0; i < steps; ++i) {
    const int right = i == steps - 1 ? left + width : x + bandWidth;
    bands.push_back({x, right, RGB(value[0] / 256, value[1] / 256, value[2] / 256)});
    x = right;
    for (int c = 0; c < 3; ++c) value[c] += increment[c];
  }
  return bands;
}

CTextLabel::CTextLabel() : m_textColor(::GetSysColor(COLOR_WINDOWTEXT)) {
  m_defaultBrush = ::CreateSolidBrush(::GetSysColor(COLOR_WINDOW));
}

CTextLabel::~CTextLabel() {
  if (m_font) ::DeleteObject(m_font);
  if (m_defaultBrush) ::DeleteObject(m_defaultBrush);
  if (m_bkBrush) ::DeleteObject(m_bkBrush);
}

BOOL CTextLabel::Attach(UINT id, CWnd* parent) {
  if (!SubclassDlgItem(id, parent)) return FALSE;
  TakeFont();
  return TRUE;
}

void CTextLabel::TakeFont() {
  HFONT current = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  if (current == nullptr) current = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
  ::GetObject(current, sizeof(m_logFont), &m_logFont);
  RebuildFont();
}

void CTextLabel::RebuildFont() {
  if (m_font) ::DeleteObject(m_font);
  m_font = ::CreateFontIndirect(&m_logFont);
}

void CTextLabel::Redraw() {
  if (m_hWnd == nullptr) return;
  // The parent under the label first, so that a transparent label shows its background.
  if (CWnd* parent = GetParent(); parent && parent->m_hWnd) {
    RECT r;
    GetWindowRect(&r);
    parent->ScreenToClient(&r);
    parent->InvalidateRect(&r, TRUE);
  }
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

CTextLabel& CTextLabel::SetBkColor(COLORREF colour, COLORREF endColour, bool gradient) {
  m_bkColor = colour;
  m_bkColorEnd = endColour;
  m_gradient = gradient;
  if (m_bkBrush) ::DeleteObject(m_bkBrush);
  m_bkBrush = gradient ? nullptr : ::CreateSolidBrush(colour);
  Redraw();
  return *this;
}

CTextLabel& CTextLabel::SetTextColor(COLORREF colour) {
  m_textColor = colour;
  Redraw();
  return *this;
}

CTextLabel& CTextLabel::SetText(const CString& text) {
  if (m_hWnd) SetWindowText(text);
  Redraw();
  return *this;
}

CTextLabel& CTextLabel::SetFontBold(bool bold) {
  m_logFont.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  RebuildFont();
  Redraw();
  return *this;
}

CTextLabel& CTextLabel::SetFontName(const CString& face, BYTE charSet) {
  const int n = std::min(face.GetLength(), LF_FACESIZE - 1);
  std::copy_n(face.GetString(), n, m_logFont.lfFaceName);
  m_logFont.lfFaceName[n] = 0;
  m_logFont.lfCharSet = charSet;
  RebuildFont();
  Redraw();
  return *this;
}

CTextLabel& CTextLabel::SetFontUnderline(bool on) {
  m_logFont.lfUnderline = on ? 1 : 0;
  RebuildFont();
  Redraw();
  return *this;
}

CTextLabel& CTextLabel::SetFontItalic(bool on) {
  m_logFont.lfItalic = on ? 1 : 0;
  RebuildFont();
  Redraw();
  return *this;
}

CTextLabel& CTextLabel::SetFontSize(int points) {
  // Points at the screen's 96 pixels per inch, as a font made without a device context.
  m_logFont.lfHeight = -((points * 96 + 36) / 72);
  m_logFont.lfWidth = 0;
  RebuildFont();
  Redraw();
  return *this;
}

CTextLabel& CTextLabel::SetSunken(bool on) {
  if (m_hWnd) {
    ::SetWindowLong(m_hWnd, GWL_EXSTYLE, on ? (GetExStyle() | WS_EX_STATICEDGE) : (GetExStyle() & ~WS_EX_STATICEDGE));
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  }
  return *this;
}

CTextLabel& CTextLabel::SetBorder(bool on) {
  if (m_hWnd) ModifyStyle(on ? 0 : WS_BORDER, on ? WS_BORDER : 0, SWP_FRAMECHANGED);
  return *this;
}

CTextLabel& CTextLabel::SetTransparent(bool on) {
  m_transparent = on;
  Redraw();
  return *this;
}

void CTextLabel::StopFlashTimer() {
  if (m_timerStarted && m_hWnd) KillTimer(kFlashTimer);
  m_timerStarted = false;
}

CTextLabel& CTextLabel::FlashText(bool on) {
  StopFlashTimer();
  if (on) {
    m_flashOn = false;
    if (m_hWnd) SetTimer(kFlashTimer, kFlashPeriodMs);
    m_timerStarted = true;
    m_flashMode = 1;
  } else {
    m_flashMode = 0;
  }
  return *this;
}

CTextLabel& CTextLabel::FlashBackground(bool on) {
  StopFlashTimer();
  if (on) {
    m_flashOn = false;
    if (m_hWnd) SetTimer(kFlashTimer, kFlashPeriodMs);
    m_timerStarted = true;
    m_flashMode = 2;
  }
  return *this;
}

CTextLabel& CTextLabel::SetLink(bool link, bool notifyParent) {
  m_linkFlag = link;
  m_notifyParent = notifyParent;
  if (m_hWnd) ModifyStyle(link ? 0 : SS_NOTIFY, link ? SS_NOTIFY : 0);
  return *this;
}

CTextLabel& CTextLabel::SetLinkCursor(HCURSOR cursor) {
  m_linkCursor = cursor;
  return *this;
}

CTextLabel& CTextLabel::SetText3D(bool on, bool raised) {
  m_text3D = on;
  m_raised = raised;
  Redraw();
  return *this;
}

CTextLabel& CTextLabel::Set3DHiliteColor(COLORREF colour) {
  m_hiliteColor = colour;
  Redraw();
  return *this;
}

void CTextLabel::Paint(HDC target) {
  RECT client;
  GetClientRect(&client);
  CString text;
  GetWindowText(text);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;

  HDC dc = target;
  HDC memory = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ oldBitmap = nullptr;
  if (!m_transparent) {
    memory = ::CreateCompatibleDC(target);
    bitmap = ::CreateCompatibleBitmap(target, std::max(width, 1), std::max(height, 1));
    oldBitmap = ::SelectObject(memory, bitmap);
    dc = memory;
  }
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  COLORREF textColour = m_textColor;
  HGDIOBJ oldFont = ::SelectObject(dc, m_font);

  if (!m_transparent) {
    if (m_gradient) {
      for (const GradientBand& band : GradientBands(client.left, width, m_bkColor, m_bkColorEnd, 100)) {
        HBRUSH brush = ::CreateSolidBrush(band.colour);
        RECT r{band.left, client.top, band.right + 1, client.bottom};
        ::FillRect(dc, &r, brush);
        ::DeleteObject(brush);
      }
    } else {
      ::FillRect(dc, &client, m_bkBrush ? m_bkBrush : m_defaultBrush);
    }
  }
  if (m_flashMode == 1 && !m_flashOn) textColour = m_bkBrush ? m_bkColor : RGB(0, 0, 0);
  const COLORREF oldColour = ::SetTextColor(dc, textColour);

  const DWORD style = GetStyle();
  UINT format = DT_NOPREFIX;
  if (style & SS_CENTERIMAGE) {
    format |= DT_CENTER;
    if (text.Find(L"\r\n") < 0) format |= DT_SINGLELINE | DT_VCENTER;
  } else {
    switch (style & SS_TYPEMASK) {
      case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
      case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
      case SS_LEFTNOWORDWRAP: format |= DT_LEFT; break;
      default: format |= DT_LEFT | DT_WORDBREAK; break;
    }
  }
  RECT r = client;
  ::DrawText(dc, text, -1, &r, format);
  if (m_text3D) {
    ::SetTextColor(dc, m_hiliteColor);
    const int d = m_raised ? 1 : -1;
    RECT moved{client.left + d, client.top + d, client.right + d, client.bottom + d};
    ::DrawText(dc, text, -1, &moved, format);
  }

  ::SetBkMode(dc, oldMode);
  ::SelectObject(dc, oldFont);
  ::SetTextColor(dc, oldColour);
  if (!m_transparent) {
    ::BitBlt(target, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
  }
}

LRESULT CTextLabel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(m_hWnd, &ps);
      Paint(dc);
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_TIMER:
      if (wParam == kFlashTimer) {
        m_flashOn = !m_flashOn;
        Redraw();
      }
      break;
    case WM_SETCURSOR:
      if (m_linkCursor) {
        ::SetCursor(m_linkCursor);
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
      if (m_notifyParent) {
        if (CWnd* parent = GetParent()) {
          NMHDR notice{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), NM_LINKCLICK};
          parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&notice));
        }
      }
      break;
    case WM_SYSCOLORCHANGE:
      if (m_defaultBrush) ::DeleteObject(m_defaultBrush);
      m_defaultBrush = ::CreateSolidBrush(::GetSysColor(COLOR_WINDOW));
      Redraw();
      break;
    case WM_DESTROY: StopFlashTimer(); break;
    default: break;
  }
  return CStatic::WindowProc(message, wParam, lParam);
}
