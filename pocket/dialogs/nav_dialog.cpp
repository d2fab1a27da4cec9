#include "pocket/dialogs/nav_dialog.h"

#include "base/ticks_time.h"

BOOL CNavDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_selected = -1;
  m_taps = 0;
  m_lastStepField = -1;
  for (Field& f : m_fields) {
    RECT a = ControlRect(f.valueId), b = ControlRect(f.labelId);
    f.rect = RECT{std::min(a.left, b.left) - 3, std::min(a.top, b.top) - 3, std::max(a.right, b.right) + 3,
                  std::max(a.bottom, b.bottom) + 3};
  }
  ShowFields();
  return TRUE;
}

void CNavDialog::Finish(int result) {
  Sleep(100);  // the closing tap must not fall through to the map
  EndDialog(result);
}

RECT CNavDialog::ControlRect(int id) {
  RECT r{};
  if (CWnd* w = GetDlgItem(id)) {
    w->GetWindowRect(&r);
    ScreenToClient(&r);
  }
  return r;
}

void CNavDialog::AddField(int valueId, int labelId) { m_fields.push_back(Field{valueId, labelId, RECT{}}); }

bool CNavDialog::FieldSelectable(int field) {
  CWnd* value = GetDlgItem(m_fields[field].valueId);
  return value != nullptr && value->IsWindowEnabled();
}

void CNavDialog::SelectField(int field) {
  const int next = field >= 0 && field < int(m_fields.size()) && FieldSelectable(field) ? field : -1;
  if (next == m_selected) return;
  m_selected = next;
  Invalidate();
}

void CNavDialog::PressStep(bool coarse, bool up) {
  if (m_selected < 0) return;
  const DWORD now = GetTickCount();
  m_taps = m_selected == m_lastStepField && now - m_lastStepTick <= 500 ? m_taps + 1 : 0;
  m_lastStepField = m_selected;
  m_lastStepTick = now;
  OnStep(m_selected, coarse, up, m_taps);
  ShowFields();
  Invalidate();
}

BOOL CNavDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  switch (id) {
    case IDC_STEP_MINUS: PressStep(false, false); return TRUE;
    case IDC_STEP_PLUS: PressStep(false, true); return TRUE;
    case IDC_STEP_MINUS2: PressStep(true, false); return TRUE;
    case IDC_STEP_PLUS2: PressStep(true, true); return TRUE;
    default: break;
  }
  if (HIWORD(wParam) == STN_CLICKED || HIWORD(wParam) == BN_CLICKED)
    for (int i = 0; i < int(m_fields.size()); ++i)
      if (id == m_fields[i].valueId || (id == m_fields[i].labelId && HIWORD(wParam) == STN_CLICKED)) {
        SelectField(i);
        return CDialog::OnCommand(wParam, lParam);
      }
  return CDialog::OnCommand(wParam, lParam);
}

void CNavDialog::OnLButtonDown(UINT flags, CPoint point) {
  int hit = -1;
  for (int i = 0; i < int(m_fields.size()); ++i)
    if (PtInRect(&m_fields[i].rect, point)) hit = i;
  SelectField(hit);
  CDialog::OnLButtonDown(flags, point);
}

void CNavDialog::OnPaint() {
  CPaintDC dc(this);
  RECT client{};
  GetClientRect(&client);
  dc.FillRect(&client, &m_background);
  if (m_selected >= 0) dc.FillRect(&m_fields[m_selected].rect, &m_yellow);
}

HBRUSH CNavDialog::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (m_selected >= 0 && wnd != nullptr) {
    const int id = wnd->GetDlgCtrlID();
    if (id == m_fields[m_selected].valueId || id == m_fields[m_selected].labelId) {
      dc->SetBkMode(TRANSPARENT);
      dc->SetBkColor(RGB(255, 255, 0));
      return static_cast<HBRUSH>(m_yellow.m_hObject);
    }
  }
  return CDialog::OnCtlColor(dc, wnd, ctlColor);
}
