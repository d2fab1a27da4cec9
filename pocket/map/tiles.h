// CTiles: the pool of off-screen map tiles (pgTiles). For now it keeps only what the
// invalidation calls change: which screens' tiles must be rebuilt and which layers redrawn;
// the tiles themselves come with the map painting.
#pragma once

#include "base/wintypes.h"
#include "gdi/gdi_types.h"

inline constexpr int kTileKindAll = 5;  // Invalidate: every tile; InvalidateLayer: any screen

class CTiles {
 public:
  explicit CTiles(HDC screen);
  ~CTiles() = default;
  CTiles(const CTiles&) = delete;
  CTiles& operator=(const CTiles&) = delete;

  // Marks every tile of a screen (kind 0..2), or of every screen (kind 5), for a rebuild.
  // Callers hold gTilesLock.
  void Invalidate(int kind);
  // Marks the tiles of a screen (5 any) and zoom level (-1 any) for a layer redraw with the
  // given redraw mode. Callers hold gTilesLock.
  void InvalidateLayer(int redrawMode, int screen, int level);

  // What is pending, per screen 0..2 (and the redraw mode asked last, per screen and level).
  BOOL aboRebuild[3] = {};
  int aiLayerRedraw[3][8] = {};
  int iInvalidateCount = 0;
};

extern CTiles* pgTiles;
