#include "zoom_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr double kDefaultFactors[kZoomLevels] = {1, 1, 1, 1, 2, 4, 8, 16};
bool ValidRow(int screen, int level) {
  return screen >= 0 && screen < kMapScreens && level >= 0 && level < kZoomLevels;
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
      SetZoomFactor(screen, level, kDefaultFactors[level]);
      ++mended;
    }
  return mended;
}

void FillProfileZoomRow(int level, BYTE row[kZoomRowBytes]) {
  static constexpr int32_t kLabelSize[kZoomLevels] = {0, 11, 12, 13, 14, 16, 18, 20};
  static constexpr int32_t kSymbolSize[kZoomLevels] = {0, 1, 3, 6, 9, 9, 9, 9};
  static constexpr int32_t kLabelLength[kZoomLevels] = {0, 3, 5, 7, 10, 15, 20, 40};
  level = std::clamp(level, 0, kZoomLevels - 1);
  std::memset(row, 0, kZoomRowBytes);
  const int32_t fields[][2] = {{kZoomLevelOffset, level},
                               {kZoomLabelSizeOffset, kLabelSize[level]},
                               {kZoomTransparentOffset, 1},
                               {kZoomSymbolSizeOffset, kSymbolSize[level]},
                               {kZoomLabelLengthOffset, kLabelLength[level]},
                               {kZoomLabelWeightOffset, level < 2 ? 400 : 700}};
  for (const auto& field : fields) std::memcpy(row + field[0], &field[1], sizeof field[1]);
  const double factor = ScreenZoomFactor(2, level);
  std::memcpy(row + 8, &factor, sizeof factor);
}
