// The circling screen's options: how many degrees before the reference direction the
// announcement comes and whether with sound, the climb scale's range, and the yellow ring
// of the average climb.
#pragma once
#include "pocket/dialogs/field_dialog.h"

inline constexpr int IDC_CLIMB_RANGE_VALUE = 1299;
inline constexpr int IDC_CLIMB_RANGE_UNIT = 1300;
inline constexpr int IDC_CLIMB_SOUND = 1295;
inline constexpr int IDC_CLIMB_ANGLE_VALUE = 1296;
inline constexpr int IDC_CLIMB_ANGLE_CAPTION = 1297;
inline constexpr int IDC_CLIMB_RING = 1301;

class CDlgClimbMaximizer : public CFieldDialog {
 public:
  explicit CDlgClimbMaximizer(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  float m_angle = 0;  // degrees before
  float m_range = 0;  // pilot's vertical-speed unit

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnStepButton(int button) override;

 private:
  void SoundChanged();
  void RefreshTexts();
};
