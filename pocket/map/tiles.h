// CTiles: the pool of off-screen tiles (pgTiles), up to 60, and the tile pipe.
//
// Each frame the paint thread asks for the tiles of the visible area (GetTileBuildPipe):
// a tile whose key is in the pool is reused, otherwise a slot that the last frame did not
// use is set up for the key. The slots asked for are listed in the pipe; after the frame
// they are the ones protected from reuse (MarkInUse), and the tile thread renders the
// pending ones among them, one per step, in pipe order (RenderNext).
//
// Slot states: 1 free (matches no key), 2 set up and waiting for its first rendering,
// 3 rendering or waiting for a layer redraw, 4 done. A freed slot also gets screen 5.
// Everything here runs under gTilesLock.
#pragma once

#include <functional>

#include "base/wintypes.h"
#include "gdi/gdi_types.h"

class CFixes;
class CTile;

inline constexpr int kTileKindAll = 5;  // Invalidate: every tile; InvalidateLayer: any screen
inline constexpr int kTileSlots = 60;
inline constexpr int kTilesMinimum = 30;  // fewer and the program cannot run
inline constexpr int kTilesSpared = 5;    // given back when the pool could not be filled
inline constexpr int LEN_TILE_PIPE = 50;

enum TileState : int { kTileFree = 1, kTileSetUp = 2, kTileRendering = 3, kTileDone = 4 };

struct TileSlot {
  int iColumn = 0;
  int iRow = 0;
  int iLevel = 0;
  int iState = kTileFree;
  CTile* pTile = nullptr;
  BOOL boInUse = FALSE;
  int iScreen = kTileKindAll;
};

class CTiles {
 public:
  // Makes one tile for the screen DC; null, or a tile with its failure flag set, when it
  // could not be made.
  using TileMaker = std::function<CTile*(HDC)>;

  // Creates tiles until 60 exist or one cannot be made. Short of 60, 5 of those made are
  // given back to leave memory for the rest of the program; below 30 the pool is not
  // usable (Usable() is false) and the caller ends the program.
  explicit CTiles(HDC screen, const TileMaker& make = {});
  ~CTiles();
  CTiles(const CTiles&) = delete;
  CTiles& operator=(const CTiles&) = delete;

  bool Usable() const { return iTileCount >= kTilesMinimum; }

  // The tile with the key and its slot: the first slot past set-up with that key, else a
  // newly assigned one. Null (slot -1) only when the pool has no tiles.
  CTile* FindOrAssignTile(int screen, int level, int column, int row, int& slot);
  CTile* AssignTile(int screen, int level, int column, int row, int& slot);
  // Protects exactly the slots named in the pipe from reuse.
  void MarkInUse();
  // Renders the first pipe entry that is not done. Does nothing when all are done.
  void RenderNext();
  // Frees every tile of a screen (kind 0..2), or of every screen (kind 5).
  void Invalidate(int kind);
  // Sends the tiles of a screen (5 any) and zoom level (-1 any) back for a layer redraw
  // with the given redraw mode; they keep their key and raster.
  void InvalidateLayer(int redrawMode, int screen, int level);
  // Thinning of the fix store: before it, every tile's newest drawn fix is marked to be
  // kept (its old index in the store's remap table); after it, a tile whose newest drawn
  // fix moved gets the fix's new index, so the profile goes on from the right column.
  void MarkReferencedFixes(CFixes& fixes);
  void RemapFixIndices(const CFixes& fixes);
  // The tile-read recovery: reopens the map file of (current map screen, level limited
  // to 3), reads that tile's bytes, and on success reopens the other map files.
  BOOL boTestDrawDigiTile(int level, int column, int row);

  // Adds a slot to the pipe; false when the pipe is full.
  bool AddToPipe(int slot);

  int iCursor = kTileSlots - 1;  // the slot last assigned
  TileSlot aSlots[kTileSlots];
  int aiPipe[LEN_TILE_PIPE] = {};
  int iLenPipe = 0;
  int iLenPipeMax = 0;
  int iTileCount = 0;
};

extern CTiles* pgTiles;
