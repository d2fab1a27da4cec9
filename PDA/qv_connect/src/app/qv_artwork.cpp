#include "PDA/qv_connect/src/app/qv_artwork.h"

#include <algorithm>
#include <cwchar>

#include "gdi/artwork_paint.h"
#include "gdi/gdi_api.h"
#include "ui/resources.h"

namespace {

using platform::gdi::FillColour;
using platform::gdi::MixColour;
using platform::gdi::SolidShape;

void Line(HDC dc, COLORREF colour, int width, int x0, int y0, int x1, int y1) {
  HPEN pen = ::CreatePen(PS_SOLID, width, colour);
  HGDIOBJ old = ::SelectObject(dc, pen);
  ::MoveToEx(dc, x0, y0, nullptr);
  ::LineTo(dc, x1, y1);
  ::SelectObject(dc, old);
  ::DeleteObject(pen);
}

// A rectangle with corners rounded by `r` pixels, in the selected pen and brush.
void RoundBox(HDC dc, const RECT& box, int r) {
  ::Rectangle(dc, box.left + r, box.top, box.right - r, box.bottom);
  ::Rectangle(dc, box.left, box.top + r, box.right, box.bottom - r);
  ::Ellipse(dc, box.left, box.top, box.left + 2 * r, box.top + 2 * r);
  ::Ellipse(dc, box.right - 2 * r, box.top, box.right, box.top + 2 * r);
  ::Ellipse(dc, box.left, box.bottom - 2 * r, box.left + 2 * r, box.bottom);
  ::Ellipse(dc, box.right - 2 * r, box.bottom - 2 * r, box.right, box.bottom);
}


// Small dark triangles, pointing up for ascending and down for descending, each in its own
// 16-pixel cell on the transparent colour.
void DrawSortMarks(HDC dc, int w, int h) {
  FillColour(dc, RECT{0, 0, w, h}, kSortMarkTransparent);
  const int mid = h / 2;
  const COLORREF mark = RGB(72, 72, 96);
  for (int image = 1; image <= 2; ++image) {
    const int cx = image * kSortMarkWidth + kSortMarkWidth / 2;
    const bool up = image == 1;
    const POINT points[] = {{cx - 4, up ? mid + 2 : mid - 2}, {cx + 4, up ? mid + 2 : mid - 2}, {cx, up ? mid - 3 : mid + 3}};
    SolidShape(dc, mark, [&] { ::Polygon(dc, points, 3); });
  }
}

// A sailplane seen from above at (cx, cy), `span` wide: wings, fuselage and tail.
void Glider(HDC dc, int cx, int cy, int span, COLORREF colour) {
  const int half = span / 2;
  SolidShape(dc, colour, [&] {
    const POINT wing[] = {{cx - half, cy + 2}, {cx - 6, cy - 2}, {cx + 6, cy - 2}, {cx + half, cy + 2},
                          {cx + 6, cy + 4}, {cx - 6, cy + 4}};
    ::Polygon(dc, wing, 6);
    const POINT body[] = {{cx - 3, cy - 12}, {cx + 3, cy - 12}, {cx + 2, cy + 34}, {cx - 2, cy + 34}};
    ::Polygon(dc, body, 4);
    const POINT tail[] = {{cx - span / 7, cy + 31}, {cx + span / 7, cy + 31}, {cx + span / 7, cy + 35}, {cx - span / 7, cy + 35}};
    ::Polygon(dc, tail, 4);
  });
}

// A flight recorder (a box with its display) linked by a cable to a handheld under a sky
// with a sailplane, the program's name above.
void DrawAbout(HDC dc, int w, int h) {
  for (int y = 0; y < h; ++y) FillColour(dc, RECT{0, y, w, y + 1}, MixColour(RGB(28, 70, 150), RGB(200, 225, 250), y, h));
  // The sun and a cloud.
  SolidShape(dc, RGB(255, 236, 150), [&] { ::Ellipse(dc, w - 46, 38, w - 16, 68); });
  SolidShape(dc, RGB(250, 251, 253), [&] {
    ::Ellipse(dc, 96, 92, 142, 118);
    ::Ellipse(dc, 116, 80, 162, 116);
    ::Ellipse(dc, 142, 92, 182, 118);
  });
  Glider(dc, w / 2 - 10, 58, 110, RGB(34, 38, 56));

  // The name band.
  FillColour(dc, RECT{0, 0, w, 30}, RGB(16, 40, 96));
  LOGFONT font{};
  font.lfHeight = -15;
  font.lfWeight = FW_BOLD;
  wcscpy(font.lfFaceName, L"Tahoma");
  HFONT bold = ::CreateFontIndirect(&font);
  HGDIOBJ oldFont = ::SelectObject(dc, bold);
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = ::SetTextColor(dc, RGB(255, 255, 255));
  RECT name{0, 0, w, 30};
  ::DrawText(dc, L"pocketSorvane-Connect", -1, &name, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

  // Ground.
  const int ground = h * 70 / 100;
  for (int y = ground; y < h; ++y) FillColour(dc, RECT{0, y, w, y + 1}, MixColour(RGB(104, 160, 80), RGB(56, 100, 48), y - ground, h - ground));

  // The recorder: a grey box with a green display and two keys.
  const RECT box{18, ground - 14, 82, ground + 26};
  SolidShape(dc, RGB(70, 74, 84), [&] { RoundBox(dc, box, 4); });
  FillColour(dc, RECT{box.left + 8, box.top + 7, box.right - 8, box.top + 21}, RGB(150, 200, 140));
  SolidShape(dc, RGB(200, 60, 50), [&] { ::Ellipse(dc, box.left + 12, box.bottom - 12, box.left + 20, box.bottom - 4); });
  SolidShape(dc, RGB(220, 220, 220), [&] { ::Ellipse(dc, box.right - 20, box.bottom - 12, box.right - 12, box.bottom - 4); });

  // The handheld: a dark case with a light screen showing a flight track.
  const RECT hand{w - 74, ground - 40, w - 22, ground + 44};
  SolidShape(dc, RGB(36, 38, 48), [&] { RoundBox(dc, hand, 5); });
  const RECT screen{hand.left + 6, hand.top + 8, hand.right - 6, hand.bottom - 22};
  FillColour(dc, screen, RGB(236, 244, 250));
  const POINT track[] = {{screen.left + 5, screen.bottom - 8}, {screen.left + 14, screen.top + 18}, {screen.left + 24, screen.top + 30},
                         {screen.right - 12, screen.top + 8}, {screen.right - 5, screen.bottom - 14}};
  for (int i = 0; i + 1 < 5; ++i) Line(dc, RGB(200, 40, 40), 2, track[i].x, track[i].y, track[i + 1].x, track[i + 1].y);
  SolidShape(dc, RGB(90, 94, 110), [&] { ::Ellipse(dc, hand.left + 18, hand.bottom - 17, hand.right - 18, hand.bottom - 5); });

  // The cable between them, with small arrows both ways: the data goes up and down.
  const int cableY = ground + 34;
  Line(dc, RGB(30, 30, 30), 3, box.right - 8, box.bottom, box.right - 8, cableY);
  Line(dc, RGB(30, 30, 30), 3, box.right - 8, cableY, hand.left + 6, cableY);
  Line(dc, RGB(30, 30, 30), 3, hand.left + 6, cableY, hand.left + 6, hand.bottom - 10);
  const int mid = (box.right + hand.left) / 2;
  SolidShape(dc, RGB(255, 200, 40), [&] {
    const POINT right[] = {{mid + 4, cableY - 10}, {mid + 14, cableY - 6}, {mid + 4, cableY - 2}};
    ::Polygon(dc, right, 3);
    const POINT left[] = {{mid - 4, cableY + 2}, {mid - 14, cableY + 6}, {mid - 4, cableY + 10}};
    ::Polygon(dc, left, 3);
  });

  ::SetTextColor(dc, oldColour);
  ::SetBkMode(dc, oldMode);
  ::SelectObject(dc, oldFont);
  ::DeleteObject(bold);
}

}  // namespace

void RegisterQvArtwork() {
  platform::ui::RegisterDrawnBitmap(IDB_SORT_MARKS, SIZE{3 * kSortMarkWidth, 12}, DrawSortMarks);
  platform::ui::RegisterDrawnBitmap(IDB_ABOUT_PICTURE, kAboutPictureSize, DrawAbout);
}
