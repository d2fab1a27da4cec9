// One checklist, item by item (the items of pgChecklist, loaded by the caller). "OK" steps
// on, "Later" moves the item to the end, "Back" undoes the last step, "..." runs the item's
// settings dialog, "Esc" gives up. bogChecklistOpen is set while it is open, so that the
// automatic triggers do not stack a second checklist on it.
#pragma once
#include "mfc/framework.h"

extern BOOL bogChecklistOpen;

class CDlgChecklist : public CDialog {
 public:
  CDlgChecklist();
  ~CDlgChecklist() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // The text shown for the current item (placeholders replaced) and the step state.
  CString ShownText() const { return m_shown; }
  int Current() const { return m_current; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;

 private:
  void ShowItem();
  void DrawBar(CDC& dc);
  void UpdateButtons();
  void PushHistory(int step);
  void Later();
  void Back();
  void Finish(int result);

  int m_current = 0;
  int m_link = -1;
  int m_history[50] = {};
  int m_historyLength = 0;
  CString m_shown;
  bool m_open = false;
};

// Lists the checklist names; OK makes the chosen one pgChecklist's pending checklist.
class CDlgSelectChecklist : public CDialog {
 public:
  CDlgSelectChecklist();
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 protected:
  // The page and its heading on the dialog colour.
  void OnPaint() override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

 private:
  CBrush m_ground;
};
