#include "Tessaro/src/wizard/WizardArtwork.h"

#include <algorithm>

#include "gdi/gdi_api.h"
#include "ui/resources.h"

namespace {

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = ::CreateSolidBrush(colour);
  ::FillRect(dc, &r, brush);
  ::DeleteObject(brush);
}

// A filled shape in one colour, outline included.
template <class Shape>
void Solid(HDC dc, COLORREF colour, Shape shape) {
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

COLORREF Mix(COLORREF a, COLORREF b, int part, int whole) {
  auto channel = [&](int shift) {
    const int from = (a >> shift) & 0xFF, to = (b >> shift) & 0xFF;
    return static_cast<COLORREF>(from + (to - from) * part / std::max(whole, 1)) << shift;
  };
  return channel(0) | channel(8) | channel(16);
}

// A deep blue sky that lightens towards the horizon, a few clouds, a glider banking across
// it and the green of the land at the bottom.
void DrawStrip(HDC dc, int w, int h) {
  const int horizon = h * 82 / 100;
  for (int y = 0; y < horizon; ++y)
    Fill(dc, RECT{0, y, w, y + 1}, Mix(RGB(18, 52, 128), RGB(170, 205, 240), y, horizon));
  for (int y = horizon; y < h; ++y) Fill(dc, RECT{0, y, w, y + 1}, Mix(RGB(96, 150, 72), RGB(52, 96, 44), y - horizon, h - horizon));
  // Cumulus: overlapping ellipses with flat bases.
  auto cloud = [&](int cx, int cy, int size) {
    Solid(dc, RGB(246, 248, 252), [&] {
      ::Ellipse(dc, cx - size, cy - size / 2, cx + size / 3, cy + size / 3);
      ::Ellipse(dc, cx - size / 2, cy - size, cx + size / 2, cy + size / 3);
      ::Ellipse(dc, cx - size / 4, cy - size * 2 / 3, cx + size, cy + size / 3);
    });
    Fill(dc, RECT{cx - size, cy + size / 6, cx + size, cy + size / 3 + 1}, Mix(RGB(18, 52, 128), RGB(170, 205, 240), cy, horizon));
  };
  cloud(w * 3 / 10, h * 58 / 100, w / 6);
  cloud(w * 3 / 4, h * 68 / 100, w / 8);
  cloud(w * 2 / 3, h * 22 / 100, w / 10);

  // The glider, seen from slightly below, nose to the left: long slender wings, a thin
  // fuselage and a T-tail, in a dark silhouette.
  const int cx = w / 2, cy = h * 36 / 100;
  const int span = w * 9 / 10;
  const COLORREF body = RGB(30, 34, 48);
  Solid(dc, body, [&] {
    const POINT wing[] = {{cx - span / 2, cy - span / 40}, {cx - span / 20, cy - span / 60}, {cx + span / 20, cy - span / 60},
                          {cx + span / 2, cy - span / 16},  {cx + span / 2, cy - span / 22}, {cx + span / 20, cy + span / 40},
                          {cx - span / 20, cy + span / 40}, {cx - span / 2, cy - span / 60}};
    ::Polygon(dc, wing, 8);
    const POINT fuselage[] = {{cx - span / 5, cy}, {cx - span / 7, cy - span / 28}, {cx + span / 12, cy - span / 40},
                              {cx + span / 3, cy - span / 90}, {cx + span / 3, cy + span / 90}, {cx + span / 12, cy + span / 30},
                              {cx - span / 7, cy + span / 30}};
    ::Polygon(dc, fuselage, 7);
    const POINT fin[] = {{cx + span * 3 / 10, cy}, {cx + span * 3 / 10 + span / 30, cy - span / 9},
                         {cx + span / 3 + span / 40, cy - span / 9}, {cx + span / 3, cy}};
    ::Polygon(dc, fin, 4);
    const POINT tailplane[] = {{cx + span * 3 / 10 - span / 14, cy - span / 9 - span / 120},
                               {cx + span / 3 + span / 14, cy - span / 9 - span / 60},
                               {cx + span / 3 + span / 14, cy - span / 9 + span / 120},
                               {cx + span * 3 / 10 - span / 14, cy - span / 9 + span / 90}};
    ::Polygon(dc, tailplane, 4);
  });
  // The canopy catches the light.
  Solid(dc, RGB(120, 160, 200), [&] { ::Ellipse(dc, cx - span / 6, cy - span / 30, cx - span / 12, cy + span / 120); });
}

// A handheld computer: a dark rounded case on white (the transparent colour), a lit screen
// with a few lines of a glide display, and the row of buttons below it.
void DrawHandheld(HDC dc, int w, int h) {
  Fill(dc, RECT{0, 0, w, h}, kHandheldTransparent);
  const int caseW = w * 62 / 100, caseH = h * 94 / 100;
  const int left = (w - caseW) / 2, top = (h - caseH) / 2;
  const int round = std::max(caseW / 8, 2);
  const COLORREF shell = RGB(58, 64, 78);
  Solid(dc, shell, [&] {
    ::Rectangle(dc, left + round, top, left + caseW - round, top + caseH);
    ::Rectangle(dc, left, top + round, left + caseW, top + caseH - round);
    ::Ellipse(dc, left, top, left + 2 * round, top + 2 * round);
    ::Ellipse(dc, left + caseW - 2 * round, top, left + caseW, top + 2 * round);
    ::Ellipse(dc, left, top + caseH - 2 * round, left + 2 * round, top + caseH);
    ::Ellipse(dc, left + caseW - 2 * round, top + caseH - 2 * round, left + caseW, top + caseH);
  });
  const int margin = std::max(caseW / 10, 2);
  const RECT screen{left + margin, top + margin * 2, left + caseW - margin, top + caseH * 68 / 100};
  Fill(dc, screen, RGB(176, 214, 190));
  // A thin map line and a glider mark on the screen.
  const int sw = screen.right - screen.left, sh = screen.bottom - screen.top;
  Solid(dc, RGB(40, 90, 60), [&] {
    const POINT track[] = {{screen.left + sw / 8, screen.bottom - sh / 5}, {screen.left + sw / 2, screen.top + sh / 3},
                           {screen.right - sw / 6, screen.top + sh / 5}};
    ::Polyline(dc, track, 3);
    ::Rectangle(dc, screen.left + sw / 2 - sw / 6, screen.top + sh / 3, screen.left + sw / 2 + sw / 6,
                screen.top + sh / 3 + std::max(sh / 20, 1));
  });
  Fill(dc, RECT{screen.left, screen.bottom - sh / 8, screen.right, screen.bottom}, RGB(40, 90, 60));
  // Buttons: four small ones around a larger round pad.
  const int row = top + caseH * 82 / 100;
  const int pad = std::max(caseW / 7, 2);
  Solid(dc, RGB(150, 156, 170), [&] {
    ::Ellipse(dc, left + caseW / 2 - pad, row - pad, left + caseW / 2 + pad, row + pad);
    for (int i : {1, 2, 6, 7}) {
      const int x = left + caseW * i / 8;
      ::Ellipse(dc, x - pad / 2, row - pad / 2, x + pad / 2, row + pad / 2);
    }
  });
}

}  // namespace

void RegisterWizardArtwork(SIZE stripSize, SIZE handheldSize) {
  platform::ui::RegisterDrawnBitmap(IDB_WIZARD_STRIP, stripSize, DrawStrip);
  platform::ui::RegisterDrawnBitmap(IDB_HANDHELD, handheldSize, DrawHandheld);
}
