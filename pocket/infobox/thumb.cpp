#include "thumb.h"

#include <algorithm>

#include "gdi/gdi_api.h"
#include "gdi/surface.h"
#include "pocket/core/global_tools.h"
#include "thumb_texts.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The state texts, loaded from the string table once.
struct StateTexts {
  CString text[6];
  StateTexts() {
    text[0] = ThumbText(57407, L"n.Conn.");
    text[1] = ThumbText(57408, L"n.Recv.");
    text[2] = L"---";
    text[3] = ThumbText(57505, L"N/A");
    text[4] = ThumbText(57601, L"Wait...");
    text[5] = ThumbText(57414, L"OFF");
  }
};

const StateTexts& States() {
  static const StateTexts texts;
  return texts;
}

}  // namespace

LPCTSTR ThumbStateText(int state) {
  return state >= 0 && state <= ThumbStateOff ? States().text[state].GetString() : L"";
}

void UseThumbFont(CDC& dc, CFont& font) {
  if (font.m_hObject) dc.SelectObject(&font);
}

bool TakeHighlight(CString& text) {
  if (text.IsEmpty() || text[0] != L'#') return false;
  text = text.Mid(1);
  return true;
}

CThumb::CThumb(HDC screen, const int widths[kThumbSegments], int height) : iHeight(height) {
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
  States();
  if (!Drawable()) return;
  if (gPenBlack1.m_hObject) dcMem.SelectObject(&gPenBlack1);
  if (gBrushBlack.m_hObject) dcMem.SelectObject(&gBrushBlack);
  dcMem.FillSolidRect(0, 0, iWidth, iHeight, kThumbBackground);
  UseThumbFont(dcMem, gThumbTitleFont);
  iTitleBandHeight = Measure(L"XXX").cy + 1;
  UseThumbFont(dcMem, gThumbUnitFont);
  iUnitLineTop = iHeight - Measure(L"XXX").cy - 1;
}

CThumb::~CThumb() {
  if (dcMem.m_hDC && pOldBitmap) dcMem.SelectObject(pOldBitmap);
  dcMem.DeleteDC();
  bmp.DeleteObject();
}

SIZE CThumb::Measure(const CString& text) {
  SIZE size{};
  if (dcMem.m_hDC) ::GetTextExtentPoint32(dcMem.m_hDC, text.GetString(), text.GetLength(), &size);
  return size;
}

void CThumb::Text(int x, int y, const CString& text) {
  if (!text.IsEmpty()) dcMem.TextOut(x, y, text.GetString(), text.GetLength());
}

void CThumb::DrawFrame() {
  if (!Drawable()) return;
  const POINT frame[5] = {{0, 0}, {iWidth - 1, 0}, {iWidth - 1, iHeight - 1}, {0, iHeight - 1}, {0, 0}};
  HGDIOBJ old = ::SelectObject(dcMem.m_hDC, gPenBlack1.m_hObject ? gPenBlack1.m_hObject : ::GetStockObject(BLACK_PEN));
  dcMem.Polyline(frame, 5);
  ::SelectObject(dcMem.m_hDC, old);
}

void CThumb::CopyTo(CDC& dc, int x, int y, int rows, int sourceY) {
  Guard guard(Lock());
  if (Drawable()) dc.BitBlt(x, y, iWidth, rows, &dcMem, 0, sourceY, SRCCOPY);
}

bool CThumb::BeginUpdate(int stateRedraw) {
  if (!iShown) return false;
  if (iState == ThumbStateInvalidate) iState = ThumbStateValue;
  if (iState >= 0) {
    SetState(stateRedraw);
    return false;
  }
  return true;
}

void CThumb::Refresh() {
  Guard guard(Lock());
  DrawValue(L"???");
}

void CThumb::SetInt(int) {
  Guard guard(Lock());
  DrawValue(L"???");
}

void CThumb::SetValue(float) {
  Guard guard(Lock());
  DrawValue(L"???");
}

void CThumb::SetField(int, float) {
  Guard guard(Lock());
  DrawValue(L"?????");
}

void CThumb::Update() {
  Guard guard(Lock());
  Refresh();
}

void CThumb::SetTitle(LPCTSTR title) {
  Guard guard(Lock());
  sTitle = title ? title : L"";
  if (!Drawable()) return;
  if (iTitleMode == ThumbTitleTop) {
    dcMem.SetBkColor(kThumbTitleBand);
    dcMem.SetTextColor(kWhite);
    UseThumbFont(dcMem, gThumbTitleFont);
    SIZE size = Measure(sTitle);
    dcMem.FillSolidRect(0, 0, iWidth, size.cy + 2, kThumbTitleBand);
    int x = (iWidth - size.cx) / 2;
    if (x < 1) {
      // Too wide for the box: the thin font, and from the left edge when still too wide.
      UseThumbFont(dcMem, gThumbTitleThinFont);
      size = Measure(sTitle);
      x = std::max(1, (iWidth - int(size.cx)) / 2);
    }
    dcMem.SetBkMode(TRANSPARENT);
    Text(x, 1, sTitle);
  } else if (iTitleMode == ThumbTitleLeft) {
    CFont vertical;
    LOGFONT lf{};
    lf.lfHeight = 12;
    lf.lfWeight = 100;
    lf.lfEscapement = lf.lfOrientation = 900;
    wcscpy(lf.lfFaceName, L"Verdana");
    vertical.CreateFontIndirect(&lf);
    CFont* old = vertical.m_hObject ? dcMem.SelectObject(&vertical) : nullptr;
    // The extent of rotated text is measured along the text: cx its length, cy its height.
    const SIZE size = Measure(sTitle);
    dcMem.FillSolidRect(0, 0, size.cy + 2, iHeight, kThumbTitleBand);
    iTitleBandWidth = size.cy + 3;
    dcMem.SetBkMode(TRANSPARENT);
    dcMem.SetTextColor(kWhite);
    Text(1, iHeight - std::max(1, (iHeight - int(size.cx)) / 2), sTitle);
    if (old) dcMem.SelectObject(old);
  }
  DrawFrame();
}

void CThumb::DrawValue(const CString& value) {
  Guard guard(Lock());
  CString text = value;
  const bool highlight = TakeHighlight(text);
  sValue = text;
  bValueHighlighted = highlight;
  if (!Drawable()) return;
  dcMem.SetBkMode(TRANSPARENT);
  UseThumbFont(dcMem, gThumbValueFont);
  const SIZE size = Measure(text);
  const int y = (iTitleBandHeight + iUnitLineTop - int(size.cy)) / 2 + 1;
  dcMem.FillSolidRect(1, y, iWidth - 2, size.cy, highlight ? kThumbHighlight : kThumbBackground);
  dcMem.SetTextColor(highlight ? kWhite : kBlack);
  Text((iWidth - size.cx) / 2, y, text);
  DrawFrame();
}

void CThumb::DrawSegments(const CString texts[kThumbSegments]) {
  Guard guard(Lock());
  if (Drawable()) {
    dcMem.SetBkMode(TRANSPARENT);
    UseThumbFont(dcMem, gThumbValueFont);
  }
  const int rowHeight = Drawable() ? int(Measure(L"XXX").cy) : 0;
  const int y = (iTitleBandHeight + iUnitLineTop - rowHeight) / 2 + 1;
  if (Drawable()) dcMem.FillSolidRect(1, y, iWidth - 2, rowHeight, kThumbBackground);
  int x = 0;
  for (int i = 0; i < kThumbSegments; ++i) {
    CString text = texts[i];
    const bool highlight = TakeHighlight(text);
    asSegment[i] = text;
    abSegmentHighlighted[i] = highlight;
    if (Drawable() && !text.IsEmpty()) {
      if (highlight) dcMem.FillSolidRect(x, y, aiWidths[i], rowHeight, kThumbHighlight);
      const COLORREF previous = dcMem.SetTextColor(highlight ? kWhite : kBlack);
      Text(x + (aiWidths[i] - int(Measure(text).cx)) / 2, y, text);
      if (highlight) dcMem.SetTextColor(previous);
    }
    x += aiWidths[i];
  }
  DrawFrame();
}

void CThumb::DrawUnit(const CString& text) {
  Guard guard(Lock());
  sUnit = text;
  if (!Drawable()) return;
  dcMem.SetBkColor(kThumbBackground);
  dcMem.SetTextColor(kBlack);
  UseThumbFont(dcMem, gThumbUnitFont);
  dcMem.FillSolidRect(0, iUnitLineTop, iWidth, iHeight - iUnitLineTop, kThumbBackground);
  dcMem.SetBkMode(TRANSPARENT);
  Text((iWidth - Measure(text).cx) / 2, iUnitLineTop, text);
  DrawFrame();
}

void CThumb::DrawSegmentText(const CString& text, int segment) {
  Guard guard(Lock());
  if (segment < 0 || segment >= kThumbSegments) return;
  asLabel[segment] = text;
  if (!Drawable()) return;
  int x = 0;
  for (int i = 0; i < segment; ++i) x += aiWidths[i];
  UseThumbFont(dcMem, gThumbUnitFont);
  dcMem.SetTextColor(kBlack);
  dcMem.SetBkMode(TRANSPARENT);
  dcMem.FillSolidRect(x, iUnitLineTop, aiWidths[segment], iHeight - iUnitLineTop, kThumbBackground);
  Text(x + (aiWidths[segment] - int(Measure(text).cx)) / 2, iUnitLineTop, text);
  DrawFrame();
}

void CThumb::DrawSegmentLabels(const CString texts[kThumbSegments]) {
  Guard guard(Lock());
  for (int i = 0; i < kThumbSegments; ++i)
    if (!texts[i].IsEmpty()) DrawSegmentText(texts[i], i);
  DrawFrame();
}

void CThumb::SetState(int state) {
  Guard guard(Lock());
  if (state == iState) return;
  if (state != ThumbStateRedraw) iState = state;
  switch (iState) {
    case ThumbStateNotConnected:
    case ThumbStateNotReceiving:
    case ThumbStateNotAvailable:
    case ThumbStateWaiting:
      DrawUnit(ThumbStateText(iState));
      DrawValue(L"XXX");
      break;
    case ThumbStateNoValue:
      DrawUnit(L"---");
      DrawValue(L"---");
      break;
    case ThumbStateOff:
      DrawUnit(L"");
      DrawValue(ThumbStateText(ThumbStateOff));
      break;
    case ThumbStateInvalidate:
      iState = ThumbStateValue;
      std::fill(aiUnitCache, aiUnitCache + kThumbUnitCaches, -1);
      break;
    default:
      break;
  }
}
