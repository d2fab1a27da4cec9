#include "pocket/dialogs/page_ground.h"

#include "pocket/core/global_tools.h"

HBRUSH PageGroundBrush(CDC* dc, UINT ctlColor, CBrush& ground) {
  if (ctlColor != CTLCOLOR_STATIC && ctlColor != CTLCOLOR_DLG && ctlColor != CTLCOLOR_BTN) return nullptr;
  if (ground.GetSafeHandle() == nullptr) ground.CreateSolidBrush(crDialogBackground);
  dc->SetBkColor(crDialogBackground);
  return ground;
}

void FillPageGround(CWnd& page, CDC& dc) {
  RECT client{};
  page.GetClientRect(&client);
  dc.FillSolidRect(&client, crDialogBackground);
}

HBRUSH CGroundDialog::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (const HBRUSH ground = PageGroundBrush(dc, ctlColor, m_ground)) return ground;
  return CDialog::OnCtlColor(dc, wnd, ctlColor);
}
