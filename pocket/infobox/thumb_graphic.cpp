#include "thumb_graphic.h"

#include <algorithm>
#include <cmath>

#include "pocket/core/global_tools.h"
#include "pocket/core/number_helpers.h"
#include "thumb_sources.h"
#include "thumb_units.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kNoTargetGreen = RGB(0, 255, 0);

void Line(CDC& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

// A shared pen, or a local one of the same kind while start-up has not made it.
struct PenInUse {
  CPen local;
  CPen* pen;
  PenInUse(CPen& shared, int width, COLORREF colour) : pen(&shared) {
    if (!shared.m_hObject) {
      local.CreatePen(PS_SOLID, width, colour);
      pen = &local;
    }
  }
};

}  // namespace

WindArrowLabel DrawWindArrow(CDC& dc, int x, int y, float speedKmh, float direction, int /*style*/, bool active,
                             CPen* pen, float scale) {
  PenInUse black(gPenBlack2, 2, kBlack);
  CPen* old = dc.SelectObject(pen ? pen : black.pen);
  const int size = int(14 * scale);
  if (speedKmh <= 0) {
    Line(dc, x - size / 2, y - size / 2, x + size / 2 + 1, y + size / 2 + 1);
    Line(dc, x - size / 2, y + size / 2, x + size / 2 + 1, y - size / 2 - 1);
  } else {
    // The arrow runs from the upwind side through the centre to its head downwind.
    const double to = direction + 3.141592654;
    const double dx = std::sin(to), dy = -std::cos(to);
    const int hx = x + int(std::lround(dx * size)), hy = y + int(std::lround(dy * size));
    const int tx = x - int(std::lround(dx * size)), ty = y - int(std::lround(dy * size));
    Line(dc, tx, ty, hx, hy);
    const double wing = 0.5;
    for (double side : {-wing, wing}) {
      const double back = to + 3.141592654 + side;
      Line(dc, hx, hy, hx + int(std::lround(std::sin(back) * size * 0.6)),
           hy - int(std::lround(std::cos(back) * size * 0.6)));
    }
  }
  dc.SelectObject(old);
  const int unit = ThumbUnit(QuantitySpeed);
  const CString label = NumberText(L"%3.0f ", std::max(0.0f, speedKmh) * UnitFactor(unit));
  UseThumbFont(dc, gThumbUnitFont);
  SIZE extent{};
  ::GetTextExtentPoint32(dc.m_hDC, label.GetString(), label.GetLength(), &extent);
  const int lx = x - extent.cx / 2, ly = y + int(size * 0.9) - extent.cy / 2 + 4;
  dc.FillSolidRect(lx, ly, extent.cx, extent.cy, active ? RGB(235, 235, 235) : RGB(200, 200, 200));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kBlack);
  dc.TextOut(lx, ly, label.GetString(), label.GetLength());
  return {RECT{lx, ly, lx + int(extent.cx), ly + int(extent.cy)}, label};
}

// --- wind arrow ------------------------------------------------------------------------------------

CThumbWindGraphic::CThumbWindGraphic(HDC screen, const int widths[kThumbSegments], int height)
    : CThumb(screen, widths, height) {
  iTitleMode = ThumbTitleNone;
  SetTitle(L"");
  UseThumbFont(dcMem, gThumbLetterFont);
  iLetterX = iWidth - int(Measure(L"M").cx) - 2;
  iLetterY = 1;
  iCentreX = iWidth / 2;
  iCentreY = iHeight / 2;
  iFuselageTop = iHeight / 2 - iHeight / 4;
  iFuselageBottom = int(3.0 * (iHeight / 8.0)) + iHeight / 2;
  iWingLeft = 5;
  iWingRight = iWidth - 5;
  iTailLeft = iWidth / 2 - iWidth / 8;
  iTailRight = iWidth / 2 + iWidth / 8;
}

void CThumbWindGraphic::SetField(int field, float value) {
  Guard guard(Lock());
  switch (field) {
    case 0: fSpeed = value; break;
    case 1:
      fDirection = value;
      Update();
      break;
    case 2:
      iMode = int32_t(value);
      Update();
      break;
    default: break;
  }
}

void CThumbWindGraphic::Update() {
  Guard guard(Lock());
  if (!iShown) return;
  if (iState == ThumbStateInvalidate) iState = ThumbStateValue;
  if (iState == ThumbStateValue)
    DrawValue(L"");
  else
    SetState(ThumbStateRedraw);
}

void CThumbWindGraphic::DrawValue(const CString&) {
  Guard guard(Lock());
  fDrawnRelative = AngleDiff(ThumbSources().GliderDirection(), fDirection);
  if (!Drawable()) return;
  Fill(1, 1, iWidth - 2, iHeight - 2, kThumbBackground);
  {
    PenInUse silver(gPenSilver5, 5, RGB(192, 192, 192));
    CPen* old = dcMem.SelectObject(silver.pen);
    Line(dcMem, iCentreX, iFuselageTop, iCentreX, iFuselageBottom);
    Line(dcMem, iWingLeft, iCentreY, iWingRight, iCentreY);
    Line(dcMem, iTailLeft, iFuselageBottom, iTailRight, iFuselageBottom);
    dcMem.SelectObject(old);
  }
  const WindArrowLabel label =
      DrawWindArrow(dcMem, iCentreX, iCentreY, IsNone(fSpeed) ? 0.0f : fSpeed, fDrawnRelative, 1, true, nullptr, 1.0f);
  NoteText(label.rc, label.text);
  UseThumbFont(dcMem, gThumbLetterFont);
  dcMem.SetBkMode(TRANSPARENT);
  dcMem.SetTextColor(kBlack);
  const wchar_t letter[2] = {ModeLetter(), 0};
  Text(iLetterX, iLetterY, letter);
  // The picture covers the whole box: a state text goes back over its bottom.
  if (iState >= 0) CThumb::DrawUnit(sUnit);
  DrawFrame();
}

// --- FLARM -------------------------------------------------------------------------------------------

CThumbFlarm::CThumbFlarm(HDC screen, const int widths[kThumbSegments], int height) : CThumb(screen, widths, height) {
  iTitleMode = ThumbTitleNone;
  SetTitle(L"");
  iSymbolX = aiWidths[0] + aiWidths[1] / 2;
  iSymbolY = iHeight / 2;
  fRadius = aiWidths[1] / 2.0f - 7;
  fMetresPerPixel = 200.0f / float(iHeight);
  iBarY = iSymbolY;
}

void CThumbFlarm::SetField(int field, float value) {
  Guard guard(Lock());
  switch (field) {
    case 0: fVertical = value; break;
    case 1:
      fBearing = value;
      Update();
      break;
    default: break;
  }
}

void CThumbFlarm::Update() {
  Guard guard(Lock());
  if (!iShown) return;
  if (iState == ThumbStateInvalidate) iState = ThumbStateValue;
  if (iState == ThumbStateValue) {
    DrawValue(L"");
  } else {
    SetState(iState);
    iDrawnBearing = INT_MIN;  // the next value is drawn
  }
}

void CThumbFlarm::DrawValue(const CString&) {
  Guard guard(Lock());
  float bearing = fBearing, vertical = fVertical;
  const bool target = bearing >= 0 && !IsNone(bearing) && !IsNone(vertical) && std::fabs(vertical) < 1.0e6f;
  if (target) {
    SnapToNextMultiple(bearing, 10);
    SnapToNextMultiple(vertical, 10);
  } else {
    vertical = 0;
    bearing = -1;
  }
  if (int(bearing) == iDrawnBearing && int(vertical) == iDrawnVertical) return;
  iDrawnBearing = int(bearing);
  iDrawnVertical = int(vertical);
  ptDot = POINT{-1, -1};
  iBarY = iSymbolY;
  const int cx = iSymbolX, cy = iSymbolY;
  if (target) {
    const double angle = bearing * 3.141592654 / 180.0;
    ptDot = POINT{int(std::lround(cx + fRadius * std::sin(angle))), int(std::lround(cy - fRadius * std::cos(angle)))};
    iBarY = std::clamp(cy - int(vertical / fMetresPerPixel), 4, iHeight - 4);
  }
  if (!Drawable()) return;
  Fill(1, 1, iWidth - 2, iHeight - 2, target ? kWhite : kNoTargetGreen);
  {
    PenInUse thick(gPenBlack3, 3, kBlack);
    CPen* old = dcMem.SelectObject(thick.pen);
    Line(dcMem, cx - 14, cy, cx + 15, cy);
    Line(dcMem, cx, cy - 4, cx, cy + 7);
    Line(dcMem, cx - 4, cy + 7, cx + 5, cy + 7);
    Line(dcMem, 2, cy, aiWidths[0] - 2, cy);
    dcMem.SelectObject(old);
  }
  if (target) {
    PenInUse thin(gPenBlack1, 1, kBlack);
    CBrush localRed;
    CBrush* red = &gBrushRed;
    if (!red->m_hObject) {
      localRed.CreateSolidBrush(RGB(255, 0, 0));
      red = &localRed;
    }
    CPen* oldPen = dcMem.SelectObject(thin.pen);
    CBrush* oldBrush = dcMem.SelectObject(red);
    dcMem.Ellipse(ptDot.x - 6, ptDot.y - 6, ptDot.x + 7, ptDot.y + 7);
    dcMem.Rectangle(5, iBarY - 6, aiWidths[0] - 5, iBarY + 6);
    dcMem.SelectObject(oldBrush);
    dcMem.SelectObject(oldPen);
  }
  DrawFrame();
}
