// The MacCready value on a bar the pilot taps or drags, or with "-" / "+", with the speed
// to fly, the cruising speed and the calm-air glide ratio of the chosen value; and whether
// the program optimises the value itself for the map and for the goal.
#pragma once
#include "mfc/framework.h"
#include "pocket/dialogs/mc_bar.h"

inline constexpr int IDC_MC_MINUS = 1114;
inline constexpr int IDC_MC_VALUE = 1116;
inline constexpr int IDC_MC_UNIT = 1121;
inline constexpr int IDC_MC_PLUS = 1115;
inline constexpr int IDC_MC_OPT_MAP = 1005;
inline constexpr int IDC_MC_OPT_GOAL = 1006;

inline constexpr COLORREF kMcBarColour = RGB(0, 0, 255);
inline constexpr COLORREF kMcBarOptimisedColour = RGB(160, 160, 160);

class CDlgMacCready : public CDialog {
 public:
  explicit CDlgMacCready(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  float m_value = 0;  // pilot's vertical-speed unit
  float m_factor = 1;
  McBar m_bar;
  RECT m_barRect{}, m_scaleRect{}, m_textRect{};

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;

 private:
  void Refresh();
  void DrawBar(CDC& dc);
  void DrawFigures(CDC& dc);
  void SetFromRow(int row);
  bool InBar(CPoint p) const;

  BOOL m_goalAtOpen = FALSE;
  CFont m_checkFont;
  CBrush m_background;
};
