// Small painting steps for pictures a program draws in code (its artwork): a rectangle in
// one colour, a shape filled and outlined in one colour, and a colour between two others.
#pragma once

#include <algorithm>

#include "gdi/gdi_api.h"

namespace platform::gdi {

inline void FillColour(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = ::CreateSolidBrush(colour);
  ::FillRect(dc, &r, brush);
  ::DeleteObject(brush);
}

// Runs `shape` (Polygon, Ellipse, ...) with a brush and a one-pixel pen of `colour`.
template <class Shape>
void SolidShape(HDC dc, COLORREF colour, Shape shape) {
  HBRUSH brush = ::CreateSolidBrush(colour);
  HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ oldBrush = ::SelectObject(dc, brush);
  HGDIOBJ oldPen = ::SelectObject(dc, pen);
  shape();
  ::SelectObject(dc, oldBrush);
  ::SelectObject(dc, oldPen);
  ::DeleteObject(brush);
  ::DeleteObject(pen);
}

// `part` of `whole` of the way from `a` to `b`, per channel.
inline COLORREF MixColour(COLORREF a, COLORREF b, int part, int whole) {
  auto channel = [&](int shift) {
    const int from = (a >> shift) & 0xFF, to = (b >> shift) & 0xFF;
    return static_cast<COLORREF>(from + (to - from) * part / std::max(whole, 1)) << shift;
  };
  return channel(0) | channel(8) | channel(16);
}

}  // namespace platform::gdi
