// The airspace alarm: names the airspace of a red or violation alarm (or of a tap on the
// map, or the last alarm again) and lets the pilot ignore it, correct its limits or set
// how long the same alarm stays quiet. OK and Esc both end the run with 1 and close the
// alarm.
#pragma once
#include "pocket/dialogs/airspace_alarm_logic.h"
#include "pocket/dialogs/nav_dialog.h"

class CDlgAirspaceAlarm : public CNavDialog {
 public:
  CDlgAirspaceAlarm();
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  int Index() const { return m_index; }
  const AlarmFields& Fields() const { return m_fields2; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void ShowFields() override;
  void OnStep(int field, bool coarse, bool up, int taps) override;

 private:
  int m_index = 0;
  AlarmFields m_fields2;
};

// The program's one alarm dialog.
extern CDlgAirspaceAlarm* pgDlgAirspaceAlarm;
// Command 32833: the pending alarm's dialog, run modally (the caller pauses the workers).
int RunAirspaceAlarm();
