#include "pocket/dialogs/goal_memory_model.h"

#include "pocket/flight/task.h"
#include "pocket/flight/task_access.h"
#include "pocket/flight/task_commands.h"
#include "pocket/flight/task_completion.h"
#include "pocket/flight/task_links.h"
#include "pocket/map/display.h"
#include "pocket/map/tiles.h"
#include "pocket/map/tiles_lock.h"

namespace {

// Without a display (tools, tests) the modes live here.
int gModeFallback = 0;
int gPrevModeFallback = -1;

}  // namespace

int GoalDialogMode() { return pgDisplay != nullptr ? pgDisplay->iGoalSlot : gModeFallback; }
void SetGoalDialogMode(int mode) { (pgDisplay != nullptr ? pgDisplay->iGoalSlot : gModeFallback) = mode; }
int PrevGoalDialogMode() { return pgDisplay != nullptr ? pgDisplay->iPrevGoalSlot : gPrevModeFallback; }
void SetPrevGoalDialogMode(int mode) { (pgDisplay != nullptr ? pgDisplay->iPrevGoalSlot : gPrevModeFallback) = mode; }

void EnterGoalDialogMode(int mode) {
  const int now = GoalDialogMode();
  if (now >= 0 && now < kGoalSlots) SetPrevGoalDialogMode(now);
  SetGoalDialogMode(mode);
}

CString GoalTitle(int selection) {
  if (selection >= 0) return CString();
  if (selection == kGoalErase) return L"Choose of the above upper buttons to erase a goal.";
  return L"Assign one of the above buttons to the new goal!";
}

CString GoalButtonText(int slot, int infoSlot) {
  CString text = GetTaskName(CTasks::kFirstGoal + slot);
  if (text.IsEmpty()) text = L"- - -";
  if (slot == infoSlot) text = L"*" + text;
  return text;
}

void CGoalMemoryModel::Open() {
  m_opening = GoalDialogMode();
  m_selection = m_opening;
  m_changed = false;
  m_okCaption = false;
}

void CGoalMemoryModel::PressSlot(int slot) {
  if (slot < 0 || slot >= kGoalSlots) return;
  if (m_selection < 0) {
    // In erase mode task 0 is empty, so the slot is erased. The working task came from a
    // list task only after "Load task" (the list task is still the current one then).
    m_references[slot] = GetActiveTaskIndex();
    m_tasks.tasks[CTasks::kFirstGoal + slot] = m_tasks.tasks[0];
    if (m_tasks.tasks[0].count > 1) m_changed = true;
  }
  SelectGoal(slot);
  m_okCaption = true;
  m_selection = slot;
}

void CGoalMemoryModel::ListTaskDeleted(int task) {
  // A goal must never be saved over the list task that took the deleted one's place.
  for (int& reference : m_references) {
    if (reference == task)
      reference = -1;
    else if (reference > task)
      --reference;
  }
}

bool CGoalMemoryModel::Close() {
  const int prev = PrevGoalDialogMode();
  if (m_selection < 0 && prev >= 0 && prev < kGoalSlots) {
    // A plain switch back: with the selection no longer negative the press assigns
    // nothing, so every slot keeps what it held.
    m_selection = prev;
    PressSlot(prev);
  } else {
    if (!m_changed && m_selection == m_opening) return false;
    const int active = m_tasks.iCurrent;
    if (CTasks::Valid(active) && m_tasks.tasks[active].count > 1) {
      if (pgTaskCompletion != nullptr) pgTaskCompletion->iTask = -1;
      CSingleLock lock(&gTilesLock, TRUE);
      if (pgTiles != nullptr)
        for (int screen = 0; screen < 2; ++screen) pgTiles->InvalidateLayer(1, screen, -1);
    }
  }
  SetGoalDialogMode(m_selection);
  TaskLinks().SetTargetCaptions(-1);
  TaskLinks().UpdateNavigation();
  return true;
}
