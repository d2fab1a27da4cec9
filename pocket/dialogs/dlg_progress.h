// A modeless progress window (template 165): a bar of range 0..100 and a text line
// (control 1093) that the caller sets. Deleting the object closes the window.
#pragma once

#include "mfc/framework.h"

class CDlgProgress : public CDialog {
 public:
  explicit CDlgProgress(CWnd* parent);
  ~CDlgProgress() override;

  // Creates the window; 1 when it exists.
  BOOL Create();
  // Moves the bar (0..100) and repaints it at once.
  void SetPos(int position);
  int GetPos() const { return iPos; }

  BOOL OnInitDialog() override;

 private:
  int iPos = 0;
};
