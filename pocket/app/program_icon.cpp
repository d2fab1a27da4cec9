#include "pocket/app/program_icon.h"

#include <mutex>

#include "ui/icons.h"

namespace {

// Our own artwork: a glider seen head-on over green hills under a blue sky, in a frame with
// bevelled corners. Coordinates are in 128ths of the side.
void DrawGliderOverHills(HDC dc, int side) {
  platform::ui::ArtPainter art(dc, side);
  art.Fill(RGB(70, 140, 220)).Outline(6, RGB(20, 50, 110));
  art.Polygon({{20, 4}, {108, 4}, {124, 20}, {124, 108}, {108, 124}, {20, 124}, {4, 108}, {4, 20}});  // sky
  art.Fill(RGB(60, 150, 60)).NoOutline();
  art.Polygon({{7, 92}, {36, 74}, {62, 88}, {92, 68}, {121, 86}, {121, 106}, {106, 121}, {22, 121}, {7, 106}});
  art.Fill(RGB(255, 255, 255)).Outline(2, RGB(30, 30, 30));
  art.Polygon({{10, 46}, {60, 54}, {68, 54}, {118, 46}, {118, 50}, {68, 60}, {60, 60}, {10, 50}});  // wings
  art.Ellipse(56, 48, 72, 64);                             // fuselage
  art.Polygon({{62, 30}, {66, 30}, {66, 50}, {62, 50}});  // fin
  art.Polygon({{52, 30}, {76, 30}, {76, 33}, {52, 33}});  // tailplane
}

}  // namespace

void RegisterProgramIcon() {
  static std::once_flag once;
  std::call_once(once, [] { platform::ui::RegisterDrawnIcon(kProgramIcon, DrawGliderOverHills, {32, 16}); });
}
