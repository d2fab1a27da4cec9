#include "rotation_tables.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTurn = 6.283185308;

// Rounded to the nearest whole pixel, halves away from zero.
int Nearest(double v) { return static_cast<int>(std::round(v)); }

}  // namespace

void CRotationTables::Build(int width, int height, int side, int squareStride) {
  iWidth = width;
  iHeight = height;
  apRowStart.assign(size_t(kRotationAngles) * size_t(height), 0);
  aiColumnStep.assign(size_t(kRotationAngles) * size_t(width), 0);
  if (width <= 0 || height <= 0 || side <= 0) return;

  const double h = (side - 1) / 2.0;
  const double left = -(width - 1) / 2.0;  // the left column's offset from the centre
  const double top = (height - 1) / 2.0;
  const int centreRow = height / 2;
  // A source pixel that rounding pushed just past the square is taken from its edge.
  auto address = [&](double x0, double y0, double c, double s) {
    const int x = std::clamp(Nearest(h + x0 * c + y0 * s), 0, side - 1);
    const int y = std::clamp(Nearest(h - (y0 * c - x0 * s)), 0, side - 1);
    return y * squareStride + 3 * x;
  };

  for (int a = 0; a < kRotationAngles; ++a) {
    const double t = kTurn - a * kTurn / 360.0;  // -a degrees
    const double c = std::cos(t), s = std::sin(t);
    int32_t* rows = &apRowStart[size_t(a) * size_t(height)];
    for (int j = 0; j < height; ++j) rows[j] = address(left, top - j, c, s);

    int32_t* steps = &aiColumnStep[size_t(a) * size_t(width)];
    const double centreY = top - centreRow;
    for (int k = 1; k < width; ++k) steps[k] = address(left + k, centreY, c, s) - rows[centreRow];
    for (int k = width - 1; k >= 1; --k) steps[k] -= steps[k - 1] + 2;
  }
}

void CRotationTables::Rotate(int angle, const BYTE* square, BYTE* screen, int screenStride) const {
  if (angle < 0 || angle >= kRotationAngles || iWidth <= 0) return;
  const int32_t* rows = &apRowStart[size_t(angle) * size_t(iHeight)];
  const int32_t* steps = &aiColumnStep[size_t(angle) * size_t(iWidth)];
  for (int j = 0; j < iHeight; ++j) {
    BYTE* to = screen + ptrdiff_t(j) * screenStride;
    const BYTE* from = square + rows[j];
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
    from += 2;
    for (int k = 1; k < iWidth; ++k) {
      from += steps[k];
      to += 3;
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
      from += 2;
    }
  }
}
