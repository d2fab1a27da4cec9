// The glide computer's large touch button, drawn by the program: several lines of text in
// a chosen font, centred as a block, and a yellow ground when marked. A dialog attaches it to
// a BS_OWNERDRAW button of its template (SubclassDlgItem) and sets its members directly.
#pragma once
#include "mfc/framework.h"

class COwnerDrawButton : public CButton {
 public:
  static constexpr UINT kDefaultFormat = DT_CENTER | DT_VCENTER | DT_WORDBREAK;  // 21

  int m_marked = 0;
  UINT m_format = kDefaultFormat;
  int m_margin = 5;

  void DrawItem(LPDRAWITEMSTRUCT dis) override;
};

// The rectangle the text is drawn into: with vertical centring, `item` moved in by half the
// room the measured text leaves (out, when the text is taller than the button).
RECT CentredTextRect(const RECT& item, int textHeight);
