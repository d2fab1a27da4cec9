#include "PDA/qv_connect/src/app/program_icon.h"

#include <mutex>

#include "ui/icons.h"

namespace {

// Our own artwork: a handheld on the left joined by an orange cable to a small flight
// recorder on the right. Coordinates are in 128ths of the side.
void DrawHandheldAndRecorder(HDC dc, int side) {
  platform::ui::ArtPainter art(dc, side);
  art.Fill(RGB(90, 96, 110)).Outline(4, RGB(30, 32, 40)).Rectangle(6, 8, 62, 120);  // the handheld
  art.Fill(RGB(150, 200, 240)).Rectangle(14, 18, 54, 80);                           // its screen
  art.Fill(RGB(60, 64, 74)).Ellipse(26, 90, 42, 106);                               // its button
  art.Outline(8, RGB(240, 140, 20)).Polyline({{62, 100}, {80, 100}, {88, 84}});      // the cable
  art.Fill(RGB(200, 40, 40)).Outline(4, RGB(30, 32, 40)).Rectangle(76, 44, 122, 86); // the recorder
  art.Fill(RGB(250, 230, 120)).Rectangle(84, 52, 114, 66);                          // its display
}

}  // namespace

void RegisterQvProgramIcon() {
  static std::once_flag once;
  std::call_once(once, [] { platform::ui::RegisterDrawnIcon(kQvProgramIcon, DrawHandheldAndRecorder, {32, 16}); });
}
