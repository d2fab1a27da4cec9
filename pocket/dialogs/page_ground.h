// The dialog colour as the ground of a page that is a plain dialog: its client area and the
// statics and buttons on it (which would otherwise stand on white).
#pragma once
#include "mfc/framework.h"

// The answer to a control colour request for the page, its statics and its buttons: the
// text ground set and `ground` (made on first use) returned; nullptr for other controls
// (edits, lists), which keep their own colours.
HBRUSH PageGroundBrush(CDC* dc, UINT ctlColor, CBrush& ground);
// The whole client area of `page` in the dialog colour.
void FillPageGround(CWnd& page, CDC& dc);

// A plain dialog that stands on the dialog colour: its ground, statics, check boxes and
// buttons (a dialog left to the platform's default is white).
class CGroundDialog : public CDialog {
 public:
  using CDialog::CDialog;

 protected:
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

 private:
  CBrush m_ground;
};
