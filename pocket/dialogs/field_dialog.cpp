#include "pocket/dialogs/field_dialog.h"

#include "pocket/core/global_tools.h"

namespace {
RECT Grown(RECT r) { return RECT{r.left - 3, r.top - 3, r.right + 3, r.bottom + 3}; }
bool Inside(const RECT& r, CPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
}  // namespace

CFieldDialog::CFieldDialog(const DialogTemplate* dialogTemplate, CWnd* parent) : CDialog(dialogTemplate, parent) {
  m_yellow.CreateSolidBrush(kSelectedFieldColour);
  m_background.CreateSolidBrush(crDialogBackground);
}

CFieldDialog::~CFieldDialog() = default;

RECT CFieldDialog::ControlRect(int id) const {
  RECT r{};
  if (CWnd* control = GetDlgItem(id)) {
    control->GetWindowRect(&r);
    ScreenToClient(&r);
  }
  return r;
}

void CFieldDialog::AddField(int captionId, int valueId) {
  m_fields.push_back(Field{captionId, valueId, Grown(ControlRect(captionId)), Grown(ControlRect(valueId))});
}

int CFieldDialog::FieldAt(CPoint point) const {
  for (size_t f = 0; f < m_fields.size(); ++f) {
    if (!Inside(m_fields[f].caption, point) && !Inside(m_fields[f].value, point)) continue;
    CWnd* value = GetDlgItem(m_fields[f].valueId);
    return value != nullptr && value->IsWindowEnabled() ? int(f) : -1;
  }
  return -1;
}

void CFieldDialog::PaintField(int field, CBrush& brush) {
  if (field < 0 || field >= int(m_fields.size()) || m_hWnd == nullptr) return;
  CClientDC dc(this);
  dc.FillRect(&m_fields[field].caption, &brush);
  dc.FillRect(&m_fields[field].value, &brush);
  for (int id : {m_fields[field].captionId, m_fields[field].valueId})
    if (CWnd* control = GetDlgItem(id)) control->Invalidate();
}

void CFieldDialog::SelectField(int field) {
  if (field < -1 || field >= int(m_fields.size())) field = -1;
  const int old = m_selected;
  m_selected = field;
  PaintField(old, m_background);
  PaintField(field, m_yellow);
}

void CFieldDialog::PauseAndEnd(int result) {
  Sleep(100);
  EndDialog(result);
}

void CFieldDialog::OnOK() { PauseAndEnd(IDOK); }
void CFieldDialog::OnCancel() { PauseAndEnd(kPageEsc); }

BOOL CFieldDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id >= IDC_STEP_MINUS && id <= IDC_STEP_PLUS2) {
    if (m_selected >= 0) OnStepButton(id - IDC_STEP_MINUS);
    return TRUE;
  }
  // Captions and values are notifying statics: a tap on either chooses the field.
  for (size_t f = 0; f < m_fields.size(); ++f)
    if ((m_fields[f].valueId == id || m_fields[f].captionId == id) && HIWORD(wParam) == STN_CLICKED && lParam != 0) {
      CWnd* value = GetDlgItem(m_fields[f].valueId);
      SelectField(value != nullptr && value->IsWindowEnabled() ? int(f) : -1);
      return TRUE;
    }
  return CDialog::OnCommand(wParam, lParam);
}

void CFieldDialog::OnLButtonDown(UINT flags, CPoint point) {
  CDialog::OnLButtonDown(flags, point);
  SelectField(FieldAt(point));
}

HBRUSH CFieldDialog::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (m_selected >= 0 && wnd != nullptr && ctlColor == CTLCOLOR_STATIC) {
    const int id = wnd->GetDlgCtrlID();
    if (id == m_fields[m_selected].captionId || id == m_fields[m_selected].valueId) {
      dc->SetBkMode(TRANSPARENT);
      return m_yellow;
    }
  }
  if (ctlColor == CTLCOLOR_STATIC || ctlColor == CTLCOLOR_DLG || ctlColor == CTLCOLOR_BTN) {
    dc->SetBkColor(crDialogBackground);
    return m_background;
  }
  return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

BOOL CFieldDialog::OnEraseBkgnd(CDC* dc) {
  RECT client{};
  GetClientRect(&client);
  dc->FillRect(&client, &m_background);
  if (m_selected >= 0) {
    dc->FillRect(&m_fields[m_selected].caption, &m_yellow);
    dc->FillRect(&m_fields[m_selected].value, &m_yellow);
  }
  return TRUE;
}
