// The task list: the planned tasks 1..99 with total distance, point count and name,
// sortable by any column; one task unfolds into its points with the legs between them.
// Load a task (then assign it in the goal memory), edit it on the map, rename it, add an
// empty one or delete one.
#pragma once
#include <cstdint>
#include <vector>

#include "pocket/dialogs/nav_dialog.h"
#include "pocket/dialogs/task_list_order.h"

// The list's rows drawn by hand: yellow when selected, else alternating grey and white; a
// point row is indented and shows the leg distances centred on its borders with the points
// before and after it, so that each leg stands between the two points it joins.
class CTaskListCtrl : public CListCtrl {
 public:
  explicit CTaskListCtrl(const CTasks& tasks) : m_tasks(tasks) {}
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

 private:
  const CTasks& m_tasks;
};

class CDlgTasks : public CNavDialog {
 public:
  explicit CDlgTasks(CTasks& tasks);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override { Finish(0); }

  // The rows in list order (task | point << 16) and the state of the unfolding.
  const std::vector<uint32_t>& Rows() const { return m_rows; }
  int Unfolded() const { return m_unfolded; }
  // A row tap, as the list's click does it.
  void TapRow(int row);
  void TapHeader(int column);
  void SelectRow(int row);
  int SelectedRow() const;

  void LoadTask();
  void EditTask();
  void RenameTask();
  void NewTask();
  void DeleteTask();

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void Sort();
  void Unfold(int task);
  void Fold();
  void Rebuild();
  CString RowText(uint32_t row, int column) const;
  int TaskCount() const;

  CTasks& m_tasks;
  CTaskListCtrl m_list;
  std::vector<uint32_t> m_rows;
  int m_lastClicked = -1;
  int m_unfolded = -1;
  // The tasks of the delete questions open now, innermost last, renumbered as tasks go.
  std::vector<int> m_askedToDelete;
};
