// The two airspace settings pages: the warning distances (a 3 x 3 grid on red, yellow and
// green columns, the quiet time and the alarm switches) and the airspace classes (which
// classes are warned of and drawn, show-all, and the maximum altitude).
#pragma once
#include "pocket/dialogs/airspace_settings_logic.h"
#include "pocket/dialogs/nav_dialog.h"

class CDlgAirspaceDistances : public CNavDialog {
 public:
  CDlgAirspaceDistances();
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override { Finish(0); }
  const DistanceFields& Fields() const { return m_values; }

 protected:
  void ShowFields() override;
  void OnStep(int field, bool coarse, bool up, int taps) override;
  void OnPaint() override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

 private:
  DistanceFields m_values;
  CBrush m_columns[3] = {CBrush(RGB(255, 0, 0)), CBrush(RGB(255, 255, 0)), CBrush(RGB(0, 255, 0))};
  double m_altitudeFactor = 1, m_distanceFactor = 1;
};

class CDlgAirspaceClasses : public CNavDialog {
 public:
  CDlgAirspaceClasses();
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override { Finish(0); }
  const MaxAltitudeField& Field() const { return m_max; }
  const ClassesApplied& Applied() const { return m_applied; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void ShowFields() override;
  void OnStep(int field, bool coarse, bool up, int taps) override;

 private:
  MaxAltitudeField m_max;
  ClassesApplied m_applied;
  double m_altitudeFactor = 1;
};
