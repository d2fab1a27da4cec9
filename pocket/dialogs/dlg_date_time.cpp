#include "pocket/dialogs/dlg_date_time.h"

#include "base/ticks_time.h"
#include "pocket/core/dialog_helpers.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/log_file.h"

const int kDateValueIds[kDateFieldCount] = {1281, 1284, 1285, 1140, 1137};
const int kDateLabelIds[kDateFieldCount] = {1277, 1278, 1279, 1282, 1283};

namespace {

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kValue = SS_CENTER | SS_NOTIFY | WS_BORDER | WS_VISIBLE;
constexpr DWORD kLabel = SS_CENTER | WS_VISIBLE;

const DialogTemplate kDateTemplate{
    WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 0, 0, 86, 110, L"Date and Time",
    {
        {WC_STATIC, L"Date", 1276, kLabel, 2, 2, 82, 9},
        {WC_STATIC, L"Day", 1277, kLabel, 2, 12, 26, 9},
        {WC_STATIC, L"Month", 1278, kLabel, 30, 12, 26, 9},
        {WC_STATIC, L"Year", 1279, kLabel, 58, 12, 26, 9},
        {WC_STATIC, L"", 1281, kValue, 2, 22, 26, 12},
        {WC_STATIC, L"", 1284, kValue, 30, 22, 26, 12},
        {WC_STATIC, L"", 1285, kValue, 58, 22, 26, 12},
        {WC_STATIC, L"Time", 1280, kLabel, 2, 39, 82, 9},
        {WC_STATIC, L"HH", 1282, kLabel, 16, 49, 26, 9},
        {WC_STATIC, L"MM", 1283, kLabel, 44, 49, 26, 9},
        {WC_STATIC, L"", 1140, kValue, 16, 59, 26, 12},
        {WC_STATIC, L"", 1137, kValue, 44, 59, 26, 12},
        {WC_BUTTON, L"- -", IDC_DATE_MINUS5, kPush, 2, 75, 20, 14},
        {WC_BUTTON, L"-", IDC_DATE_MINUS, kPush, 23, 75, 20, 14},
        {WC_BUTTON, L"+", IDC_DATE_PLUS, kPush, 44, 75, 20, 14},
        {WC_BUTTON, L"+ +", IDC_DATE_PLUS5, kPush, 65, 75, 20, 14},
        {WC_BUTTON, L"Set now!", IDC_DATE_SET_NOW, BS_PUSHBUTTON, 2, 60, 10, 10},
        {WC_BUTTON, L"Esc", IDCANCEL, kPush, 2, 93, 36, 15},
        {WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 48, 93, 36, 15},
    }};

constexpr const wchar_t* kFormats[kDateFieldCount] = {L"%02d", L"%02d", L"%4d", L"%02d", L"%02d"};

}  // namespace

CDlgDateAndTime::CDlgDateAndTime() : CGroundDialog(&kDateTemplate, nullptr) {}

BOOL CDlgDateAndTime::OnInitDialog() {
  CDialog::OnInitDialog();
  EnterFullScreen(m_hWnd, nullptr);
  SYSTEMTIME now{};
  GetLocalTime(&now);
  m_values[kFieldDay] = now.wDay;
  m_values[kFieldMonth] = now.wMonth;
  m_values[kFieldYear] = now.wYear;
  m_values[kFieldHour] = now.wHour;
  m_values[kFieldMinute] = now.wMinute;
  m_selected = -1;
  for (int field = 0; field < kDateFieldCount; ++field) WriteValue(field);
  return TRUE;
}

void CDlgDateAndTime::WriteValue(int field) {
  CString text;
  text.Format(kFormats[field], static_cast<int>(m_values[field]));
  SetDlgItemText(kDateValueIds[field], text);
}

void CDlgDateAndTime::Select(int field) {
  const int old = m_selected;
  m_selected = field;
  for (int f : {old, field})
    if (f >= 0)
      if (CWnd* value = GetDlgItem(kDateValueIds[f])) value->Invalidate();
}

void CDlgDateAndTime::Step(float step) {
  if (m_selected < 0) return;
  m_values[m_selected] = StepDateField(m_selected, m_values[m_selected], step);
  WriteValue(m_selected);
}

BOOL CDlgDateAndTime::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  for (int field = 0; field < kDateFieldCount; ++field)
    if (id == kDateValueIds[field] && HIWORD(wParam) == STN_CLICKED) {
      Select(field);
      return TRUE;
    }
  switch (id) {
    case IDC_DATE_MINUS: Step(-1); return TRUE;
    case IDC_DATE_PLUS: Step(1); return TRUE;
    case IDC_DATE_MINUS5: Step(-5); return TRUE;
    case IDC_DATE_PLUS5: Step(5); return TRUE;
    case IDC_DATE_SET_NOW: return TRUE;  // never shown
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

void CDlgDateAndTime::OnLButtonDown(UINT flags, CPoint point) {
  // A label is no control that reports taps: its rectangle selects its field.
  for (int field = 0; field < kDateFieldCount; ++field) {
    RECT r{};
    if (CWnd* label = GetDlgItem(kDateLabelIds[field])) {
      label->GetWindowRect(&r);
      ScreenToClient(&r);
      if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) {
        Select(field);
        break;
      }
    }
  }
  CDialog::OnLButtonDown(flags, point);
}

HBRUSH CDlgDateAndTime::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (wnd != nullptr && m_selected >= 0 && wnd->GetDlgCtrlID() == kDateValueIds[m_selected] &&
      gBrushYellow.GetSafeHandle() != nullptr) {
    dc->SetBkColor(RGB(255, 255, 0));
    return static_cast<HBRUSH>(gBrushYellow.GetSafeHandle());
  }
  return CGroundDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CDlgDateAndTime::OnOK() {
  // The program keeps its own clock; the host's clock is never touched.
  const SYSTEMTIME time = DateFromFields(m_values);
  if (!SetLocalTime(&time)) WriteLogLine(L"E: The date and time could not be set.\r\n");
  Sleep(100);
  EndDialog(1);
}

void CDlgDateAndTime::OnCancel() {
  Sleep(100);
  EndDialog(0);
}
