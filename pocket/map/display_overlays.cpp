// The overlays that change with every fix and are therefore not baked into the tiles: the
// GPS status lamp, the nearest-airspace line, the track line and target mark, the glider
// with its wind arrow, FLARM traffic, waypoint labels and arrival heights, the zoom number,
// the scale bar, the screen indicator and the replay buttons.
//
// The wind arrow's colour. The wind estimator keeps no quality figure and the program has
// no setting for showing one. What it does know is whether a wind was measured: the
// current band wind comes from circling samples. So a measured wind (speed above 0) is
// drawn green; otherwise the arrow shows the wind of the source the pilot selected
// (measured, which then has no speed and draws nothing, or manual) in the default colour,
// and the circling screen's enlarged arrow (scale above 1) is always in the default blue.
#include <cmath>

#include "display.h"
#include "base/ticks_time.h"
#include "gdi/gdi_api.h"
#include "map_symbols.h"
#include "pocket/map/drawn_arrivals.h"
#include "map_tools.h"
#include "pocket/core/dialog_helpers.h"
#include "pocket/core/geodesy.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/log_file.h"
#include "pocket/core/text_format.h"
#include "pocket/flight/airspace_store.h"
#include "pocket/flight/airspace_warnings.h"
#include "pocket/flight/polar.h"
#include "pocket/flight/task.h"
#include "pocket/flight/waypoint_store.h"
#include "pocket/flight/wind_store.h"
#include "pocket/position/fixes.h"
#include "pocket/position/flarm.h"
#include "pocket/position/pos_source.h"
#include "pocket/position/serial_comm.h"
#include "projections.h"
#include "task_overlay.h"
#include "tile.h"
#include "tiles_lock.h"
#include "zoom_table.h"

BOOL bogClimbRelative = FALSE;

namespace {

constexpr uint32_t kLayerCrossHair = 0x4;
constexpr uint32_t kLayerWaypoints = 0x100;
constexpr uint32_t kLayerArrival = 0x2000;
constexpr uint32_t kLayerArrivalKind0 = 0x4000;
constexpr uint32_t kFlarmWarnings = 0x20000;
constexpr uint32_t kFlarmTargets = 0x40000;
constexpr int kReplayTop = 192;
constexpr int kReplayLeft[3] = {169, 193, 217};  // slower, stop, faster

bool MapScreen(int s) { return s == 0 || s == 1; }

uint32_t Layers(int s, int level) {
  if (!MapScreen(s) || level < 0 || level >= kZoomLevels) return 0;
  return gLayerFlags[s][level];
}

int Unit(int setting, int fallback) {
  const int u = gUnitChoice[setting];
  return u >= 0 && u < kUnitCount ? u : fallback;
}

}  // namespace

void CDisplay::DrawStatusLed() {
  CDC& dc = dibScreen.dc;
  CBrush* brush = &gBrushRed;
  switch (igPortStatus.load()) {
    case 1:
      brush = &gBrushYellow;
      break;
    case 2:
      brush = BlinkPhase() == 0 ? &gBrushGreen : &gBrushYellow;
      break;
    case 3:
      brush = &gBrushGreen;
      break;
    default:
      break;
  }
  UseBrush(dc, *brush);
  UsePen(dc, gPenBlack2);
  dc.Ellipse(206, 53, 220, 67);
}

bool CDisplay::GliderWind(float& speed, float& direction, CBrush*& brush, float scale) const {
  brush = nullptr;
  speed = 0;
  direction = 0;
  if (pgWind == nullptr) return false;
  if (pgWind->fCurSpeed > 0) {
    speed = pgWind->fCurSpeed;
    direction = pgWind->fCurDirection;
    brush = &gBrushGreen;
  } else if (pgWind->iWindMode == 1) {
    speed = pgWind->fManCurSpeed;
    direction = pgWind->fManCurDirection;
  }
  if (scale > 1.0f) brush = nullptr;  // the default blue
  return speed > 0;
}

void CDisplay::DrawGlider(double x, double y, float h, float r, float scale) {
  CDC& dc = dibScreen.dc;
  const float s = std::sin(h), c = std::cos(h);
  auto line = [&](double x1, double y1, double x2, double y2) {
    const POINT pts[2] = {{static_cast<LONG>(x1), static_cast<LONG>(y1)}, {static_cast<LONG>(x2), static_cast<LONG>(y2)}};
    dc.Polyline(pts, 2);
  };
  auto glider = [&](CPen& pen, float nose, float wing, float tail) {
    UsePen(dc, pen);
    const double tx = x - 13 * s, ty = y + 13 * c;
    line(x + nose * s, y - nose * c, tx, ty);
    line(x + wing * c, y + wing * s, x - wing * c, y - wing * s);
    line(tx + tail * c, ty + tail * s, tx - tail * c, ty - tail * s);
  };
  if (igPortStatus.load() != 3 && BlinkPhase() != 0) glider(gPenRed17, 15, 35, 13);
  glider(gPenWhite5, 9, 29, 7);
  glider(gPenBlack3Glider, 8, 28, 6);
  float speed = 0, direction = 0;
  CBrush* brush = nullptr;
  if (GliderWind(speed, direction, brush, scale))
    DrawWindArrow(dc, static_cast<int>(x), static_cast<int>(y), speed, direction - r, kWindArrowGlider, 1, brush,
                  scale);
}

void CDisplay::PaintGliderEtc() {
  if (gFixes.iLastFix < 0) return;
  CDC& dc = dibScreen.dc;
  const int s = ScreenIndex();
  const int level = aiZoomLevel[s];
  const int k = level > 3 ? 3 : level < 0 ? 0 : level;
  const float f = static_cast<float>(ScreenZoomFactor(s, level));

  // 1. The line from the last warning check to the nearest border point.
  if (pgWatchedAirspaces != nullptr &&
      pgWatchedAirspaces->slots[CWatchedAirspaces::kHorizontalSlot].airspace >= 0 &&
      gAirspace.fNearestLat.load() != -1.0f) {
    float ax = 0, ay = 0, bx = 0, by = 0;
    gProjections.LatLonToPixel(k, gAirspace.fCheckLat.load(), gAirspace.fCheckLon.load(), ax, ay);
    gProjections.LatLonToPixel(k, gAirspace.fNearestLat.load(), gAirspace.fNearestLon.load(), bx, by);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    MapToScreen(x1, y1, ax, ay, f);
    MapToScreen(x2, y2, bx, by, f);
    ptGlider = {x1, y1};
    ptTarget = {x2, y2};
    const POINT line[2] = {ptGlider, ptTarget};
    if (pNearestAirspacePen != nullptr) {
      UsePen(dc, *pNearestAirspacePen);
      dc.Polyline(line, 2);
    }
    UsePen(dc, gPenBlack1Map);
    dc.Polyline(line, 2);
  }
  // 2. The glider's point.
  UsePen(dc, gPenLightYellow5);
  // A fixed track line starts where the glider was when it was fixed.
  if (bogTrackLineFixed) {
    int x = 0, y = 0;
    MapToScreen(x, y, aTrackLineStart[k].x, aTrackLineStart[k].y, f);
    ptGlider = {x, y};
  } else {
    ptGlider = {static_cast<LONG>(adGliderX[s]), static_cast<LONG>(adGliderY[s])};
  }
  // 3. The target mark and the track line to it.
  if (pgTasks != nullptr) {
    const int t = cTaskEditMode != 0 ? 0 : (CTasks::Valid(pgTasks->iCurrent) ? pgTasks->iCurrent : 0);
    const STask& task = pgTasks->tasks[t];
    if (task.count > 0) {
      const int current = task.current >= 0 && task.current < task.count ? task.current : 0;
      const MapPixel& m = task.points[current].waypoint.projected[k];
      int x = 0, y = 0;
      MapToScreen(x, y, m.x, m.y, f);
      ptTarget = {x, y};
      UsePen(dc, gPenBlack1Map);
      UseBrush(dc, gBrushBlue);
      dc.Rectangle(x - 5, y - 5, x + 5, y + 5);
      if (bogTrackLineVisible) {
        const POINT line[2] = {ptGlider, ptTarget};
        UsePen(dc, gPenLightYellow5);
        dc.Polyline(line, 2);
        UsePen(dc, gPenBlack1Map);
        dc.Polyline(line, 2);
      }
    }
  }
  // 4. The glider.
  const float rotation = s < 3 ? afRotation[s] : 0.0f;
  DrawGlider(adGliderX[s], adGliderY[s], fTrack - rotation, rotation, 1.0f);
  UsePen(dc, gPenBlack2);
  // 5. Traffic.
  if ((igInputFlags & (kFlarmWarnings | kFlarmTargets)) == 0 || pgFlarm == nullptr) return;
  CSingleLock lock(&pgFlarm->mutex);
  if (!lock.Lock(kFlarmMutexWaitMs)) {
    WriteLogLine(L"I: CDisplay::PaintGliderEtc mutex blocked @ %d / %s!\r\n", int(GetTickCount()),
                 (LPCTSTR)FormatTimeOfDay(gFixes.lTime[gFixes.iLastFix]));
    return;
  }
  if ((igInputFlags & kFlarmTargets) != 0) {
    for (int i = 0; i < MAX_FLARMOBJECTS; ++i) {
      const FlarmTrafficSlot& slot = pgFlarm->slots[(pgFlarm->iIxOld + i) % MAX_FLARMOBJECTS];
      if (slot.stamp < 0 || slot.age >= pgFlarm->iMaxAge) continue;
      CBrush& brush = slot.alarmLevel == 1   ? gBrushGreen
                      : slot.alarmLevel == 2 ? gBrushYellow
                      : slot.alarmLevel == 3 ? gBrushRed
                                             : gBrushWhite;
      UseBrush(dc, brush);
      int x = 0, y = 0;
      MapToScreen(x, y, slot.points[k].x, slot.points[k].y, f);
      const int n = 16 - slot.age < 2 ? 2 : 16 - slot.age;
      if (slot.idType == 15)
        dc.Rectangle(x - 8, y - 8, x - 8 + n, y - 8 + n);
      else
        dc.Ellipse(x - 8, y - 8, x - 8 + n, y - 8 + n);
    }
  }
  if ((igInputFlags & kFlarmWarnings) != 0 && pgFlarm->iAlarmLevel >= igFlarmLevel && pgFlarm->iRelBearing >= 0) {
    int x = 0, y = 0;
    MapToScreen(x, y, float(pgFlarm->targetPoints[k].x), float(pgFlarm->targetPoints[k].y), f);
    UseBrush(dc, gBrushRed);
    dc.Ellipse(x - 8, y - 8, x + 8, y + 8);
    if (level >= 0 && level < kZoomLevels && MapScreen(s)) UseFont(dc, gMapLabelFonts[s][level]);
    CString upper, lower;
    upper.Format(L"%d m", pgFlarm->iRelDistance);
    lower.Format(L"%d m", pgFlarm->iRelVertical);
    const SIZE a = dc.GetTextExtent(upper), b = dc.GetTextExtent(lower);
    const int wide = a.cx > b.cx ? a.cx : b.cx;
    const int x0 = x + 11;
    const POINT box[4] = {{x0 - 2, y - a.cy - 2}, {x0 + wide + 2, y - a.cy - 2}, {x0 + wide + 2, y + b.cy + 2},
                          {x0 - 2, y + b.cy + 2}};
    UsePen(dc, gPenBlack1Map);
    UseBrush(dc, gBrushDarkGrey);
    const int rop = dc.SetROP2(R2_MASKPEN);
    dc.Polygon(box, 4);
    dc.SetROP2(rop);
    dc.SetTextColor(0xFFFFFF);
    dc.SetBkMode(TRANSPARENT);
    dc.ExtTextOut(x0 + wide - a.cx, y - a.cy, 0, nullptr, upper);
    dc.ExtTextOut(x0 + wide - b.cx, y, 0, nullptr, lower);
  }
}

void CDisplay::DrawWaypointLabels() {
  std::vector<DrawnArrival> arrivals;
  SetDrawnArrivals({});
  const int s = ScreenIndex();
  if (!MapScreen(s)) return;
  const int level = aiZoomLevel[s];
  if (level < 0 || level >= kZoomLevels || gMapLabelFonts[s][level].m_hObject == nullptr) return;
  CDC& dc = dibScreen.dc;
  const int fontSize = GetZoomRowInt(s, level, kZoomLabelSizeOffset);
  const int transparent = GetZoomRowInt(s, level, kZoomTransparentOffset);
  const int symbol = GetZoomRowInt(s, level, kZoomSymbolSizeOffset);
  const int length = GetZoomRowInt(s, level, kZoomLabelLengthOffset);
  const uint32_t bits = Layers(s, level);
  const float f = static_cast<float>(ScreenZoomFactor(s, level));
  dc.SelectObject(&gMapLabelFonts[s][level]);
  dc.SetTextColor(0x000000);
  dc.SetBkMode(transparent == 0 ? OPAQUE : TRANSPARENT);
  const int h = dc.GetTextExtent(L"X").cy;

  if ((bits & kLayerWaypoints) != 0 && fontSize != 0) {
    dc.SetBkColor(RGB(240, 240, 240));
    CSingleLock lock(&gTilesLock, TRUE);
    bool anyFlushed = false;
    for (int i = 0; i < iFrameTiles; ++i)
      if (apFrameTiles[i] != nullptr && apFrameTiles[i]->iLabelCount == -1) anyFlushed = true;
    if (anyFlushed) {
      for (int i = 0; i < iFrameTiles; ++i)
        if (apFrameTiles[i] != nullptr) apFrameTiles[i]->FlushWaypointLabels();
    } else {
      for (int i = 0; i < iFrameTiles; ++i) {
        const CTile* tile = apFrameTiles[i];
        if (tile == nullptr) continue;
        for (int j = 0; j < tile->iLabelCount; ++j) {
          const STileLabel& label = tile->aLabels[j];
          if (label.iWaypoint < 0 || label.iWaypoint >= gWaypoint.GetCount()) continue;
          int x = 0, y = 0;
          MapToScreen(x, y, label.fX, label.fY, f);
          CString text(L" ");
          text += gWaypoint[label.iWaypoint].name.Left(length > 0 ? length : 0);
          text += L" ";
          dc.ExtTextOut(x + symbol, y - h, 0, nullptr, text);
        }
      }
    }
  }

  if ((bits & kLayerArrival) != 0 && gFixes.iLastFix >= 0 && pgPolar != nullptr) {
    dc.SetBkMode(OPAQUE);
    const int k = level > 3 ? 3 : level;
    const int unit = Unit(1, 5);
    for (int i = 0; i < 29 && i < CPolar::kReachable; ++i) {
      const SReachable& r = pgPolar->aReachable[i];
      if (r.iWaypoint < 0 || r.iWaypoint >= gWaypoint.GetCount()) continue;
      const SWaypoint& w = gWaypoint[r.iWaypoint];
      if (w.kind >= 18 || (bits & (kLayerArrivalKind0 << w.kind)) == 0) continue;
      if (r.fArrival == -FLT_MAX) continue;  // an empty entry has no height to show
      int x = 0, y = 0;
      MapToScreen(x, y, w.projected[k].x, w.projected[k].y, f);
      // Airfields and landing fields by the height left, other waypoints grey.
      SetStateColors(&dc, w.kind, r.fArrival);
      const double v = (r.fArrival - pgPolar->fSafetyAltitude) * gUnitFactor[unit];
      CString text;
      text.Format(L"%.f %s ", std::fabs(v), gUnitName[unit]);
      if (v < 0) text = CString(L" --") + text;
      dc.ExtTextOut(x + symbol, y, 0, nullptr, text);
      arrivals.push_back({w.name, text.Trim()});
    }
  }
  SetDrawnArrivals(std::move(arrivals));
}

void CDisplay::DrawZoomAndScale() {
  CDC& dc = dibScreen.dc;
  const int s = ScreenIndex();
  const int level = s >= 0 && s < 3 ? aiZoomLevel[s] : 0;
  const int lv = level < 0 ? 0 : level > 7 ? 7 : level;
  if (MapScreen(s) && (Layers(s, lv) & kLayerCrossHair) != 0 && (gFixes.iLastFix < 0 || aiViewMode[s] != 0)) {
    const int cx = iCentreX, cy = iCentreY;
    const POINT strokes[4][2] = {{{cx + 5, cy - 6}, {cx + 9, cy - 10}},
                                 {{cx - 6, cy - 6}, {cx - 10, cy - 10}},
                                 {{cx + 5, cy + 5}, {cx + 9, cy + 9}},
                                 {{cx - 6, cy + 5}, {cx - 10, cy + 9}}};
    UsePen(dc, gPenWhite7);
    for (const auto& stroke : strokes) dc.Polyline(stroke, 2);
    UsePen(dc, gPenBlack3Scale);
    for (const auto& stroke : strokes) dc.Polyline(stroke, 2);
  }
  UseFont(dc, gOverlayFont);
  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(0xFFFFFF);
  dc.SetTextColor(0x000000);
  const CString& zoom = asScaleText[0][3][lv];
  SIZE size = dc.GetTextExtent(zoom);
  dc.ExtTextOut(238 - size.cx, 67 - size.cy, 0, nullptr, zoom);
  if (MapScreen(s)) {
    // The zoom factors may have changed since the bars were built (the settings are read
    // after the display is made; a map file may bring its own scale).
    if (adScaleFactor[s][lv] != ScreenZoomFactor(s, lv)) BuildScaleBars();
    const int distance = gUnitChoice[2];
    const int u = distance == 2 ? 1 : distance == 3 ? 2 : 0;
    const int length = abScaleLength[s][u][lv];
    const POINT bar[2] = {{238 - length, 70}, {238, 70}};
    UsePen(dc, gPenWhite7);
    dc.Polyline(bar, 2);
    UsePen(dc, gPenBlack3Scale);
    dc.Polyline(bar, 2);
    const CString& text = asScaleText[s][u][lv];
    size = dc.GetTextExtent(text);
    dc.ExtTextOut(238 - size.cx, 73, 0, nullptr, text);
  }
  DrawScreenIndicator();
}

void CDisplay::MeasureReplayTexts() {
  CDC& dc = dibScreen.dc;
  if (dc.m_hDC == nullptr) return;
  UseFont(dc, gButtonFont);
  const wchar_t* texts[4] = {L"-", L"9", L"99", L"+"};
  const int lefts[4] = {kReplayLeft[0], kReplayLeft[1], kReplayLeft[1], kReplayLeft[2]};
  for (int i = 0; i < 4; ++i) {
    const SIZE size = dc.GetTextExtent(texts[i]);
    aptReplayText[i] = {lefts[i] + (20 - size.cx) / 2, kReplayTop + (20 - size.cy) / 2 - 1};
  }
}

void CDisplay::DrawScreenIndicator() {
  CDC& dc = dibScreen.dc;
  UsePen(dc, gPenBlack2);
  for (int i = 0; i < 4; ++i) {
    UseBrush(dc, i == ScreenIndex() ? gBrushBlack : gBrushWhite);
    dc.Rectangle(197 + 11 * i, 100, 205 + 11 * i, 112);
  }
  if (!bogReplayActive.load() && !bogNmeaTestFile.load()) return;
  UsePen(dc, gPenBlack1Map);
  UseBrush(dc, gBrushDarkGrey);
  const int rop = dc.SetROP2(R2_MASKPEN);
  for (const int i : {0, 2, 1}) {
    const int l = kReplayLeft[i];
    const POINT square[4] = {{l, kReplayTop}, {l + 20, kReplayTop}, {l + 20, kReplayTop + 20}, {l, kReplayTop + 20}};
    dc.Polygon(square, 4);
  }
  dc.SetROP2(rop);
  UseFont(dc, gButtonFont);
  dc.SetTextColor(0xFFFFFF);
  dc.SetBkMode(TRANSPARENT);
  CString speed;
  speed.Format(L"%d", igReplaySpeed.load());
  const POINT& at = speed.GetLength() < 2 ? aptReplayText[1] : aptReplayText[2];
  dc.ExtTextOut(aptReplayText[0].x - 1, aptReplayText[0].y - 1, 0, nullptr, L"-");
  dc.ExtTextOut(at.x - 1, at.y - 1, 0, nullptr, speed);
  dc.ExtTextOut(aptReplayText[3].x - 1, aptReplayText[3].y - 1, 0, nullptr, L"+");
}

float ScaleBarStep(float d) {
  static constexpr struct {
    float below, step;
  } kSteps[] = {{0.3f, 0.1f}, {0.75f, 0.5f}, {1.5f, 1},  {3.5f, 2},   {7.5f, 5},   {15, 10},
                {35, 20},     {125, 50},     {150, 100}, {350, 200}, {750, 500}};
  for (const auto& row : kSteps)
    if (d < row.below) return row.step;
  return 1000;
}

void CDisplay::BuildScaleBars() {
  static constexpr double kUnitKm[3] = {1.0, 1.852, 1.609};
  static constexpr const wchar_t* kUnitText[3] = {L"km ", L"NM ", L"SM "};
  for (int screen = 0; screen < 2; ++screen) {
    for (int level = 0; level < 8; ++level) {
      const int j = level > 3 ? 3 : level;
      const double f = ScreenZoomFactor(screen, level);
      adScaleFactor[screen][level] = f;
      if (!(f > 0)) continue;
      double lat0, lon0, lat1, lon1;
      gProjections.PixelToLatLon(j, 0, -1, lat0, lon0);
      gProjections.PixelToLatLon(j, static_cast<float>(32 / f), -1, lat1, lon1);
      const float km = static_cast<float>(GreatCircleDistance(lat0, lon0, lat1, lon1));
      for (int u = 0; u < 3; ++u) {
        const float d = static_cast<float>(km / kUnitKm[u]);
        const float step = ScaleBarStep(d);
        CString& text = asScaleText[screen][u][level];
        text.Format(step < 1 ? L" %.1f " : L" %.0f ", double(step));
        text += kUnitText[u];
        const auto [lat, lon] = DestinationPoint(lat0, lon0, step * kUnitKm[u], 3.14159265358979323846 / 2);
        float x = 0, y = 0;
        gProjections.LatLonToPixel(j, lat, lon, x, y);
        const double length = x * f + 0.5;
        abScaleLength[screen][u][level] = static_cast<BYTE>(length > 0 ? static_cast<unsigned>(length) : 0u);
      }
    }
  }
  for (int level = 0; level < 8; ++level)
    for (int screen = 0; screen < 2; ++screen) asScaleText[screen][3][level].Format(L" %d ", level);
}

void CDisplay::DrawEditIcons() {
  if (iIconWidth <= 0 || iIconHeight <= 0) return;
  CDC& dc = dibScreen.dc;
  const int w = iIconWidth, h = iIconHeight;
  if (boThumbEditMode) {
    // The two 64 x 64 scroll areas at the right edge, one above and one below the middle.
    const int x = iWidth - 2 - w;
    dc.BitBlt(x, iHeight / 2 - 64 + (64 - h) / 2, w, h, &adcIcons[1], 0, 0, SRCCOPY);
    dc.BitBlt(x, iHeight / 2 + (64 - h) / 2, w, h, &adcIcons[2], 0, 0, SRCCOPY);
  }
  if (!boThumbEditMode && cTaskEditMode == 0) return;
  // The way back: each corner that opens main menu #1.
  for (int corner = 0; corner < 4; ++corner) {
    if (gActionSlots[6][corner].action != 23) continue;
    const int x = corner % 2 == 0 ? 2 : iWidth - 2 - w;
    const int y = corner < 2 ? 2 : iHeight - 2 - h;
    dc.BitBlt(x, y, w, h, &adcIcons[0], 0, 0, SRCCOPY);
  }
}
