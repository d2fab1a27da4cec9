#include "pocket/app/target_point.h"

#include "pocket/app/flight_state_lock.h"
#include "pocket/flight/task.h"
#include "pocket/map/display.h"
#include "pocket/position/fixes.h"

namespace {

// The target point is read by the navigation, the tiles and the task checker.
int StepTarget(int step) {
  if (pgTasks == nullptr || !CTasks::Valid(pgTasks->iCurrent)) return 1;
  CFlightStateLock lock;
  StepTargetPointHeld(step);
  return 1;
}

}  // namespace

void StepTargetPointHeld(int step) {
  if (pgTasks == nullptr) return;
  const int index = pgTasks->iCurrent;  // the task the navigation follows
  if (!CTasks::Valid(index)) return;
  STask& task = pgTasks->tasks[index];
  task.current = task.count <= 0 ? 0 : ((task.current + step) % task.count + task.count) % task.count;
  if (pgDisplay != nullptr) pgDisplay->SetTargetCaptions(-1);
  gFixes.UpdateNavigation();
}

int MenuNextTaskPoint() { return StepTarget(+1); }

int MenuPreviousTaskPoint() { return StepTarget(-1); }
