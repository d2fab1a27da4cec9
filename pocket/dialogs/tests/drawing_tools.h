// The program's pens, brushes and fixed fonts, made once for the tests that take pictures,
// so that a screenshot shows the dialog as the program draws it.
#pragma once
#include "pocket/core/global_tools.h"

inline void EnsureDrawingTools() {
  static const bool made = [] {
    CreateGlobalPensAndBrushes();
    CreateFixedFonts();
    return true;
  }();
  (void)made;
}
