#include "thumb.h"

#include "gdi/gdi_api.h"
#include "gdi/surface.h"
#include "pocket/core/global_tools.h"

namespace {

// Selects a shared font when it was created; otherwise the DC keeps its current font.
void UseFont(CDC& dc, CFont& font) {
  if (font.m_hObject) dc.SelectObject(&font);
}

int TextHeight(CDC& dc, CFont& font) {
  UseFont(dc, font);
  SIZE size{};
  ::GetTextExtentPoint32(dc.m_hDC, L"XXX", 3, &size);
  return size.cy;
}

void CentredText(CDC& dc, const CString& text, const RECT& area) {
  RECT r = area;
  dc.DrawText(text.GetString(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

LPCTSTR ThumbStateText(int state) {
  static const LPCTSTR kTexts[] = {L"n.Conn.", L"n.Recv.", L"---", L"N/A", L"Wait...", L"OFF"};
  return state >= 0 && state <= ThumbStateOff ? kTexts[state] : L"";
}

CThumb::CThumb(HDC screen, const int widths[kThumbSegments], int height, LPCTSTR title)
    : iHeight(height), sTitle(title ? title : L"") {
  for (int i = 0; i < kThumbSegments; ++i) {
    aiWidths[i] = widths[i] > 0 ? widths[i] : 0;
    iWidth += aiWidths[i];
  }
  dcMem.Attach(::CreateCompatibleDC(screen));
  // Without a screen DC (tools and tests) the box still needs a colour bitmap: a compatible
  // bitmap of a fresh memory DC would be monochrome.
  HBITMAP bits = screen ? ::CreateCompatibleBitmap(screen, iWidth, iHeight)
                        : platform::gdi::CreateDib24(iWidth, iHeight);
  if (bits && dcMem.m_hDC) {
    bmp.Attach(bits);
    pOldBitmap = dcMem.SelectObject(&bmp);
  } else if (bits) {
    ::DeleteObject(bits);
  }
  Redraw();
}

CThumb::~CThumb() {
  if (dcMem.m_hDC && pOldBitmap) dcMem.SelectObject(pOldBitmap);
  dcMem.DeleteDC();
  bmp.DeleteObject();
}

int CThumb::Refresh() { return 0; }

void CThumb::SetInt(int) { ShowValue(L"?????", L""); }

void CThumb::SetValue(float) { ShowValue(L"?????", L""); }

void CThumb::SetField(int, float) { ShowValue(L"?????", L""); }

void CThumb::Update() { Redraw(); }

void CThumb::SetTitle(LPCTSTR title) {
  sTitle = title ? title : L"";
  DrawTitleBand();
}

void CThumb::SetState(int state) {
  if (state == ThumbStateRedraw) {
    Redraw();
    return;
  }
  if (state == iState) return;
  if (state == ThumbStateInvalidate) {
    iState = ThumbStateInvalidate;
    sValue.Empty();
    sUnit.Empty();
    Redraw();
    return;
  }
  if (state < ThumbStateNotConnected || state > ThumbStateOff) return;
  iState = state;
  Redraw();
}

void CThumb::ShowValue(const CString& value, const CString& unit) {
  // While a state text is shown the value waits: it is drawn once the state is lifted.
  if (iState >= 0) {
    sValue = value;
    sUnit = unit;
    return;
  }
  if (iState == ThumbStateValue && value == sValue && unit == sUnit) return;
  iState = ThumbStateValue;
  sValue = value;
  sUnit = unit;
  Redraw();
}

void CThumb::DrawTitleBand() {
  if (!dcMem.m_hDC || !bmp.m_hObject) return;
  const int band = TextHeight(dcMem, gThumbTitleFont) + 1;
  RECT r{0, 0, iWidth, band};
  dcMem.FillSolidRect(&r, kThumbTitleBand);
  dcMem.SetBkMode(TRANSPARENT);
  dcMem.SetTextColor(RGB(255, 255, 255));
  UseFont(dcMem, gThumbTitleFont);
  CentredText(dcMem, sTitle, r);
}

void CThumb::Redraw() {
  if (!dcMem.m_hDC || !bmp.m_hObject) return;
  dcMem.FillSolidRect(0, 0, iWidth, iHeight, kThumbBackground);
  DrawTitleBand();
  const int top = TextHeight(dcMem, gThumbTitleFont) + 1;
  const int unitTop = iHeight - TextHeight(dcMem, gThumbUnitFont) - 1;
  dcMem.SetBkMode(TRANSPARENT);
  dcMem.SetTextColor(RGB(0, 0, 0));
  const bool state = iState >= 0;
  UseFont(dcMem, gThumbValueFont);
  CentredText(dcMem, state ? CString(ThumbStateText(iState)) : sValue, RECT{0, top, iWidth, unitTop});
  if (!state) {
    UseFont(dcMem, gThumbUnitFont);
    CentredText(dcMem, sUnit, RECT{0, unitTop, iWidth, iHeight});
  }
  const POINT frame[5] = {{0, 0}, {iWidth - 1, 0}, {iWidth - 1, iHeight - 1}, {0, iHeight - 1}, {0, 0}};
  HGDIOBJ old = ::SelectObject(dcMem.m_hDC, gPenBlack1.m_hObject ? gPenBlack1.m_hObject : ::GetStockObject(BLACK_PEN));
  dcMem.Polyline(frame, 5);
  ::SelectObject(dcMem.m_hDC, old);
}
