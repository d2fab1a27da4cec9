#include "pocket/dialogs/task_list_order.h"

#include "pocket/flight/task.h"

TaskSortState gTaskSortState;

namespace {

int Sign(float v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

int CompareTaskRows(const CTasks& tasks, uint32_t a, uint32_t b, const TaskSortState& sort) {
  const int ta = TaskOfRow(a), tb = TaskOfRow(b);
  if (ta == tb) return PointOfRow(a) - PointOfRow(b);
  if (!CTasks::Valid(ta) || !CTasks::Valid(tb)) return ta - tb;
  const STask& A = tasks.tasks[ta];
  const STask& B = tasks.tasks[tb];
  int c = 0;
  switch (sort.column) {
    case 0: {
      const float da = A.distanceToFinish[0], db = B.distanceToFinish[0];
      const bool zeroA = da == 0, zeroB = db == 0;
      if (zeroA != zeroB) return zeroA ? 1 : -1;  // distance 0 last, whatever the direction
      c = sort.ascending ? Sign(da - db) : Sign(db - da);
      break;
    }
    case 1:
      c = sort.ascending ? A.count - B.count : B.count - A.count;
      break;
    case 2:
      c = sort.ascending ? A.name.Compare(B.name) : B.name.Compare(A.name);
      break;
    default:
      break;
  }
  return c != 0 ? c : ta - tb;
}

int NextTaskNumber(const CTasks& tasks, int count) {
  static const CString kTask = L"Task";
  int next = 1;
  for (int t = 1; t < count && t < CTasks::kTasks; ++t) {
    const CString& name = tasks.tasks[t].name;
    if (name.Left(kTask.GetLength()) != kTask) continue;
    // The two characters after the separator that follows the word; non-digits count 0.
    const CString digits = name.Mid(kTask.GetLength() + 1, 2);
    int n = 0;
    for (int i = 0; i < digits.GetLength() && digits[i] >= L'0' && digits[i] <= L'9'; ++i) n = n * 10 + (digits[i] - L'0');
    if (n + 1 > next) next = n + 1;
  }
  return next;
}

CString NewTaskName(int number) {
  CString name;
  name.Format(L"Task_%02d", number);
  return name;
}

CString TaskColumnTitle(int column, const CString& distanceUnit, const TaskSortState& sort) {
  const wchar_t mark = column == sort.column ? (sort.ascending ? L'+' : L'-') : L' ';
  CString title;
  switch (column) {
    case 0: title.Format(L"%cL[%s]", mark, (LPCTSTR)distanceUnit); break;
    case 1: title.Format(L"%c#", mark); break;
    default: title.Format(L"%cName (Task/WP)", mark); break;
  }
  return title;
}

CString TaskNameFromKeyboard(const CString& text) { return text.Left(kTaskNameCapacity); }
