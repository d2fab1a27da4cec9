// Direct access to the pixels of bitmaps and DCs, the screen surface, and the window DCs
// that the windows layer hands out over it.
#pragma once

#include "base/dib_pixels.h"
#include "gdi/gdi_types.h"

namespace platform::gdi {

// 24-bit view of a bitmap's pixels; an empty view for an unknown handle. The view stays
// valid until the bitmap is deleted.
DibPixels PixelsOf(HBITMAP bitmap);
// The pixels a DC draws into (its selected bitmap, or the surface of a window DC).
DibPixels PixelsOf(HDC hdc);

// The device rectangle (surface pixels) that drawing through `hdc` may touch: the
// surface, a window DC's area and the clip; empty for an unknown handle.
RECT DeviceClipOf(HDC hdc);

// A 24-bit bottom-up DIB section of the given size (CreateDIBSection with the header
// filled in); `bits`, when given, receives its pixel memory. NULL for a bad size.
HBITMAP CreateDib24(int width, int height, void** bits = nullptr);

// The screen: one surface of the screen size (GetSystemMetrics), made on first use.
HBITMAP ScreenSurface();

// A DC drawing into `surface` inside `area` only, with logical (0, 0) at the area's
// top-left corner: a window DC. Released with DeleteDC; the surface is not claimed, so
// several window DCs may draw into the screen at once.
HDC CreateSurfaceDC(HBITMAP surface, const RECT& area);

// Sets the screen size that GetSystemMetrics and GetDeviceCaps report (240 x 320 unless
// changed); call before the screen surface is first used.
void SetScreenSize(int width, int height);

}  // namespace platform::gdi
