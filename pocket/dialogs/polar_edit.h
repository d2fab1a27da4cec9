// The glider and polar dialogs without a window: the steps of the take-off mass and the
// bugs, the coefficient report, the list of polars to choose from, and the axes of the
// polar graph.
#pragma once
#include <vector>

#include "base/cstring.h"
#include "base/wintypes.h"

class CPolar;

// A mass step in the pilot's unit (factor: kg to that unit). The stepped mass is taken
// only while it lies within 0.75 x reference mass and 1.25 x (reference mass + maximum
// ballast); otherwise the shown mass stays. Whole units.
float StepTakeOffMass(float shown, float step, float factor, float referenceMass, float maxBallast);
// Bugs in percent: stepped, kept within 0..100, whole percent.
float StepBugs(float bugs, float step);
// The coefficient report: take-off mass, the fitted a, b, c and the three speed/sink points
// of the type with the sink shown positive downwards.
CString PolarCoefficientText(const CPolar& polar, int massUnit);

// The polars to choose from: every "*.plr.txt" file of `folder` (empty: none) listed under
// its name without ".txt", then every built-in type that can be flown; sorted as the list
// box sorts (case-insensitive).
std::vector<CString> PolarChoices(const CString& folder);

// The polar graph's axes for a client area of `width` x `height` pixels.
struct PolarGraphAxes {
  float vmin = 0, vmax = 0;  // pilot's horizontal-speed unit
  float xScale = 0;          // pixels per speed unit
  float units = 0;           // vertical units shown (pilot's vertical-speed unit)
  float yScale = 0;          // pixels per vertical unit
  int gridStep = 20;         // speed grid

  int X(float v) const;
  int Y(float sink) const;
};
PolarGraphAxes ComputePolarGraphAxes(const CPolar& polar, int width, int height, int speedUnit, int verticalUnit);
// Label of the sink boundary s (1, 2, ...): "100 ft/min" style for the 100 f/m unit.
CString PolarSinkLabel(int s, int verticalUnit);
