// The wind dialog's band grid without a window: where each band's cell lies, which band a
// tap hits, and how the step buttons move the manual direction and speed.
#pragma once
#include "base/wintypes.h"

inline constexpr int kWindBands = 5;
inline constexpr int kWindCellSize = 52;

// Cell of column 0 (measured) or 1 (manual) and band 0 (lowest, at the bottom) to 4;
// `labelHeight` is the height of the altitude labels, which sit on the band boundaries.
RECT WindCellRect(int column, int band, int labelHeight);
// The band under (x, y) in the column in force, -1 for none.
int WindBandAt(int x, int y, int labelHeight, bool manualInForce);
// Direction in degrees: to the next multiple of the step in its direction, kept in
// [0, 360), whole degrees.
float StepWindDirection(float degrees, float step);
// Speed in the pilot's unit: to the next multiple of the step, never below 0, whole units.
float StepWindSpeed(float speed, float step);
