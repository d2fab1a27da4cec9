#include "zoom_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
bool ValidRow(int screen, int level) {
  return screen >= 0 && screen < kMapScreens && level >= 0 && level < kZoomLevels;
}
void SetRowInt(BYTE* row, int offset, int32_t value) { std::memcpy(row + offset, &value, sizeof value); }
}  // namespace

int GetZoomRowInt(int screen, int level, int offset) {
  if (!ValidRow(screen, level) || offset < 0 || offset > kZoomRowBytes - 4) return 0;
  int32_t value;
  std::memcpy(&value, gZoomRows[screen][level] + offset, sizeof value);
  return value;
}

void SetZoomRowInt(int screen, int level, int offset, int value) {
  if (!ValidRow(screen, level) || offset < 0 || offset > kZoomRowBytes - 4) return;
  const int32_t v = value;
  std::memcpy(gZoomRows[screen][level] + offset, &v, sizeof v);
}

double ScreenZoomFactor(int screen, int level) {
  static constexpr double kProfileFactors[kZoomLevels] = {1.0 / 32, 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2, 1, 2, 4};
  level = std::clamp(level, 0, kZoomLevels - 1);
  if (screen >= 0 && screen < kMapScreens) return GetZoomFactor(screen, level);
  if (screen == 2) return kProfileFactors[level];
  return 1.0;
}

int MendZoomFactors() {
  int mended = 0;
  for (int screen = 0; screen < kMapScreens; ++screen)
    for (int level = 0; level < kZoomLevels; ++level) {
      const double factor = GetZoomFactor(screen, level);
      if (factor > 0 && std::isfinite(factor)) continue;
      SetZoomFactor(screen, level, DefaultMapZoomFactor(level));
      ++mended;
    }
  return mended;
}

void FillProfileZoomRow(int level, BYTE row[kZoomRowBytes]) {
  level = std::clamp(level, 0, kZoomLevels - 1);
  FillDefaultZoomRow(level, ScreenZoomFactor(2, level), row);
  // The widest level shows the wind history without arrows.
  if (level == 0) SetRowInt(row, kZoomSymbolSizeOffset, 0);
}
