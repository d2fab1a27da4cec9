#include "pocket/map/map_icons.h"

#include "gdi/gdi_api.h"
#include "ui/resources.h"

namespace {

constexpr COLORREF kIconBackground = RGB(0, 255, 255);
constexpr SIZE kIconSize{16, 16};

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = ::CreateSolidBrush(colour);
  ::FillRect(dc, &r, brush);
  ::DeleteObject(brush);
}

// A black filled polygon.
void Shape(HDC dc, const POINT* points, int count) {
  HBRUSH brush = ::CreateSolidBrush(RGB(0, 0, 0));
  HGDIOBJ oldBrush = ::SelectObject(dc, brush);
  HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
  ::Polygon(dc, points, count);
  ::SelectObject(dc, oldPen);
  ::SelectObject(dc, oldBrush);
  ::DeleteObject(brush);
}

void DrawArrowUp(HDC dc, int w, int h) {
  Fill(dc, {0, 0, w, h}, kIconBackground);
  const POINT head[3] = {{8, 2}, {14, 9}, {2, 9}};
  Shape(dc, head, 3);
  Fill(dc, {6, 9, 11, 14}, RGB(0, 0, 0));
}

void DrawArrowDown(HDC dc, int w, int h) {
  Fill(dc, {0, 0, w, h}, kIconBackground);
  const POINT head[3] = {{8, 13}, {14, 6}, {2, 6}};
  Shape(dc, head, 3);
  Fill(dc, {6, 2, 11, 7}, RGB(0, 0, 0));
}

// Back to the map: an arrow that turns from the right round to the left.
void DrawReturn(HDC dc, int w, int h) {
  Fill(dc, {0, 0, w, h}, kIconBackground);
  Fill(dc, {11, 3, 14, 10}, RGB(0, 0, 0));   // down the right side
  Fill(dc, {5, 8, 14, 11}, RGB(0, 0, 0));    // along the bottom
  const POINT head[3] = {{1, 9}, {6, 4}, {6, 14}};
  Shape(dc, head, 3);
}

// A padlock: the shackle above a solid body, on the marker's yellow.
void DrawLock(HDC dc, int w, int h) {
  Fill(dc, {0, 0, w, h}, RGB(255, 255, 0));
  Fill(dc, {3, 1, 9, 2}, RGB(0, 0, 0));
  Fill(dc, {3, 1, 4, 6}, RGB(0, 0, 0));
  Fill(dc, {8, 1, 9, 6}, RGB(0, 0, 0));
  Fill(dc, {2, 5, 10, 11}, RGB(0, 0, 0));
  Fill(dc, {5, 7, 7, 9}, RGB(255, 255, 0));  // keyhole
}

}  // namespace

void RegisterMapIcons() {
  platform::ui::RegisterDrawnBitmap(kBitmapReturnIcon, kIconSize, DrawReturn);
  platform::ui::RegisterDrawnBitmap(kBitmapLockMarker, SIZE{12, 12}, DrawLock);
  platform::ui::RegisterDrawnBitmap(kBitmapArrowUp, kIconSize, DrawArrowUp);
  platform::ui::RegisterDrawnBitmap(kBitmapArrowDown, kIconSize, DrawArrowDown);
}
