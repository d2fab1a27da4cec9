// Starting and stopping the five worker threads in their fixed orders.
#pragma once
#include "base/wintypes.h"
#include "gdi/gdi_types.h"

class CWnd;

// All five were started by StartWorkerThreads.
extern BOOL bogThreadsStarted;

// The serial and optimisation threads' starters are StartSerialThread
// (pocket/position/thread_serial.h) and StartOptiThread (pocket/flight/thread_opti.h).
BOOL Start2DThread(CWnd* view, HDC hdc);
BOOL StartPosThread(CWnd* view, HDC hdc);
BOOL StartTilesThread(CWnd* view, HDC hdc);

// Serial, paint, position, tile, optimisation; nothing when already started. When one
// fails, those already running are stopped again, so no thread outlives the objects it
// uses and no global pointer is left stale.
void StartWorkerThreads(CWnd* view, HDC hdc);
// Serial (under the position-source lock), tile, optimisation, position, paint; nothing
// when not started (a second call does nothing).
void StopWorkerThreads();
