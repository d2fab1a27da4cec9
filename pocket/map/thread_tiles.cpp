#include "thread_tiles.h"

CThreadTiles* pgThreadTiles = nullptr;

CThreadTiles::CThreadTiles(CWnd* owner, HDC hdc) : CThreadGDI(owner, hdc) {}

void CThreadTiles::SingleStep() {
  // The tiles are rendered here once the map painting exists; until then only the rhythm.
  SleepStep(bogWorkersPaused ? 200 : 100);
}
