// The airspace, waypoint and track layers of a map tile.
#include "tile_layers.h"

#include <cmath>
#include <cstring>

#include "base/ticks_time.h"
#include "gdi/gdi_api.h"
#include "map_symbols.h"
#include "map_tools.h"
#include "pocket/core/geodesy.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/number_helpers.h"
#include "pocket/flight/airspace_store.h"
#include "pocket/flight/waypoint_store.h"
#include "pocket/position/fixes.h"
#include "projections.h"
#include "tile.h"
#include "tiles_lock.h"
#include "zoom_table.h"

thread_local bool tgTileRenderYields = false;

namespace {

constexpr double kTwoPi = 2 * 3.14159265358979323846;
constexpr int kAirspacesPerPause = 30;
constexpr DWORD kAirspacePauseMs = 30;
constexpr uint32_t kLayerAirspacesFilled = 0x20;
constexpr uint32_t kLayerWaypointKind0 = 0x200;
constexpr int kFarOutside = 100;  // a track point this far beyond the tile is not drawn to

uint32_t TileLayerBits(const CTile& tile) {
  if (tile.iScreen < 0 || tile.iScreen >= kMapScreens || tile.iLevel < 0 || tile.iLevel >= kZoomLevels) return 0;
  return gLayerFlags[tile.iScreen][tile.iLevel];
}

int RowInt(const CTile& tile, int offset) {
  int32_t value;
  std::memcpy(&value, tile.abyZoomRow + offset, sizeof value);
  return value;
}

POINT Place(const TilePlacement& at, double px, double py) {
  return {static_cast<LONG>(px * at.zoom - at.left), static_cast<LONG>(at.top - py * at.zoom)};
}

POINT PlaceLatLon(const TilePlacement& at, double lat, double lon) {
  float x = 0, y = 0;
  gProjections.LatLonToPixel(at.mapIndex, lat, lon, x, y);
  return Place(at, x, y);
}

// The geographic position of a vertex, from its point in the most detailed map file.
void VertexLatLon(const SAirspaceVertex& v, double& lat, double& lon) {
  gProjections.PixelToLatLon(3, v.projected[3].x, v.projected[3].y, lat, lon);
}

// The label text of a waypoint: its first `length` characters between blanks. The name is
// data: it is put into the text, never used as a format.
CString LabelText(const SWaypoint& waypoint, int length) {
  CString text(L" ");
  text += waypoint.name.Left(length > 0 ? length : 0);
  text += L" ";
  return text;
}

}  // namespace

int BuildAirspaceOutline(const CAirspace& store, int index, const TilePlacement& at, POINT* points) {
  const SAirspace& a = store[index];
  const float step = static_cast<float>(3 / (180 / 3.14159265358979323846));
  int n = 0;
  auto add = [&](POINT p) {
    if (n >= NUM_VERTICES) return false;
    points[n++] = p;
    return n < NUM_VERTICES;
  };
  double cLat = 0, cLon = 0;
  const int first = a.firstVertex, count = a.vertexCount;
  if (first < 0 || count <= 0) return 0;
  for (int v = first; v < first + count; ++v) {
    const SAirspaceVertex& vertex = store.Vertex(v);
    const POINT own = Place(at, vertex.projected[at.mapIndex].x, vertex.projected[at.mapIndex].y);
    switch (vertex.kind) {
      case kVertexPoint:
        if (!add(own)) return -1;
        break;
      case kVertexCentre:
        VertexLatLon(vertex, cLat, cLon);
        break;
      case kVertexArcCw:
      case kVertexArcCcw: {
        if (!add(own)) return -1;
        if (v + 1 >= first + count) break;  // an arc without its end: the start point alone
        double sLat, sLon, qLat, qLon;
        VertexLatLon(vertex, sLat, sLon);
        VertexLatLon(store.Vertex(v + 1), qLat, qLon);
        const double b0 = GreatCircleCourse(cLat, cLon, sLat, sLon);
        double b1 = GreatCircleCourse(cLat, cLon, qLat, qLon);
        const double d0 = GreatCircleDistance(cLat, cLon, sLat, sLon);
        const double d1 = GreatCircleDistance(cLat, cLon, qLat, qLon);
        if (vertex.kind == kVertexArcCw) {
          while (b1 < b0) b1 += kTwoPi;
          const double radius = d0 > d1 ? d0 : d1;
          for (double b = b0 + step; b < b1; b += step) {
            const auto [lat, lon] = DestinationPoint(cLat, cLon, radius, b);
            if (!add(PlaceLatLon(at, lat, lon))) return -1;
          }
        } else {
          while (b1 > b0) b1 -= kTwoPi;
          const double radius = d0 < d1 ? d0 : d1;
          for (double b = b0 - step; b > b1; b -= step) {
            const auto [lat, lon] = DestinationPoint(cLat, cLon, radius, b);
            if (!add(PlaceLatLon(at, lat, lon))) return -1;
          }
        }
        break;
      }
      case kVertexCircle: {
        if (!add(own)) return -1;
        double pLat, pLon;
        VertexLatLon(vertex, pLat, pLon);
        const double radius = GreatCircleDistance(cLat, cLon, pLat, pLon);
        for (int i = 1; static_cast<double>(static_cast<float>(i * step)) < kTwoPi; ++i) {
          const auto [lat, lon] = DestinationPoint(cLat, cLon, radius, static_cast<float>(i * step));
          if (!add(PlaceLatLon(at, lat, lon))) return -1;
        }
        if (!add(own)) return -1;
        break;
      }
      default:
        break;
    }
  }
  if (n > 1 && (points[n - 1].x != points[0].x || points[n - 1].y != points[0].y)) {
    if (!add(points[0])) return -1;
  }
  return n;
}

void CTile::RenderAirspaces() {
  if (gAirspace.IsLoading()) return;
  CDC& dc = dcBmp;
  if (dc.m_hDC == nullptr) return;
  const TilePlacement at{iMapIndex, dZoom, iLeft, iTop};
  const uint32_t bits = TileLayerBits(*this);
  static POINT points[NUM_VERTICES];  // the tile thread is the only user
  const int last = gAirspace.GetLastIndex();
  for (int i = 0; i <= last; ++i) {
    if (i > 0 && i % kAirspacesPerPause == 0 && tgTileRenderYields) {
      const int column = iColumn, row = iRow, level = iLevel, screen = iScreen;
      gTilesLock.Unlock();
      Sleep(kAirspacePauseMs);
      gTilesLock.Lock();
      // The paint thread may have given this slot to another key meanwhile.
      if (column != iColumn || row != iRow || level != iLevel || screen != iScreen) return;
    }
    const SAirspace& a = gAirspace[i];
    const int cls = a.cls & 0x7F;
    if (cls >= kAirspaceClassCount) continue;
    if (!bogShowAllAirspaces && (gAirspaceClasses[cls].bit & gAirspaceClassMask) == 0) continue;
    if (a.firstVertex < 0 || a.vertexCount <= 0) continue;
    const bool hasBrush = gAirspaceClassBrushes[cls].m_hObject != nullptr;
    if (hasBrush) {
      dc.SelectObject(&gAirspaceClassBrushes[cls]);
      dc.SetROP2(R2_MASKPEN);
    } else {
      dc.SetROP2(R2_COPYPEN);
    }
    UsePen(dc, gAirspaceClassPens[cls]);
    const POINT low = Place(at, a.boundsMin[iMapIndex].x, a.boundsMin[iMapIndex].y);
    const POINT high = Place(at, a.boundsMax[iMapIndex].x, a.boundsMax[iMapIndex].y);
    if (!(high.x >= 0 && low.x < kTileSide && high.y >= 0 && low.y < kTileSide)) continue;
    const int n = BuildAirspaceOutline(gAirspace, i, at, points);
    if (n <= 1) continue;
    if (hasBrush && (bits & kLayerAirspacesFilled) != 0)
      dc.Polygon(points, n);
    else
      dc.Polyline(points, n);
  }
  dc.SetROP2(R2_COPYPEN);
}

void ApplyAirspaceClassStyles(const CAirspace& store) {
  CSingleLock lock(&gTilesLock, TRUE);
  for (int cls = 0; cls < kAirspaceClassCount; ++cls) {
    const AirspaceClassStyle& style = store.ClassStyle(cls);
    if (style.set)
      SetAirspaceClassTools(cls, style.penWidth, style.penColour, style.brushColour);
    else
      ResetAirspaceClassTools(cls);
  }
}

void CTile::RenderWaypoints() {
  CDC& dc = dcBmp;
  if (dc.m_hDC == nullptr) return;
  const bool fontThere = iScreen >= 0 && iScreen < kMapScreens && iLevel >= 0 && iLevel < kZoomLevels &&
                         gMapLabelFonts[iScreen][iLevel].m_hObject != nullptr;
  if (fontThere) dc.SelectObject(&gMapLabelFonts[iScreen][iLevel]);
  dc.SetTextColor(0x000000);
  dc.SetBkMode(RowInt(*this, kZoomTransparentOffset) != 0 ? TRANSPARENT : OPAQUE);
  const int h = dc.GetTextExtent(L"X").cy;
  const int symbol = RowInt(*this, kZoomSymbolSizeOffset);
  const int length = RowInt(*this, kZoomLabelLengthOffset);
  const int fontSize = RowInt(*this, kZoomLabelSizeOffset);
  const uint32_t bits = TileLayerBits(*this);
  iLabelCount = 0;
  const int count = gWaypoint.GetCount();
  for (int i = 0; i < count; ++i) {
    const SWaypoint& w = gWaypoint[i];
    if (w.kind >= 32 || (uint64_t(bits) & (uint64_t(kLayerWaypointKind0) << w.kind)) == 0) continue;
    const float x = w.projected[iMapIndex].x, y = w.projected[iMapIndex].y;
    if (!(x >= float(rcFile.left) && x <= float(rcFile.right) && y >= float(rcFile.bottom) && y <= float(rcFile.top)))
      continue;
    const int X = static_cast<int>(x * dZoom - iLeft), Y = static_cast<int>(iTop - y * dZoom);
    DrawWaypointSymbol(dc, X, Y, symbol, &w);
    if (iLabelCount != -1) {
      if (iLabelCount < kTileLabels) {
        aLabels[iLabelCount++] = {i, x, y, X + symbol, Y - h};
        continue;
      }
      FlushWaypointLabels();
    }
    if (fontSize >= 1) {
      dc.SetBkColor(0xF0F0F0);
      dc.ExtTextOut(X + symbol, Y - h, ETO_OPAQUE, nullptr, LabelText(w, length));
    }
  }
}

void CTile::FlushWaypointLabels() {
  if (iLabelCount == -1) return;
  CDC& dc = dcBmp;
  const int length = RowInt(*this, kZoomLabelLengthOffset);
  if (dc.m_hDC != nullptr) {
    dc.SetBkColor(0xF0F0F0);
    for (int i = 0; i < iLabelCount; ++i) {
      const STileLabel& label = aLabels[i];
      if (label.iWaypoint < 0 || label.iWaypoint >= gWaypoint.GetCount()) continue;
      dc.ExtTextOut(label.iX, label.iY, ETO_OPAQUE, nullptr, LabelText(gWaypoint[label.iWaypoint], length));
    }
  }
  iLabelCount = -1;
}

void CTile::UpdateTrack(int n) {
  if (n < 0 || n >= FIX_CAPACITY) return;
  if (iTrackOldest == 0 && iTrackNewest == n) return;
  if (iTrackOldest == -1) iTrackOldest = iTrackNewest = n;
  if (iTrackOldest > 0) {
    const int o = iTrackOldest;
    iTrackOldest = o - 100 > 0 ? o - 100 : 0;
    DrawTrack(iTrackOldest, o);
  }
  if (iTrackNewest < n) {
    const int m = iTrackNewest;
    iTrackNewest = n;
    DrawTrack(m, n);
  }
}

namespace {

struct TrackPoint {
  POINT p;
  bool far;
};

TrackPoint PlaceFix(const CTile& tile, int fix) {
  const int k = tile.iMapIndex;
  const int x = IntFloor(double(gFixes.fMapX[fix][k]) * tile.dZoom - tile.iLeft);
  const int y = IntFloor(tile.iTop - double(gFixes.fMapY[fix][k]) * tile.dZoom);
  const bool far = x < -kFarOutside || x > kTileSide - 1 + kFarOutside || y < -kFarOutside ||
                   y > kTileSide - 1 + kFarOutside;
  return {{x, y}, far};
}

}  // namespace

void CTile::DrawTrack(int a, int b) {
  CDC& dc = dcBmp;
  if (dc.m_hDC == nullptr || b < 0 || b >= FIX_CAPACITY || a < 0) return;
  const int level = iLevel >= 0 && iLevel < kDrawLevels ? iLevel : 0;
  const bool secondPass = iLevel >= 6;
  dc.SetROP2(R2_COPYPEN);
  TrackPoint p = PlaceFix(*this, b);
  for (int j = b - 1; j >= a; --j) {
    if (gFixes.iDrawFlag[level][j] == 0) continue;
    const TrackPoint q = PlaceFix(*this, j);
    if (!(p.far && q.far)) {
      CPen* pen = &gPenTrackYellow;
      CPen* thin = &gPenBlack1;
      if (j < gFixes.iSoaringStart || j > gFixes.iSoaringEnd) {
        pen = &gPenTrackGrey;
      } else if (gFixes.shVario10[j] >= 1) {
        pen = &gPenTrackGreen;
      } else if (gFixes.shVario10[j] < -11) {
        pen = &gPenTrackRed;
        thin = &gPenWhite1;
      }
      UsePen(dc, *pen);
      dc.MoveTo(p.p);
      dc.LineTo(q.p);
      if (secondPass) {
        UsePen(dc, *thin);
        dc.MoveTo(p.p);
        dc.LineTo(q.p);
      }
    }
    p = q;
  }
}
