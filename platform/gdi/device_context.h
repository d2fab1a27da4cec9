// The state behind an HDC: the surface it draws into, the selected tools, the colours and
// modes, the current position and the clip rectangle.
//
// Logical coordinates are what the caller passes; device coordinates address the surface.
// A memory DC draws into its selected bitmap with both the same. A window DC draws into a
// shared surface (the screen) with its logical origin at the window's top-left corner and
// everything clipped to the window's rectangle and, during each drawing call, to the parts
// of it that no window in front covers (see ScreenWindows in surface.h).
#pragma once

#include <vector>

#include "gdi/gdi_objects.h"
#include "gdi/surface.h"

namespace platform::gdi {

struct DeviceContext {
  bool memory = true;
  BitmapObject* bitmap = nullptr;  // memory DC: the selected bitmap; window DC: the surface
  PenObject* pen = nullptr;
  BrushObject* brush = nullptr;
  FontObject* font = nullptr;
  COLORREF textColour = RGB(0, 0, 0);
  COLORREF bkColour = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int polyFillMode = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  UINT textAlign = TA_LEFT | TA_TOP;
  POINT position{0, 0};  // logical
  POINT origin{0, 0};    // device position of logical (0, 0)
  RECT area{0, 0, 0, 0}; // device rectangle a window DC may touch (window DCs only)
  bool hasClip = false;
  RECT clip{0, 0, 0, 0};  // device coordinates, when hasClip
  HWND window = nullptr;  // a window DC on the screen: the window it draws for
  bool ground = false;    // what it draws now is its window's ground (the erase)

  // While a drawing call runs on a window DC (DrawingCall): the nesting depth, the windows
  // layer asked, whether windows in front cut the window's area into `visible` (device
  // rectangles; none at all for a window that is not seen) with `visibleBox` around them,
  // and the box of what the call drew.
  int calls = 0;
  ScreenWindows* windows = nullptr;
  bool cut = false;
  std::vector<RECT> visible;
  RECT visibleBox{0, 0, 0, 0};
  RECT touched{0, 0, 0, 0};

  // The device rectangle drawing may touch: surface bounds, window area, clip and, while
  // windows in front cut the area, the box around what is seen of it.
  RECT DeviceClip() const;
  // Surface bounds and window area only.
  RECT AreaClip() const;
  // Whether drawing may touch the device pixel (x, y).
  bool Drawable(int x, int y) const;
  // Whether (x, y), known to lie inside the device clip, lies in a part that is seen.
  bool Seen(int x, int y) const {
    if (!cut) return true;
    for (const RECT& part : visible)
      if (x >= part.left && x < part.right && y >= part.top && y < part.bottom) return true;
    return false;
  }
  // Notes a device rectangle as drawn by the running call.
  void Touch(const RECT& r);
  // Calls draw(part) for each part of device rectangle `r` that drawing may touch, and
  // notes it drawn.
  template <class Draw>
  void ForEachDrawable(const RECT& r, Draw&& draw);

  DibPixels Pixels() const { return bitmap ? bitmap->View() : DibPixels{}; }
  bool Mono() const { return bitmap && bitmap->mono; }
};

// One drawing call through a DC: on a window DC it asks the windows layer which parts of
// the window are seen and holds the screen still until the call has drawn (see
// ScreenWindows). Calls nest; only the outermost one asks.
class DrawingCall {
 public:
  explicit DrawingCall(DeviceContext* dc);
  ~DrawingCall();
  DrawingCall(const DrawingCall&) = delete;
  DrawingCall& operator=(const DrawingCall&) = delete;

 private:
  DeviceContext* dc_;
};
void BeginDrawingCall(DeviceContext* dc);
void EndDrawingCall(DeviceContext* dc);

// Builds a DC with the default tools (black pen, white brush, system font).
DeviceContext* NewDeviceContext(bool memory, BitmapObject* surface, const RECT* area);
HDC RegisterDc(DeviceContext* dc);
DeviceContext* LookupDc(HDC hdc);  // null (and ERROR_INVALID_HANDLE) for an unknown handle
BOOL DestroyDc(HDC hdc);

// Rectangle helpers on device rectangles (right and bottom exclusive).
RECT IntersectRects(const RECT& a, const RECT& b);
inline bool EmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
// The box around both; an empty rectangle adds nothing.
RECT UnionRects(const RECT& a, const RECT& b);

template <class Draw>
void DeviceContext::ForEachDrawable(const RECT& r, Draw&& draw) {
  const RECT inside = IntersectRects(r, DeviceClip());
  if (EmptyRect(inside)) return;
  if (!cut) {
    Touch(inside);
    draw(inside);
    return;
  }
  for (const RECT& part : visible) {
    const RECT piece = IntersectRects(inside, part);
    if (EmptyRect(piece)) continue;
    Touch(piece);
    draw(piece);
  }
}

}  // namespace platform::gdi
