// Direct access to the pixels of bitmaps and DCs, the screen surface, and the window DCs
// that the windows layer hands out over it.
#pragma once

#include <vector>

#include "base/dib_pixels.h"
#include "gdi/gdi_types.h"

namespace platform::gdi {

struct DeviceContext;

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
// top-left corner: a window DC, for `window` when given (see ScreenWindows). Released with
// DeleteDC; the surface is not claimed, so several window DCs may draw into the screen at
// once.
HDC CreateSurfaceDC(HBITMAP surface, const RECT& area, HWND window = nullptr);

// What the windows layer tells this layer about the screen, so that a window's drawing
// never reaches the parts of the screen that windows in front of it cover, whichever
// thread draws and whenever the DC was made. Every drawing call through a DC made for a
// window is bracketed by the two calls below, on the drawing thread.
class ScreenWindows {
 public:
  virtual ~ScreenWindows() = default;
  // A call is about to draw for `window` within the screen rectangle `limit`. From here
  // until DrawingEnded no window opens, moves or goes, and no other window draws. Returns
  // false when no window in front covers any of `limit`; otherwise `visible` receives the
  // parts of `limit` that are seen (none for a window that is hidden or gone).
  virtual bool DrawingBegins(HWND window, const RECT& limit, std::vector<RECT>& visible) = 0;
  // The call has drawn: `touched` bounds what it drew (empty for nothing), to be taken
  // only where `visible` (when not null) says the window is seen; `ground` when the window
  // was drawing its ground (its erase).
  virtual void DrawingEnded(HWND window, const RECT& touched, const std::vector<RECT>* visible, bool ground) = 0;
};
// Installs the windows layer's side (once; null removes it: window DCs then draw unclipped).
void SetScreenWindows(ScreenWindows* windows);

// Marks what `hdc` draws from now on as its window's ground, or (false) as its content.
void SetDrawingGround(HDC hdc, bool ground);

// Several drawing calls through one window DC taken as one (an icon drawn pixel by
// pixel): the window's visible parts are worked out once and the screen held still
// throughout. Nothing for other DCs.
class DrawingBatch {
 public:
  explicit DrawingBatch(HDC hdc);
  ~DrawingBatch();
  DrawingBatch(const DrawingBatch&) = delete;
  DrawingBatch& operator=(const DrawingBatch&) = delete;

 private:
  DeviceContext* dc_;
};

// Sets the screen size that GetSystemMetrics and GetDeviceCaps report (240 x 320 unless
// changed); call before the screen surface is first used.
void SetScreenSize(int width, int height);

}  // namespace platform::gdi
