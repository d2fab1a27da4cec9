// The thirty info-box kinds. The value is the index into the display's box array and the
// kind a layout placement carries; the order is fixed (the settings file stores kinds as
// these numbers).
#pragma once

enum ThumbType : int {
  ThumbGS = 0,
  ThumbTAS = 1,
  ThumbQNH = 2,
  ThumbTrack = 3,
  ThumbTC = 4,
  ThumbOptiTriangle = 5,
  ThumbOptiOLCjojo = 6,
  ThumbLD = 7,
  ThumbAlt = 8,
  ThumbPlanTask = 9,
  ThumbAverager = 10,
  ThumbTimeGPS = 11,
  ThumbWindGraphic = 12,
  ThumbWindNumeric = 13,
  ThumbGoal = 14,
  ThumbMC = 15,
  ThumbNearestAS = 16,
  ThumbAltRadar = 17,
  ThumbOptiDMStJojo = 18,
  ThumbAltBaro = 19,
  ThumbNextWP = 20,
  ThumbStartGate = 21,
  ThumbAltGPS = 22,
  ThumbQuennet = 23,
  ThumbGoal2 = 24,
  ThumbFlarm = 25,
  ThumbOptiOLCliga = 26,
  ThumbOptiAAT = 27,
  ThumbVOR = 28,
  ThumbETA = 29,
};

inline constexpr int kThumbTypeCount = 30;
