// Two planning pages of the main menu: the AAT planning frame (start line crossing, time
// window or target arrival) and the FAI-area display settings with a diagram of the leg or
// triangle flown.
#pragma once
#include "pocket/dialogs/fai_aat_logic.h"
#include "pocket/dialogs/nav_dialog.h"

class CDlgAat : public CNavDialog {
 public:
  CDlgAat();
  BOOL OnInitDialog() override;
  void OnOK() override { Finish(1); }
  void OnCancel() override { Finish(0); }
  const AatPlan& Plan() const { return m_plan; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void ShowFields() override;
  void OnStep(int field, bool coarse, bool up, int taps) override;
  bool FieldSelectable(int field) override;

 private:
  AatPlan m_plan;
};

class CDlgFaiArea : public CNavDialog {
 public:
  CDlgFaiArea();
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const FaiAreaChoice& Choice() const { return m_choice; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;

 private:
  void Refresh();
  RECT DiagramBox();
  FaiAreaChoice m_choice;
};
