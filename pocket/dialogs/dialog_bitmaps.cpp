#include "pocket/dialogs/dialog_bitmaps.h"

#include <functional>

#include "pocket/core/global_tools.h"
#include "ui/resources.h"

namespace {

// Draws with `draw` on a CDC over the surface the resource is made from.
void RegisterDrawn(UINT id, int width, int height, const std::function<void(CDC&)>& draw) {
  platform::ui::RegisterDrawnBitmap(id, SIZE{width, height}, [&](HDC hdc, int, int) {
    CDC dc;
    dc.Attach(hdc);
    draw(dc);
    dc.Detach();
  });
}

// The symbol of waypoint kind `kind` on the dialog colour.
void DrawKindSymbol(CDC& dc, int kind) {
  const int s = kWaypointKindBitmapSize, size = 10, cx = s / 2, cy = s / 2;
  dc.FillSolidRect(0, 0, s, s, crDialogBackground);
  // Pens and brushes of their own: start-up registers the pictures before the shared ones exist.
  CPen outline(PS_SOLID, 2, RGB(0, 0, 0)), runway(PS_SOLID, 5, RGB(255, 255, 255));
  CBrush blue(RGB(0, 0, 255)), white(RGB(255, 255, 255)), yellow(RGB(255, 255, 0)), green(RGB(0, 255, 0));
  CPen* oldPen = dc.SelectObject(&outline);
  CBrush* oldBrush = nullptr;
  switch (kind) {
    case 0:  // airfield: a filled circle with its runway
      oldBrush = dc.SelectObject(&blue);
      dc.Ellipse(cx - size, cy - size, cx + size, cy + size);
      dc.SelectObject(&runway);
      dc.MoveTo(cx - size + 3, cy + size - 3);
      dc.LineTo(cx + size - 3, cy - size + 3);
      break;
    case 1:  // landing field: an open circle with its strip
      oldBrush = dc.SelectObject(&white);
      dc.Ellipse(cx - size, cy - size, cx + size, cy + size);
      dc.MoveTo(cx - size + 3, cy + size - 3);
      dc.LineTo(cx + size - 3, cy - size + 3);
      break;
    case 2: {  // turn point: a triangle
      oldBrush = dc.SelectObject(&yellow);
      const POINT corners[3] = {{cx, cy - size}, {cx + size, cy + size}, {cx - size, cy + size}};
      dc.Polygon(corners, 3);
      break;
    }
    default:  // landmark: a square
      oldBrush = dc.SelectObject(&green);
      dc.Rectangle(cx - size + 2, cy - size + 2, cx + size - 2, cy + size - 2);
      break;
  }
  if (oldBrush != nullptr) dc.SelectObject(oldBrush);
  if (oldPen != nullptr) dc.SelectObject(oldPen);
}

// An arrow pointing left: a filled head at the left end, a shaft two pixels thick.
void DrawAgoArrow(CDC& dc) {
  const int s = kThermalArrowSize;
  dc.FillSolidRect(0, 0, s, s, RGB(255, 255, 255));
  dc.FillSolidRect(4, s / 2 - 1, s - 4, 2, RGB(0, 0, 0));
  CPen black(PS_SOLID, 1, RGB(0, 0, 0));
  CBrush fill(RGB(0, 0, 0));
  CPen* oldPen = dc.SelectObject(&black);
  CBrush* oldBrush = dc.SelectObject(&fill);
  const POINT head[3] = {{0, s / 2 - 1}, {5, 1}, {5, s - 2}};
  dc.Polygon(head, 3);
  dc.SelectObject(oldBrush);
  if (oldPen != nullptr) dc.SelectObject(oldPen);
}

}  // namespace

void RegisterDialogBitmaps() {
  for (int kind = 0; kind < 4; ++kind)
    RegisterDrawn(IDB_WAYPOINT_KIND0 + kind, kWaypointKindBitmapSize, kWaypointKindBitmapSize,
                  [kind](CDC& dc) { DrawKindSymbol(dc, kind); });
  RegisterDrawn(IDB_THERMAL_AGO_ARROW, kThermalArrowSize, kThermalArrowSize, DrawAgoArrow);
}

BOOL DrawBitmapResource(CDC& dc, UINT id, int x, int y) {
  CBitmap picture;
  if (!picture.LoadBitmap(id)) return FALSE;
  BITMAP size{};
  picture.GetBitmap(&size);
  CDC source;
  source.CreateCompatibleDC(&dc);
  CBitmap* old = source.SelectObject(&picture);
  dc.BitBlt(x, y, size.bmWidth, size.bmHeight, &source, 0, 0, SRCCOPY);
  source.SelectObject(old);
  return TRUE;
}
