// The wind of the five altitude bands side by side: measured on the left, manual on the
// right. The pilot chooses the column in force, selects bands by tapping or dragging and
// sets the manual direction and speed of the selected bands; OK hands the manual winds and
// the mode to the wind store, the wind boxes and the reachable-waypoint list.
#pragma once
#include "pocket/dialogs/field_dialog.h"
#include "pocket/dialogs/wind_grid.h"

inline constexpr int IDC_WIND_DIR_CAPTION = 1178;
inline constexpr int IDC_WIND_DIR_VALUE = 1009;
inline constexpr int IDC_WIND_SPEED_CAPTION = 1176;
inline constexpr int IDC_WIND_SPEED_VALUE = 1010;
inline constexpr int IDC_WIND_COPY = 1098;

class CDlgWind : public CFieldDialog {
 public:
  explicit CDlgWind(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // (direction rad, speed km/h): bands 0..4 measured, 5..9 manual.
  float m_table[2 * kWindBands][2] = {};
  bool m_manual = false;
  bool m_selectedBand[kWindBands] = {};
  float m_direction = 0;  // degrees
  float m_speed = 0;      // pilot's unit
  int m_labelHeight = 0;

  // Copies measured to manual for the selected bands, or all when none is selected.
  void CopyMeasured();

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnStepButton(int button) override;
  void OnPaint() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;

 private:
  void RefreshTexts();
  void RefreshEnabling();
  void MarkBandAt(CPoint point);
  bool AnySelected() const;
};
