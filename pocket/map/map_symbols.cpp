#include "map_symbols.h"

#include <cmath>

#include "base/cstring.h"
#include "gdi/gdi_api.h"
#include "map_tools.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"
#include "pocket/flight/waypoint_store.h"

ArrowExtent gWindArrowExtent;

namespace {

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

// The factor and name of one of the unit settings (0 altitude .. 6 time).
int UnitOf(int setting) {
  const int unit = gUnitChoice[setting];
  return unit >= 0 && unit < kUnitCount ? unit : 0;
}

}  // namespace

void DrawWaypointSymbol(CDC& dc, int x, int y, int s, const SWaypoint* waypoint) {
  bool runway = false;
  float r = 0;
  int kind = waypoint != nullptr ? int(waypoint->kind) : int(kWaypointAirport);
  if (s >= 5) {
    UsePen(dc, gPenBlack3);
    if (waypoint == nullptr) {
      runway = true;
      r = static_cast<float>(30 / kDegreesPerRadian);
    } else if ((kind == kWaypointAirport || kind == kWaypointLandingField) && waypoint->runwayDirection >= 0) {
      runway = true;
      r = waypoint->runwayDirection;
    }
  } else {
    UsePen(dc, gPenBlack2);
    kind = kWaypointAirport;  // small symbols are circles
  }
  dc.SelectStockObject(NULL_BRUSH);
  switch (kind) {
    case kWaypointAirport:
      dc.Ellipse(x - s, y - s, x + s, y + s);
      break;
    case kWaypointLandingField: {
      const POINT rhombus[5] = {{x, y - s}, {x + s, y}, {x, y + s}, {x - s, y}, {x, y - s}};
      dc.Polyline(rhombus, 5);
      break;
    }
    case kWaypointPass: {
      const POINT pass[3] = {{x - s, y + s}, {x, y - s}, {x + s, y + s}};
      dc.Polyline(pass, 3);
      break;
    }
    default:
      dc.Rectangle(x - s, y - s, x + s, y + s);
      break;
  }
  if (!runway) return;
  const int length = static_cast<int>(s * 1.3 + 0.5);
  const int dx = static_cast<int>(std::sin(double(r)) * length + 0.5);
  const int dy = static_cast<int>(std::cos(double(r)) * length + 0.5);
  dc.MoveTo(x - dx, y + dy);
  dc.LineTo(x + dx, y - dy);
}

WindArrowShape WindArrowGeometry(int x, int y, float d, int type, float q) {
  const float m = std::sin(d), c = std::cos(d);
  const float a = type == kWindArrowGlider ? 25.0f : type == kWindArrowCentred ? -20.0f : 8.0f;
  const float b = 30 * q, n = 15 * q;
  const double h = ((q - 1) * 0.5 + 1) * 24 / kDegreesPerRadian;
  const float e = static_cast<float>(static_cast<int>(a + b));
  WindArrowShape shape{};
  shape.labelCentre = {x + static_cast<int>(e * m), y - static_cast<int>(e * c)};
  const POINT p0 = {x + static_cast<int>(a * m), y - static_cast<int>(a * c)};
  shape.points[0] = p0;
  shape.points[1] = {p0.x + static_cast<int>(b * std::sin(d - h)), p0.y - static_cast<int>(b * std::cos(d - h))};
  shape.points[2] = {p0.x + static_cast<int>(n * m), p0.y - static_cast<int>(n * c)};
  shape.points[3] = {p0.x + static_cast<int>(b * std::sin(d + h)), p0.y - static_cast<int>(b * std::cos(d + h))};
  shape.points[4] = p0;
  return shape;
}

void DrawWindArrow(CDC& dc, int x, int y, float v, float d, int type, int mapColours, CBrush* brush, float q) {
  const int oldMode = dc.SetBkMode(OPAQUE);
  const COLORREF oldBack = dc.SetBkColor(mapColours ? 0xEBEBEB : 0xC8C8C8);
  CBrush* useBrush = brush != nullptr ? brush : mapColours ? &gBrushWindBlue : &gBrushWindGrey;
  CBrush* oldBrush = useBrush->m_hObject != nullptr ? dc.SelectObject(useBrush) : nullptr;
  CPen& pen = q > 1.0f ? gPenBlack3 : gPenBlack1;
  CPen* oldPen = pen.m_hObject != nullptr ? dc.SelectObject(&pen) : nullptr;
  CFont* oldFont = gOverlayFont.m_hObject != nullptr ? dc.SelectObject(&gOverlayFont) : nullptr;

  if (v <= 0) {
    const POINT first[4] = {{x + 14, y - 16}, {x + 18, y - 16}, {x - 14, y + 16}, {x - 18, y + 16}};
    const POINT second[4] = {{x - 18, y - 16}, {x - 14, y - 16}, {x + 18, y + 16}, {x + 14, y + 16}};
    dc.Polygon(first, 4);
    dc.Polygon(second, 4);
  } else {
    const int unit = UnitOf(4);
    CString label;
    label.Format(L"%3.0f ", double(v * gUnitFactor[unit]));
    dc.SetTextColor(mapColours ? 0x000000 : 0x202020);
    const WindArrowShape shape = WindArrowGeometry(x, y, d, type, q);
    const SIZE size = dc.GetTextExtent(label);
    dc.ExtTextOut(shape.labelCentre.x - size.cx / 2, shape.labelCentre.y - size.cy / 2, 0, nullptr, label);
    dc.Polygon(shape.points, 5);
  }
  if (oldBrush != nullptr) dc.SelectObject(oldBrush);
  if (oldPen != nullptr) dc.SelectObject(oldPen);
  if (oldFont != nullptr) dc.SelectObject(oldFont);
  dc.SetBkMode(oldMode);
  dc.SetBkColor(oldBack);
}

int ExtendBox(int x, int y, ArrowExtent& box) {
  if (x < box.minX) box.minX = x;
  if (x > box.maxX) box.maxX = x;
  if (y < box.minY) box.minY = y;
  if (y > box.maxY) box.maxY = y;
  return x;
}

void ComputeWindArrowExtent(CDC& dc, ArrowExtent& box) {
  box = ArrowExtent{};
  CString text;
  text.Format(L"%3.0f ", 900.0);
  CFont* oldFont = gOverlayFont.m_hObject != nullptr && dc.m_hDC != nullptr ? dc.SelectObject(&gOverlayFont) : nullptr;
  const SIZE size = dc.m_hDC != nullptr ? dc.GetTextExtent(text) : SIZE{40, 18};
  if (oldFont != nullptr) dc.SelectObject(oldFont);
  const int hw = size.cx / 2, hh = size.cy / 2;
  const double barb = 22 / kDegreesPerRadian;
  for (int step = 0; step < 720; ++step) {
    const double c = step * 0.5;  // taken as radians, as the original measurement does
    const float e = std::sin(static_cast<float>(c)), g = std::cos(static_cast<float>(c));
    const int ex = static_cast<int>(e * 10), ey = static_cast<int>(g * 10);
    ExtendBox(ex - hw, ey - hh, box);
    ExtendBox(ex + hw, ey + hh, box);
    const int tx = static_cast<int>(e * -20), ty = static_cast<int>(g * 20);
    ExtendBox(tx, ty, box);
    ExtendBox(tx - static_cast<int>(std::sin(c - barb) * -30), ty - static_cast<int>(std::cos(c - barb) * 30), box);
    ExtendBox(tx - static_cast<int>(e * -15), ty - static_cast<int>(g * 15), box);
    ExtendBox(tx - static_cast<int>(std::sin(c + barb) * -30), ty - static_cast<int>(std::cos(c + barb) * 30), box);
  }
}
