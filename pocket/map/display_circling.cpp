// The circling screen: the last circle laid out around a fixed centre by how far the glider
// has turned since each sample, its climb shown by the distance from the centre (rings)
// or the dot size (dots), a pointer to the best climb and the gong; without circling a
// track-up trail of the last fixes.
#include <cfloat>
#include <cmath>

#include "display.h"
#include "gdi/gdi_api.h"
#include "host/sound.h"
#include "map_tools.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/number_helpers.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"
#include "pocket/position/fixes.h"

namespace {

constexpr float kPiF = 3.14159265f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kDegree = static_cast<float>(1 / (180 / 3.14159265358979323846));
constexpr int kMessageRightMargin = 46;
// The message of the circling screen when the fixes are too far apart.
constexpr const wchar_t* kNotAvailable =
    L"Currently the Climb\r\nMaximizer is not available!\r\n \r\nTime difference between\r\nposition data is too big.";

float Deg(float degrees) { return degrees * kDegree; }

int VerticalSpeedUnit() {
  const int u = gUnitChoice[3];
  return u >= 0 && u < kUnitCount ? u : 4;
}

}  // namespace

void CDisplay::SetCirclingGeometry(int style) {
  const float s = static_cast<float>(iCirclingCentreX < iCirclingCentreY ? iCirclingCentreX : iCirclingCentreY);
  if (style == 1) {
    fOuterRadius = s;
    fInnerRadius = s * 0.25f;
    const float w = s - fInnerRadius;
    fSampleRadius = w * 0.5f + fInnerRadius;
    fGreenFrom = w * 0.6f + fInnerRadius;
    fYellowFrom = w * 0.4f + fInnerRadius;
  } else {
    fOuterRadius = 35;
    fSampleRadius = s - 35;
    fGreenFrom = 21;
    fYellowFrom = 14;
    fInnerRadius = 3;
  }
}

void CDisplay::ClimbToRadius(float& radius, CBrush*& brush, float average, int climb, int style) const {
  float middle, half;
  if (style == 0) {
    middle = half = fOuterRadius * 0.5f;
  } else {
    middle = (fInnerRadius + fOuterRadius) * 0.5f;
    half = fOuterRadius - middle;
  }
  const float range = fgClimbDisplayRange > 0 ? fgClimbDisplayRange : 6.0f;
  radius = (climb - average) * (half / range) * 0.1f + middle;
  if (radius < fInnerRadius) radius = fInnerRadius;
  if (radius > fOuterRadius) radius = fOuterRadius;
  if (style == 0) brush = radius >= fGreenFrom ? &gBrushGreen : radius >= fYellowFrom ? &gBrushYellow : &gBrushRed;
}

void CDisplay::DrawRingBand(CBrush& brush, float a, float b, float inner, float outer) {
  POINT pts[160];
  int n = 0;
  auto at = [&](float t, float r) {
    return POINT{IntRound(iCirclingCentreX + std::sin(t) * r), IntRound(iCirclingCentreY - std::cos(t) * r)};
  };
  if (b < a) b += kTwoPi;
  const POINT p0 = at(b, outer);
  pts[n++] = p0;
  pts[n++] = at(b, inner);
  if (a == b) b += kTwoPi;
  for (float e = b - Deg(5); e > a && n < 150; e -= Deg(5)) pts[n++] = at(e, inner);
  pts[n++] = at(a, inner);
  pts[n++] = at(a, outer);
  for (float e = a + Deg(5); e < b && n < 158; e += Deg(5)) pts[n++] = at(e, outer);
  pts[n++] = p0;
  CDC& dc = dibScreen.dc;
  UsePen(dc, gPenNull);
  UseBrush(dc, brush);
  dc.Polygon(pts, n);
}

void CDisplay::PlotCirclingSample(int direction, float t, float radius, CBrush* brush, float& d, float /*climb*/) {
  CDC& dc = dibScreen.dc;
  d = iCirclingStyle == 0 ? fSampleRadius : radius;
  if (direction == 2) d = -d;
  const float x = iCirclingCentreX + std::cos(t) * d, y = iCirclingCentreY - std::sin(t) * d;
  UsePen(dc, gPenBlack3);
  if (iCirclingStyle == 1) {
    if (fPrevSampleX != FLT_MAX) {
      dc.MoveTo(static_cast<int>(fPrevSampleX), static_cast<int>(fPrevSampleY));
      dc.LineTo(static_cast<int>(x), static_cast<int>(y));
      UseBrush(dc, gBrushBlack);
      dc.Ellipse(static_cast<int>(x - 3), static_cast<int>(y - 3), static_cast<int>(x + 3), static_cast<int>(y + 3));
    }
  } else {
    if (brush != nullptr) UseBrush(dc, *brush);
    dc.Ellipse(static_cast<int>(x - radius), static_cast<int>(y - radius), static_cast<int>(x + radius),
               static_cast<int>(y + radius));
  }
  fPrevSampleX = x;
  fPrevSampleY = y;
}

void CDisplay::PlotTrailDot(float t, float distance, float size, CBrush* brush, float /*climb*/) {
  CDC& dc = dibScreen.dc;
  const float d = distance * static_cast<float>(iHeight);
  const float x = iCirclingCentreX + std::sin(t) * d, y = iTrailCentreY - std::cos(t) * d;
  if (brush != nullptr) UseBrush(dc, *brush);
  UsePen(dc, gPenBlack3);
  dc.Ellipse(static_cast<int>(x - size), static_cast<int>(y - size), static_cast<int>(x + size),
             static_cast<int>(y + size));
}

void CDisplay::PaintCirclingView() {
  CDC& dc = dibScreen.dc;
  dc.FillSolidRect(0, 0, iWidth, iHeight, RGB(255, 255, 255));
  float turn = 0, track = 0;
  int32_t span = 0;
  int16_t climb = 0;
  if (!gFixes.GetHistoryTurn(0, turn, track, span, climb)) return;
  const float t0 = track;

  // Survey of the last 10 seconds: how many steps, and did they all turn the same way.
  float prev = t0;
  int left = 0, right = 0, n = 0;
  float surveyTurn = 0;
  int32_t surveySpan = 0;
  for (int k = 1;; ++k) {
    if (!gFixes.GetHistoryTurn(k, turn, track, span, climb)) break;
    const float step = AngleDiff(track, prev);
    if (step >= 0)
      ++right;
    else
      ++left;
    prev = track;
    n = k;
    surveyTurn = turn;
    surveySpan = span;
    if (span >= 10 || k == 10) break;
  }
  if (n < 5) {
    dc.FillSolidRect(0, 0, iWidth - kMessageRightMargin, iHeight, RGB(208, 208, 208));
    UseFont(dc, gButtonFont);
    dc.SetTextColor(0x000000);
    dc.SetBkMode(TRANSPARENT);
    const CString message(kNotAvailable);
    int y = 50;
    int start = 0;
    while (start <= message.GetLength()) {
      int end = message.Find(L"\r\n", start);
      if (end < 0) end = message.GetLength();
      const CString line = message.Mid(start, end - start);
      const SIZE size = dc.GetTextExtent(line.IsEmpty() ? CString(L" ") : line);
      dc.ExtTextOut((iWidth - kMessageRightMargin - size.cx) / 2, y, 0, nullptr, line);
      y += static_cast<int>(1.2 * size.cy);
      start = end + 2;
    }
    return;
  }
  const float rate = surveySpan != 0 ? std::fabs(surveyTurn / static_cast<float>(surveySpan)) : 0.0f;
  int direction = -1;
  if (rate >= Deg(5)) {
    if (right == 0 && left != 0) direction = 0;
    if (left == 0 && right != 0) direction = 2;
  }

  if (direction < 0) {
    // The trail behind the upward-pointing glider.
    SetCirclingGeometry(0);
    boGongArmed = FALSE;
    int j = 0;
    float sum = 0;
    for (; j < 20; ++j) {
      float b = 0, d = 0;
      if (!gFixes.GetHistoryVector(j, b, d, span, climb)) break;
      sum += climb;
    }
    const float average = j > 0 ? sum / j : 0.0f;
    for (int k = j - 1; k >= 0; --k) {
      float b = 0, d = 0;
      gFixes.GetHistoryVector(k, b, d, span, climb);
      float radius = 0;
      CBrush* brush = nullptr;
      ClimbToRadius(radius, brush, bogClimbRelative ? average : 0.0f, climb, 0);
      PlotTrailDot(b, d, radius, brush, climb * 0.1f);
    }
    DrawGlider(iCirclingCentreX, iTrailCentreY, 0, t0, 1.5f);
    return;
  }

  // The circle: the samples back to (not quite) one full turn.
  SetCirclingGeometry(iCirclingStyle);
  float sum = 0, climbs = 0;
  int best = -32768, b = -1, m = 0;
  prev = t0;
  for (int k = 1;; ++k) {
    m = k;
    if (!gFixes.GetHistoryTurn(k, turn, track, span, climb)) break;
    const float step = AngleDiff(track, prev);
    if (!(sum + std::fabs(step) < 6.0213861f)) break;
    climbs += climb;
    if (climb > best) {
      best = climb;
      b = k;
    }
    prev = track;
    sum += std::fabs(step);
    if ((step >= 0 ? 2 : 0) != direction) break;
    if (k + 1 >= 50) break;
  }
  const float average = m > 0 ? climbs / m : 0.0f;

  if (iCirclingStyle == 1) {
    const float a = direction == 0 ? kPiF / 2 : 3 * kPiF / 2 + Deg(15);
    const float e = direction == 0 ? kPiF / 2 - Deg(15) : 3 * kPiF / 2;
    DrawRingBand(gBrushRed, a, e, fInnerRadius, fYellowFrom);
    DrawRingBand(gBrushYellow, a, e, fYellowFrom, fGreenFrom);
    DrawRingBand(gBrushGreen, a, e, fGreenFrom, fOuterRadius);
    UseFont(dc, gButtonFont);
    dc.SetTextColor(0x000000);
    dc.SetBkMode(TRANSPARENT);
    UsePen(dc, gPenBlack3);
    const int unit = VerticalSpeedUnit();
    CString name;
    name.Format(L"[%s]", gUnitName[unit]);
    const SIZE size = dc.GetTextExtent(name);
    dc.ExtTextOut(iWidth - 3 - size.cx, 3, 0, nullptr, name);
    const float c = bogClimbRelative ? average * 0.1f : 0.0f;
    const float range = fgClimbDisplayRange;
    const struct {
      float value;
      int y;
    } labels[3] = {{c - range, static_cast<int>(iCirclingCentreY + fInnerRadius)},
                   {c, static_cast<int>(iCirclingCentreY + (fInnerRadius + fOuterRadius) * 0.5f)},
                   {c + range, static_cast<int>(iCirclingCentreY + fOuterRadius)}};
    for (const auto& label : labels) {
      CString text;
      text.Format(L"%.1f", label.value * gUnitFactor[unit]);
      dc.ExtTextOut(iCirclingCentreX + 14, label.y + 5, 0, nullptr, text);
      dc.MoveTo(iCirclingCentreX, label.y);
      dc.LineTo(iCirclingCentreX + 10, label.y + 12);
    }
  }

  fPrevSampleX = FLT_MAX;
  float bestDistance = 0, bestTurn = 0;
  bool bestPlotted = false;
  for (int k = m - 1; k >= 0; --k) {
    if (!gFixes.GetHistoryTurn(k, turn, track, span, climb)) continue;
    if (direction == 2 && turn < 0) turn += kTwoPi;
    if (direction == 0 && turn > 0) turn -= kTwoPi;
    float radius = 0;
    CBrush* brush = nullptr;
    ClimbToRadius(radius, brush, bogClimbRelative ? average : 0.0f, climb, iCirclingStyle);
    float d = 0;
    PlotCirclingSample(direction, turn, radius, brush, d, climb * 0.1f);
    if (k == b) {
      bestDistance = d;
      bestTurn = turn;
      bestPlotted = true;
    }
  }

  // The pointer to the best climb; left out when that sample was not plotted.
  if (bestPlotted) {
    const float r = 0.8f * bestDistance;
    auto at = [&](float t, float d) {
      return POINT{static_cast<LONG>(iCirclingCentreX + std::sin(t) * d),
                   static_cast<LONG>(iCirclingCentreY - std::cos(t) * d)};
    };
    const POINT pointer[4] = {{iCirclingCentreX, iCirclingCentreY}, at(bestTurn - Deg(5), r), at(bestTurn, bestDistance),
                              at(bestTurn + Deg(5), r)};
    UsePen(dc, gPenBlack1);
    UseBrush(dc, gBrushBlack);
    dc.Polygon(pointer, 4);

    const float u = std::fabs(bestTurn + Deg(5));
    if (u < kTwoPi && fgGongAngle >= 0) {
      if (!boGongArmed && fgGongAngle - kPiF / 2 < u && u < fgGongAngle) boGongArmed = TRUE;
      if (boGongArmed && u >= fgGongAngle) {
        PlaySound(sGongPath, nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
        boGongArmed = FALSE;
      }
    }
  }
  DrawGlider(direction == 0 ? iWidth - 80 : 80, iCirclingCentreY, 0, t0, 1.5f);
}
