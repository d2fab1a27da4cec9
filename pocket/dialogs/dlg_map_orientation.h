// Two small dialogs of the map screens: the orientation of the current map screen with the
// zoom factor of its current level, and the hot-spot map (thermal sources for one wind
// direction) that replaces the raster map at one zoom level.
#pragma once
#include "mfc/framework.h"
#include "pocket/dialogs/page_ground.h"

inline constexpr unsigned kIddMapOrientation = 183;
inline constexpr int IDC_ORIENT_NORTH = 1053;
inline constexpr int IDC_ORIENT_WEST = 1055;
inline constexpr int IDC_ORIENT_EAST = 1057;
inline constexpr int IDC_ORIENT_SOUTH = 1059;
inline constexpr int IDC_ORIENT_TRACK = 1197;
inline constexpr int IDC_ORIENT_GOAL = 1198;
inline constexpr int IDC_ORIENT_ROTATE = 1199;
inline constexpr int IDC_ORIENT_FACTOR = 1188;

class CDlgMapOrientation : public CGroundDialog {
 public:
  CDlgMapOrientation();
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  int m_screen = 0;
};

inline constexpr unsigned kIddHotspots = 181;
inline constexpr int IDC_HOTSPOT_LEVEL = 1186;
// Radio buttons of the wind regions 0 N .. 7 NW, 8 all winds.
extern const int kHotspotRegionButtons[9];

class CDlgHotspots : public CGroundDialog {
 public:
  CDlgHotspots();
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  // Whether the region's hot-spot map can serve the level at that list position; if not,
  // the log and the pilot are told why.
  bool HotspotMapUsable(int region, int listPosition);
};
