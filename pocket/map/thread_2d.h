// The paint thread: every ~200 ms it draws one frame of pgDisplay into the view's DC,
// which draws only where the view is seen: the map and its info boxes go on around a
// dialog, message box or popup menu in front, and never over it. It also starts the
// deferred loading of the navigation data: once the global objects exist it counts
// igStartupCountdown down and, at 0, posts the load command to the main window exactly
// once. And it recovers from map tiles that could not be read (a storage card
// taken out and put back): 15 steps after a failed read it reads that tile again, and
// once that works every tile is rebuilt from the reopened map files.
#pragma once

#include "base/wintypes.h"
#include "pocket/core/thread_gdi.h"

// TRUE from the start of the thread body until the thread object is destroyed; the view
// ignores stylus input while it is FALSE.
extern volatile BOOL bogThread2DRunning;
// TRUE while the main menu's dialog loop runs: the paint step then only sleeps.
extern volatile BOOL bogMainMenuOpen;

class CThread2D : public CThreadGDI {
 public:
  CThread2D(CWnd* owner, HDC hdc);
  ~CThread2D() override;
  BOOL InitInstance() override;
  void SingleStep() override;

  // One step without its sleep (the counters and the frame); SingleStep adds the sleep.
  void StepOnce();

  // The last raster tile read (column, row, map file 0..3) and the steps until its test
  // read (0: none pending). The tile thread writes them under gTilesLock (through the
  // functions below); the step reads them under it.
  int iTileRetryCount = 0;
  int iTileRetryColumn = 0;
  int iTileRetryRow = 0;
  int iTileRetryZoom = 0;
};

extern CThread2D* pgThread2D;

inline constexpr int kTileRetrySteps = 15;

// The tile thread's side of the recovery record (no-ops without a paint thread). Callers
// hold gTilesLock.
void RecordRasterRead(int mapIndex, int column, int row);
void RecordRasterReadFailed(int mapIndex);
