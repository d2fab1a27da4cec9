#include "pocket/app/worker_threads.h"

#include "pocket/core/thread_gdi.h"
#include "pocket/map/thread_2d.h"
#include "pocket/map/thread_tiles.h"

BOOL bogThreadsStarted = FALSE;

BOOL StartSerialThread(CWnd*, HDC) { return TRUE; }
BOOL Start2DThread(CWnd* view, HDC hdc) { return StartWorkerThread(pgThread2D, view, hdc); }
BOOL StartPosThread(CWnd*, HDC) { return TRUE; }
BOOL StartTilesThread(CWnd* view, HDC hdc) { return StartWorkerThread(pgThreadTiles, view, hdc); }
BOOL StartOptiThread(CWnd*, HDC) { return TRUE; }

namespace {

// Stops every thread that runs, in the shut-down order, and nulls the pointers.
void StopRunningThreads() {
  StopWorkerThread(pgThreadTiles);
  StopWorkerThread(pgThread2D);
}

}  // namespace

void StartWorkerThreads(CWnd* view, HDC hdc) {
  if (bogThreadsStarted) return;
  bogThreadsStarted = StartSerialThread(view, hdc) && Start2DThread(view, hdc) && StartPosThread(view, hdc) &&
                      StartTilesThread(view, hdc) && StartOptiThread(view, hdc);
  // Threads that did start must not outlive the objects they use, which shut-down deletes
  // whether or not the start succeeded.
  if (!bogThreadsStarted) StopRunningThreads();
}

void StopWorkerThreads() {
  if (!bogThreadsStarted) return;
  StopRunningThreads();
  bogThreadsStarted = FALSE;
}
