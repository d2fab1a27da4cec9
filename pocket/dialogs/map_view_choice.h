// The choices of the map-orientation and hot-spot dialogs without their windows: the
// offered zoom factors, the orientation setting, and which map file each zoom level gets
// when the hot-spot choice changes.
#pragma once
#include <vector>

#include "base/cstring.h"

// The offered factors 1/16 .. 16: position i is 0.0625 x 2^i.
inline constexpr int kOfferedZoomFactors = 9;
double OfferedZoomFactor(int position);
// The position whose factor is within 0.001 of `factor`; position 4 (100 %) for any other.
int OfferedZoomPosition(double factor);

// Orientation 0 north, 1 east, 2 south, 3 west, 4 track-up, 5 goal-up; bit 3 lets a tap on
// the lower screen border rotate the map.
inline constexpr int kOrientationRotateByBorder = 8;
int OrientationSetting(int orientation, bool rotateByBorder);

// The map file a zoom level is given.
struct ZoomMapFile {
  CString name;
  int level;
};
// Going from hot-spot level `oldLevel` to `newLevel` (-1: none) with wind region `region`
// (0 N .. 7 NW, 8 all winds): the old level gets its normal map back, the new one the
// region's hot-spot map, in that order.
std::vector<ZoomMapFile> HotspotMapFiles(int oldLevel, int newLevel, int region);
