#include "tiles.h"

CTiles* pgTiles = nullptr;

CTiles::CTiles(HDC) {}

void CTiles::Invalidate(int kind) {
  for (int s = 0; s < 3; ++s)
    if (kind == kTileKindAll || kind == s) aboRebuild[s] = TRUE;
  ++iInvalidateCount;
}

void CTiles::InvalidateLayer(int redrawMode, int screen, int level) {
  for (int s = 0; s < 3; ++s) {
    if (screen != kTileKindAll && screen != s) continue;
    for (int l = 0; l < 8; ++l)
      if (level == -1 || level == l) aiLayerRedraw[s][l] = redrawMode;
  }
}
