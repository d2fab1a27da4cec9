#include "library_icon.h"

#include <mutex>

namespace {

// Our own artwork: the recorder, a dark box with bevelled top corners and a grey-green
// display on which a red barograph trace climbs, falls and climbs again, over two keys.
// Coordinates are in 128ths of the side.
void DrawRecorder(HDC dc, int side) {
  platform::ui::ArtPainter art(dc, side);
  art.Fill(RGB(52, 56, 64)).Outline(4, RGB(150, 156, 168));
  art.Polygon({{12, 34}, {26, 20}, {102, 20}, {116, 34}, {116, 112}, {12, 112}});
  art.Fill(RGB(196, 214, 176)).Outline(2, RGB(20, 24, 28)).Rectangle(24, 32, 104, 80);
  art.Outline(6, RGB(200, 30, 30)).Polyline({{30, 72}, {44, 52}, {56, 58}, {68, 44}, {80, 62}, {98, 38}});
  art.Fill(RGB(230, 150, 20)).NoOutline();
  art.Ellipse(30, 88, 50, 104);  // the two keys
  art.Ellipse(78, 88, 98, 104);
}

}  // namespace

HICON LoadRecorderIcon() {
  static std::once_flag once;
  std::call_once(once, [] { platform::ui::RegisterDrawnIcon(kRecorderIcon, DrawRecorder, {32, 16}); });
  return LoadIcon(nullptr, MAKEINTRESOURCE(kRecorderIcon));
}
