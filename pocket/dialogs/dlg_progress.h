// A modeless progress window (template 165): a bar of range 0..upper bound and a text line
// (control 1093) that the caller sets, on the dialog colour. Deleting the object closes the
// window.
#pragma once

#include "mfc/framework.h"
#include "pocket/dialogs/page_ground.h"

class CDlgProgress : public CGroundDialog {
 public:
  explicit CDlgProgress(CWnd* parent, int start = 0, int upperBound = 100);
  ~CDlgProgress() override;

  // Creates the window; 1 when it exists.
  BOOL Create();
  // Moves the bar (kept within 0..upper bound) and repaints it at once.
  void SetPos(int position);
  int GetPos() const { return iPos; }

  BOOL OnInitDialog() override;

 private:
  int iPos = 0;
  int iUpper = 100;
};
