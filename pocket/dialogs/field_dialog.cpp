#include "pocket/dialogs/field_dialog.h"

#include "pocket/core/global_tools.h"

CFieldDialog::CFieldDialog(const DialogTemplate* dialogTemplate, CWnd* parent)
    : CFieldPage(dialogTemplate, parent, FieldHighlight::kEachControl, crDialogBackground) {}

CFieldDialog::~CFieldDialog() = default;

int CFieldDialog::FieldAt(CPoint point) {
  const int field = CFieldPage::FieldAt(POINT{point.x, point.y});
  return field >= 0 && FieldSelectable(field) ? field : -1;
}

void CFieldDialog::OnOK() { PauseAndEnd(IDOK); }
void CFieldDialog::OnCancel() { PauseAndEnd(kPageEsc); }

BOOL CFieldDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (const int button = StepButtonOf(id); button >= 0) {
    if (m_selected >= 0) OnStepButton(button);
    return TRUE;
  }
  // Captions and values are notifying statics: a tap on either chooses the field.
  if (HIWORD(wParam) == STN_CLICKED && lParam != 0)
    if (const int field = FieldOfControl(id); field >= 0) {
      SelectSelectable(field);
      return TRUE;
    }
  return CFieldPage::OnCommand(wParam, lParam);
}

void CFieldDialog::OnLButtonDown(UINT flags, CPoint point) {
  CFieldPage::OnLButtonDown(flags, point);
  SelectField(FieldAt(point));
}

BOOL CFieldDialog::OnEraseBkgnd(CDC* dc) {
  FillGround(*dc);
  PaintSelectedField(*dc);
  return TRUE;
}
