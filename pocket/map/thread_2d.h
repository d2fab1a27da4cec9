// The paint thread: every ~200 ms it draws one frame of pgDisplay into the view's DC. It
// also starts the deferred loading of the navigation data: once the global objects exist
// it counts igStartupCountdown down and, at 0, posts the load command to the main window
// exactly once.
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
  // TRUE while a window other than the program's own is in front.
  bool CoveredByAnotherWindow() const;

  int iTileRetryCount = 0;
  int iTileRetryColumn = 0;
  int iTileRetryRow = 0;
  int iTileRetryZoom = 0;
};

extern CThread2D* pgThread2D;
