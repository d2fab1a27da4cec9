#include "pocket/dialogs/dlg_airspace_alarm.h"

#include "base/ticks_time.h"
#include "pocket/core/settings_vars.h"
#include "pocket/flight/airspace_store.h"
#include "pocket/flight/airspace_warnings.h"

namespace {

constexpr int IDC_ALARM_NAME = 1109;
constexpr int IDC_ALARM_IGNORE = 1142;
constexpr int IDC_ALARM_CEILING = 1145;
constexpr int IDC_ALARM_CEILING_FL = 1140;
constexpr int IDC_ALARM_CEILING_RESET = 1098;
constexpr int IDC_ALARM_FLOOR = 1146;
constexpr int IDC_ALARM_FLOOR_FL = 1141;
constexpr int IDC_ALARM_FLOOR_RESET = 1099;
constexpr int IDC_ALARM_QUIET_LABEL = 1111;
constexpr int IDC_ALARM_QUIET = 1147;

const DialogTemplate kAlarmTemplate{
    kNavPage, 0, 0, 86, 110, L"Airspace",
    {
        {WC_STATIC, L"<name airspace>", IDC_ALARM_NAME, kNavText, 1, 0, 84, 15},
        {WC_BUTTON, L"Ignore airspace", IDC_ALARM_IGNORE, kNavCheck, 1, 16, 81, 8},
        {WC_STATIC, L"", IDC_ALARM_CEILING, kNavValue, 1, 26, 30, 8},
        {WC_BUTTON, L"FL", IDC_ALARM_CEILING_FL, kNavCheck, 33, 26, 16, 8},
        {WC_BUTTON, L"Reset", IDC_ALARM_CEILING_RESET, kNavPush, 53, 26, 23, 9},
        {WC_STATIC, L"", IDC_ALARM_FLOOR, kNavValue, 1, 36, 30, 8},
        {WC_BUTTON, L"FL", IDC_ALARM_FLOOR_FL, kNavCheck, 33, 36, 16, 8},
        {WC_BUTTON, L"Reset", IDC_ALARM_FLOOR_RESET, kNavPush, 53, 36, 23, 9},
        {WC_BUTTON, L"-", IDC_STEP_MINUS, kNavPush, 50, 57, 18, 18},
        {WC_BUTTON, L"+", IDC_STEP_PLUS, kNavPush, 68, 57, 18, 18},
        {WC_BUTTON, L"- -", IDC_STEP_MINUS2, kNavPush, 50, 74, 18, 18},
        {WC_BUTTON, L"+ +", IDC_STEP_PLUS2, kNavPush, 68, 74, 18, 18},
        {WC_STATIC, L"next alarm in", IDC_ALARM_QUIET_LABEL, SS_NOTIFY | WS_VISIBLE, 1, 62, 44, 17},
        {WC_STATIC, L"", IDC_ALARM_QUIET, kNavValue, 1, 80, 45, 10},
        {WC_BUTTON, L"Esc", IDCANCEL, kNavPush, 1, 95, 29, 14},
        {WC_BUTTON, L"OK", IDOK, kNavDefault, 29, 95, 57, 14},
    }};

bool IsMaxClass(const SAirspace& a) { return a.cls == kClassMax; }

}  // namespace

CDlgAirspaceAlarm* pgDlgAirspaceAlarm = nullptr;

CDlgAirspaceAlarm::CDlgAirspaceAlarm() : CNavDialog(&kAlarmTemplate) {
  AddField(IDC_ALARM_CEILING, IDC_ALARM_CEILING_FL);
  AddField(IDC_ALARM_FLOOR, IDC_ALARM_FLOOR_FL);
  AddField(IDC_ALARM_QUIET, IDC_ALARM_QUIET_LABEL);
}

BOOL CDlgAirspaceAlarm::OnInitDialog() {
  m_index = TakeAlarmAirspace();
  const bool valid = m_index >= 0 && m_index <= gAirspace.GetLastIndex();
  const SAirspace empty{};
  const SAirspace& a = valid ? gAirspace[m_index] : empty;
  SetDlgItemText(IDC_ALARM_NAME, AlarmNameLine(a));  // a name is text, never a format
  m_fields2 = AlarmFieldsOf(a, igAlarmInterval);
  CheckDlgButton(IDC_ALARM_CEILING_FL, m_fields2.flightLevel[kAlarmCeiling]);
  CheckDlgButton(IDC_ALARM_FLOOR_FL, m_fields2.flightLevel[kAlarmFloor]);
  CheckDlgButton(IDC_ALARM_IGNORE, m_fields2.ignore);
  if (IsMaxClass(a))
    for (int id : {IDC_ALARM_CEILING, IDC_ALARM_FLOOR, IDC_ALARM_CEILING_FL, IDC_ALARM_FLOOR_FL,
                   IDC_ALARM_CEILING_RESET, IDC_ALARM_FLOOR_RESET})
      if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
  CNavDialog::OnInitDialog();
  SelectField(kAlarmQuiet);
  return TRUE;
}

void CDlgAirspaceAlarm::ShowFields() {
  for (int f = 0; f < 3; ++f) SetDlgItemText(m_fields[f].valueId, AlarmFieldText(m_fields2, f));
}

void CDlgAirspaceAlarm::OnStep(int field, bool coarse, bool up, int) { StepAlarmField(m_fields2, field, coarse, up); }

BOOL CDlgAirspaceAlarm::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const bool valid = m_index >= 0 && m_index <= gAirspace.GetLastIndex();
  switch (id) {
    case IDC_ALARM_CEILING_FL:
    case IDC_ALARM_FLOOR_FL: {
      const int field = id == IDC_ALARM_CEILING_FL ? kAlarmCeiling : kAlarmFloor;
      SwitchAlarmFlightLevel(m_fields2, field, IsDlgButtonChecked(id) != 0);
      ShowFields();
      return TRUE;
    }
    case IDC_ALARM_CEILING_RESET:
    case IDC_ALARM_FLOOR_RESET: {
      if (!valid) return TRUE;
      const int field = id == IDC_ALARM_CEILING_RESET ? kAlarmCeiling : kAlarmFloor;
      ResetAlarmLimit(m_fields2, field, gAirspace[m_index]);
      CheckDlgButton(id == IDC_ALARM_CEILING_RESET ? IDC_ALARM_CEILING_FL : IDC_ALARM_FLOOR_FL,
                     m_fields2.flightLevel[field]);
      ShowFields();
      return TRUE;
    }
    default:
      return CNavDialog::OnCommand(wParam, lParam);
  }
}

void CDlgAirspaceAlarm::OnOK() {
  m_fields2.ignore = IsDlgButtonChecked(IDC_ALARM_IGNORE) != 0;
  if (m_index >= 0 && m_index <= gAirspace.GetLastIndex())
    ApplyAlarmOk(gAirspace, m_index, m_fields2, pgWatchedAirspaces, GetTickCount());
  CloseAlarmAirspace(m_index);
  Finish(1);
}

void CDlgAirspaceAlarm::OnCancel() {
  if (m_index >= 0 && m_index <= gAirspace.GetLastIndex()) ApplyAlarmEsc(gAirspace[m_index], igAlarmInterval, GetTickCount());
  CloseAlarmAirspace(m_index);
  Finish(1);
}

int RunAirspaceAlarm() {
  static CDlgAirspaceAlarm dialog;
  pgDlgAirspaceAlarm = &dialog;
  if (igAlarmAirspace == 0) return 0;
  return static_cast<int>(dialog.DoModal());
}
