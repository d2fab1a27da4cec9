#include "pocket/dialogs/dlg_tasks.h"

#include <algorithm>

#include "pocket/core/core_messages.h"
#include "pocket/core/dialog_helpers.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"
#include "pocket/dialogs/dlg_goals_goto.h"
#include "pocket/dialogs/goal_memory_model.h"
#include "pocket/dialogs/goto_actions.h"
#include "pocket/flight/task.h"
#include "pocket/flight/task_commands.h"

namespace {

constexpr int IDC_TASKS_LIST = 1180, IDC_TASKS_LOAD = 1181, IDC_TASKS_EDIT = 1182, IDC_TASKS_NAME = 1185,
              IDC_TASKS_NEW = 1187, IDC_TASKS_DELETE = 3;

const DialogTemplate kTasksTemplate{
    kNavPage, 0, 0, 86, 110, L"Tasks",
    {
        {WC_LISTVIEW, L"", IDC_TASKS_LIST, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED | WS_BORDER | WS_VISIBLE, 0, 0, 86,
         80},
        {WC_BUTTON, L"Load task", IDC_TASKS_LOAD, kNavDefault, 0, 81, 43, 14},
        {WC_BUTTON, L"Edit", IDC_TASKS_EDIT, kNavPush, 43, 81, 22, 14},
        {WC_BUTTON, L"Name", IDC_TASKS_NAME, kNavPush, 65, 81, 21, 14},
        {WC_BUTTON, L"New", IDC_TASKS_NEW, kNavPush, 0, 95, 29, 14},
        {WC_BUTTON, L"X", IDC_TASKS_DELETE, kNavPush, 29, 95, 28, 14},
        {WC_BUTTON, L"Esc", IDCANCEL, kNavPush, 57, 95, 29, 14},
    }};

double DistanceFactor() {
  const int u = gUnitChoice[2];
  return u >= 0 && u < kUnitCount ? gUnitFactor[u] : 1.0;
}
CString DistanceUnit() {
  const int u = gUnitChoice[2];
  return u >= 0 && u < kUnitCount ? gUnitName[u] : L"km";
}

}  // namespace

void CTaskListCtrl::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  const RECT row = dis->rcItem;
  const COLORREF back = (dis->itemState & ODS_SELECTED) ? RGB(255, 255, 0)
                        : (dis->itemID & 1)              ? RGB(0xE4, 0xE4, 0xE4)
                                                         : RGB(255, 255, 255);
  dc->FillSolidRect(&row, back);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(RGB(0, 0, 0));
  const uint32_t value = static_cast<uint32_t>(dis->itemData);
  const int t = TaskOfRow(value), k = PointOfRow(value) - 1;
  if (!CTasks::Valid(t)) return;
  const STask& task = m_tasks.tasks[t];
  int left = row.left;
  RECT cells[3];
  for (int c = 0; c < 3; ++c) {
    const int width = GetColumnWidth(c);
    cells[c] = RECT{left + 1, row.top, left + width - 1, row.bottom};
    left += width;
  }
  const UINT right = DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  const UINT leftAligned = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  const double factor = DistanceFactor();
  CString text;
  if (k < 0) {
    text.Format(L"%.1f", task.distanceToFinish[0] * factor);
    dc->DrawText(text, &cells[0], right);
    text.Format(L"%d", task.count);
    dc->DrawText(text, &cells[1], right);
    dc->DrawText(task.name, &cells[2], leftAligned);
  } else if (k < task.count) {
    const int half = (row.bottom - row.top) / 2;
    if (k >= 1) {
      RECT above{cells[0].left, row.top - half, cells[0].right, row.bottom - half};
      text.Format(L"%.1f", task.legDistance[k - 1] * factor);  // the leg from point k - 1
      dc->DrawText(text, &above, right);
    }
    if (k < task.count - 1) {
      RECT below{cells[0].left, row.top + half, cells[0].right, row.bottom + half};
      text.Format(L"%.1f", task.legDistance[k] * factor);  // the leg to point k + 1
      dc->DrawText(text, &below, right);
    }
    text.Format(L"%d", k + 1);
    dc->DrawText(text, &cells[1], right);
    RECT name = cells[2];
    name.left += 10;
    dc->DrawText(task.points[k].waypoint.name, &name, leftAligned);
  }
  if (dis->itemState & ODS_FOCUS) dc->DrawFocusRect(&row);
}

CDlgTasks::CDlgTasks(CTasks& tasks) : CNavDialog(&kTasksTemplate), m_tasks(tasks), m_list(tasks) {}

int CDlgTasks::TaskCount() const { return std::clamp(int(m_tasks.iNextFree), 1, CTasks::kLastList + 1); }

BOOL CDlgTasks::OnInitDialog() {
  CNavDialog::OnInitDialog();
  m_tasks.UpdateAll();
  m_list.SubclassDlgItem(IDC_TASKS_LIST, this);
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  m_list.InsertColumn(0, TaskColumnTitle(0, DistanceUnit(), gTaskSortState), LVCFMT_RIGHT, 60);
  m_list.InsertColumn(1, TaskColumnTitle(1, DistanceUnit(), gTaskSortState), LVCFMT_RIGHT, 25);
  m_list.InsertColumn(2, TaskColumnTitle(2, DistanceUnit(), gTaskSortState), LVCFMT_LEFT, 150);
  m_rows.clear();
  for (int t = 1; t < TaskCount(); ++t) m_rows.push_back(TaskRowValue(t, 0));
  m_unfolded = -1;
  Sort();
  SelectRow(0);
  m_lastClicked = 0;
  return TRUE;
}

CString CDlgTasks::RowText(uint32_t row, int column) const {
  const int t = TaskOfRow(row), k = PointOfRow(row) - 1;
  const STask& task = m_tasks.tasks[t];
  CString text;
  if (k < 0) {
    if (column == 0) text.Format(L"%.1f", task.distanceToFinish[0] * DistanceFactor());
    if (column == 1) text.Format(L"%d", task.count);
    if (column == 2) text = task.name;
    return text;
  }
  // A point row carries the leg that ends at it.
  if (column == 0 && k >= 1) text.Format(L"%.1f", task.legDistance[k - 1] * DistanceFactor());
  if (column == 1) text.Format(L"%d", k + 1);
  if (column == 2) text = L"   " + task.points[k].waypoint.name;
  return text;
}

void CDlgTasks::Rebuild() {
  if (!m_list.m_hWnd) return;
  const int selected = SelectedRow();
  const uint32_t keep = selected >= 0 && selected < int(m_rows.size()) ? m_rows[selected] : 0;
  m_list.DeleteAllItems();
  for (int i = 0; i < int(m_rows.size()); ++i) {
    m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, RowText(m_rows[i], 0), 0, 0, 0, LPARAM(m_rows[i]));
    m_list.SetItemText(i, 1, RowText(m_rows[i], 1));
    m_list.SetItemText(i, 2, RowText(m_rows[i], 2));
  }
  for (int i = 0; i < int(m_rows.size()); ++i)
    if (m_rows[i] == keep && keep != 0) SelectRow(i);
}

void CDlgTasks::Sort() {
  const TaskSortState sort = gTaskSortState;
  std::sort(m_rows.begin(), m_rows.end(),
            [&](uint32_t a, uint32_t b) { return CompareTaskRows(m_tasks, a, b, sort) < 0; });
  if (m_list.m_hWnd)
    for (int c = 0; c < 3; ++c) {
      const CString title = TaskColumnTitle(c, DistanceUnit(), sort);
      LVCOLUMN column{};
      column.mask = LVCF_TEXT;
      column.pszText = const_cast<LPTSTR>((LPCTSTR)title);
      m_list.SetColumn(c, &column);
    }
  Rebuild();
}

void CDlgTasks::SelectRow(int row) {
  if (!m_list.m_hWnd || row < 0 || row >= m_list.GetItemCount()) return;
  for (int i = 0; i < m_list.GetItemCount(); ++i)
    if (i != row) m_list.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
  m_list.SetSelectionMark(row);
  m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_list.EnsureVisible(row, FALSE);
}

int CDlgTasks::SelectedRow() const {
  if (!m_list.m_hWnd) return -1;
  return m_list.GetNextItem(-1, LVNI_SELECTED);
}

void CDlgTasks::Unfold(int task) {
  for (int k = 0; k < m_tasks.tasks[task].count; ++k) m_rows.push_back(TaskRowValue(task, k + 1));
  m_unfolded = task;
  Sort();
}

void CDlgTasks::Fold() {
  m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), [](uint32_t r) { return PointOfRow(r) != 0; }), m_rows.end());
  m_unfolded = -1;
  Sort();
}

void CDlgTasks::TapRow(int row) {
  if (row < 0 || row >= int(m_rows.size())) return;
  const uint32_t value = m_rows[row];
  if (PointOfRow(value) != 0) {
    m_list.SetItemState(row, 0, LVIS_SELECTED);  // points cannot be selected
    return;
  }
  const int task = TaskOfRow(value);
  if (task == m_lastClicked) {
    if (m_unfolded >= 0)
      Fold();
    else
      Unfold(task);
  } else if (m_unfolded >= 0) {
    Fold();
    Unfold(task);
  }
  m_lastClicked = task;
  for (int i = 0; i < int(m_rows.size()); ++i)
    if (m_rows[i] == value) SelectRow(i);
}

void CDlgTasks::TapHeader(int column) {
  gTaskSortState.column = column;
  gTaskSortState.ascending = !gTaskSortState.ascending;
  Sort();
}

BOOL CDlgTasks::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header != nullptr && header->idFrom == IDC_TASKS_LIST) {
    if (header->code == LVN_COLUMNCLICK) {
      TapHeader(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
      return TRUE;
    }
    if (header->code == NM_CLICK) {
      const NMITEMACTIVATE* click = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
      LVHITTESTINFO hit{};
      hit.pt = POINT{2, click->ptAction.y};
      TapRow(m_list.HitTest(&hit));
      return TRUE;
    }
  }
  return CNavDialog::OnNotify(wParam, lParam, result);
}

BOOL CDlgTasks::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_TASKS_LOAD: LoadTask(); return TRUE;
    case IDC_TASKS_EDIT: EditTask(); return TRUE;
    case IDC_TASKS_NAME: RenameTask(); return TRUE;
    case IDC_TASKS_NEW: NewTask(); return TRUE;
    case IDC_TASKS_DELETE: DeleteTask(); return TRUE;
    default: return CNavDialog::OnCommand(wParam, lParam);
  }
}

void CDlgTasks::OnOK() { LoadTask(); }

void CDlgTasks::LoadTask() {
  const int row = SelectedRow();
  if (row < 0) return;
  const int task = TaskOfRow(m_rows[row]);
  if (m_tasks.tasks[task].count <= 0) {
    CoreMessageBox(L"Task cannot be loaded because no waypoints have been defined.", kMbOk);
    return;
  }
  SelectTask(task);
  EnterGoalDialogMode(kGoalAssignTask);
  if (GoToDialogHooks().goalMemory) GoToDialogHooks().goalMemory(m_hWnd);
  Finish(1);
}

void CDlgTasks::EditTask() {
  const int row = SelectedRow();
  if (row < 0) return;
  SelectTask(TaskOfRow(m_rows[row]));
  EnterGoalDialogMode(kGoalAssignTask);
  if (GoToDialogHooks().goalMemory) GoToDialogHooks().goalMemory(m_hWnd);
  EnterTaskEditMode(FALSE);
  Finish(1);
}

void CDlgTasks::RenameTask() {
  const int row = SelectedRow();
  if (row < 0) return;
  const int task = TaskOfRow(m_rows[row]);
  SetKeyboardInput(m_tasks.tasks[task].name, kKbFreeText);
  RunKeyboard(m_hWnd);
  if (!gKeyboardPreset.text.IsEmpty()) m_tasks.tasks[task].name = TaskNameFromKeyboard(gKeyboardPreset.text);
  Sort();
}

void CDlgTasks::NewTask() {
  int count = TaskCount();
  if (count >= 100) {
    CString text;
    text.Format(L"The task list is full: at most %d tasks.", 100);
    CoreMessageBox(text, kMbOk);
    return;
  }
  if (m_unfolded >= 0) Fold();
  const int task = count;
  m_tasks.tasks[task].name = NewTaskName(NextTaskNumber(m_tasks, count));
  m_tasks.ClearPoints(task);
  m_tasks.iNextFree = count + 1;
  m_rows.push_back(TaskRowValue(task, 0));
  Rebuild();
  SelectRow(int(m_rows.size()) - 1);
}

void CDlgTasks::DeleteTask() {
  const int selected = SelectedRow();
  if (selected < 0) return;
  // The question runs a message loop of its own: the task asked about is followed through
  // any deletion made meanwhile and its row is found again afterwards; gone, nothing happens.
  m_askedToDelete.push_back(TaskOfRow(m_rows[selected]));
  const bool yes = CoreMessageBox(L"Do you really wish to delete the task?", kMbYesNo) == kIdYes;
  const int task = m_askedToDelete.back();
  m_askedToDelete.pop_back();
  if (!yes || task < 0) return;
  if (m_unfolded == task) Fold();
  const auto found = std::find(m_rows.begin(), m_rows.end(), TaskRowValue(task, 0));
  if (found == m_rows.end()) return;
  const int row = int(found - m_rows.begin());
  m_tasks.DeleteTask(task);
  m_rows.erase(found);
  for (uint32_t& r : m_rows)
    if (TaskOfRow(r) > task) r = TaskRowValue(TaskOfRow(r) - 1, PointOfRow(r));
  for (int& asked : m_askedToDelete) asked = asked == task ? -1 : asked > task ? asked - 1 : asked;
  if (m_unfolded > task) --m_unfolded;
  if (m_lastClicked > task) --m_lastClicked;
  Rebuild();
  SelectRow(std::min(row, int(m_rows.size()) - 1));
  m_tasks.iCurrent = 0;
}
