#include "thread_opti.h"

#include "airspace_store.h"
#include "airspace_warnings.h"
#include "kernel/sync_classes.h"
#include "opti_fix_source.h"
#include "opti_links.h"
#include "opti_lock.h"
#include "optimizations.h"
#include "pocket/core/none_markers.h"
#include "pocket/core/settings_vars.h"
#include "polar.h"
#include "task.h"
#include "task_completion.h"
#include "task_links.h"
#include "waypoint_store.h"

CThreadOpti* pgThreadOpti = nullptr;
std::atomic<BOOL> bogOptiThreadRunning{FALSE};

namespace {
// Waypoint kinds the reach scan leaves out: turnpoints, other points and the kinds above.
bool ReachScanSkips(const SWaypoint& w) {
  return w.elevation == kNoElevation || w.kind == 2 || w.kind == 5 || w.kind == 6 || w.kind == 7;
}
}  // namespace

CThreadOpti::CThreadOpti(CWnd* owner, HDC hdc) : CThreadGDI(owner, hdc) { Init(); }

CThreadOpti::~CThreadOpti() { bogOptiThreadRunning = FALSE; }

void CThreadOpti::Init() {
  if (pgPolar) pgPolar->ClearAllReachable();
  if (pgOptimizations) {
    pgOptimizations->Reset();
    pgOptimizations->ResetSprint();
  }
  if (pgTaskCompletion) pgTaskCompletion->SetTask(igSelectedTask);
  iWaypointCursor = 0;
  iAirspaceCursor = 0;
}

BOOL CThreadOpti::InitInstance() {
  bogOptiThreadRunning = TRUE;
  return CThreadGDI::InitInstance();
}

void CThreadOpti::ScanReachable() {
  const int count = gWaypoint.GetCount();
  if (count < 1 || !pgPolar) return;
  for (int k = 0; k < kWaypointsPerPass; ++k) {
    if (iWaypointCursor < 0 || iWaypointCursor >= count) iWaypointCursor = 0;
    if (!ReachScanSkips(gWaypoint[iWaypointCursor])) {
      float deviation = -1, distance = -1;
      const float arrival = pgPolar->ArrivalAtWaypoint(iWaypointCursor, bogOptimiseMcForMap, &deviation, &distance);
      pgPolar->InsertReachable(iWaypointCursor, arrival, distance, deviation);
    }
    if (++iWaypointCursor >= count) iWaypointCursor = 0;
  }
}

void CThreadOpti::ScanAirspaces() {
  const int last = gAirspace.GetLastIndex();
  if (last < 0 || !pgWatchedAirspaces) return;
  for (int k = 0; k < kAirspacesPerPass; ++k) {
    if (iAirspaceCursor < 0 || iAirspaceCursor > last) iAirspaceCursor = 0;
    {
      CSingleLock lock(&gAirspaceWarningLock, TRUE);
      pgWatchedAirspaces->CheckAirspace(iAirspaceCursor);
    }
    if (++iAirspaceCursor > last) iAirspaceCursor = 0;
  }
}

void CThreadOpti::SingleStep() {
  OptiLinks().AnnounceFlarmTraffic();
  if (bogWorkersPaused) {
    SleepStep(kPausedPause);
    return;
  }
  IOptiFixSource& fixes = OptiFixSource();
  if (fixes.LastFix() < 0) {
    SleepStep(kPassPause);
    return;
  }
  ScanReachable();
  ScanAirspaces();
  {
    CSingleLock lock(&gOptiLock, TRUE);
    if (pgOptimizations) {
      // A row that took no fix takes none later in the pass either.
      for (int r = 0; r < COptimizations::kRows; ++r)
        for (int k = 0; k < kFixesPerPass && pgOptimizations->aiLastFix[r] < fixes.SoaringEnd(); ++k)
          if (!pgOptimizations->AddFix(r)) break;
    }
    if (pgTaskCompletion) {
      for (int k = 0; k < kFixesPerPass && pgTaskCompletion->iLastCheck < fixes.SoaringEnd() &&
                      !(TaskLinks().TaskEditMode() & 1);
           ++k)
        if (!pgTaskCompletion->CheckNextFix()) break;
    }
    if (pgOptimizations) pgOptimizations->Publish();
    if (pgTaskCompletion) pgTaskCompletion->Publish();
  }
  SleepStep(kPassPause);
}

BOOL StartOptiThread(CWnd* view, HDC hdc) { return StartWorkerThread(pgThreadOpti, view, hdc); }
