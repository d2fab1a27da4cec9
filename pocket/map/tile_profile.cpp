// The altitude profile's tiles: a plane of x = seconds since the first fix times f and
// y = altitude in metres times 2f. The grid is drawn when the tile is rendered; the
// columns of the fixes, the wind history and the sprint band are added each time the
// paint thread requests the finished tile.
#include <cmath>
#include <cstring>

#include "base/cstring.h"
#include "gdi/gdi_api.h"
#include "map_symbols.h"
#include "map_tools.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/none_markers.h"
#include "pocket/core/number_helpers.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"
#include "pocket/flight/optimizations.h"
#include "pocket/flight/wind_store.h"
#include "pocket/position/fixes.h"
#include "tile.h"
#include "zoom_table.h"

namespace {

constexpr short kNoTerrain = -32768;

int RowField(const CTile& tile, int offset) {
  int32_t value;
  std::memcpy(&value, tile.abyZoomRow + offset, sizeof value);
  return value;
}

int AltitudeUnit() {
  const int u = gUnitChoice[0];
  return u >= 0 && u < kUnitCount ? u : 5;
}

// The altitude of a fix as a column edge: false when the fix has no altitude at all (the
// store answers -FLT_MAX), which must not become an integer.
bool AltitudeOf(int fix, float& altitude) {
  altitude = gFixes.GetAltitude(4, fix, TRUE);
  return std::isfinite(altitude) && altitude > -1.0e6f && altitude < 1.0e6f;
}

}  // namespace

void CTile::RenderProfileGrid() {
  CDC& dc = dcBmp;
  if (dc.m_hDC == nullptr) return;
  // A profile tile rendered again (its layers invalidated) starts from a clean plane.
  dc.FillSolidRect(0, 0, kTileSide, kTileSide, kTileWhite);
  ResetOverlayState();
  const double f = dZoom > 0 ? dZoom : 1.0;
  const float s = static_cast<float>(100 / f);
  static constexpr int kTimeSteps[] = {1, 5, 10, 20, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200, 18000};
  int T = 36000;
  for (const int step : kTimeSteps)
    if (step > s) {
      T = step;
      break;
    }
  const float g = static_cast<float>(IntFloor((static_cast<float>(iLeft / f) + gFixes.lTimeFirst) / T) * T);
  const float x0 = static_cast<float>((g - gFixes.lTimeFirst) * f - iLeft);
  const float dx = static_cast<float>(T * f);

  const int unit = AltitudeUnit();
  const float F = static_cast<float>(gUnitFactor[unit]);
  const float P = static_cast<float>(2 * f / F);
  const float u = 100 / P;
  static constexpr int kAltitudeSteps[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
  int A = 50000;
  for (const int step : kAltitudeSteps)
    if (step > u) {
      A = step;
      break;
    }
  const float h0 = static_cast<float>(IntFloor((iTop - kTileSide) / P / A) * A);
  const float y0 = h0 * P - (iTop - kTileSide);
  const float dy = A * P;
  if (!(dx > 0) || !(dy > 0)) return;

  dc.SetROP2(R2_COPYPEN);
  UsePen(dc, gPenBlack1);
  dc.SetTextColor(0x000000);
  dc.SetBkMode(TRANSPARENT);
  const int level = iLevel >= 0 && iLevel < kZoomLevels ? iLevel : 0;
  UseFont(dc, gProfileLabelFonts[level]);
  const bool labels = RowField(*this, kZoomLabelSizeOffset) > 0 && gProfileLabelFonts[level].m_hObject != nullptr;

  for (int j = 0;; ++j) {
    const float x = x0 + j * dx;
    if (!(x < kTileSide)) break;
    dc.MoveTo(static_cast<int>(x), 0);
    dc.LineTo(static_cast<int>(x), kTileSide);
    if (!labels) continue;
    const CString text = FormatSeconds(static_cast<int>(j * T + g), TRUE);
    const int h = dc.GetTextExtent(text).cy;
    for (float y = y0; y < kTileSide; y += dy)
      dc.ExtTextOut(static_cast<int>(x + 1), static_cast<int>(255 - (y + (dy - h) / 2 + h)), ETO_OPAQUE, nullptr, text);
  }
  for (int i = 0;; ++i) {
    const float y = y0 + i * dy;
    if (!(y < kTileSide)) break;
    dc.MoveTo(0, static_cast<int>(255 - y));
    dc.LineTo(kTileSide, static_cast<int>(255 - y));
    if (!labels) continue;
    CString text;
    text.Format(unit == 5 ? L"%.0fm" : L"%.0fft", double(i * A + h0));
    const SIZE size = dc.GetTextExtent(text);
    for (float x = x0; x < kTileSide; x += dx)
      dc.ExtTextOut(static_cast<int>(x + (dx - size.cx) / 2), static_cast<int>(255 - y) - size.cy + 2, ETO_OPAQUE,
                    nullptr, text);
  }
  dc.SetROP2(R2_COPYPEN);
}

void CTile::UpdateProfile() {
  CDC& dc = dcBmp;
  const int n = gFixes.iLastFix;
  if (dc.m_hDC == nullptr || n < 0 || n >= FIX_CAPACITY) return;
  const int tn = gFixes.lTime[n];
  if (tn < iFirstSecond) return;
  const double f = dZoom > 0 ? dZoom : 1.0;
  if (tn > iLastDrawnTime) {
    dc.SetROP2(R2_MASKPEN);
    if (n == iTrackNewest) {
      DrawProfileBar(n);
    } else {
      int c = iTrackNewest + 1;
      bool draw = true;
      if (iTrackNewest < 0) {
        c = gFixes.FindFixByTime(iFirstSecond);
        if (c == -1) {
          iPrevColumnX = static_cast<int>(gFixes.lTime[0] * f - iLeft);
          boPrevColumnSet = TRUE;
          c = 1;
        } else if (c == -2) {
          draw = false;
        }
      }
      int e = gFixes.FindFixByTime(iLastSecond);
      if (e == -2) e = n;
      if (e == -1) draw = false;
      if (draw) {
        const int end = e < n ? e + 1 : e;
        for (int j = c; j <= end; ++j) DrawProfileBar(j);
      }
    }
    dc.SetROP2(R2_COPYPEN);
    iLastDrawnTime = tn;
    iTrackNewest = n;

    if (pgWind != nullptr && tn >= iWindThreshold && pgWind->iHistCount > 0) {
      const int oldThreshold = iWindThreshold;
      int e = pgWind->iHistNewest;
      for (int visited = 0; visited < pgWind->iHistCount && visited < CWind::kHistory; ++visited) {
        const int te = DrawProfileWind(e);
        if (visited == 0) iWindThreshold = te + 900;
        if (te - 900 < oldThreshold) break;
        e = e > 0 ? e - 1 : CWind::kHistory - 1;
      }
    }
  }

  // The sprint band along the altitude of the sprint's start.
  const int r = pgOptimizations != nullptr ? pgOptimizations->aiLastFix[COptimizations::kSprintRow] : -1;
  if (r < 0 || r > n || gFixes.lTime[r] == iSprintEndTime) return;
  const int start = gFixes.iSprintStart;
  if (start < 0 || start > n) return;
  float altitude = 0;
  if (!AltitudeOf(start, altitude)) return;  // no altitude: no band yet
  if (!boBandStartSet) {
    iBandStartX = static_cast<int>(gFixes.lTime[start] * f - iLeft);
    boBandStartSet = TRUE;
  }
  const int xe = static_cast<int>(gFixes.lTime[r] * f - iLeft);
  const int Y = iTop - static_cast<int>(fZoom2 * altitude);
  UsePen(dc, gPenNull);
  dc.SetROP2(R2_MASKPEN);
  const POINT upper[4] = {{iBandStartX, Y}, {xe, Y}, {xe, Y + 5}, {iBandStartX, Y + 5}};
  const POINT lower[4] = {{iBandStartX, Y + 5}, {xe, Y + 5}, {xe, Y + 20}, {iBandStartX, Y + 20}};
  UseBrush(dc, gBrushDarkGrey);
  dc.Polygon(upper, 4);
  UseBrush(dc, gBrushGrey);
  dc.Polygon(lower, 4);
  dc.SetROP2(R2_COPYPEN);
  iSprintEndTime = gFixes.lTime[r];
  iBandStartX = xe;
}

void CTile::DrawProfileBar(int j) {
  if (j < 0 || j > gFixes.iLastFix || j >= FIX_CAPACITY) return;
  CDC& dc = dcBmp;
  const double f = dZoom > 0 ? dZoom : 1.0;
  const int xp = boPrevColumnSet ? iPrevColumnX : -iLeft;
  const int x = static_cast<int>(gFixes.lTime[j] * f - iLeft);
  if (x == xp) return;
  float altitude = 0;
  if (!AltitudeOf(j, altitude)) {
    // No altitude: no column, but the next one starts here.
    iPrevColumnX = x;
    boPrevColumnSet = TRUE;
    return;
  }
  UsePen(dc, gPenNull);
  int yg = iTop - static_cast<int>(fZoom2 * altitude);
  if (yg < 1) yg = -1;
  int yb = static_cast<int>(iTop + 1000 * f);
  if (yb > kTileSide) yb = kTileSide;
  CBrush& air = gFixes.iSoaringStart < j && j <= gFixes.iSoaringEnd ? gBrushProfileGreen : gBrushProfileRed;
  auto column = [&](CBrush& brush, int top, int bottom) {
    const POINT pts[4] = {{xp, top}, {x, top}, {x, bottom}, {xp, bottom}};
    UseBrush(dc, brush);
    dc.Polygon(pts, 4);
  };
  const short terrain = gFixes.shAltTerrain[j];
  if (terrain == kNoTerrain) {
    if (yg <= 255) column(air, yg, yb);
  } else {
    int yt = static_cast<int>(iTop - terrain * fZoom2);
    if (yt < 1) yt = -1;
    if (yt < yg) {
      if (yt <= 255) {
        column(gBrushProfileBlue, yt, yg);
        column(gBrushBlack, yg, yb);
      }
    } else if (yg <= 255) {
      column(air, yg, yt);
      column(gBrushBlack, yt, yb);
    }
  }
  iPrevColumnX = x;
  boPrevColumnSet = TRUE;
}

int CTile::DrawProfileWind(int e) {
  int32_t te = -1;
  if (pgWind == nullptr) return te;
  const double f = dZoom > 0 ? dZoom : 1.0;
  const int symbol = RowField(*this, kZoomSymbolSizeOffset);
  for (int band = 0; band < CWind::kBands; ++band) {
    int16_t ab = 0;
    float v = 0, d = 0;
    int32_t time = -1;
    if (!pgWind->GetHistoryEntry(e, band, time, ab, v, d)) continue;
    te = time;
    if (!(v > 0) || symbol == 0) continue;
    const ArrowExtent& box = gWindArrowExtent;
    const int x = static_cast<int>(time * f - iLeft) - box.maxX;
    if (x < -box.maxX || x > kTileSide - box.minX) continue;
    const int y = static_cast<int>(iTop - ab * f * 2);
    if (y < -box.maxY || y > kTileSide - box.minY) continue;
    DrawWindArrow(dcBmp, x, y, v, d, kWindArrowCentred, 1, nullptr, 1.0f);
  }
  return te;
}
