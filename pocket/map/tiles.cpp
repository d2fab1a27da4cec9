#include "tiles.h"

#include "map_files.h"
#include "map_file_format.h"
#include "map_symbols.h"
#include "pocket/core/log_file.h"
#include "pocket/core/number_helpers.h"
#include "pocket/position/fixes.h"
#include "projections.h"
#include "display.h"
#include "tile.h"
#include "tile_decode.h"
#include "tiles_lock.h"

CTiles* pgTiles = nullptr;

namespace {

CTile* MakeTile(HDC screen) { return new CTile(screen); }

bool Reopen(CFileNoThrow* file, const CString& path) {
  if (file == nullptr || path.IsEmpty()) return false;
  file->CloseNT();
  return file->OpenNT(path, kModeRead | kShareDenyNone) == 1;
}

}  // namespace

CTiles::CTiles(HDC screen, const TileMaker& make) {
  {
    // The profile tiles need the box a wind arrow can cover, measured once in the screen's
    // font before any tile is drawn.
    CDC measure;
    if (measure.CreateCompatibleDC(screen != nullptr ? CDC::FromHandle(screen) : nullptr))
      ComputeWindArrowExtent(measure, gWindArrowExtent);
  }
  const TileMaker& maker = make ? make : TileMaker(MakeTile);
  while (iTileCount < kTileSlots) {
    CTile* tile = maker(screen);
    if (tile == nullptr) break;
    if (tile->boFailed) {
      delete tile;
      break;
    }
    aSlots[iTileCount++].pTile = tile;
  }
  if (iTileCount < kTileSlots && iTileCount >= kTilesMinimum) {
    WriteLogLine(L"E: Should have created %d bitmaps and DCs!\r\n", kTileSlots);
    const int before = iTileCount;
    for (int i = 0; i < kTilesSpared; ++i) {
      --iTileCount;
      delete aSlots[iTileCount].pTile;
      aSlots[iTileCount].pTile = nullptr;
    }
    WriteLogLine(L"I: Decreasing tiles from %d to %d\r\n", before, iTileCount);
  }
  Invalidate(kTileKindAll);
  WriteLogLine(L"I: Created %d compatible double bitmaps plus device contexts.\r\n", iTileCount);
}

CTiles::~CTiles() {
  for (TileSlot& slot : aSlots) {
    delete slot.pTile;
    slot.pTile = nullptr;
  }
}

CTile* CTiles::FindOrAssignTile(int screen, int level, int column, int row, int& slot) {
  for (int i = 0; i < iTileCount; ++i) {
    const TileSlot& s = aSlots[i];
    if (s.iState > kTileFree && s.iScreen == screen && s.iLevel == level && s.iColumn == column && s.iRow == row) {
      slot = i;
      return s.pTile;
    }
  }
  return AssignTile(screen, level, column, row, slot);
}

CTile* CTiles::AssignTile(int screen, int level, int column, int row, int& slot) {
  slot = -1;
  if (iTileCount <= 0) return nullptr;
  int chosen = -1;
  for (int step = 1; step <= iTileCount; ++step) {
    const int i = (iCursor + step) % iTileCount;
    if (!aSlots[i].boInUse) {
      chosen = i;
      break;
    }
  }
  // Every slot is on the screen: one of them, at random, makes room.
  if (chosen < 0) chosen = static_cast<int>(RandomIndex(unsigned(iTileCount)));
  TileSlot& s = aSlots[chosen];
  s.boInUse = TRUE;
  s.iScreen = screen;
  s.iLevel = level;
  s.iColumn = column;
  s.iRow = row;
  s.pTile->Setup(screen, level, column, row);
  s.iState = kTileSetUp;
  iCursor = chosen;
  slot = chosen;
  return s.pTile;
}

bool CTiles::AddToPipe(int slot) {
  if (iLenPipe >= LEN_TILE_PIPE) return false;
  aiPipe[iLenPipe++] = slot;
  if (iLenPipe > iLenPipeMax) iLenPipeMax = iLenPipe;
  return true;
}

void CTiles::MarkInUse() {
  for (int i = 0; i < iTileCount; ++i) aSlots[i].boInUse = FALSE;
  for (int p = 0; p < iLenPipe; ++p)
    if (aiPipe[p] >= 0 && aiPipe[p] < iTileCount) aSlots[aiPipe[p]].boInUse = TRUE;
}

void CTiles::RenderNext() {
  for (int p = 0; p < iLenPipe; ++p) {
    const int i = aiPipe[p];
    if (i < 0 || i >= iTileCount) continue;
    TileSlot& s = aSlots[i];
    if (s.iState == kTileDone) continue;
    if (s.iState == kTileSetUp) s.iState = kTileRendering;
    s.pTile->Render(s.iScreen);
    // A long rendering gives the lock up for moments; a slot freed meanwhile stays free.
    if (s.iState == kTileRendering) s.iState = kTileDone;
    return;
  }
}

void CTiles::Invalidate(int kind) {
  for (int i = 0; i < iTileCount; ++i) {
    TileSlot& s = aSlots[i];
    if (kind != kTileKindAll && s.iScreen != kind) continue;
    s.iState = kTileFree;
    s.iScreen = kTileKindAll;
    s.pTile->iTrackOldest = s.pTile->iTrackNewest = -1;
  }
  iCursor = iTileCount - 1;
}

void CTiles::InvalidateLayer(int redrawMode, int screen, int level) {
  for (int i = 0; i < iTileCount; ++i) {
    TileSlot& s = aSlots[i];
    if (screen != kTileKindAll && s.iScreen != screen) continue;
    if (level != -1 && s.iLevel != level) continue;
    s.iState = kTileRendering;
    s.pTile->iRedrawMode = redrawMode;
    s.pTile->iTrackOldest = s.pTile->iTrackNewest = -1;
  }
  iCursor = iTileCount - 1;
}

void CTiles::MarkReferencedFixes(CFixes& fixes) {
  for (int i = 0; i < iTileCount; ++i) {
    const CTile* tile = aSlots[i].pTile;
    if (tile != nullptr && tile->iTrackNewest >= 0 && tile->iTrackNewest <= fixes.iLastFix)
      fixes.SetOldIndex(tile->iTrackNewest, tile->iTrackNewest);
  }
}

void CTiles::RemapFixIndices(const CFixes& fixes) {
  for (int n = 0; n <= fixes.iLastFix; ++n) {
    const int old = fixes.OldIndex(n);
    if (old < 0 || old == n) continue;
    for (int i = 0; i < iTileCount; ++i)
      if (CTile* tile = aSlots[i].pTile; tile != nullptr && tile->iTrackNewest == old) tile->iTrackNewest = n;
  }
}

BOOL CTiles::boTestDrawDigiTile(int level, int column, int row) {
  CSingleLock lock(&gTilesLock, TRUE);
  const int screen = ScreenIndex() == 1 ? 1 : 0;
  const int file = level < 0 ? 0 : (level > 3 ? 3 : level);
  CFileNoThrow* map = gZoomMapFiles[screen][file];
  if (map == nullptr) return FALSE;
  const CString& path = gMapFilePaths[screen * kMapFileLevels + file];
  CString step;
  UINT size = 0;
  bool read = false;
  if (!Reopen(map, path)) {
    step.Format(L"cannot open %s again", path.GetString());
  } else {
    FileByteSource source(*map);
    const int tile = column - (row + 1) * gProjections.Get(file).iColumns;
    read = ReadMapTileBytes(source, tile, byJpgBuff, size, step);
    step.Replace(L"pfi->", L"ZD.pfiMap->");
  }
  if (!read) {
    WriteLogLine(L"E: boTestDrawDigiTile(): %s\r\n", step.GetString());
    return FALSE;
  }
  for (int s = 0; s < kMapScreens; ++s)
    for (int l = 0; l < kMapFileLevels; ++l)
      if (gZoomMapFiles[s][l] != nullptr && gZoomMapFiles[s][l] != map)
        Reopen(gZoomMapFiles[s][l], gMapFilePaths[s * kMapFileLevels + l]);
  return TRUE;
}
