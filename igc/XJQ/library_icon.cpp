#include "igc/XJQ/library_icon.h"

#include <mutex>
#include <vector>

#include "ui/icons.h"

namespace xjq {
namespace {

// Our own artwork: a blue seal with a light rim, a white glider seen from above across it
// and a green tick for a flight found genuine. Coordinates are in 128ths of the side.
void DrawSeal(HDC dc, int side) {
  auto at = [side](int v) { return v * side / 128; };
  auto fill = [&](COLORREF colour, COLORREF edge, int edgeWidth, auto shape) {
    HBRUSH brush = CreateSolidBrush(colour);
    HPEN pen = CreatePen(PS_SOLID, at(edgeWidth), edge);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    shape();
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
  };
  auto polygon = [&](std::initializer_list<POINT> points) {
    std::vector<POINT> scaled;
    for (POINT p : points) scaled.push_back({at(p.x), at(p.y)});
    Polygon(dc, scaled.data(), static_cast<int>(scaled.size()));
  };
  fill(RGB(24, 72, 160), RGB(190, 210, 240), 6, [&] { Ellipse(dc, at(6), at(6), at(122), at(122)); });
  fill(RGB(255, 255, 255), RGB(255, 255, 255), 1, [&] {
    polygon({{14, 52}, {114, 52}, {114, 58}, {14, 58}});      // wing
    polygon({{61, 30}, {67, 30}, {66, 100}, {62, 100}});      // fuselage
    polygon({{50, 94}, {78, 94}, {78, 99}, {50, 99}});        // tailplane
  });
  fill(RGB(40, 170, 60), RGB(255, 255, 255), 4, [&] {
    polygon({{70, 96}, {84, 84}, {96, 98}, {116, 68}, {128, 80}, {96, 122}});
  });
}

}  // namespace

void RegisterLibraryIcon() {
  static std::once_flag once;
  std::call_once(once, [] {
    HICON icon = platform::ui::RenderIcon(32, DrawSeal);
    platform::ui::RegisterIconResource(kLibraryIcon, {icon});
    DestroyIcon(icon);
  });
}

}  // namespace xjq
