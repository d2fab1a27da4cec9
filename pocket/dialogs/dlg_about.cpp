#include "pocket/dialogs/dlg_about.h"

#include <algorithm>
#include <cstdlib>

#include "base/ticks_time.h"
#include "pocket/core/dialog_helpers.h"
#include "pocket/core/global_tools.h"
#include "pocket/dialogs/picture_loader.h"
#include "pocket/dialogs/picture_resources.h"

namespace {

const DialogTemplate kAboutTemplate{
    WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 0, 0, 86, 110, L"About",
    {
        {WC_STATIC, L"V4.00c", IDC_ABOUT_VERSION, SS_LEFT, 2, 2, 40, 9},
        {WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 62, 96, 23, 13},
    }};

constexpr UINT_PTR kScrollTimer = 1;
constexpr COLORREF kPageBlue = 0xC00000;
constexpr wchar_t kVersion[] = L"V4.00c";

bool Near(int x, int y, const int (&spot)[2]) { return std::abs(x - spot[0]) <= 6 && std::abs(y - spot[1]) <= 6; }

}  // namespace

CDlgAbout::CDlgAbout() : CDialog(&kAboutTemplate, nullptr) {}

CDlgAbout::~CDlgAbout() {
  DeleteDibSurface(m_text);
  DeleteDibSurface(m_frame);
  DeleteDibSurface(m_picture);
}

BOOL CDlgAbout::OnInitDialog() {
  CDialog::OnInitDialog();
  EnterFullScreen(m_hWnd, nullptr);
  SetDlgItemText(IDC_ABOUT_VERSION, kVersion);
  GetClientRect(&m_area);
  m_scrolling = true;
  m_textShown = true;
  m_marker = false;
  m_textY = -9999;
  m_loaded = LoadPicture(kPictureWave);
  DrawTextPage();
  SetTimer(kScrollTimer, 100);
  return TRUE;
}

bool CDlgAbout::LoadPicture(const wchar_t* name) {
  CString error;
  if (!LoadPictureResource(name, m_picture, error)) return false;
  const int width = m_picture.bmi.bmiHeader.biWidth, height = m_picture.bmi.bmiHeader.biHeight;
  const int areaWidth = m_area.right - m_area.left, areaHeight = m_area.bottom - m_area.top;
  // Centred; where the picture is larger than the area, its middle part is shown.
  m_destination = POINT{m_area.left + std::max(0, (areaWidth - width) / 2), m_area.top + std::max(0, (areaHeight - height) / 2)};
  m_source = POINT{std::max(0, (width - areaWidth) / 2), std::max(0, (height - areaHeight) / 2)};
  m_size = SIZE{std::min(width, areaWidth), std::min(height, areaHeight)};
  m_textX = (width - kTextWidth) / 2;
  DeleteDibSurface(m_frame);
  return CreateDibSurface(m_frame, width, height) != 0;
}

void CDlgAbout::DrawTextPage() {
  if (m_text.hBitmap == nullptr && !CreateDibSurface(m_text, kTextWidth, kTextHeight)) return;
  CDC& dc = m_text.dc;
  const RECT page{0, 0, kTextWidth, kTextHeight};
  dc.FillSolidRect(&page, kPageBlue);
  dc.SetTextColor(RGB(255, 255, 255));
  dc.SetBkMode(TRANSPARENT);
  struct Line {
    const wchar_t* text;
    int align;  // 0 left, 1 centred, 2 right
    CFont* font;
    int spaceBefore;
  };
  const Line lines[] = {
      {L"pocket*Sorvane", 0, &gBoldFont24, 0},
      {kVersion, 2, &gTextFont, 0},
      {L"The glide computer", 1, &gTextFont, 10},
      {L"for pocket devices.", 1, &gTextFont, 0},
      {L"Fly safely, and keep", 1, &gTextFont, 10},
      {L"your eyes outside.", 1, &gTextFont, 0},
      {L"Pictures are decoded", 1, &gMenuFonts[0], 20},
      {L"by the program's own", 1, &gMenuFonts[0], 0},
      {L"JPEG and PNG kit.", 1, &gMenuFonts[0], 0},
  };
  int y = 5;
  for (const Line& line : lines) {
    CFont* old = line.font->GetSafeHandle() != nullptr ? dc.SelectObject(line.font) : nullptr;
    y += line.spaceBefore;
    const SIZE size = dc.GetTextExtent(line.text);
    const int x = line.align == 0 ? 5 : line.align == 1 ? (kTextWidth - size.cx) / 2 : kTextWidth - 5 - size.cx;
    dc.TextOut(x, y, line.text);
    y += size.cy;
    if (old != nullptr) dc.SelectObject(old);
  }
}

void CDlgAbout::OnTimer(UINT_PTR id) {
  if (id != kScrollTimer) {
    CDialog::OnTimer(id);
    return;
  }
  if (!m_loaded) return;
  if (m_scrolling) {
    m_textY -= 5;
    // Scrolled out at the top: in again from below the picture.
    if (m_textY < -312) m_textY = m_picture.bmi.bmiHeader.biHeight + 12;
  }
  ShowFrame();
}

void CDlgAbout::ShowFrame() {
  if (!m_loaded || m_frame.hBitmap == nullptr) return;
  const platform::DibPixels picture = m_picture.Pixels(), frame = m_frame.Pixels();
  for (int row = 0; row < frame.height; ++row) std::copy_n(picture.bits + row * picture.stride, frame.stride, frame.bits + row * frame.stride);
  if (m_textShown && m_text.hBitmap != nullptr) {
    // The text page is laid on with a bitwise OR: white text stays white, the dark blue page
    // tints the picture.
    const platform::DibPixels text = m_text.Pixels();
    for (int y = 0; y < text.height; ++y) {
      const int fy = m_textY + y;
      if (fy < 0 || fy >= frame.height) continue;
      for (int x = 0; x < text.width; ++x) {
        const int fx = m_textX + x;
        if (fx < 0 || fx >= frame.width) continue;
        BYTE* to = frame.Pixel(fx, fy);
        const BYTE* from = text.Pixel(x, y);
        to[0] |= from[0];
        to[1] |= from[1];
        to[2] |= from[2];
      }
    }
  }
  CClientDC dc(this);
  dc.BitBlt(m_destination.x, m_destination.y, m_size.cx, m_size.cy, &m_frame.dc, m_source.x, m_source.y, SRCCOPY);
  if (m_marker) {
    const RECT square{25, 5, 30, 10};
    dc.FillSolidRect(&square, 0x00FFFF);
  }
  // The OK button stays on top of the picture.
  if (CWnd* ok = GetDlgItem(IDOK)) ok->Invalidate();
}

POINT CDlgAbout::PicturePoint(int x, int y) const {
  POINT p{m_destination.x - m_source.x + x, m_destination.y - m_source.y + y};
  ClientToScreen(&p);
  return p;
}

void CDlgAbout::OnLButtonDown(UINT flags, CPoint point) {
  const int dx = point.x - (m_destination.x - m_source.x), dy = point.y - (m_destination.y - m_source.y);
  m_marker = !m_textShown && Near(dx, dy, kHiddenFirst);
  if (!m_textShown && Near(m_previousTap.x, m_previousTap.y, kHiddenFirst) && Near(dx, dy, kHiddenSecond)) {
    m_loaded = LoadPicture(kPictureTollen);
    Invalidate();
  } else if (dy < (m_area.bottom - m_area.top) / 2) {
    m_scrolling = !m_scrolling;
  } else {
    m_textShown = !m_textShown;
  }
  m_previousTap = POINT{dx, dy};
  CDialog::OnLButtonDown(flags, point);
}

void CDlgAbout::OnPaint() {
  CPaintDC dc(this);
  RECT client{};
  GetClientRect(&client);
  dc.FillSolidRect(&client, crDialogBackground);
}

void CDlgAbout::OnDestroy() {
  KillTimer(kScrollTimer);
  CDialog::OnDestroy();
}

void CDlgAbout::OnOK() {
  Sleep(100);
  EndDialog(1);
}
