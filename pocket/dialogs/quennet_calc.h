// The Quennet calculator without a window: its four fields with their steps and limits,
// and the half-second step that compares the ground speed with the airspeed, applies the
// bugged glide ratio and the ballast to the live polar and computes the figures.
#pragma once

class CPolar;

inline constexpr int kQuennetFields = 4;
enum QuennetField { kQuennetIas = 0, kQuennetWind = 1, kQuennetBugLd = 2, kQuennetBallast = 3 };

struct QuennetFigures {
  float ground = 0;      // density-corrected ground speed, pilot's unit
  float bestSpeed = 0;   // km/h
  float glideRatio = 0;  // over ground at bestSpeed
  float windKmh = 0;
};

struct QuennetCalc {
  float value[kQuennetFields] = {};
  int selected = -1;

  // Step button b (0 "-", 1 "+", 2 "- -", 3 "+ +") on the selected field: to the next
  // multiple of the field's step, then its limits, then whole units. Nothing without a
  // selected field.
  void Step(int button);
  // The timer: with IAS selected the wind follows ground minus IAS, otherwise IAS follows
  // ground minus wind (ground in km/h, speedFactor to the pilot's unit); then the polar
  // takes the ballast (massFactor: kg to the pilot's unit) and the glide ratio, and the
  // best glide with that wind is computed.
  QuennetFigures Tick(float groundKmh, float speedFactor, float massFactor, CPolar& polar);
};

// The step of button b (0..3) and the limits of field f.
float QuennetStep(int field, int button);
void QuennetLimits(int field, float& low, float& high);
