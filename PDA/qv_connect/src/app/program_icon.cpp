#include "PDA/qv_connect/src/app/program_icon.h"

#include <mutex>
#include <vector>

#include "ui/icons.h"

namespace {

// Our own artwork: a handheld on the left joined by an orange cable to a small flight
// recorder on the right. Coordinates are in 128ths of the side.
void DrawHandheldAndRecorder(HDC dc, int side) {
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
  HGDIOBJ oldBrush = SelectObject(dc, brush(RGB(90, 96, 110)));
  HGDIOBJ oldPen = SelectObject(dc, pen(4, RGB(30, 32, 40)));
  Rectangle(dc, at(6), at(8), at(62), at(120));       // the handheld
  SelectObject(dc, brush(RGB(150, 200, 240)));
  Rectangle(dc, at(14), at(18), at(54), at(80));      // its screen
  SelectObject(dc, brush(RGB(60, 64, 74)));
  Ellipse(dc, at(26), at(90), at(42), at(106));       // its button
  SelectObject(dc, pen(8, RGB(240, 140, 20)));
  MoveToEx(dc, at(62), at(100), nullptr);             // the cable
  LineTo(dc, at(80), at(100));
  LineTo(dc, at(88), at(84));
  SelectObject(dc, brush(RGB(200, 40, 40)));
  SelectObject(dc, pen(4, RGB(30, 32, 40)));
  Rectangle(dc, at(76), at(44), at(122), at(86));     // the recorder
  SelectObject(dc, brush(RGB(250, 230, 120)));
  Rectangle(dc, at(84), at(52), at(114), at(66));     // its display
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  for (HGDIOBJ o : made) DeleteObject(o);
}

}  // namespace

void RegisterQvProgramIcon() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::vector<HICON> images{platform::ui::RenderIcon(32, DrawHandheldAndRecorder),
                              platform::ui::RenderIcon(16, DrawHandheldAndRecorder)};
    platform::ui::RegisterIconResource(kQvProgramIcon, images);
    for (HICON image : images) DestroyIcon(image);
  });
}
