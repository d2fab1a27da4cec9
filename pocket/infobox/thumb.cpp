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
  Fill(0, 0, iWidth, iHeight, kThumbBackground);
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
  if (text.IsEmpty()) return;
  dcMem.TextOut(x, y, text.GetString(), text.GetLength());
  const SIZE size = Measure(text);
  NoteText(RECT{x, y, x + int(size.cx), y + int(size.cy)}, text);
}

void CThumb::ClippedText(int x, int y, const RECT& clip, const CString& text) {
  if (text.IsEmpty()) return;
  dcMem.ExtTextOut(x, y, ETO_CLIPPED, &clip, text.GetString());
  const SIZE size = Measure(text);
  const RECT whole{x, y, x + int(size.cx), y + int(size.cy)};
  const RECT shown{std::max(whole.left, clip.left), std::max(whole.top, clip.top), std::min(whole.right, clip.right),
                   std::min(whole.bottom, clip.bottom)};
  if (shown.left < shown.right && shown.top < shown.bottom) NoteText(shown, text);
}

void CThumb::Fill(int x, int y, int cx, int cy, COLORREF colour) {
  dcMem.FillSolidRect(x, y, cx, cy, colour);
  ForgetTextsIn(RECT{x, y, x + cx, y + cy});
}

void CThumb::Fill(const RECT& rect, COLORREF colour) {
  dcMem.FillSolidRect(&rect, colour);
  ForgetTextsIn(rect);
}

// A text counts as painted over once most of it is covered; a fill that only touches its
// edge (the next cell's background) leaves it.
void CThumb::ForgetTextsIn(const RECT& r) {
  std::erase_if(aDrawn, [&r](const DrawnText& t) {
    const int w = std::min(t.rc.right, r.right) - std::max(t.rc.left, r.left);
    const int h = std::min(t.rc.bottom, r.bottom) - std::max(t.rc.top, r.top);
    if (w <= 0 || h <= 0) return false;
    const long covered = long(w) * h;
    const long area = long(std::max(1L, long(t.rc.right - t.rc.left))) * std::max(1L, long(t.rc.bottom - t.rc.top));
    return covered * 2 >= area;
  });
}

void CThumb::NoteText(const RECT& where, const CString& text) {
  Guard guard(Lock());
  ForgetTextsIn(where);
  aDrawn.push_back(DrawnText{where, text});
}

std::vector<CString> CThumb::DrawnLines() const {
  Guard guard(Lock());
  std::vector<DrawnText> texts = aDrawn;
  // Rows from the top, a row's texts from the left; texts whose vertical middles lie
  // within a few pixels of each other share a row.
  std::stable_sort(texts.begin(), texts.end(), [](const DrawnText& a, const DrawnText& b) {
    return a.rc.top + a.rc.bottom < b.rc.top + b.rc.bottom;
  });
  constexpr int kSameRow = 8;  // twice the pixels between two middles of one row
  std::vector<std::vector<const DrawnText*>> rows;
  int rowMiddle = 0;
  for (const DrawnText& t : texts) {
    const int middle = t.rc.top + t.rc.bottom;
    if (rows.empty() || middle - rowMiddle > kSameRow) {
      rows.emplace_back();
      rowMiddle = middle;
    }
    rows.back().push_back(&t);
  }
  std::vector<CString> lines{sTitle};
  for (auto& row : rows) {
    std::stable_sort(row.begin(), row.end(), [](const DrawnText* a, const DrawnText* b) { return a->rc.left < b->rc.left; });
    CString line;
    for (const DrawnText* t : row) line += (line.IsEmpty() ? CString() : CString(L" ")) + t->text;
    lines.push_back(line);
  }
  return lines;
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
    Fill(0, 0, iWidth, size.cy + 2, kThumbTitleBand);
    int x = (iWidth - size.cx) / 2;
    if (x < 1) {
      // Too wide for the box: the thin font, and from the left edge when still too wide.
      UseThumbFont(dcMem, gThumbTitleThinFont);
      size = Measure(sTitle);
      x = std::max(1, (iWidth - int(size.cx)) / 2);
    }
    dcMem.SetBkMode(TRANSPARENT);
    dcMem.TextOut(x, 1, sTitle.GetString(), sTitle.GetLength());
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
    Fill(0, 0, size.cy + 2, iHeight, kThumbTitleBand);
    iTitleBandWidth = size.cy + 3;
    dcMem.SetBkMode(TRANSPARENT);
    dcMem.SetTextColor(kWhite);
    const int y = iHeight - std::max(1, (iHeight - int(size.cx)) / 2);
    dcMem.TextOut(1, y, sTitle.GetString(), sTitle.GetLength());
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
  Fill(1, y, iWidth - 2, size.cy, highlight ? kThumbHighlight : kThumbBackground);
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
  if (Drawable()) Fill(1, y, iWidth - 2, rowHeight, kThumbBackground);
  int x = 0;
  for (int i = 0; i < kThumbSegments; ++i) {
    CString text = texts[i];
    const bool highlight = TakeHighlight(text);
    asSegment[i] = text;
    abSegmentHighlighted[i] = highlight;
    if (Drawable() && !text.IsEmpty()) {
      if (highlight) Fill(x, y, aiWidths[i], rowHeight, kThumbHighlight);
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
  Fill(0, iUnitLineTop, iWidth, iHeight - iUnitLineTop, kThumbBackground);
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
  Fill(x, iUnitLineTop, aiWidths[segment], iHeight - iUnitLineTop, kThumbBackground);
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
