#include "zoom_table.h"

#include <cstring>

namespace {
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
