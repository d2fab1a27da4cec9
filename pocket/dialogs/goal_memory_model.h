// The goal memory's state machine apart from its dialog: the opening mode (a goal slot
// 0..5, -1 assign a new goal, -2 assign a task from the task list, -3 erase), what a goal
// button does in each mode, and what the close does (switch back to the previous goal when
// nothing was chosen, rebind the task checker, refresh the navigation).
#pragma once
#include "base/cstring.h"

class CTasks;

inline constexpr int kGoalSlots = 6;
enum GoalDialogMode { kGoalAssign = -1, kGoalAssignTask = -2, kGoalErase = -3 };

// The display's opening mode of the goal memory and the one before it.
int GoalDialogMode();
void SetGoalDialogMode(int mode);
int PrevGoalDialogMode();
void SetPrevGoalDialogMode(int mode);
// A new goal was made (mode -1, -2 or -3): the mode in force is kept as the previous one.
void EnterGoalDialogMode(int mode);

// The title: the erase or assign prompt while the selection is negative.
CString GoalTitle(int selection);
// A goal button's text: the task name ("- - -" when empty), "*" before the slot the goal
// info box shows.
CString GoalButtonText(int slot, int infoSlot);

class CGoalMemoryModel {
 public:
  explicit CGoalMemoryModel(CTasks& tasks) : m_tasks(tasks) {}

  void Open();
  // Goal button i: assigns (or erases) in the negative modes, then selects the goal.
  void PressSlot(int slot);
  // The close button; TRUE when the navigation was refreshed (anything changed).
  bool Close();

  int Selection() const { return m_selection; }
  bool Changed() const { return m_changed; }
  bool CloseReadsOk() const { return m_okCaption; }
  int OpeningMode() const { return m_opening; }
  // The list task (1..99) goal slot `slot` was taken from, -1 for none: a task loaded
  // from the task list and stored on a button stays that list task, so that what the pilot
  // changes in it can still be saved to the list.
  int Reference(int slot) const { return slot >= 0 && slot < kGoalSlots ? m_references[slot] : -1; }
  // List task `task` was deleted and the later ones moved down by one.
  void ListTaskDeleted(int task);

 private:
  CTasks& m_tasks;
  int m_opening = 0;
  int m_selection = 0;
  bool m_changed = false;
  bool m_okCaption = false;
  int m_references[kGoalSlots] = {-1, -1, -1, -1, -1, -1};
};
