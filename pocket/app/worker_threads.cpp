#include "pocket/app/worker_threads.h"

#include "pocket/core/thread_gdi.h"
#include "pocket/flight/thread_opti.h"
#include "pocket/map/thread_2d.h"
#include "pocket/map/thread_tiles.h"
#include "pocket/position/pos_source.h"
#include "pocket/position/thread_pos.h"
#include "pocket/position/thread_serial.h"

BOOL bogThreadsStarted = FALSE;

BOOL Start2DThread(CWnd* view, HDC hdc) { return StartWorkerThread(pgThread2D, view, hdc); }
BOOL StartPosThread(CWnd* view, HDC hdc) { return StartWorkerThread(pgThreadPos, view, hdc); }
BOOL StartTilesThread(CWnd* view, HDC hdc) { return StartWorkerThread(pgThreadTiles, view, hdc); }

namespace {

// Stops every thread that runs, in the shut-down order, and nulls the pointers.
void StopRunningThreads() {
  if (pgThreadSerial != nullptr) {
    // The position thread starts and stops the serial source under this lock.
    if (pgPosSource != nullptr) {
      CSingleLock lock(&pgPosSource->m_lock, TRUE);
      StopSerialThread();
    } else {
      StopSerialThread();
    }
  }
  StopWorkerThread(pgThreadTiles);
  StopWorkerThread(pgThreadOpti);
  StopWorkerThread(pgThreadPos);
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
