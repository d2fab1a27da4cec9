#include "library_icon.h"

#include <mutex>
#include <vector>

namespace {

// Our own artwork: the recorder, a dark box with bevelled top corners and a grey-green display on
// which a red barograph trace climbs, falls and climbs again. Coordinates are in 128ths.
void DrawRecorder(HDC dc, int side) {
  auto at = [side](int v) { return v * side / 128; };
  HBRUSH body = CreateSolidBrush(RGB(52, 56, 64));
  HPEN rim = CreatePen(PS_SOLID, at(4), RGB(150, 156, 168));
  HGDIOBJ oldBrush = SelectObject(dc, body);
  HGDIOBJ oldPen = SelectObject(dc, rim);
  const std::vector<POINT> outline{{12, 34}, {26, 20}, {102, 20}, {116, 34}, {116, 112}, {12, 112}};
  std::vector<POINT> box;
  for (POINT p : outline) box.push_back({at(p.x), at(p.y)});
  Polygon(dc, box.data(), static_cast<int>(box.size()));
  HBRUSH screen = CreateSolidBrush(RGB(196, 214, 176));
  HPEN screenEdge = CreatePen(PS_SOLID, at(2), RGB(20, 24, 28));
  SelectObject(dc, screen);
  SelectObject(dc, screenEdge);
  Rectangle(dc, at(24), at(32), at(104), at(80));
  HPEN trace = CreatePen(PS_SOLID, at(6), RGB(200, 30, 30));
  SelectObject(dc, trace);
  const std::vector<POINT> climb{{30, 72}, {44, 52}, {56, 58}, {68, 44}, {80, 62}, {98, 38}};
  std::vector<POINT> scaled;
  for (POINT p : climb) scaled.push_back({at(p.x), at(p.y)});
  Polyline(dc, scaled.data(), static_cast<int>(scaled.size()));
  HBRUSH key = CreateSolidBrush(RGB(230, 150, 20));
  SelectObject(dc, key);
  SelectObject(dc, GetStockObject(NULL_PEN));
  Ellipse(dc, at(30), at(88), at(50), at(104));  // the two keys
  Ellipse(dc, at(78), at(88), at(98), at(104));
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(body), static_cast<HGDIOBJ>(rim), static_cast<HGDIOBJ>(screen),
                    static_cast<HGDIOBJ>(screenEdge), static_cast<HGDIOBJ>(trace), static_cast<HGDIOBJ>(key)})
    DeleteObject(o);
}

}  // namespace

HICON LoadRecorderIcon() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::vector<HICON> images{platform::ui::RenderIcon(32, DrawRecorder), platform::ui::RenderIcon(16, DrawRecorder)};
    platform::ui::RegisterIconResource(kRecorderIcon, images);
    for (HICON image : images) DestroyIcon(image);
  });
  return LoadIcon(nullptr, MAKEINTRESOURCE(kRecorderIcon));
}
