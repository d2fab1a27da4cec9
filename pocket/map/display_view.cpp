// The display's view geometry: where the latest fix stands, panning, zooming about a
// pivot, and turning points between the map and the (rotated) screen.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "display.h"
#include "pocket/position/fixes.h"
#include "projections.h"
#include "tiles_lock.h"
#include "zoom_table.h"

namespace {

constexpr int kProfileScreen = 2;
constexpr int kAltitudeForProfile = 4;

bool MapScreen(int screen) { return screen == 0 || screen == 1; }
int ClampLevel(int level) { return std::clamp(level, 0, kZoomLevels - 1); }
int FileOfLevel(int level) { return std::min(ClampLevel(level), 3); }

}  // namespace

bool CDisplay::GetViewCentre(int screen, double& x, double& y, int offset) const {
  // The fix store raises its last index inside the tiles lock, after the fix is complete.
  CSingleLock lock(&gTilesLock, TRUE);
  if (gFixes.iLastFix < 0) return false;
  const int n = std::clamp(gFixes.iLastFix + offset, 0, gFixes.iLastFix);
  const int level = ClampLevel(aiZoomLevel[screen]);
  const double factor = ScreenZoomFactor(screen, level);
  if (MapScreen(screen)) {
    const int file = FileOfLevel(level);
    x = double(gFixes.fMapX[n][file]) * factor;
    y = double(gFixes.fMapY[n][file]) * factor;
    return true;
  }
  if (screen == kProfileScreen) {
    float altitude = gFixes.GetAltitude(kAltitudeForProfile, n, TRUE);
    if (altitude == -FLT_MAX) altitude = 0;  // no altitude at all: the profile's base line
    x = double(gFixes.lTime[n]) * factor;  // lTime counts from the first fix already
    y = double(altitude) * factor * 2;
    return true;
  }
  return false;
}

void CDisplay::UpdateProfileAxes() {
  for (int s = 0; s <= kProfileScreen; ++s) {
    double x = 0, y = 0;
    if (!GetViewCentre(s, x, y, 0)) continue;
    adOriginX[s] = x - adGliderX[s];
    adOriginY[s] = adGliderY[s] + y;
    adPrevCentreX[s] = x;
    adPrevCentreY[s] = y;
    aboPivotStale[s] = TRUE;
  }
}

void CDisplay::ProjectCurrentPosition() {
  double lat = 0, lon = 0;
  if (!gFixes.NewestPosition(lat, lon)) return;
  for (int p = 0; p < 4; ++p) gProjections.LatLonToPixel(p, lat, lon, aTrackLineStart[p].x, aTrackLineStart[p].y);
}

void CDisplay::PanMap(double dx, double dy) {
  const int s = ScreenIndex();
  if (s < 0 || s >= kScreens) return;
  adGliderX[s] -= dx;
  adGliderY[s] -= dy;
  double tx = dx, ty = dy;
  if (MapScreen(s) && aiRotationIndex[s] != 0) {
    tx = afCos[s] * dx - afSin[s] * dy;
    ty = afSin[s] * dx + afCos[s] * dy;
  }
  adOriginX[s] += tx;
  adOriginY[s] -= ty;
  aboPivotStale[s] = TRUE;
  if (s < 3 && aiViewMode[s] == 0) aiViewMode[s] = 2;
}

void CDisplay::ComputeZoomOrigin(int level, double& newX, double& newY, double& pivotX, double& pivotY) {
  const int s = ScreenIndex();
  const bool haveFix = gFixes.iLastFix >= 0;
  if (haveFix && MapScreen(s) && boGliderInBox) {
    pivotX = adGliderX[s];
    pivotY = adGliderY[s];
  } else {
    pivotX = iCentreX;
    pivotY = iCentreY;
  }
  const double factor = ScreenZoomFactor(s, aiZoomLevel[s]);
  const double newFactor = ScreenZoomFactor(s, level);
  if (MapScreen(s)) {
    double lat = 0, lon = 0;
    if (!aboPivotStale[s]) {
      lat = dPivotLat;
      lon = dPivotLon;
    } else if (!haveFix || !boGliderInBox) {
      const float fx = float((adOriginX[s] + pivotX) / factor), fy = float((adOriginY[s] - pivotY) / factor);
      gProjections.PixelToLatLon(FileOfLevel(aiZoomLevel[s]), fx, fy, lat, lon);
      dPivotLat = lat;
      dPivotLon = lon;
      aboPivotStale[s] = FALSE;
    } else {
      CSingleLock lock(&gTilesLock, TRUE);
      gFixes.PositionOf(gFixes.iLastFix, lat, lon);
    }
    float x = 0, y = 0;
    gProjections.LatLonToPixel(FileOfLevel(level), lat, lon, x, y);
    newX = std::trunc(double(x) * newFactor);
    newY = std::trunc(double(y) * newFactor);
    return;
  }
  const double r = newFactor / factor;
  newX = std::trunc((adOriginX[s] + pivotX) * r);
  newY = std::trunc((adOriginY[s] - pivotY) * r);
}

void CDisplay::SetZoomLevel(int level) {
  const int s = ScreenIndex();
  if (s < 0 || s >= 3) return;  // the circling screen has no zoom levels
  level = ClampLevel(level);
  double newX = 0, newY = 0, pivotX = 0, pivotY = 0;
  ComputeZoomOrigin(level, newX, newY, pivotX, pivotY);
  adOriginX[s] = newX - pivotX;
  adOriginY[s] = newY + pivotY;
  aiLastZoomLevel[s] = aiZoomLevel[s];
  aiZoomLevel[s] = level;
}

void CDisplay::ChangeZoom(int step) {
  if (ScreenIndex() == 3) {
    iCirclingStyle = iCirclingStyle == 1 ? 0 : 1;
    return;
  }
  SetZoomLevel(aiZoomLevel[ScreenIndex()] + step);
}

int CDisplay::FloorDiv(double value, int divisor) {
  if (value < 0) return static_cast<int>(value + 1) / divisor - 1;
  return static_cast<int>(value / divisor);
}

void CDisplay::RotateScreenPoint(double& x, double& y) const {
  const int s = ScreenIndex();
  if (s < 0 || s >= 3 || aiRotationIndex[s] == 0) return;
  const double u = x - iCentreX, v = iCentreY - y, c = afCos[s], sn = afSin[s];
  x = iCentreX + u * c + v * sn;
  y = iCentreY - (v * c - u * sn);
}

void CDisplay::RotateMapPoint(double& x, double& y) const {
  const int s = ScreenIndex();
  if (s < 0 || s >= 3 || aiRotationIndex[s] == 0) return;
  const double u = x - iCentreX, v = iCentreY - y, c = afCos[s], sn = afSin[s];
  x = iCentreX + u * c - v * sn;
  y = iCentreY - (u * sn + v * c);
}

void CDisplay::MapToScreen(int& x, int& y, float mapX, float mapY, float factor) const {
  const int s = ScreenIndex();
  double sx = double(mapX) * factor - adOriginX[s];
  double sy = adOriginY[s] - double(mapY) * factor;
  RotateMapPoint(sx, sy);
  x = static_cast<int>(sx);
  y = static_cast<int>(sy);
}

void CDisplay::ScreenToMap(float& mapX, float& mapY, int x, int y, float factor) const {
  const int s = ScreenIndex();
  double sx = x, sy = y;
  RotateScreenPoint(sx, sy);
  mapX = float((adOriginX[s] + sx) / factor);
  mapY = float((adOriginY[s] - sy) / factor);
}

int CDisplay::ScaledDistance(double value) const {
  return static_cast<int>((adOriginX[kProfileScreen] + value) /
                          ScreenZoomFactor(kProfileScreen, aiZoomLevel[kProfileScreen]));
}
