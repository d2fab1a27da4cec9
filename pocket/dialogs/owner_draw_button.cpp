#include "pocket/dialogs/owner_draw_button.h"

#include "pocket/core/global_tools.h"

RECT CentredTextRect(const RECT& item, int textHeight) {
  const int free = (item.bottom - item.top) - textHeight;
  RECT r = item;
  // An arithmetic shift: negative room widens the rectangle evenly.
  r.top += free >> 1;
  r.bottom -= free >> 1;
  return r;
}

void COwnerDrawButton::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  RECT item = dis->rcItem;
  dc->DrawFrameControl(&item, DFC_BUTTON, DFCS_BUTTONPUSH | ((dis->itemState & ODS_SELECTED) ? DFCS_PUSHED : 0));
  CString text;
  GetWindowText(text);
  const COLORREF oldBack = dc->GetBkColor();
  const COLORREF oldText = dc->SetTextColor(RGB(0, 0, 0));
  // Opaque text: a marked button's characters stand on yellow cells.
  const int oldMode = dc->SetBkMode(OPAQUE);
  CFont* font = GetFont();
  CFont* oldFont = font != nullptr ? dc->SelectObject(font) : nullptr;
  InflateRect(&item, -1, -1);
  dc->FillSolidRect(&item, crDialogBackground);
  // After the fill (which leaves its colour as the text background): the text's ground.
  dc->SetBkColor(m_marked ? RGB(255, 255, 0) : crDialogBackground);
  RECT target = item;
  if (m_format & DT_VCENTER) {
    RECT measure = item;
    InflateRect(&measure, -m_margin, -m_margin);
    dc->DrawText(text, &measure, DT_CALCRECT | DT_WORDBREAK | (m_format & DT_CENTER));
    target = CentredTextRect(item, measure.bottom - measure.top);
  }
  dc->DrawText(text, &target, m_format & ~static_cast<UINT>(DT_VCENTER));
  if (oldFont != nullptr) dc->SelectObject(oldFont);
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBack);
}
