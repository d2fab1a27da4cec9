#include "pocket/app/worker_threads.h"

BOOL bogThreadsStarted = FALSE;

BOOL StartSerialThread(CWnd*, HDC) { return TRUE; }
BOOL Start2DThread(CWnd*, HDC) { return TRUE; }
BOOL StartPosThread(CWnd*, HDC) { return TRUE; }
BOOL StartTilesThread(CWnd*, HDC) { return TRUE; }
BOOL StartOptiThread(CWnd*, HDC) { return TRUE; }

void StartWorkerThreads(CWnd* view, HDC hdc) {
  if (bogThreadsStarted) return;
  bogThreadsStarted = StartSerialThread(view, hdc) && Start2DThread(view, hdc) && StartPosThread(view, hdc) &&
                      StartTilesThread(view, hdc) && StartOptiThread(view, hdc);
}

void StopWorkerThreads() {
  if (!bogThreadsStarted) return;
  bogThreadsStarted = FALSE;
}
