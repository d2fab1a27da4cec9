#include "pocket/app/program_icon.h"

#include <mutex>
#include <vector>

#include "ui/icons.h"

namespace {

// Our own artwork: a glider seen head-on over green hills under a blue sky, in a rounded
// frame. Coordinates are in 128ths of the side.
void DrawGliderOverHills(HDC dc, int side) {
  auto at = [side](int v) { return v * side / 128; };
  std::vector<HGDIOBJ> made;
  auto brush = [&](COLORREF c) {
    made.push_back(CreateSolidBrush(c));
    return made.back();
  };
  auto pen = [&](int width, COLORREF c) {
    made.push_back(CreatePen(PS_SOLID, at(width), c));
    return made.back();
  };
  auto polygon = [&](std::initializer_list<POINT> points) {
    std::vector<POINT> scaled;
    for (POINT p : points) scaled.push_back({at(p.x), at(p.y)});
    Polygon(dc, scaled.data(), static_cast<int>(scaled.size()));
  };
  HGDIOBJ oldBrush = SelectObject(dc, brush(RGB(70, 140, 220)));
  HGDIOBJ oldPen = SelectObject(dc, pen(6, RGB(20, 50, 110)));
  polygon({{20, 4}, {108, 4}, {124, 20}, {124, 108}, {108, 124}, {20, 124}, {4, 108}, {4, 20}});  // sky
  SelectObject(dc, brush(RGB(60, 150, 60)));
  SelectObject(dc, GetStockObject(NULL_PEN));
  polygon({{7, 92}, {36, 74}, {62, 88}, {92, 68}, {121, 86}, {121, 106}, {106, 121}, {22, 121}, {7, 106}});  // hills
  SelectObject(dc, brush(RGB(255, 255, 255)));
  SelectObject(dc, pen(2, RGB(30, 30, 30)));
  polygon({{10, 46}, {60, 54}, {68, 54}, {118, 46}, {118, 50}, {68, 60}, {60, 60}, {10, 50}});  // wings, a slight V
  Ellipse(dc, at(56), at(48), at(72), at(64));                                                  // fuselage
  polygon({{62, 30}, {66, 30}, {66, 50}, {62, 50}});                                             // fin
  polygon({{52, 30}, {76, 30}, {76, 33}, {52, 33}});                                             // tailplane
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  for (HGDIOBJ o : made) DeleteObject(o);
}

}  // namespace

void RegisterProgramIcon() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::vector<HICON> images{platform::ui::RenderIcon(32, DrawGliderOverHills),
                              platform::ui::RenderIcon(16, DrawGliderOverHills)};
    platform::ui::RegisterIconResource(kProgramIcon, images);
    for (HICON image : images) DestroyIcon(image);
  });
}
