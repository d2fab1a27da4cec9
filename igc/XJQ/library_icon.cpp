#include "igc/XJQ/library_icon.h"

#include <mutex>

#include "ui/icons.h"

namespace xjq {
namespace {

// Our own artwork: a blue seal with a light rim, a white glider seen from above across it
// and a green tick for a flight found genuine. Coordinates are in 128ths of the side.
void DrawSeal(HDC dc, int side) {
  platform::ui::ArtPainter art(dc, side);
  art.Fill(RGB(24, 72, 160)).Outline(6, RGB(190, 210, 240)).Ellipse(6, 6, 122, 122);
  art.Fill(RGB(255, 255, 255)).Outline(1, RGB(255, 255, 255));
  art.Polygon({{14, 52}, {114, 52}, {114, 58}, {14, 58}});  // wing
  art.Polygon({{61, 30}, {67, 30}, {66, 100}, {62, 100}});  // fuselage
  art.Polygon({{50, 94}, {78, 94}, {78, 99}, {50, 99}});    // tailplane
  art.Fill(RGB(40, 170, 60)).Outline(4, RGB(255, 255, 255));
  art.Polygon({{70, 96}, {84, 84}, {96, 98}, {116, 68}, {128, 80}, {96, 122}});
}

}  // namespace

void RegisterLibraryIcon() {
  static std::once_flag once;
  std::call_once(once, [] { platform::ui::RegisterDrawnIcon(kLibraryIcon, DrawSeal, {32}); });
}

}  // namespace xjq
