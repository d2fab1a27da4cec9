// The horizontal gradient of the installer's owner-drawn buttons and labels: one pixel
// column at a time from the left edge to the right, each colour channel growing by
// (to - from) / width per column.
#pragma once

#include "gdi/gdi_types.h"

// The colour of `column` (0 = left edge) of a gradient `width` pixels wide. A width of 0 or
// 1 gives `from`: there is no second column to grow towards `to`.
COLORREF GradientColour(COLORREF from, COLORREF to, int column, int width);
// Paints `rect` of `dc` with the gradient; an empty rectangle paints nothing.
void DrawHorizontalGradient(HDC dc, const RECT& rect, COLORREF from, COLORREF to);
