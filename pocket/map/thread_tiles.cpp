#include "thread_tiles.h"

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
    CSingleLock lock(&gTilesLock, TRUE);
    if (pgTiles != nullptr) pgTiles->RenderNext();
  }
  SleepStep(100);
}
