#include "task_overlay.h"

#include <cmath>

#include "base/cstring.h"
#include "display.h"
#include "fai_overlay.h"
#include "gdi/gdi_api.h"
#include "map_tools.h"
#include "pocket/core/geodesy.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/number_helpers.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"
#include "pocket/flight/optimizations.h"
#include "pocket/flight/fai_area.h"
#include "pocket/flight/task.h"
#include "pocket/position/fixes.h"
#include "projections.h"
#include "tile.h"
#include "zoom_table.h"

namespace {

constexpr double kPiD = 3.14159265358979323846;
constexpr float kTwoPiF = 6.2831855f;
constexpr float kTenDegrees = static_cast<float>(10 / (180 / kPiD));
constexpr uint32_t kLayerFillZones = 0x80;
constexpr int kMaxZonePoints = 80;  // two arcs of 36 steps and the corner points

struct Placement {
  int k;
  double f, ox, oy;
  POINT At(double lat, double lon) const {
    float x = 0, y = 0;
    gProjections.LatLonToPixel(k, lat, lon, x, y);
    return {IntRound(x * f - ox), IntRound(oy - y * f)};
  }
};

uint32_t Bits(int screen, int level) {
  if (screen < 0 || screen >= kMapScreens || level < 0 || level >= kZoomLevels) return 0;
  return gLayerFlags[screen][level];
}

int DistanceUnit() {
  const int unit = gUnitChoice[2];
  return unit >= 0 && unit < kUnitCount ? unit : 1;
}

// The zone of point i of task t (of `tasks`) as a closed outline; m is the number of points
// before the outer arc. Returns the point count, 0 for a zone kind without a shape. isLine
// tells the lines.
int ZoneShape(const CTasks& tasks, const STask& task, int i, int t, const Placement& at, POINT* pts, int& m,
              bool& isLine, float& fromOut, float& toOut) {
  const STaskPoint& p = task.points[i];
  float from = 0, to = 0;
  switch (p.zoneKind) {
    case kZoneSector:
      tasks.GetSectorEdges(from, to, p.angle, i, t);
      break;
    case kZoneCylinder:
    case kZoneAat:
    case kZoneCheckPoint:
      from = p.from;
      to = p.to;
      break;
    case kZoneLine:
      tasks.GetSectorEdges(from, to, static_cast<float>(kPiD), i, t);
      break;
    case kZoneFreeLine:
      from = p.angle;
      to = p.angle + static_cast<float>(kPiD);
      break;
    default:
      return 0;
  }
  // On the circle whatever the zone says, so that the bearing steps below end.
  from = float(WrapAngle(from));
  to = float(WrapAngle(to));
  const double cLat = p.zoneLat, cLon = p.zoneLon;
  auto d = [&](double r, double b) {
    const auto [lat, lon] = DestinationPoint(cLat, cLon, r, b);
    return at.At(lat, lon);
  };
  if (p.zoneKind == kZoneLine || p.zoneKind == kZoneFreeLine) {
    isLine = true;
    const auto [aLat, aLon] = DestinationPoint(cLat, cLon, p.outerRadius, from);
    const auto [bLat, bLon] = DestinationPoint(cLat, cLon, p.innerRadius, to);
    const auto [a2Lat, a2Lon] = DestinationPoint(aLat, aLon, 3.0, AddAngles(from, kPiD / 2));
    const auto [b2Lat, b2Lon] = DestinationPoint(bLat, bLon, 3.0, AddAngles(to, -kPiD / 2));
    pts[0] = at.At(b2Lat, b2Lon);
    pts[1] = at.At(bLat, bLon);
    pts[2] = at.At(aLat, aLon);
    pts[3] = at.At(a2Lat, a2Lon);
    pts[4] = pts[0];
    m = 3;
    fromOut = from;
    toOut = to;
    return 5;
  }
  isLine = false;
  if (to < from) to += kTwoPiF;
  const float inner = std::fabs(p.innerRadius);
  int c = 0;
  pts[c++] = d(p.outerRadius, to);
  pts[c++] = d(inner, to);
  float s;
  if (p.innerRadius >= 0) {
    s = -kTenDegrees;
    if (from == to) to += kTwoPiF;
    for (float b = to + s; b > from && c < kMaxZonePoints - 40; b += s) pts[c++] = d(inner, b);
  } else {
    s = kTenDegrees;
    while (to > from) to -= kTwoPiF;
    for (float b = to + s; b < from && c < kMaxZonePoints - 40; b += s) pts[c++] = d(inner, b);
  }
  pts[c++] = d(inner, from);
  pts[c++] = d(p.outerRadius, from);
  m = c;
  while (from > to) from -= kTwoPiF;
  for (float b = from + kTenDegrees; b < to && c < kMaxZonePoints - 1; b += kTenDegrees) pts[c++] = d(p.outerRadius, b);
  pts[c++] = pts[0];
  fromOut = from;
  toOut = to;
  return c;
}

void DrawZone(CDC& dc, const CTasks& tasks, const STask& task, int i, int t, const Placement& at, uint32_t bits) {
  const STaskPoint& p = task.points[i];
  CBrush* brush = p.zoneKind == kZoneSector                              ? &gBrushBlue
                  : p.zoneKind == kZoneCylinder || p.zoneKind == kZoneAat ? &gBrushZoneGreen
                                                                          : &gBrushLightGrey;
  UseBrush(dc, *brush);
  POINT pts[kMaxZonePoints];
  int m = 0;
  bool isLine = false;
  float from = 0, to = 0;
  const int count = ZoneShape(tasks, task, i, t, at, pts, m, isLine, from, to);
  if (count == 0) return;
  if ((bits & kLayerFillZones) != 0) {
    dc.SetROP2(R2_MERGEPENNOT);
    UsePen(dc, gPenSilver1);
    dc.Polygon(pts, count);
  } else {
    dc.SetROP2(R2_COPYPEN);
    UsePen(dc, gPenBlack2);
    dc.Polyline(pts, count);
  }
  dc.SetROP2(R2_COPYPEN);
  UsePen(dc, gPenBlack2);
  if (isLine) {
    dc.Polyline(pts + 1, 2);
    return;
  }
  // Bring the two bearings together to tell a full circle from a sector.
  if (from < to) {
    while (from < to && std::fabs(to - from) > 0.00001f) to -= kTwoPiF;
  }
  if (to < from) {
    while (to < from && std::fabs(to - from) > 0.00001f) from -= kTwoPiF;
  }
  if (std::fabs(to - from) < 0.00001f) {
    if (m - 2 >= 1) dc.Polyline(pts + 1, m - 2);
    if (!p.open) dc.Polyline(pts + m - 1, count - (m - 1));
  } else if (p.open) {
    dc.Polyline(pts, m);
  } else {
    dc.Polyline(pts, count);
  }
}

// The leg whose FAI area is shown while a triangle point is dragged: by the triangle form
// (4 or 5 turns), the dragged point's turn and the option chosen by tapping (0..2).
bool AssistanceLeg(int turns, int s, int option, int& a, int& b) {
  static constexpr int kFour[3][3][2] = {{{2, 0}, {1, 2}, {0, 1}}, {{0, 1}, {2, 3}, {1, 2}}, {{1, 2}, {0, 1}, {2, 0}}};
  static constexpr int kFive[3][3][2] = {{{3, 1}, {2, 3}, {1, 2}}, {{1, 2}, {3, 1}, {2, 3}}, {{2, 3}, {1, 2}, {3, 1}}};
  if (option < 0 || option > 2) option = 0;
  if (turns == 4 && s >= 0 && s <= 2) {
    a = kFour[s][option][0];
    b = kFour[s][option][1];
    return true;
  }
  if (turns == 5 && s >= 1 && s <= 3) {
    a = kFive[s - 1][option][0];
    b = kFive[s - 1][option][1];
    return true;
  }
  return false;
}

void DrawFaiAssistance(CDC& dc, const STask& task, const float* fx, const float* fy, int n, int level, double f) {
  const int grabbed = pgDisplay != nullptr ? pgDisplay->iGrabbedLabel : -1;
  if (!task.closed || grabbed < 0 || grabbed >= n) return;
  const int s = task.pointToTurn[grabbed];
  int a = 0, b = 0;
  if (!AssistanceLeg(task.turnCount, s, pgDisplay->iTapCycle, a, b)) return;
  const int first = task.turnCount == 4 ? 0 : 1;
  auto pointOf = [&](int turn) {
    const int p = task.turnToPoint[turn == 3 && task.turnCount == 4 ? 0 : turn];
    return p >= 0 && p < n ? p : 0;
  };
  const int p0 = pointOf(first), p1 = pointOf(first + 1), p2 = pointOf(first + 2);
  const int g = static_cast<int>(fx[p1] - fx[p0]) * static_cast<int>(fy[p2] - fy[p1]) -
                static_cast<int>(fy[p1] - fy[p0]) * static_cast<int>(fx[p2] - fx[p1]);
  const int side = g > 0 ? 1 : -1;
  const int pa = pointOf(a), pb = pointOf(b);
  UsePen(dc, gPenBlue5);
  dc.MoveTo(static_cast<int>(fx[pa]), static_cast<int>(fy[pa]));
  dc.LineTo(static_cast<int>(fx[pb]), static_cast<int>(fy[pb]));
  const int ta = a == 3 && task.turnCount == 4 ? 0 : a, tb = b == 3 && task.turnCount == 4 ? 0 : b;
  const float legKm = static_cast<float>(
      GreatCircleDistance(task.turnPos[ta][0], task.turnPos[ta][1], task.turnPos[tb][0], task.turnPos[tb][1]));
  if (legKm < 20 || pgFaiArea == nullptr) return;
  static FaiScaleCache cache;
  static POINT outline1[CFaiArea::kMainPoints], outline2[CFaiArea::kSecondPoints];
  static int count1 = 0, count2 = 0;
  const float mx = (fx[pa] + fx[pb]) / 2, my = (fy[pa] + fy[pb]) / 2;
  const float course = static_cast<float>(
      GreatCircleCourse(task.turnPos[ta][0], task.turnPos[ta][1], task.turnPos[tb][0], task.turnPos[tb][1]));
  const int k = level > 3 ? 3 : level < 0 ? 0 : level;
  const double oy = pgDisplay->adOriginY[ScreenIndex() >= 0 && ScreenIndex() < kScreens ? ScreenIndex() : 0];
  cache.Refresh(k, oy, f);
  if (pgFaiArea->SetLeg(legKm, mx, my, course, static_cast<float>(gProjections.Get(k).fPixelsPerKm * f), side, 320.0f,
                        cache.top, cache.bottom))
    pgFaiArea->ComputeOutline(outline1, count1, outline2, count2);
  const float pixels = static_cast<float>(std::hypot(double(fx[pa] - fx[pb]), double(fy[pa] - fy[pb])));
  DrawFaiArea(dc, legKm, FaiLabelStep(legKm, pixels), outline1, count1, outline2, count2, level, 0.0f);
}

void FillMarker(CDC& dc, const RECT& r, COLORREF colour, bool lockShown) {
  dc.FillSolidRect(&r, colour);
  if (!lockShown || gLockMarkerBitmap.m_hObject == nullptr) return;
  BITMAP info{};
  gLockMarkerBitmap.GetObject(sizeof info, &info);
  CDC memory;
  if (!memory.CreateCompatibleDC(&dc)) return;
  CBitmap* old = memory.SelectObject(&gLockMarkerBitmap);
  dc.BitBlt(r.left, r.top, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
  if (old != nullptr) memory.SelectObject(old);
}

}  // namespace

int TaskEditMode() { return pgDisplay != nullptr ? pgDisplay->cTaskEditMode : 0; }
bool TaskEditing() { return (TaskEditMode() & 1) != 0; }

void DrawTask(CDC& dc, const CTasks& tasks, double ox, double oy, int level, double f, int screen, RECT* labels,
              int* labelCount, BOOL intoTile) {
  const int mode = TaskEditMode();
  const int t = mode != 0 ? 0 : (CTasks::Valid(tasks.iCurrent) ? tasks.iCurrent : 0);
  const STask& task = tasks.tasks[t];
  const int n = task.count > STask::kMaxPoints ? STask::kMaxPoints : task.count;
  if (n <= 0) {
    if (labelCount != nullptr && labels != nullptr) *labelCount = 0;
    return;
  }
  const int closed = task.closed ? 1 : 0;
  const int k = level < 0 ? 0 : level > 3 ? 3 : level;
  const Placement at{k, f, ox, oy};
  const bool editing = (mode & 1) != 0;
  float fx[STask::kMaxPoints], fy[STask::kMaxPoints];
  POINT pt[STask::kMaxPoints];
  for (int i = 0; i < n; ++i) {
    const MapPixel& m = editing ? task.points[i].zoneProjected[k] : task.points[i].waypoint.projected[k];
    fx[i] = static_cast<float>(m.x * f - ox);
    fy[i] = static_cast<float>(oy - m.y * f);
    pt[i] = {static_cast<LONG>(fx[i]), static_cast<LONG>(fy[i])};
  }
  const uint32_t bits = Bits(screen, level);
  if ((intoTile && !editing) || (!intoTile && editing))
    for (int i = 0; i < n - closed; ++i) DrawZone(dc, tasks, task, i, t, at, bits);

  dc.SetROP2(R2_COPYPEN);
  UsePen(dc, (mode & 2) != 0 ? gPenMagenta5 : gPenGrey5);
  if (n > 1) dc.Polyline(pt, n);

  if (labels != nullptr) {
    if (labelCount != nullptr) *labelCount = n;
    const int grabbed = pgDisplay != nullptr ? pgDisplay->iGrabbedLabel : -1;
    const int selected = pgDisplay != nullptr ? pgDisplay->iSelectedTaskPoint : -1;
    bool selectedColoured = false;
    COLORREF selectedColour = 0;
    for (int i = 0; i < n - closed; ++i) {
      labels[i] = {pt[i].x - 10, pt[i].y - 10, pt[i].x + 10, pt[i].y + 10};
      COLORREF colour = i == grabbed                                 ? 0x0000FF
                        : i == selected                              ? 0xFF0000
                        : task.points[i].zoneKind == kZoneCheckPoint ? 0x808080
                                                                     : 0x00FFFF;
      const bool coloured = (mode & 2) == 0 || task.points[i].zoneKind == kZoneAat;
      if (!coloured) continue;
      if (i == selected) {
        selectedColoured = true;
        selectedColour = colour;
        continue;
      }
      FillMarker(dc, labels[i], colour, task.points[i].locked && (mode & 2) == 0);
    }
    if (selectedColoured && selected >= 0 && selected < n - closed)
      FillMarker(dc, labels[selected], selectedColour, task.points[selected].locked && (mode & 2) == 0);
  }

  if (editing && !intoTile) DrawFaiAssistance(dc, task, fx, fy, n, level, f);

  // Leg arrows and numbers, on legs longer than 60 pixels.
  UsePen(dc, gPenBlack1);
  UseBrush(dc, gBrushWhite);
  UseFont(dc, gOverlayFont);
  dc.SetTextColor(0x000000);
  for (int i = 0; i + 1 < n; ++i) {
    const float dx = fx[i + 1] - fx[i], dy = fy[i + 1] - fy[i];
    const float l = static_cast<float>(std::sqrt(double(dx) * dx + double(dy) * dy) * (1.0 / 15));
    if (!(l > 4)) continue;
    const float ux = dx / l, uy = dy / l;
    const float mx = (fx[i] + fx[i + 1]) / 2, my = (fy[i] + fy[i + 1]) / 2;
    const float bx = mx - ux, by = my - uy;
    const POINT arrow[3] = {{static_cast<LONG>(mx + ux), static_cast<LONG>(my + uy)},
                            {static_cast<LONG>(bx + uy), static_cast<LONG>(by - ux)},
                            {static_cast<LONG>(bx - uy), static_cast<LONG>(by + ux)}};
    dc.Polygon(arrow, 3);
    CString number;
    number.Format(L"%d", i + 1);
    const SIZE size = dc.GetTextExtent(number);
    dc.SetBkMode(TRANSPARENT);
    dc.ExtTextOut(static_cast<int>(mx - ux / 2) - size.cx / 2, static_cast<int>(my - uy / 2) - size.cy / 2, 0, nullptr,
                  number);
    if (editing) {
      const int unit = DistanceUnit();
      CString label;
      label.Format(L"%.1f%s %.0f\u00B0 %d%%", double(task.legDistance[i] * gUnitFactor[unit]), gUnitName[unit],
                   double(task.legCourse[i]) * 180 / kPiD, int(task.legShare[i]));
      const SIZE ls = dc.GetTextExtent(label);
      dc.SetBkMode(OPAQUE);
      dc.SetBkColor(0x00FF00);
      dc.ExtTextOut(static_cast<int>(mx + 15), static_cast<int>(my - ls.cy / 2), 0, nullptr, label);
    }
  }
  dc.SetBkMode(TRANSPARENT);
}

void DrawTaskIntoTile(CTile& tile) {
  if (pgTasks == nullptr || tile.dcBmp.m_hDC == nullptr) return;
  DrawTask(tile.dcBmp, *pgTasks, tile.iLeft, tile.iTop, tile.iLevel, tile.dZoom, tile.iScreen, nullptr, nullptr, TRUE);
}

void DrawOptimisationRoutes(CDC& dc, int s) {
  if (pgOptimizations == nullptr || pgDisplay == nullptr || s < 0 || s >= kMapScreens) return;
  const int level = pgDisplay->aiZoomLevel[s];
  if (level < 0 || level >= kZoomLevels) return;
  const float f = static_cast<float>(ScreenZoomFactor(s, level));
  const uint32_t bits = gLayerFlags[s][level];
  const int k = level > 3 ? 3 : level;
  auto place = [&](int fix) {
    POINT p{};
    int x = 0, y = 0;
    if (fix >= 0 && fix < FIX_CAPACITY) pgDisplay->MapToScreen(x, y, gFixes.fMapX[fix][k], gFixes.fMapY[fix][k], f);
    p = {x, y};
    return p;
  };
  auto route = [&](int row) {
    const SOptiRoute& r = pgOptimizations->aRoute[row];
    POINT pts[SOptiRoute::kSlots];
    const int count = r.iCount < SOptiRoute::kSlots ? r.iCount : SOptiRoute::kSlots;
    for (int i = 0; i < count; ++i) pts[i] = place(r.aiPoint[i]);
    UsePen(dc, gPenLightBlue3);
    if (count > 1) dc.Polyline(pts, count);
  };
  dc.SetROP2(R2_COPYPEN);
  if ((bits & 0x100000) != 0 && bogOptiRowOn[0]) route(0);
  if ((bits & 0x400000) != 0 && bogOptiRowOn[1]) route(1);
  if ((bits & 0x80000) != 0 && bogOptiRowOn[2]) {
    const SOptiRoute& r = pgOptimizations->aRoute[2];
    if (pgFaiArea != nullptr && pgFaiArea->boFirstTurnpointReached && r.iCount >= 3) {
      const POINT legs[3] = {place(r.aiPoint[1]), place(r.aiPoint[2]), place(r.aiPoint[0])};
      UsePen(dc, gPenLightBlue3);
      dc.Polyline(legs, 3);
      const POINT shown[2] = {place(r.aiPoint[0]), place(r.aiPoint[1])};
      UsePen(dc, gPenBlue3);
      dc.Polyline(shown, 2);
    } else {
      int a = -1, b = -1;
      pgOptimizations->GetTriangleLeg(a, b);
      if (a >= 0 && b >= 0) {
        const POINT shown[2] = {place(a), place(b)};
        UsePen(dc, gPenBlue3);
        dc.Polyline(shown, 2);
      }
    }
  }
  if ((bits & 0x40000) != 0 && bogOptiRowOn[3]) route(3);
}
