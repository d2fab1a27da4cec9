#include "pocket/dialogs/wind_grid.h"

#include "pocket/core/number_helpers.h"

RECT WindCellRect(int column, int band, int labelHeight) {
  const int left = kWindCellSize * column;
  const int top = labelHeight / 2 - kWindCellSize * band + 207;
  return RECT{left, top, left + kWindCellSize, top + kWindCellSize};
}

int WindBandAt(int x, int y, int labelHeight, bool manualInForce) {
  if (y < labelHeight / 2) return -1;
  const int row = (y - labelHeight / 2) / kWindCellSize;
  if (row > kWindBands - 1) return -1;
  const bool inColumn = manualInForce ? (x >= kWindCellSize && x <= 2 * kWindCellSize) : (x >= 0 && x <= kWindCellSize);
  return inColumn ? kWindBands - 1 - row : -1;
}

float StepWindDirection(float degrees, float step) {
  SnapToNextMultiple(degrees, step);
  if (degrees < 0) degrees += 360;
  if (degrees >= 360) degrees -= 360;
  RoundDecimalsInPlaceF(degrees, 0);
  return degrees;
}

float StepWindSpeed(float speed, float step) {
  SnapToNextMultiple(speed, step);
  if (speed < 0) speed = 0;
  RoundDecimalsInPlaceF(speed, 0);
  return speed;
}
