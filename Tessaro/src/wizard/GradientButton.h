// An owner-drawn button painted as a horizontal colour gradient with white text: the part
// before a tab in bold at the left, the part after it in the normal font at the right.
#pragma once

#include "mfc/framework.h"

class CGradientButton : public CButton {
 public:
  CGradientButton();
  ~CGradientButton() override;

  void DrawItem(LPDRAWITEMSTRUCT dis) override;

  COLORREF colorFrom = RGB(0, 128, 128);
  COLORREF colorTo = RGB(128, 0, 128);
  COLORREF textColor = RGB(255, 255, 255);

 protected:
  void PreSubclassWindow() override;

 private:
  HFONT boldFont = nullptr;    // owned
  HFONT normalFont = nullptr;  // the default GUI font, not owned
};
