// The tile thread: renders the pending tiles of the tile pipe, one per step under the tiles
// lock, every 100 ms; while the workers are paused it only sleeps (200 ms).
#pragma once

#include "pocket/core/thread_gdi.h"

class CThreadTiles : public CThreadGDI {
 public:
  CThreadTiles(CWnd* owner, HDC hdc);
  void SingleStep() override;
};

extern CThreadTiles* pgThreadTiles;
