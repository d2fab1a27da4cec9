#include "pocket/dialogs/dlg_airspace_settings.h"

#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"

namespace {

constexpr int IDC_DIST_TITLE = 1109;
constexpr int IDC_DIST_ABOVE = 1114, IDC_DIST_HORIZ = 1115, IDC_DIST_BELOW = 1113;
constexpr int kDistanceValueIds[kDistanceFields] = {1135, 1104, 1105, 1136, 1106, 1107, 1139, 1108, 1110, 1147};
constexpr int IDC_DIST_DIALOG = 1143, IDC_DIST_SOUND = 1144, IDC_DIST_IN = 1116;

const DialogTemplate kDistancesTemplate{
    kNavPage, 0, 0, 86, 110, L"Airspace distances",
    {
        {WC_STATIC, L"Abst\u00e4nde []", IDC_DIST_TITLE, kNavText, 1, 0, 84, 8},
        {WC_STATIC, L"above", IDC_DIST_ABOVE, kNavText, 1, 11, 20, 8},
        {WC_STATIC, L"", 1139, kNavValue, 22, 10, 20, 10},
        {WC_STATIC, L"", 1108, kNavValue, 44, 10, 20, 10},
        {WC_STATIC, L"", 1110, kNavValue, 66, 10, 20, 10},
        {WC_STATIC, L"horiz.", IDC_DIST_HORIZ, kNavText, 1, 23, 20, 8},
        {WC_STATIC, L"", 1135, kNavValue, 22, 22, 20, 10},
        {WC_STATIC, L"", 1104, kNavValue, 44, 22, 20, 10},
        {WC_STATIC, L"", 1105, kNavValue, 66, 22, 20, 10},
        {WC_STATIC, L"below", IDC_DIST_BELOW, kNavText, 1, 35, 20, 8},
        {WC_STATIC, L"", 1136, kNavValue, 22, 34, 20, 10},
        {WC_STATIC, L"", 1106, kNavValue, 44, 34, 20, 10},
        {WC_STATIC, L"", 1107, kNavValue, 66, 34, 20, 10},
        {WC_BUTTON, L"Alarm dialog", IDC_DIST_DIALOG, kNavCheck | BS_MULTILINE, 1, 48, 42, 15},
        {WC_BUTTON, L"Alarm sound", IDC_DIST_SOUND, kNavCheck | BS_MULTILINE, 1, 64, 42, 15},
        {WC_BUTTON, L"-", IDC_STEP_MINUS, kNavPush, 50, 57, 18, 18},
        {WC_BUTTON, L"+", IDC_STEP_PLUS, kNavPush, 68, 57, 18, 18},
        {WC_BUTTON, L"- -", IDC_STEP_MINUS2, kNavPush, 50, 74, 18, 18},
        {WC_BUTTON, L"+ +", IDC_STEP_PLUS2, kNavPush, 68, 74, 18, 18},
        {WC_STATIC, L"in", IDC_DIST_IN, SS_RIGHT | WS_VISIBLE, 1, 82, 12, 8},
        {WC_STATIC, L"", 1147, SS_CENTER | SS_NOTIFY | WS_VISIBLE, 15, 81, 32, 10},
        {WC_BUTTON, L"Esc", IDCANCEL, kNavPush, 1, 95, 29, 14},
        {WC_BUTTON, L"OK", IDOK, kNavDefault, 29, 95, 57, 14},
    }};

constexpr int IDC_CLASS_TITLE = 1140, IDC_CLASS_SHOW_ALL = 1154, IDC_CLASS_MAX = 1152, IDC_CLASS_MAX_LABEL = 1153,
              IDC_CLASS_FL = 1155;

DialogTemplate MakeClassesTemplate() {
  DialogTemplate t{kNavPage, 0, 0, 86, 110, L"Airspace classes", {}};
  t.items.push_back({WC_STATIC, L"Airspace classes", IDC_CLASS_TITLE, kNavText, 1, 0, 84, 8});
  for (const AirspaceClassBox& box : kAirspaceClassBoxes) {
    const short width = box.id == IDC_CLASS_MAX_LABEL ? 43 : box.x == 1 ? 58 : 24;
    t.items.push_back({WC_BUTTON, box.text, box.id, kNavCheck, box.x, box.y, width, 8});
  }
  t.items.push_back({WC_BUTTON, L"Show all airspaces", IDC_CLASS_SHOW_ALL, kNavCheck | BS_MULTILINE, 1, 55, 46, 17});
  t.items.push_back({WC_STATIC, L"", IDC_CLASS_MAX, kNavValue, 1, 81, 30, 10});
  t.items.push_back({WC_BUTTON, L"FL", IDC_CLASS_FL, kNavCheck, 33, 82, 16, 8});
  t.items.push_back({WC_BUTTON, L"-", IDC_STEP_MINUS, kNavPush, 50, 57, 18, 18});
  t.items.push_back({WC_BUTTON, L"+", IDC_STEP_PLUS, kNavPush, 67, 57, 18, 18});
  t.items.push_back({WC_BUTTON, L"- -", IDC_STEP_MINUS2, kNavPush, 50, 74, 18, 18});
  t.items.push_back({WC_BUTTON, L"+ +", IDC_STEP_PLUS2, kNavPush, 67, 74, 18, 18});
  t.items.push_back({WC_BUTTON, L"Esc", IDCANCEL, kNavPush, 1, 95, 29, 14});
  t.items.push_back({WC_BUTTON, L"OK", IDOK, kNavDefault, 29, 95, 57, 14});
  return t;
}
const DialogTemplate kClassesTemplate = MakeClassesTemplate();

double Factor(int choice) {
  const int u = gUnitChoice[choice];
  return u >= 0 && u < kUnitCount ? gUnitFactor[u] : 1.0;
}
const wchar_t* UnitName(int choice) {
  const int u = gUnitChoice[choice];
  return u >= 0 && u < kUnitCount ? gUnitName[u] : L"";
}

}  // namespace

CDlgAirspaceDistances::CDlgAirspaceDistances() : CNavDialog(&kDistancesTemplate) {
  const int labels[3] = {IDC_DIST_HORIZ, IDC_DIST_BELOW, IDC_DIST_ABOVE};
  for (int f = 0; f < 9; ++f) AddField(kDistanceValueIds[f], labels[f / 3]);
  AddField(kDistanceValueIds[9], IDC_DIST_IN);
}

BOOL CDlgAirspaceDistances::OnInitDialog() {
  m_altitudeFactor = Factor(0);
  m_distanceFactor = Factor(2);
  m_values = DistanceFieldsFromSettings(m_altitudeFactor, m_distanceFactor);
  CString title;
  title.Format(L"AS dist. [%s, %s, %s]", UnitName(0), UnitName(2), UnitName(0));
  SetDlgItemText(IDC_DIST_TITLE, title);
  CheckDlgButton(IDC_DIST_DIALOG, m_values.alarmDialog);
  CheckDlgButton(IDC_DIST_SOUND, m_values.alarmSound);
  return CNavDialog::OnInitDialog();
}

void CDlgAirspaceDistances::ShowFields() {
  for (int f = 0; f < kDistanceFields; ++f) {
    OrderDistanceField(m_values, f);
    SetDlgItemText(kDistanceValueIds[f], DistanceFieldText(m_values, f));
  }
}

void CDlgAirspaceDistances::OnStep(int field, bool coarse, bool up, int) { StepDistanceField(m_values, field, coarse, up); }

void CDlgAirspaceDistances::OnPaint() {
  CNavDialog::OnPaint();
  CClientDC dc(this);
  const COLORREF colours[3] = {RGB(255, 0, 0), RGB(255, 255, 0), RGB(0, 255, 0)};
  const int above[3] = {1139, 1108, 1110}, below[3] = {1136, 1106, 1107};
  for (int c = 0; c < 3; ++c) {
    const RECT top = ControlRect(above[c]), bottom = ControlRect(below[c]);
    RECT column{top.left, top.top - 8, bottom.right, bottom.bottom + 8};
    dc.FillSolidRect(&column, colours[c]);
  }
}

// The grid's values stand on their column's colour; the selected one on the highlight.
HBRUSH CDlgAirspaceDistances::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  const int id = wnd != nullptr ? wnd->GetDlgCtrlID() : 0;
  for (int f = 0; f < 9; ++f)
    if (id == kDistanceValueIds[f] && f != SelectedField()) {
      static constexpr COLORREF kColours[3] = {RGB(255, 0, 0), RGB(255, 255, 0), RGB(0, 255, 0)};
      dc->SetBkMode(TRANSPARENT);
      dc->SetBkColor(kColours[f % 3]);
      return static_cast<HBRUSH>(m_columns[f % 3].m_hObject);
    }
  return CNavDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CDlgAirspaceDistances::OnOK() {
  m_values.alarmDialog = IsDlgButtonChecked(IDC_DIST_DIALOG) != 0;
  m_values.alarmSound = IsDlgButtonChecked(IDC_DIST_SOUND) != 0;
  ApplyDistanceFields(m_values, m_altitudeFactor, m_distanceFactor);
  Finish(1);
}

CDlgAirspaceClasses::CDlgAirspaceClasses() : CNavDialog(&kClassesTemplate) { AddField(IDC_CLASS_MAX, IDC_CLASS_MAX_LABEL); }

BOOL CDlgAirspaceClasses::OnInitDialog() {
  m_altitudeFactor = Factor(0);
  m_max = MaxAltitudeFromSetting(gMaxAltitude, gUnitChoice[0]);
  CheckDlgButton(IDC_CLASS_FL, m_max.flightLevel);
  for (const AirspaceClassBox& box : kAirspaceClassBoxes) CheckDlgButton(box.id, (gAirspaceClassMask & box.bit) != 0);
  CheckDlgButton(IDC_CLASS_SHOW_ALL, bogShowAllAirspaces != 0);
  return CNavDialog::OnInitDialog();
}

void CDlgAirspaceClasses::ShowFields() {
  SetDlgItemText(IDC_CLASS_MAX, FormatAltitudeText(m_max.flightLevel, m_max.value, gUnitChoice[0]));
}

void CDlgAirspaceClasses::OnStep(int, bool coarse, bool up, int) { StepMaxAltitude(m_max, coarse, up); }

BOOL CDlgAirspaceClasses::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_CLASS_FL) {
    SwitchMaxAltitudeFlightLevel(m_max, IsDlgButtonChecked(IDC_CLASS_FL) != 0, m_altitudeFactor);
    ShowFields();
    return TRUE;
  }
  if (LOWORD(wParam) == IDC_CLASS_MAX_LABEL) {
    // The "Max alt." box is also the field's label: a tap ticks it and selects the field.
    SelectField(0);
    return CDialog::OnCommand(wParam, lParam);
  }
  return CNavDialog::OnCommand(wParam, lParam);
}

void CDlgAirspaceClasses::OnOK() {
  uint16_t mask = 0;
  for (const AirspaceClassBox& box : kAirspaceClassBoxes)
    if (IsDlgButtonChecked(box.id)) mask = static_cast<uint16_t>(mask | box.bit);
  m_applied = ApplyAirspaceClasses(m_max, m_altitudeFactor, mask, IsDlgButtonChecked(IDC_CLASS_SHOW_ALL) != 0);
  Finish(1);
}
