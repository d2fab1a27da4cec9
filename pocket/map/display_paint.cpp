// A frame of the current screen: the view follows the latest fix, the visible tiles are
// laid from the tile pool (turned through the square surface on a rotated map screen),
// the info boxes go on top, and the composed surface is copied to the view in one blit.
#include <cmath>

#include "display.h"
#include "gdi/gdi_api.h"
#include "pocket/core/log_file.h"
#include "pocket/core/layer_flags.h"
#include "pocket/flight/optimizations.h"
#include "pocket/flight/task.h"
#include "pocket/flight/task_completion.h"
#include "pocket/position/fixes.h"
#include "fai_overlay.h"
#include "task_overlay.h"
#include "zoom_table.h"
#include "tile.h"
#include "tiles.h"
#include "tiles_lock.h"

namespace {

constexpr int kCirclingScreen = 3;
constexpr int kOrientationByHand = 0x10;
constexpr int kTrackUp = 4;
constexpr int kGoalUp = 5;
constexpr int kProfileScreen = 2;

bool MapScreen(int screen) { return screen == 0 || screen == 1; }

}  // namespace

CTile* GetTileBuildPipe(int screen, int level, int column, int row) {
  CSingleLock lock(&gTilesLock, TRUE);
  if (pgTiles == nullptr) return nullptr;
  if (pgTiles->iLenPipe >= LEN_TILE_PIPE) {
    WriteLogLine(L"E: pAllTiles->iLenPipe < LEN_TILE_PIPE in GetTileBuildPipe\r\n");
    return nullptr;
  }
  int slot = -1;
  CTile* tile = pgTiles->FindOrAssignTile(screen, level, column, row, slot);
  if (tile == nullptr || slot < 0 || slot >= pgTiles->iTileCount) {
    // No slot to name in the pipe: the cell gets no tile rather than someone else's.
    WriteLogLine(L"E: pGetTile return out of range iTileIx!");
    return nullptr;
  }
  // A finished tile adds what came since it was drawn: the track up to the latest fix on
  // a map screen, the newest profile columns on the profile screen.
  if (pgTiles->aSlots[slot].iState == kTileDone) {
    if (MapScreen(screen) && level >= 0 && level < kZoomLevels && (gLayerFlags[screen][level] & kLayerTrack) != 0 &&
        gFixes.iLastFix >= 0)
      tile->UpdateTrack(gFixes.iLastFix);
    else if (screen == kProfileScreen)
      tile->UpdateProfile();
  }
  pgTiles->AddToPipe(slot);
  return tile;
}

void CDisplay::Paint(CDC& target) {
  if (dibScreen.pbyBits == nullptr) return;
  CDC& dc = dibScreen.dc;
  const int s = ScreenIndex();
  boBlinkDrawn = FALSE;
  if (s == kCirclingScreen) {
    CSingleLock tiles(&gTilesLock, TRUE);
    PaintCirclingView();
  } else if (s < 0 || s >= kScreens) {
    CSingleLock tiles(&gTilesLock, TRUE);
    dc.FillSolidRect(0, 0, iWidth, iHeight, kMapBackground);
  } else {
    UpdateView(s);
    LayTiles(s);
  }
  {
    // The circling screen keeps the last map frame's tiles protected.
    CSingleLock tiles(&gTilesLock, TRUE);
    if (pgTiles != nullptr) pgTiles->MarkInUse();
  }
  PaintOverlays(s);
  if (boBlinkDrawn) ++cBlinkCounter;
  DisplayLinks().PaintThumbs(dc, igThumbLayoutInUse, boMiddleThumbsShown, iDraggedThumb);
  DrawEditIcons();
  if (target.m_hDC != nullptr) target.BitBlt(0, 0, iWidth, iHeight, &dc, 0, 0, SRCCOPY);
}

void CDisplay::UpdateView(int s) {
  if (gFixes.iLastFix < 0) return;
  fTrack = gFixes.GetTrack();
  if (MapScreen(s) && (aiOrientation[s] & kOrientationByHand) == 0 && cTaskEditMode == 0) {
    const int orientation = aiOrientation[s] & 7;
    if (orientation == kTrackUp)
      SetRotation(s, fTrack);
    else if (orientation == kGoalUp)
      SetRotation(s, gFixes.fBearingNext);
  }
  double gx = adGliderX[s], gy = adGliderY[s];
  boGliderInBox = gx >= dBoxLeft && gx <= dBoxRight && gy >= dBoxTop && gy <= dBoxBottom;
  double x = 0, y = 0;
  if (!GetViewCentre(s, x, y, 0)) return;

  int mode = s < 3 ? aiViewMode[s] : -1;
  if (s < 3 && aiZoomLevel[s] != aiLastZoomLevel[s]) {
    aiLastZoomLevel[s] = aiZoomLevel[s];
    if (mode == 1) mode = 2;  // no jump right after a zoom
  }
  const double c = s < 3 ? afCos[s] : 1.0, sn = s < 3 ? afSin[s] : 0.0;
  switch (mode) {
    case 0:
      gx = iCentreX;
      gy = iCentreY;
      break;
    case 1:
      if (boGliderInBox) {
        const double dx = x - adPrevCentreX[s], dy = y - adPrevCentreY[s];
        gx += c * dx - sn * dy;
        gy -= sn * dx + c * dy;
        // Out of the box: the view jumps by half a screen, more map ahead of the glider.
        if (gx < dBoxLeft)
          gx = dBoxLeft + iWidth / 2;
        else if (gx > dBoxRight)
          gx = dBoxRight - iWidth / 2;
        if (gy < dBoxTop)
          gy = dBoxTop + iHeight / 2;
        else if (gy > dBoxBottom)
          gy = dBoxBottom - iHeight / 2;
        RotateScreenPoint(gx, gy);
      } else {
        gx = x - adOriginX[s];
        gy = adOriginY[s] - y;
      }
      break;
    case 2:
      if (s == 2) {
        if (!boGliderInBox) gx = x - adOriginX[s];
        gy = adOriginY[s] - y;
      } else if (boGliderInBox) {
        RotateScreenPoint(gx, gy);
      } else {
        gx = x - adOriginX[s];
        gy = adOriginY[s] - y;
      }
      break;
    default:
      break;
  }
  adPrevCentreX[s] = x;
  adPrevCentreY[s] = y;
  adOriginX[s] = x - gx;
  adOriginY[s] = gy + y;
  RotateMapPoint(gx, gy);
  adGliderX[s] = gx;
  adGliderY[s] = gy;
}

void CDisplay::LayTiles(int s) {
  iFrameTiles = 0;
  {
    CSingleLock tiles(&gTilesLock, TRUE);
    if (pgTiles != nullptr) pgTiles->iLenPipe = 0;
  }
  if (pgTiles == nullptr) {
    dibScreen.dc.FillSolidRect(0, 0, iWidth, iHeight, kMapBackground);
    return;
  }
  if (MapScreen(s) && aiRotationIndex[s] != 0 && dibSquare.pbyBits != nullptr)
    LayRotatedTiles(s);
  else
    LayUnrotatedTiles(s);
}

void CDisplay::LayRotatedTiles(int s) {
  const int side = iSquareSide;
  const int x0 = static_cast<int>(adOriginX[s] - iSquareOffsetX);
  const int y0 = static_cast<int>(adOriginY[s] - 1 + iSquareOffsetY);
  CDC& dc = dibSquare.dc;
  {
    CSingleLock tiles(&gTilesLock, TRUE);
    for (int r = FloorDiv(y0 - side + 1, kTileSide); r <= FloorDiv(y0, kTileSide); ++r) {
      for (int c = FloorDiv(x0, kTileSide); c <= FloorDiv(x0 + side - 1, kTileSide); ++c) {
        CTile* tile = GetTileBuildPipe(s, aiZoomLevel[s], c, r);
        const int x = c * kTileSide - x0, y = y0 - (r + 1) * kTileSide;
        if (tile == nullptr) {
          dc.FillSolidRect(x, y, kTileSide, kTileSide, kMapBackground);
          continue;
        }
        if (iFrameTiles < iFrameTilesMax) apFrameTiles[iFrameTiles++] = tile;
        dc.BitBlt(x, y, kTileSide, kTileSide, &tile->dcBmp, 0, 0, SRCCOPY);
      }
    }
  }
  RotateTiles();
}

void CDisplay::LayUnrotatedTiles(int s) {
  const double ox = adOriginX[s], oy = adOriginY[s];
  CDC& dc = dibScreen.dc;
  for (int r = FloorDiv(oy - (iHeight - 1), kTileSide); r <= FloorDiv(oy - 1, kTileSide); ++r) {
    for (int c = FloorDiv(ox, kTileSide); c <= FloorDiv(ox + iWidth - 1, kTileSide); ++c) {
      CTile* tile = GetTileBuildPipe(s, aiZoomLevel[s], c, r);
      const int x = c * kTileSide - static_cast<int>(ox), y = static_cast<int>(oy) - (r + 1) * kTileSide;
      CSingleLock tiles(&gTilesLock, TRUE);
      if (tile == nullptr) {
        dc.FillSolidRect(x, y, kTileSide, kTileSide, kMapBackground);
        continue;
      }
      if (iFrameTiles < iFrameTilesMax) apFrameTiles[iFrameTiles++] = tile;
      dc.BitBlt(x, y, kTileSide, kTileSide, &tile->dcBmp, 0, 0, SRCCOPY);
    }
  }
}

void CDisplay::RotateTiles() {
  const int s = ScreenIndex();
  if (s < 0 || s >= 3 || dibSquare.pbyBits == nullptr || dibScreen.pbyBits == nullptr) return;
  rotation.Rotate(aiRotationIndex[s], dibSquare.pbyBits, dibScreen.pbyBits, dibScreen.iStride);
}

void CDisplay::PaintOverlays(int s) {
  CDC& dc = dibScreen.dc;
  if (MapScreen(s)) {
    const int level = aiZoomLevel[s];
    const uint32_t bits = level >= 0 && level < kZoomLevels ? gLayerFlags[s][level] : 0;
    if (cTaskEditMode == 0) {
      DrawOptimisationRoutes(dc, s);
      if ((bits & kLayerFaiArea) != 0 && pgOptimizations != nullptr &&
          pgOptimizations->aiLastFix[COptimizations::kTriangleRow] > 10)
        DrawTriangleFaiArea(dc, s, adOriginX[s], adOriginY[s], level);
      if ((bits & kLayerRouteOther) != 0 && pgTaskCompletion != nullptr) pgTaskCompletion->Draw(dc, level);
    } else if (pgTasks != nullptr && level >= 0 && level < kZoomLevels) {
      DrawTask(dc, *pgTasks, adOriginX[s], adOriginY[s], level, ScreenZoomFactor(s, level), s, arcTaskLabels,
               &iTaskLabelCount, FALSE);
    }
    DrawStatusLed();
    PaintGliderEtc();
    DrawWaypointLabels();
    DrawZoomAndScale();
  } else if (s == kProfileScreen) {
    DrawStatusLed();
    DrawZoomAndScale();
  } else if (s == kCirclingScreen) {
    DrawScreenIndicator();
  }
}
