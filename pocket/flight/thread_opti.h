// The optimisation thread: the background work too slow for the position thread. Every
// pass extends the reachable-waypoint list by 15 waypoints, checks 10 airspaces for
// warnings, feeds new fixes into the five flight optimisations and the task checker,
// publishes their results and plays a pending FLARM announcement.
//
// Locks in a pass: the airspace-warning lock alone around each airspace check, then
// gOptiLock for the whole optimisation and task-checking work and the two publish calls.
// The reach scan takes no lock of its own.
#pragma once
#include <atomic>

#include "base/wintypes.h"
#include "pocket/core/thread_gdi.h"

class CThreadOpti : public CThreadGDI {
 public:
  static constexpr int kWaypointsPerPass = 15;
  static constexpr int kAirspacesPerPass = 10;
  static constexpr int kFixesPerPass = 10;  // per optimisation row, and for the task checker
  static constexpr DWORD kPassPause = 100;    // ms
  static constexpr DWORD kPausedPause = 200;  // ms, while the workers are paused

  CThreadOpti(CWnd* owner, HDC hdc);
  ~CThreadOpti() override;

  // Clears the reachable list, restarts the rows and binds the selected task.
  void Init();
  BOOL InitInstance() override;
  void SingleStep() override;

  int32_t iWaypointCursor = 0;
  int32_t iAirspaceCursor = 0;

 private:
  void ScanReachable();
  void ScanAirspaces();
};

extern CThreadOpti* pgThreadOpti;
// Raised while the optimisation thread runs (nothing waits for it).
extern std::atomic<BOOL> bogOptiThreadRunning;

// Creates the optimisation thread into pgThreadOpti and starts it; FALSE when it could not.
BOOL StartOptiThread(CWnd* view, HDC hdc);
