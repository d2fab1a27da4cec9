#include "thread_tiles.h"

#include "tile_layers.h"
#include "tiles.h"
#include "tiles_lock.h"

CThreadTiles* pgThreadTiles = nullptr;

CThreadTiles::CThreadTiles(CWnd* owner, HDC hdc) : CThreadGDI(owner, hdc) {}

void CThreadTiles::SingleStep() {
  if (bogWorkersPaused) {
    SleepStep(200);
    return;
  }
  {
    // This thread holds the tiles lock once here, so a long airspace layer may give it up
    // for a moment every 30 airspaces.
    tgTileRenderYields = true;
    CSingleLock lock(&gTilesLock, TRUE);
    if (pgTiles != nullptr) pgTiles->RenderNext();
  }
  SleepStep(100);
}
