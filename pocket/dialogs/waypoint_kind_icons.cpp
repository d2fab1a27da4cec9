#include "pocket/dialogs/waypoint_kind_icons.h"

namespace {

constexpr COLORREF kTransparent = RGB(192, 192, 192);

void DrawKind(CDC& dc, int kind, int left) {
  const int s = kKindIconSize;
  CPen black(PS_SOLID, 2, RGB(0, 0, 0));
  CPen* old = dc.SelectObject(&black);
  switch (kind) {
    case 0: {  // airport
      CBrush white(RGB(255, 255, 255));
      CBrush* oldBrush = dc.SelectObject(&white);
      dc.Ellipse(left + 4, 4, left + s - 4, s - 4);
      dc.SelectObject(oldBrush);
      dc.MoveTo(left + 2, s - 6);
      dc.LineTo(left + s - 2, 6);
      break;
    }
    case 1: {  // landing field
      CBrush green(RGB(0, 170, 0));
      CBrush* oldBrush = dc.SelectObject(&green);
      dc.Rectangle(left + 3, 7, left + s - 3, s - 7);
      dc.SelectObject(oldBrush);
      break;
    }
    case 2: {  // turnpoint
      CBrush yellow(RGB(255, 220, 0));
      CBrush* oldBrush = dc.SelectObject(&yellow);
      const POINT sector[4] = {{left + 4, s - 4}, {left + 4, 4}, {left + 12, 6}, {left + s - 4, s - 4}};
      dc.Polygon(sector, 4);
      dc.SelectObject(oldBrush);
      dc.MoveTo(left + 4, s - 4);
      dc.LineTo(left + 14, 10);
      dc.LineTo(left + s - 2, 12);
      break;
    }
    default: {  // pass
      CBrush brown(RGB(150, 100, 50));
      CBrush* oldBrush = dc.SelectObject(&brown);
      const POINT hills[5] = {{left + 1, s - 3}, {left + 8, 6}, {left + 13, 13}, {left + 17, 9}, {left + s - 1, s - 3}};
      dc.Polygon(hills, 5);
      dc.SelectObject(oldBrush);
      break;
    }
  }
  dc.SelectObject(old);
}

}  // namespace

BOOL BuildWaypointKindIcons(CImageList& list) {
  if (!list.Create(kKindIconSize, kKindIconSize, ILC_COLOR24 | ILC_MASK, 4, 0)) return FALSE;
  CDC screen;
  screen.Attach(::GetDC(nullptr));
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap strip;
  strip.CreateCompatibleBitmap(&screen, 4 * kKindIconSize, kKindIconSize);
  CBitmap* old = dc.SelectObject(&strip);
  dc.FillSolidRect(0, 0, 4 * kKindIconSize, kKindIconSize, kTransparent);
  for (int kind = 0; kind < 4; ++kind) DrawKind(dc, kind, kind * kKindIconSize);
  dc.SelectObject(old);
  ::ReleaseDC(nullptr, screen.Detach());
  return list.Add(&strip, kTransparent) >= 0;
}
