// The MacCready dialog's bar without a window: the value range in the pilot's
// vertical-speed unit, the mapping between a value and a bar row, the "-" / "+" steps, the
// rows of the scale lines, and the texts of the figures.
#pragma once
#include <vector>

#include "base/cstring.h"

struct McBar {
  int top = 0;     // the row of `maximum`
  int bottom = 0;  // the row of `minimum`
  float minimum = -0.5f;
  float maximum = 5.0f;

  // The range -0.5 .. 5.0 m/s in the unit with this factor.
  static McBar ForUnit(float factor, int top, int bottom);
  // Row of a value (truncated); values outside the range give rows outside the bar.
  int RowOf(float value) const;
  // Value of a row, one decimal; rows outside the bar give values outside the range.
  float ValueAt(int row) const;
  // "-" and "+": 0.1 down or up while inside the range; no rounding.
  float StepDown(float value) const { return minimum < value ? value - 0.1f : value; }
  float StepUp(float value) const { return value < maximum ? value + 0.1f : value; }
  // Values of the scale lines: the multiples of 0.5 from the first at or above the
  // minimum, below the last at or below the maximum.
  std::vector<float> ScaleValues() const;
};

// A table figure: "%.1f" with a blank and the unit when given, ". / ." when negative.
CString McFigureText(float value, const wchar_t* unit);
