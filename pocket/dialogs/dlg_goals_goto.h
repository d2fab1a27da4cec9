// The goal memory (six goal buttons and the details of the current goal) and the GoTo page
// (track-line switches, clear the goal, partner code, waypoint search, optimal point, task
// point steps).
#pragma once
#include "pocket/dialogs/goal_memory_model.h"
#include "pocket/dialogs/nav_dialog.h"

class CDlgGoals : public CNavDialog {
 public:
  explicit CDlgGoals(CTasks& tasks);
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  CGoalMemoryModel& Model() { return m_model; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  void OnTimer(UINT_PTR id) override;

 private:
  void Fill();
  void DrawDetails(CDC& dc, const RECT& area);
  RECT DetailsRect();
  CGoalMemoryModel m_model;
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

// The goal memory in the mode GoalDialogMode() names, over a parent (its result is 0).
int RunGoalMemory(HWND parent);
// Installs the dialogs that the GoTo page and the map tap open (waypoint search, goal
// memory); the program adds its task-point steps.
void InstallNavigationDialogHooks();
