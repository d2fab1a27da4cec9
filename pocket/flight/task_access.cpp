#include "pocket/flight/task_access.h"

#include "pocket/flight/task.h"

namespace {

const STask* TaskOf(int task) {
  if (pgTasks == nullptr) return nullptr;
  const int n = task == -1 ? pgTasks->iCurrent : task;
  return CTasks::Valid(n) ? &pgTasks->tasks[n] : nullptr;
}

// The current point of a task with points; the index is kept inside the point list.
const STaskPoint* CurrentPoint(const STask& task) {
  if (task.count <= 0) return nullptr;
  int i = task.current;
  if (i < 0) i = 0;
  if (i >= task.count) i = task.count - 1;
  return &task.points[i];
}

}  // namespace

STurnpointPosition GetTurnpointPosition(int task) {
  const STask* t = TaskOf(task);
  const STaskPoint* point = t != nullptr ? CurrentPoint(*t) : nullptr;
  if (point == nullptr) return {-1.0f, 0.0f};
  return {point->waypoint.latitude, point->waypoint.longitude};
}

CString GetTaskName(int task) {
  const STask* t = TaskOf(task);
  return t != nullptr ? t->name : CString();
}

CString GetTurnpointName(int task) {
  const STask* t = TaskOf(task);
  const STaskPoint* point = t != nullptr ? CurrentPoint(*t) : nullptr;
  return point != nullptr ? point->waypoint.name : CString();
}
