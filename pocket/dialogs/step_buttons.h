// The four step buttons of the pages with value fields and the counting of their quick
// presses, shared by the pages and by the window-free rules behind them.
#pragma once
#include "base/wintypes.h"

// Quick repeated presses of a step button on one field make the steps grow.
struct TapCounter {
  int field = -1;
  DWORD tick = 0;
  int count = 0;
  // Counts a press on `field` at `now` (ms): one more when the previous press was on the
  // same field less than 500 ms ago, else 0. Returns the count.
  int Press(int pressedField, DWORD now);
};

// The four step buttons, in control order "-", "+", "- -", "+ +".
enum StepButton { kStepMinus = 0, kStepPlus = 1, kStepMinusMinus = 2, kStepPlusPlus = 3 };
inline bool IsCoarseStep(int button) { return button >= kStepMinusMinus; }
inline bool IsDownStep(int button) { return button == kStepMinus || button == kStepMinusMinus; }
