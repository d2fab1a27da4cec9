// The task list's rules apart from its list control: the row identity, the order of rows
// under each sort column, and the name of a new task.
#pragma once
#include <cstdint>

#include "base/cstring.h"

class CTasks;

// A row: task index in the low 16 bits, 0 for the task's own row or point k + 1 in the high.
inline constexpr uint32_t TaskRowValue(int task, int point) {
  return static_cast<uint32_t>(task & 0xFFFF) | (static_cast<uint32_t>(point) << 16);
}
inline constexpr int TaskOfRow(uint32_t value) { return static_cast<int>(value & 0xFFFF); }
inline constexpr int PointOfRow(uint32_t value) { return static_cast<int>(value >> 16); }

struct TaskSortState {
  int column = 0;  // 0 total distance, 1 point count, 2 name
  bool ascending = true;
};
// Kept for the program's run.
extern TaskSortState gTaskSortState;

// Negative when row a comes before row b. A task's points follow it in order. Between
// tasks the column decides; tasks of total distance 0 come last in both directions and
// equal keys fall back to the task index, so that the order is a strict weak order.
int CompareTaskRows(const CTasks& tasks, uint32_t a, uint32_t b, const TaskSortState& sort);

// The number after "Task" (string 57396) for the next new task among tasks 1..count-1:
// one more than the largest two-digit number that follows "Task" and one separator.
int NextTaskNumber(const CTasks& tasks, int count);
// "Task_%02d".
CString NewTaskName(int number);

// The header title of column c with its sort mark ("+" ascending, "-" descending, blank).
CString TaskColumnTitle(int column, const CString& distanceUnit, const TaskSortState& sort);

// Copies a keyboard text into a task name, cut to the name's capacity.
inline constexpr int kTaskNameCapacity = 63;
CString TaskNameFromKeyboard(const CString& text);
