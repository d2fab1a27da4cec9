#include "pocket/dialogs/climb_maximizer_fields.h"

#include <algorithm>
#include <cmath>

#include "pocket/core/number_helpers.h"

namespace {
constexpr float kAngleSteps[4] = {-1, 1, -5, 5};
constexpr float kRangeSteps[4] = {-0.1f, 0.1f, -1, 1};
}  // namespace

float ClimbAngleShown(float stored) { return 360 - std::fabs(stored) * kRadToDegF; }

float ClimbAngleStored(float shownDegrees, bool withSound) {
  return float((2 * kPi - shownDegrees / kRadToDeg) * (withSound ? 1 : -1));
}

float StepClimbAngle(float degrees, int button) {
  if (button < 0 || button > 3) return degrees;
  SnapToNextMultiple(degrees, kAngleSteps[button]);
  degrees = std::clamp(degrees, 0.0f, 120.0f);
  RoundDecimalsInPlaceF(degrees, 0);
  return degrees;
}

float StepClimbRange(float range, int button, float factor) {
  if (button < 0 || button > 3) return range;
  SnapToNextMultiple(range, kRangeSteps[button]);
  if (range / factor < 1) range = 1 * factor;
  if (range / factor > 20) range = 20 * factor;
  RoundDecimalsInPlaceF(range, 1);
  return range;
}
