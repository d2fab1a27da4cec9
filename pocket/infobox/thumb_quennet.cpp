#include "thumb_quennet.h"

#include <algorithm>
#include <cstring>

#include "pocket/core/global_tools.h"
#include "pocket/core/text_format.h"
#include "thumb_sources.h"
#include "thumb_texts.h"
#include "thumb_units.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Quantity class of each cell's unit strip (-1: none; cell 4 shows the degree sign).
constexpr int kCellQuantity[CThumbQuennet::kCells] = {-1, QuantityVertical, QuantitySpeed, QuantityArrival, -1,
                                                     QuantityDistance};
// Which unit cache keeps each strip's unit.
constexpr int kCellCache[CThumbQuennet::kCells] = {-1, 0, 1, 2, 3, 4};

}  // namespace

CThumbQuennet::CThumbQuennet(HDC screen, const int widths[kThumbSegments], int height)
    : CThumb(screen, widths, height), sInvalid(ThumbText(57650, L"n.alt.")) {
  iTitleMode = ThumbTitleLeft;
  SetTitle(ThumbText(57647, L"Quennet"));
  LOGFONT lf{};
  lf.lfHeight = 12;
  lf.lfWeight = 100;
  lf.lfEscapement = lf.lfOrientation = 900;
  std::wcscpy(lf.lfFaceName, L"Arial");
  fontUnit.CreateFontIndirect(&lf);
  iRowHeight = (iHeight - 4) / 2;
  aiRowTop[0] = 2;
  aiRowTop[1] = iRowHeight + 2;
  iColumnWidth = (iWidth - iTitleBandWidth - 4) / 3;
  for (int c = 0; c < 3; ++c) aiColumnLeft[c] = iWidth - 2 - (3 - c) * iColumnWidth;
  UseThumbFont(dcMem, fontUnit);
  const int s = Measure(L"X").cy;
  for (int i = 0; i < kCells; ++i) {
    const int left = aiColumnLeft[i % 3], top = aiRowTop[i / 3];
    rcValue[i] = RECT{left, top, left + iColumnWidth - (s + 4), top + iRowHeight};
    rcStrip[i] = RECT{rcValue[i].right + 1, top, rcValue[i].right + s + 5, top + iRowHeight};
  }
}

CThumbQuennet::~CThumbQuennet() {
  // The unit font must not stay selected in the memory DC when it is deleted.
  if (dcMem.m_hDC) UseThumbFont(dcMem, gThumbValueFont);
}

void CThumbQuennet::Refresh() {
  Guard guard(Lock());
  Update();
}

void CThumbQuennet::DrawUnit(const CString&) {
  Guard guard(Lock());
  for (int i = 1; i < kCells; ++i) {
    const int cache = kCellCache[i];
    const int unit = kCellQuantity[i] >= 0 ? ThumbUnit(kCellQuantity[i]) : 1;
    if (aiUnitCache[cache] == unit) continue;
    asStrip[i] = kCellQuantity[i] >= 0 ? CString(UnitName(unit)) : CString(L"\x00b0");
    aiUnitCache[cache] = unit;
    if (!Drawable()) continue;
    UseThumbFont(dcMem, fontUnit);
    Fill(rcStrip[i], kThumbBackground);
    dcMem.SetBkMode(TRANSPARENT);
    dcMem.SetTextColor(kBlack);
    const int w = Measure(asStrip[i]).cx;
    Text(rcStrip[i].left + 1, rcStrip[i].top + iRowHeight - std::max(1, (iRowHeight - w) / 2), asStrip[i]);
  }
}

void CThumbQuennet::DrawCell(int cell, const CString& text, bool highlight, bool centred) {
  asCell[cell] = text;
  abCellHighlight[cell] = highlight;
  if (!Drawable()) return;
  const RECT& r = rcValue[cell];
  Fill(r, highlight ? kThumbHighlight : kThumbBackground);
  UseThumbFont(dcMem, gThumbValueFont);
  dcMem.SetBkMode(TRANSPARENT);
  dcMem.SetTextColor(highlight ? kWhite : kBlack);
  const SIZE size = Measure(text);
  const int x = centred ? r.left + (r.right - r.left - size.cx) / 2 : r.right - size.cx;
  Text(x, r.top + (r.bottom - r.top - size.cy) / 2, text);
  dcMem.SetTextColor(kBlack);
}

void CThumbQuennet::Update() {
  Guard guard(Lock());
  if (!BeginUpdate(iState)) return;
  DrawUnit(L"");
  const SQuennetFigures q = ThumbSources().Quennet();
  if (!q.valid) {
    for (int i = 0; i < 4; ++i) DrawCell(i, sInvalid);
  } else {
    const float r = q.requiredGlide;
    DrawCell(0, r >= 0 && r <= 200 ? NumberText(L"%.1f", r) : CString(L"***"));
    if (r >= 0 && r <= q.bestGlide) {
      DrawCell(1, q.macCready >= 10 ? CString(L"***")
                                    : NumberText(L"%.1f", q.macCready * UnitFactor(ThumbUnit(QuantityVertical))));
      DrawCell(2, q.speed >= 240 ? CString(L"***")
                                 : NumberText(L"%.0f", q.speed * UnitFactor(ThumbUnit(QuantitySpeed))));
    } else {
      DrawCell(1, L"---");
      DrawCell(2, L"---");
    }
    const double arrival = Single(q.arrival * UnitFactor(ThumbUnit(QuantityArrival)));
    if (IsNone(q.arrival) || arrival > 9999 || arrival < -9999)
      DrawCell(3, L"****", q.arrival < 0);
    else
      DrawCell(3, NumberText(L"%.0f", arrival), arrival < 0);
  }
  DrawCell(4, IsNone(q.turnAngle) ? CString(L"---") : FormatGlidePathArrows(q.turnAngle), false, true);
  if (IsNone(q.distance)) {
    DrawCell(5, L"---");
  } else {
    DrawCell(5, DistanceText(Single(q.distance * UnitFactor(ThumbUnit(QuantityDistance)))));
  }
  DrawFrame();
}

void CThumbQuennet::SetState(int state) {
  Guard guard(Lock());
  if (state == iState) return;
  if (state != ThumbStateRedraw) iState = state;
  const CString text = iState == ThumbStateNoValue ? L"---" : L"XXX";
  for (int i = 0; i < kCells; ++i) {
    asCell[i] = text;
    abCellHighlight[i] = false;
    if (!Drawable()) continue;
    Fill(rcValue[i], kThumbBackground);
    UseThumbFont(dcMem, gThumbValueFont);
    dcMem.SetBkMode(TRANSPARENT);
    dcMem.SetTextColor(kBlack);
    Text(rcValue[i].left + (rcValue[i].right - rcValue[i].left - int(Measure(text).cx)) / 2, rcValue[i].top, text);
  }
  DrawFrame();
}
