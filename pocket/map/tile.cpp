#include "tile.h"

#include <cmath>
#include <cstring>

#include "base/ticks_time.h"
#include "gdi/gdi_api.h"
#include "map_files.h"
#include "picture_surface.h"
#include "pocket/core/log_file.h"
#include "pocket/core/number_helpers.h"
#include "pocket/flight/thermal_hotspot.h"
#include "projections.h"
#include "task_overlay.h"
#include "thread_2d.h"
#include "tile_decode.h"
#include "tiles_lock.h"
#include "zoom_table.h"

namespace {

constexpr int kFileMargin = 30;
constexpr DWORD kRowPauseMs = 10;  // after each file row, so that a long rendering yields
constexpr uint32_t kLayerRaster = 0x1;
constexpr uint32_t kLayerAirspaces = 0x10;
constexpr uint32_t kLayerTask = 0x40;
constexpr uint32_t kLayerWaypoints = 0x100;
constexpr int kProfileScreen = 2;

uint32_t LayerBits(int screen, int level) {
  if (screen < 0 || screen >= kMapScreens || level < 0 || level >= kZoomLevels) return 0;
  return gLayerFlags[screen][level];
}

}  // namespace

CTile::CTile(HDC screen) {
  CDC* screenDc = screen != nullptr ? CDC::FromHandle(screen) : nullptr;
  if (!bmp.CreateCompatibleBitmap(screenDc, kTileSide, kTileSide)) {
    WriteLogLine(L"E: bmp.CreateCompatibleBitmap failed!\r\n");
    boFailed = TRUE;
  } else if (!bmpOrig.CreateCompatibleBitmap(screenDc, kTileSide, kTileSide)) {
    WriteLogLine(L"E: bmpOrig.CreateCompatibleBitmap failed!\r\n");
    boFailed = TRUE;
  } else if (!dcBmp.CreateCompatibleDC(screenDc)) {
    WriteLogLine(L"E: dcBmp.CreateCompatibleDC failed!\r\n");
    boFailed = TRUE;
  } else if (!dcBmpOrig.CreateCompatibleDC(screenDc)) {
    WriteLogLine(L"E: dcBmpOrig.CreateCompatibleDC failed!\r\n");
    boFailed = TRUE;
  }
  if (!boFailed) {
    dcBmp.SelectObject(&bmp);
    dcBmpOrig.SelectObject(&bmpOrig);
  }
}

CTile::~CTile() {
  {
    CSingleLock lock(&gTilesLock, TRUE);
    dcBmp.DeleteDC();
    dcBmpOrig.DeleteDC();
  }
  bmp.DeleteObject();
  bmpOrig.DeleteObject();
}

void CTile::Fill(CDC& dc, COLORREF colour) {
  if (dc.m_hDC != nullptr) dc.FillSolidRect(0, 0, kTileSide, kTileSide, colour);
}

void CTile::Setup(int screen, int level, int column, int row) {
  iScreen = screen;
  iLevel = level;
  iColumn = column;
  iRow = row;
  if (screen >= 0 && screen < kScreens && level >= 0 && level < kZoomLevels)
    std::memcpy(abyZoomRow, gZoomRows[screen][level], kZoomRowBytes);
  else
    std::memset(abyZoomRow, 0, kZoomRowBytes);
  dZoom = ScreenZoomFactor(screen, level);
  iMapIndex = level < 0 ? 0 : (level > 3 ? 3 : level);
  boRasterDone = boRasterShown = FALSE;
  boAirspacesDone = boTaskDone = boWaypointsDone = FALSE;
  iRedrawMode = 1;
  iLeft = kTileSide * column;
  iTop = kTileSide * (row + 1);
  // A zoom row without a factor (a damaged settings file) draws nothing; its rectangle
  // must still be a number.
  const double zoom = dZoom > 0 ? dZoom : 1.0;
  const int size = static_cast<int>(kTileSide / zoom);
  rcFile.left = static_cast<int>(iLeft / zoom - kFileMargin);
  rcFile.right = static_cast<int>(iLeft / zoom + size + kFileMargin);
  rcFile.top = static_cast<int>(iTop / zoom + kFileMargin);
  rcFile.bottom = static_cast<int>(iTop / zoom - size - kFileMargin);
  fZoom2 = static_cast<float>(2 * dZoom);
  ResetOverlayState();
  Fill(dcBmp, kTileBackground);
  Fill(dcBmpOrig, kTileBackground);
}

void CTile::ResetOverlayState() {
  iTrackOldest = iTrackNewest = -1;
  iLabelCount = 0;
  const double f = dZoom > 0 ? dZoom : 1.0;
  iFirstSecond = static_cast<int>(iLeft / f);
  iLastSecond = static_cast<int>((iLeft + kTileSide) / f - 1);
  iLastDrawnTime = -1;
  boPrevColumnSet = FALSE;
  iPrevColumnX = 0;
  iWindThreshold = -1;
  iSprintEndTime = -1;
  boBandStartSet = FALSE;
  iBandStartX = 0;
}

void CTile::Render(int screen) {
  if (screen == kProfileScreen) {
    RenderProfileGrid();
    return;
  }
  if (screen != 0 && screen != 1) return;
  if (!boRasterDone) {
    RenderRaster();
    boRasterDone = TRUE;
  }
  const uint32_t bits = LayerBits(screen, iLevel);
  const bool raster = (bits & kLayerRaster) != 0;
  const bool editing = TaskEditing();
  if (iRedrawMode != 0 || (raster && !boRasterShown) || (!raster && boRasterShown) ||
      ((bits & kLayerAirspaces) == 0 && boAirspacesDone) || ((bits & kLayerWaypoints) == 0 && boWaypointsDone) ||
      ((bits & kLayerTask) == 0 && boTaskDone && !editing)) {
    if (raster)
      dcBmp.BitBlt(0, 0, kTileSide, kTileSide, &dcBmpOrig, 0, 0, SRCCOPY);
    else
      Fill(dcBmp, kTileWhite);
    boRasterShown = raster ? TRUE : FALSE;
    boAirspacesDone = boTaskDone = boWaypointsDone = FALSE;
    ResetOverlayState();
    iRedrawMode = 0;
  }
  if ((bits & kLayerTask) != 0 && !boTaskDone && !editing) {
    DrawTaskIntoTile(*this);
    boTaskDone = TRUE;
  }
  if ((bits & kLayerAirspaces) != 0 && !boAirspacesDone) {
    RenderAirspaces();
    boAirspacesDone = TRUE;
  }
  if ((bits & kLayerWaypoints) != 0 && !boWaypointsDone) {
    RenderWaypoints();
    boWaypointsDone = TRUE;
  }
}

void CTile::RenderRaster() {
  if (iScreen < 0 || iScreen >= kMapScreens || iLevel < 0 || iLevel >= kZoomLevels) return;
  if (gZoomMapFiles[iScreen][iLevel] == nullptr) return;  // no map: the background stays
  const double f = dZoom;
  if (!(f > 0)) return;
  const int x0 = IntFloor(iLeft / f);
  const int x1 = IntFloor((iLeft + kTileSide) / f);
  const int yTop = IntFloor(iTop / f);
  const int yBottom = IntFloor((iTop - kTileSide) / f);
  const float u = x0 / 256.0f;
  const float v = yTop / 256.0f;
  const int firstColumn = IntFloor(u);
  const int lastColumn = IntFloor((x1 - 1) / 256.0);
  const int firstRow = IntCeil(v) - 1;
  const int endRow = IntCeil((yBottom + 1) / 256.0);
  const int side = static_cast<int>(kTileSide * f);
  int ty = static_cast<int>((firstRow + 1 - v) * -256.0 * f);
  const int tx = static_cast<int>((firstColumn - u) * 256.0 * f);
  const CProjection& projection = gProjections.Get(iMapIndex);
  for (int row = firstRow; row >= endRow - 1; --row) {
    for (int column = firstColumn, k = 0; column <= lastColumn; ++column, ++k) {
      const bool inFile = column >= projection.iMinColumn && column <= projection.iMaxColumn &&
                          row >= projection.iMinRow && row <= projection.iMaxRow;
      if (!inFile) continue;
      const int x = tx + k * side;
      if (!DrawRasterTile(column, row, x, ty, side, side)) {
        dcBmpOrig.FillSolidRect(x, ty, side, side, kTileFailed);
        RecordRasterReadFailed(iMapIndex);
      }
    }
    Sleep(kRowPauseMs);
    ty += side;
  }
}

bool CTile::DrawRasterTile(int fileColumn, int fileRow, int x, int y, int width, int height) {
  RecordRasterRead(iMapIndex, fileColumn, fileRow);
  if (iScreen < 0 || iScreen >= kMapScreens || iLevel < 0 || iLevel >= kZoomLevels) return false;
  CFileNoThrow* file = gZoomMapFiles[iScreen][iLevel];
  if (file == nullptr || gPictureSurface.pbyBits == nullptr) return false;
  const int tile = fileColumn - (fileRow + 1) * gProjections.Get(iMapIndex).iColumns;
  const BOOL scrambled = pgHotspot != nullptr && pgHotspot->iHotspotLevel == iMapIndex;
  if (!DrawDigiTile(gPictureSurface, file, tile, iPictureFormat, scrambled)) return false;
  if (width == kTileSide && height == kTileSide)
    dcBmpOrig.BitBlt(x, y, width, height, &gPictureSurface.dc, 0, 0, SRCCOPY);
  else
    dcBmpOrig.StretchBlt(x, y, width, height, &gPictureSurface.dc, 0, 0, kTileSide, kTileSide, SRCCOPY);
  return true;
}
