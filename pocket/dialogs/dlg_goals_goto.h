// The goal memory (six goal buttons and the details of the current goal) and the GoTo page
// (track-line switches, clear the goal, partner code, waypoint search, optimal point, task
// point steps).
#pragma once
#include "pocket/dialogs/goal_memory_model.h"
#include "pocket/dialogs/nav_dialog.h"
#include "pocket/dialogs/owner_draw_button.h"

class CDlgGoals : public CNavDialog {
 public:
  explicit CDlgGoals(CTasks& tasks);
  ~CDlgGoals() override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  CGoalMemoryModel& Model() { return m_model; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  void OnTimer(UINT_PTR id) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;

 private:
  void Fill();
  // The details drawn afresh into the off-screen picture.
  void DrawDetails();
  // The details rectangle filled from the picture at the scroll offset, the close button
  // over it when shown.
  void CopyDetails();
  void ShowCloseButton(bool shown);
  RECT CloseButtonRect();

  CGoalMemoryModel m_model;
  COwnerDrawButton m_buttons[kGoalSlots];
  CDC m_surfaceDc;
  CBitmap m_surface;
  CBitmap* m_surfaceOld = nullptr;
  RECT m_details{};
  POINT m_scroll{};
  SIZE m_extent{};
  POINT m_down{}, m_previous{}, m_current{};
  bool m_stylusDown = false;
  bool m_stylusOnClose = false;
  bool m_closeShown = true;
  bool m_touched = false;
  DWORD m_lastDetails = 0;
};

class CDlgGoTo : public CNavDialog {
 public:
  CDlgGoTo();
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void Close(bool takeOver, bool refresh);
};

// The program's one goal memory, made and deleted with the task store it fills (it keeps
// which list task each goal slot came from); nullptr outside the program.
extern CDlgGoals* pgGoalMemory;
// The list task (1..99) goal slot `slot` was taken from; -1 for none or without the goal
// memory.
int GoalMemoryReference(int slot);
// The goal memory's references follow the task list when list task `task` is deleted.
void GoalMemoryListTaskDeleted(int task);
// The goal memory in the mode GoalDialogMode() names, over a parent (its result is 0).
int RunGoalMemory(HWND parent);
// Installs the dialogs that the GoTo page and the map tap open (waypoint search, goal
// memory); the program adds its task-point steps.
void InstallNavigationDialogHooks();
