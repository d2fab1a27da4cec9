// The tile thread: renders the pending map tiles, one per step. Until the tiles are drawn
// it only keeps its rhythm: 200 ms while the workers are paused, 100 ms otherwise.
#pragma once

#include "pocket/core/thread_gdi.h"

class CThreadTiles : public CThreadGDI {
 public:
  CThreadTiles(CWnd* owner, HDC hdc);
  void SingleStep() override;
};

extern CThreadTiles* pgThreadTiles;
