#include "zoom_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
bool ValidRow(int screen, int level) {
  return screen >= 0 && screen < kScreens && level >= 0 && level < kZoomLevels;
}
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
  if (screen < 0 || screen >= kScreens) return 1.0;
  return GetZoomFactor(screen, std::clamp(level, 0, kZoomLevels - 1));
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
