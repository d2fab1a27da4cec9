// The circling-screen settings without a window: the announcement angle as the pilot sees
// it (degrees before the reference direction) and as it is stored (radians, sign = sound),
// and the steps of the angle and of the climb scale's range.
#pragma once

// Degrees shown for a stored angle: 360 minus its magnitude.
float ClimbAngleShown(float stored);
// The stored angle: 2 pi minus the shown degrees, negative without sound.
float ClimbAngleStored(float shownDegrees, bool withSound);
// Button b (0 "-", 1 "+", 2 "- -", 3 "+ +"): the angle by 1 or 5 degrees within 0..120; the
// range (pilot's unit, factor from m/s) by 0.1 or 1 within 1..20 m/s, one decimal.
float StepClimbAngle(float degrees, int button);
float StepClimbRange(float range, int button, float factor);
