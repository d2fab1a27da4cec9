#include "pocket/dialogs/nav_dialog.h"

#include "pocket/core/dialog_helpers.h"
#include "pocket/core/global_tools.h"

CNavDialog::CNavDialog(const DialogTemplate* tmpl)
    : CFieldPage(tmpl, nullptr, FieldHighlight::kEachControl, crDialogBackground) {}

BOOL CNavDialog::OnInitDialog() {
  CFieldPage::OnInitDialog();
  EnterFullScreen(m_hWnd, nullptr);
  m_selected = -1;
  ResetStepPresses();
  MeasureFields();
  ShowFields();
  return TRUE;
}

void CNavDialog::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CFieldPage::OnActivate(state, other, minimized);
  if (state == WA_ACTIVE) EnterFullScreen(m_hWnd, nullptr);
}

void CNavDialog::PressStep(int button) {
  if (m_selected < 0) return;
  OnStep(m_selected, IsCoarseStep(button), !IsDownStep(button), CountStepPress());
  ShowFields();
  Invalidate();
}

BOOL CNavDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (const int button = StepButtonOf(id); button >= 0) {
    PressStep(button);
    return TRUE;
  }
  // A value static or check box, or a caption static, picks its field; the dialog still
  // sees the command.
  if (code == STN_CLICKED || code == BN_CLICKED)
    if (const int field = FieldOfControl(id, code == STN_CLICKED); field >= 0) SelectField(field);
  return CFieldPage::OnCommand(wParam, lParam);
}

void CNavDialog::OnLButtonDown(UINT flags, CPoint point) {
  SelectField(FieldAt(POINT{point.x, point.y}));
  CFieldPage::OnLButtonDown(flags, point);
}

void CNavDialog::OnPaint() {
  CPaintDC dc(this);
  FillGround(dc);
  PaintSelectedField(dc);
}
