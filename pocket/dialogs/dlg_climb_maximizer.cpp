#include "pocket/dialogs/dlg_climb_maximizer.h"

#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"
#include "pocket/dialogs/climb_maximizer_fields.h"

namespace {

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kLabel = SS_NOTIFY | WS_VISIBLE;

const DialogTemplate kClimbTemplate{
    WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 0, 0, 86, 110, L"Climb Maximizer",
    {
        {WC_STATIC, L"Display range", 1298, WS_VISIBLE, 1, 1, 84, 8},
        {WC_STATIC, L"+/-", 1302, SS_RIGHT | WS_VISIBLE, 2, 11, 13, 8},
        {WC_STATIC, L"", IDC_CLIMB_RANGE_VALUE, kLabel | SS_RIGHT, 17, 10, 22, 10},
        {WC_STATIC, L" <Unit>", IDC_CLIMB_RANGE_UNIT, kLabel, 41, 11, 29, 8},
        {WC_BUTTON, L"with sound", IDC_CLIMB_SOUND, kCheck, 1, 24, 84, 8},
        {WC_STATIC, L"", IDC_CLIMB_ANGLE_VALUE, kLabel | SS_RIGHT, 17, 34, 22, 10},
        {WC_STATIC, L"\u00B0 before", IDC_CLIMB_ANGLE_CAPTION, kLabel, 41, 35, 38, 8},
        {WC_BUTTON, L"yellow ring = average climb", IDC_CLIMB_RING, kCheck | BS_MULTILINE, 1, 47, 45, 29},
        {WC_BUTTON, L"-", IDC_STEP_MINUS, kPush, 50, 57, 18, 18},
        {WC_BUTTON, L"+", IDC_STEP_PLUS, kPush, 67, 57, 18, 18},
        {WC_BUTTON, L"- -", IDC_STEP_MINUS2, kPush, 50, 74, 18, 18},
        {WC_BUTTON, L"+ +", IDC_STEP_PLUS2, kPush, 67, 74, 18, 18},
        {WC_BUTTON, L"Esc", IDCANCEL, kPush, 1, 95, 29, 14},
        {WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 28, 95, 57, 14},
    }};

float VerticalFactor() { return float(gUnitFactor[gUnitChoice[3]]); }

}  // namespace

CDlgClimbMaximizer::CDlgClimbMaximizer(CWnd* parent) : CFieldDialog(&kClimbTemplate, parent) {}

BOOL CDlgClimbMaximizer::OnInitDialog() {
  CFieldDialog::OnInitDialog();
  // Field 0 is the angle, field 1 the range.
  AddField(IDC_CLIMB_ANGLE_CAPTION, IDC_CLIMB_ANGLE_VALUE);
  AddField(IDC_CLIMB_RANGE_UNIT, IDC_CLIMB_RANGE_VALUE);
  m_angle = ClimbAngleShown(fgClimbAnnounceAngle);
  m_range = fgClimbDisplayRange * VerticalFactor();
  CheckDlgButton(IDC_CLIMB_SOUND, fgClimbAnnounceAngle >= 0 ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(IDC_CLIMB_RANGE_UNIT, CString(L" ") + gUnitName[gUnitChoice[3]]);
  CheckDlgButton(IDC_CLIMB_RING, bogClimbAverageRing ? BST_CHECKED : BST_UNCHECKED);
  RefreshTexts();
  SoundChanged();
  return TRUE;
}

void CDlgClimbMaximizer::RefreshTexts() {
  CString text;
  text.Format(L"%.0f", m_angle);
  SetDlgItemText(IDC_CLIMB_ANGLE_VALUE, text);
  text.Format(L"%.1f", m_range);
  SetDlgItemText(IDC_CLIMB_RANGE_VALUE, text);
}

void CDlgClimbMaximizer::SoundChanged() {
  const BOOL sound = IsDlgButtonChecked(IDC_CLIMB_SOUND) == BST_CHECKED;
  GetDlgItem(IDC_CLIMB_ANGLE_VALUE)->EnableWindow(sound);
  GetDlgItem(IDC_CLIMB_ANGLE_CAPTION)->EnableWindow(sound);
  SelectField(sound ? 0 : -1);
}

void CDlgClimbMaximizer::OnStepButton(int button) {
  if (m_selected == 0)
    m_angle = StepClimbAngle(m_angle, button);
  else if (m_selected == 1)
    m_range = StepClimbRange(m_range, button, VerticalFactor());
  RefreshTexts();
}

BOOL CDlgClimbMaximizer::OnCommand(WPARAM wParam, LPARAM lParam) {
  const BOOL handled = CFieldDialog::OnCommand(wParam, lParam);
  if (LOWORD(wParam) == IDC_CLIMB_SOUND) SoundChanged();
  return handled;
}

void CDlgClimbMaximizer::OnOK() {
  fgClimbAnnounceAngle = ClimbAngleStored(m_angle, IsDlgButtonChecked(IDC_CLIMB_SOUND) == BST_CHECKED);
  fgClimbDisplayRange = m_range / VerticalFactor();
  bogClimbAverageRing = IsDlgButtonChecked(IDC_CLIMB_RING) == BST_CHECKED;
  PauseAndEnd(IDOK);
}
