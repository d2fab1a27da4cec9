#include "fai_overlay.h"

#include <cmath>

#include "base/cstring.h"
#include "display.h"
#include "gdi/gdi_api.h"
#include "map_tools.h"
#include "pocket/core/geodesy.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"
#include "pocket/flight/fai_area.h"
#include "pocket/flight/optimizations.h"
#include "pocket/position/fixes.h"
#include "projections.h"
#include "zoom_table.h"

namespace {

int DistanceUnit() {
  const int unit = gUnitChoice[2];
  return unit >= 0 && unit < kUnitCount ? unit : 1;
}

// Points turned forward by rho about the screen centre, as the map is turned.
void Turn(const POINT* in, POINT* out, int count, float rho) {
  const float cx = pgDisplay != nullptr ? float(pgDisplay->iCentreX) : 120.0f;
  const float cy = pgDisplay != nullptr ? float(pgDisplay->iCentreY) : 160.0f;
  const float c = std::cos(rho), s = std::sin(rho);
  for (int i = 0; i < count; ++i) {
    const float u = cy - float(in[i].y), v = float(in[i].x) - cx;
    out[i] = {static_cast<LONG>(cx + v * c - u * s), static_cast<LONG>(cy - u * c - v * s)};
  }
}

}  // namespace

void FaiScaleCache::Refresh(int k, double oy, double f) {
  if (oy == originY || !(f > 0)) return;
  originY = oy;
  const CProjection& p = gProjections.Get(k);
  auto ratioAt = [&](double row) {
    const float yf = static_cast<float>((oy - row) / f);
    double lat0, lon0, lat1, lon1;
    gProjections.PixelToLatLon(k, 0, yf, lat0, lon0);
    gProjections.PixelToLatLon(k, float(p.iWidth), yf, lat1, lon1);
    const double km = GreatCircleDistance(lat0, lon0, lat1, lon1);
    return km > 0 && p.fPixelsPerKm > 0 ? static_cast<float>(p.iWidth / km / p.fPixelsPerKm) : 1.0f;
  };
  top = ratioAt(0);
  bottom = ratioAt(320);
}

int FaiLabelStep(float legKm, float legPixels) {
  if (!(legPixels > 0)) return 500;
  const int v = static_cast<int>(gUnitFactor[DistanceUnit()] * legKm / legPixels * 80);
  static constexpr int kSteps[][2] = {{2, 2}, {5, 5}, {10, 10}, {50, 50}, {100, 100}, {200, 200}};
  for (const auto& row : kSteps)
    if (v < row[0]) return row[1];
  return 500;
}

void DrawFaiArea(CDC& dc, float legKm, int step, const POINT* outline1, int count1, const POINT* outline2,
                 int count2, int level, float rho) {
  const int rop = dc.SetROP2(R2_MASKPEN);
  UsePen(dc, gPenBlack1);
  UseBrush(dc, gBrushLightGrey);
  POINT turned[CFaiArea::kMainPoints > CFaiArea::kContourPoints ? CFaiArea::kMainPoints : CFaiArea::kContourPoints];
  auto polygon = [&](const POINT* pts, int count, int capacity) {
    if (count <= 1 || count > capacity) return;
    if (rho != 0) {
      Turn(pts, turned, count, rho);
      pts = turned;
    }
    dc.Polygon(pts, count);
  };
  polygon(outline1, count1, CFaiArea::kMainPoints);
  polygon(outline2, count2, CFaiArea::kSecondPoints);
  dc.SetROP2(R2_COPYPEN);
  dc.SetBkColor(0xF0F0F0);
  const int s = ScreenIndex();
  CFont* font = s >= 0 && s < kMapScreens && level >= 0 && level < kZoomLevels &&
                        gMapLabelFonts[s][level].m_hObject != nullptr
                    ? &gMapLabelFonts[s][level]
                    : nullptr;
  if (font != nullptr) {
    dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(0x000000);
  }
  if (pgFaiArea == nullptr || step <= 0) {
    dc.SetROP2(rop);
    return;
  }
  const int unit = DistanceUnit();
  const float F = static_cast<float>(gUnitFactor[unit]);
  const float S = static_cast<float>(step);
  const float first = S * static_cast<int>(2.4f * F * legKm / S + 1);
  const float last = S * static_cast<int>(4 * F * legKm / S + 1);
  POINT line[CFaiArea::kContourPoints];
  for (float t = first; t <= last; t += S) {
    int count = 0;
    pgFaiArea->ComputeScaledOutline(t / F, line, count);
    if (count <= 0 || count > CFaiArea::kContourPoints) continue;
    UsePen(dc, t - 100 * static_cast<int>(t * 0.01f) < 0.1f ? gPenBlack2Fai : gPenDotDarkGrey1);
    const POINT* pts = line;
    if (rho != 0) {
      Turn(line, turned, count, rho);
      pts = turned;
    }
    dc.Polyline(pts, count);
    if (font == nullptr) continue;
    CString text;
    text.Format(L" %.0f %s ", double(t), gUnitName[unit]);
    for (const int at : {0, count / 2, count - 1}) dc.ExtTextOut(pts[at].x, pts[at].y, 0, nullptr, text);
  }
  dc.SetROP2(rop);
}

void DrawTriangleFaiArea(CDC& dc, int screen, double ox, double oy, int level) {
  if (pgFaiArea == nullptr || pgOptimizations == nullptr || !pgFaiArea->boFaiAreaShown) return;
  static FaiScaleCache cache;
  static POINT outline1[CFaiArea::kMainPoints], outline2[CFaiArea::kSecondPoints];
  static int count1 = 0, count2 = 0;
  const SOptiRoute row = pgOptimizations->aRoute[COptimizations::kTriangleRow];
  int a = -1, b = -1;
  float legKm = 0;
  if (pgFaiArea->boFirstTurnpointReached) {
    const int j = pgFaiArea->iFaiLeg >= 0 && pgFaiArea->iFaiLeg <= 2 ? pgFaiArea->iFaiLeg : 0;
    a = row.aiPoint[j];
    b = row.aiPoint[(j + 1) % 3];
    legKm = row.afLeg[j];
  } else {
    pgOptimizations->GetTriangleLeg(a, b);
    legKm = row.fShownLegLength;
  }
  if (legKm < 10 || a < 0 || b < 0 || a >= FIX_CAPACITY || b >= FIX_CAPACITY) return;
  const int k = level > 3 ? 3 : level < 0 ? 0 : level;
  const double f = ScreenZoomFactor(screen, level);
  const int xa = static_cast<int>(gFixes.fMapX[a][k] * f - ox), ya = static_cast<int>(oy - gFixes.fMapY[a][k] * f);
  const int xb = static_cast<int>(gFixes.fMapX[b][k] * f - ox), yb = static_cast<int>(oy - gFixes.fMapY[b][k] * f);
  const float mx = static_cast<float>((xa + xb) / 2), my = static_cast<float>((ya + yb) / 2);
  const float course = static_cast<float>(GreatCircleCourse(gFixes.dLat[a], gFixes.dLon[a], gFixes.dLat[b], gFixes.dLon[b]));
  cache.Refresh(k, oy, f);
  if (pgFaiArea->SetLeg(legKm, mx, my, course, static_cast<float>(gProjections.Get(k).fPixelsPerKm * f),
                        pgFaiArea->boOtherSide ? -1 : 1, 320.0f, cache.top, cache.bottom))
    pgFaiArea->ComputeOutline(outline1, count1, outline2, count2);
  const float pixels = static_cast<float>(std::hypot(double(xa - xb), double(ya - yb)));
  DrawFaiArea(dc, legKm, FaiLabelStep(legKm, pixels), outline1, count1, outline2, count2, level,
              pgDisplay != nullptr ? pgDisplay->GetRotation() : 0.0f);
}
