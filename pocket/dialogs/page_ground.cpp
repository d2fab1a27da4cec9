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
