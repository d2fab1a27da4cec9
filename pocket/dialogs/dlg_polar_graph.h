// The glider's speed polar over the whole page: sink downwards against airspeed, banded
// every vertical unit, with the speed grid, the best-glide tangent and its ratio, the clean
// polar at reference mass for comparison, the polar as flown and the type's measured points.
#pragma once
#include "pocket/dialogs/field_dialog.h"

inline constexpr COLORREF kPolarGraphBand = RGB(240, 240, 240);

class CDlgPolarGraph : public CFieldDialog {
 public:
  explicit CDlgPolarGraph(CWnd* parent = nullptr);

 protected:
  void OnPaint() override;
};
