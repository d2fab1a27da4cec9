#include "Tessaro/src/wizard/Gradient.h"

#include "gdi/gdi_api.h"

COLORREF GradientColour(COLORREF from, COLORREF to, int column, int width) {
  if (width <= 1) return from;  // the step would divide by the width
  auto channel = [&](int shift) {
    const double start = (from >> shift) & 0xFF;
    const double end = (to >> shift) & 0xFF;
    return static_cast<COLORREF>(static_cast<int>(start + (end - start) / width * column)) << shift;
  };
  return channel(0) | channel(8) | channel(16);
}

void DrawHorizontalGradient(HDC dc, const RECT& rect, COLORREF from, COLORREF to) {
  const int width = rect.right - rect.left;
  for (int x = 0; x < width; ++x) {
    HBRUSH brush = ::CreateSolidBrush(GradientColour(from, to, x, width));
    const RECT column{rect.left + x, rect.top, rect.left + x + 1, rect.bottom};
    ::FillRect(dc, &column, brush);
    ::DeleteObject(brush);
  }
}
