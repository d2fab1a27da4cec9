#include "pocket/dialogs/map_view_choice.h"

#include <cmath>

#include "pocket/core/data_folders.h"

double OfferedZoomFactor(int position) { return 0.0625 * std::ldexp(1.0, position); }

int OfferedZoomPosition(double factor) {
  for (int position = 0; position < kOfferedZoomFactors; ++position)
    if (std::fabs(OfferedZoomFactor(position) - factor) <= 0.001) return position;
  return 4;
}

int OrientationSetting(int orientation, bool rotateByBorder) {
  return (orientation & 7) | (rotateByBorder ? kOrientationRotateByBorder : 0);
}

std::vector<ZoomMapFile> HotspotMapFiles(int oldLevel, int newLevel, int region) {
  std::vector<ZoomMapFile> files;
  if (oldLevel >= 0) {
    CString normal;
    normal.Format(L"pSorvane%d.map", oldLevel);
    files.push_back({normal, oldLevel});
  }
  if (newLevel >= 0) files.push_back({GetRegionMapName(region >= 0 && region <= 8 ? region : 0), newLevel});
  return files;
}
