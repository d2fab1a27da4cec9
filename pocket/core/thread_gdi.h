// The base of the five worker threads: a thread that calls one step over and over until it
// is asked to stop. Stopping is always cooperative: the stopper sets the stop event, the
// thread finishes the step in hand, sees the event and ends; nothing ever kills a thread.
//
// The pause counter lets the user-interface thread idle the position, tile and
// optimisation threads while a modal dialog runs; brackets nest.
#pragma once

#include "base/wintypes.h"
#include "gdi/cdc.h"
#include "gdi/gdi_types.h"
#include "kernel/sync.h"

class CWnd;

class CThreadGDI {
 public:
  // owner: the main view (the window the thread posts its commands to); hdc: the view's
  // client device context, attached to m_dc while the step loop runs.
  // The handle is kept as a handle, not squeezed into an int: on a 64-bit host that would
  // cut it.
  CThreadGDI(CWnd* owner, HDC hdc);
  virtual ~CThreadGDI();
  CThreadGDI(const CThreadGDI&) = delete;
  CThreadGDI& operator=(const CThreadGDI&) = delete;

  // The thread body. Subclasses raise their own "running" flag, then call this loop.
  virtual BOOL InitInstance();
  // One unit of work, ending with the step's own pause (use SleepStep for it).
  virtual void SingleStep() = 0;
  // Runs on the ending thread once the loop has left: sets the stopped event.
  virtual void Delete();

  // Creates the host thread suspended; ResumeThread starts it.
  BOOL CreateThread(DWORD flags = CREATE_SUSPENDED);
  BOOL SetThreadPriority(int priority) { return ::SetThreadPriority(m_hThread, priority); }
  DWORD ResumeThread() { return ::ResumeThread(m_hThread); }

  // Sets the stop event, raises the thread to highest priority, waits for the stopped
  // event and the thread handle, then deletes the object. A null thread is ignored.
  static void StopAndDelete(CThreadGDI* thread);

  // The step's pause: waits up to `milliseconds` but returns at once (TRUE) when a stop
  // was asked for, so that shut-down never waits out a long sleep.
  BOOL SleepStep(DWORD milliseconds) const;
  BOOL StopRequested() const { return WaitForSingleObject(m_hStopEvent, 0) == WAIT_OBJECT_0; }

  CWnd* m_pMainWnd;     // the owner view
  RECT m_rcOwner{};     // owner's client rectangle, taken at construction
  HDC m_hdc;            // the view's client device context (may be null)
  CDC m_dc;             // attached to m_hdc while the loop runs
  HANDLE m_hThread = nullptr;
  HANDLE m_hStopEvent;     // manual reset: asks the thread to end
  HANDLE m_hStoppedEvent;  // manual reset: the thread has ended

 private:
  static DWORD ThreadRoutine(LPVOID self);
};

// Starts one worker: allocates it into `global`, creates it suspended, raises it to above
// normal and resumes it. On failure the object is deleted and `global` set back to null, so
// no stale pointer outlives a thread that never ran.
template <class Thread>
BOOL StartWorkerThread(Thread*& global, CWnd* view, HDC hdc) {
  global = new Thread(view, hdc);
  if (!global->CreateThread(CREATE_SUSPENDED)) {
    delete global;
    global = nullptr;
    return FALSE;
  }
  global->SetThreadPriority(THREAD_PRIORITY_ABOVE_NORMAL);
  global->ResumeThread();
  return TRUE;
}

// Stops one worker and nulls its global pointer; nothing happens for a null pointer.
template <class Thread>
void StopWorkerThread(Thread*& global) {
  Thread* thread = global;
  global = nullptr;
  CThreadGDI::StopAndDelete(thread);
}

// The pause counter: written by the user-interface thread only, read without a lock by the
// position, tile and optimisation threads.
extern volatile int igPauseCount;
extern volatile BOOL bogWorkersPaused;

void PauseWorkers();
void ResumeWorkers();

// Brackets a modal dialog or a long load: pauses on construction, resumes on destruction.
class CPauseWorkers {
 public:
  CPauseWorkers() { PauseWorkers(); }
  ~CPauseWorkers() { ResumeWorkers(); }
  CPauseWorkers(const CPauseWorkers&) = delete;
  CPauseWorkers& operator=(const CPauseWorkers&) = delete;
};
