/*
 * Steps four entered values and, on each tick, turns ground speed into best-glide figures. A step
 * changes only the selected field; the next tick takes IAS or wind as given and works out the
 * other, so the selection decides which one stands. The tick also writes ballast and glide ratio
 * into the caller's polar.
 */
#include "pocket/dialogs/quennet_calc.h"

#include <algorithm>

#include "pocket/core/number_helpers.h"
#include "pocket/flight/polar.h"

namespace {
// "-", "+", "- -", "+ +" per field; the glide ratio takes smaller big steps.
constexpr float kSteps[kQuennetFields][4] = {
    {-1, 1, -10, 10}, {-1, 1, -10, 10}, {-1, 1, -2, 2}, {-1, 1, -10, 10}};
constexpr float kLimits[kQuennetFields][2] = {{60, 300}, {-150, 150}, {6, 80}, {-50, 250}};
}  // namespace

float QuennetStep(int field, int button) { return kSteps[field][button]; }

void QuennetLimits(int field, float& low, float& high) {
  low = kLimits[field][0];
  high = kLimits[field][1];
}

void QuennetCalc::Step(int button) {
  if (selected < 0 || selected >= kQuennetFields || button < 0 || button > 3) return;
  float& v = value[selected];
  SnapToNextMultiple(v, QuennetStep(selected, button));
  // The limits are whole numbers, so the rounding below can't carry the value past them.
  v = std::clamp(v, kLimits[selected][0], kLimits[selected][1]);
  RoundDecimalsInPlaceF(v, 0);
}

QuennetFigures QuennetCalc::Tick(float groundKmh, float speedFactor, float massFactor, CPolar& polar) {
  QuennetFigures figures;
  figures.ground = groundKmh * speedFactor;
  // The subtraction is done in km/h. With a speedFactor of 0.5, 120 km/h over ground and an IAS of
  // 50 leave (120 - 100) * 0.5 = 10 of wind, positive from behind.
  if (selected == kQuennetIas)
    value[kQuennetWind] = (groundKmh - value[kQuennetIas] / speedFactor) * speedFactor;
  else
    value[kQuennetIas] = (groundKmh - value[kQuennetWind] / speedFactor) * speedFactor;
  polar.fTakeOffMass = value[kQuennetBallast] / massFactor + polar.sDesc.mass;
  polar.ScaleToGlideRatio(value[kQuennetBugLd]);
  polar.Recalculate();
  figures.windKmh = value[kQuennetWind] / speedFactor;
  figures.bestSpeed = polar.BestGlideSpeed(figures.windKmh);
  figures.glideRatio = polar.GlideRatioAt(figures.windKmh, figures.bestSpeed);
  return figures;
}
