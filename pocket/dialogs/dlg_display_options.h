// What the current map screen draws at each zoom level, and which optimisation route; one
// level or all eight at once ("all zooms" boxes are three-state), with a way back to the
// defaults. Runs on the map screens only (the menu entry refuses the others).
#pragma once
#include "mfc/framework.h"
#include "pocket/dialogs/layer_choice.h"
#include "pocket/dialogs/page_ground.h"

inline constexpr unsigned kIddDisplayOptions = 190;
inline constexpr int IDC_LAYER_ZOOM_LIST = 1186;
inline constexpr int IDC_LAYER_ROUTE_LIST = 1187;
inline constexpr int IDC_LAYER_TITLE = 1188;

class CDlgDisplayOptions : public CDialog {
 public:
  CDlgDisplayOptions();

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  const CLayerChoice& Choice() const { return m_choice; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  // Captions and boxes on the page's ground.
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

 private:
  void ShowChoice();
  void ApplyEnabling();
  void ReadBoxes();
  void ZoomListChanged();

  CLayerChoice m_choice;
  int m_screen = 0;
  int m_currentLevel = 0;
  int m_listPosition = kChoiceAllZooms;
  int m_separators[2] = {};
  CBrush m_ground;
};

// Which contest optimisations the optimisation thread computes.
inline constexpr unsigned kIddOptimizations = 209;
inline constexpr int IDC_OPTI_FIRST = 1288;  // 1288..1292: OLC yo-yo, OLC league, triangle, DMSt yo-yo, AAT
inline constexpr int IDC_OPTI_NOTE = 1215;

class CDlgOptimizations : public CGroundDialog {
 public:
  CDlgOptimizations();
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
};
