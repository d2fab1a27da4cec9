// The info page's text without a window: position, date, screen centre, sunrise and
// sunset at the centre, and the device identification.
#pragma once
#include "base/cstring.h"
#include "base/wintypes.h"

struct InfoInputs {
  bool hasFix = false;
  double fixLat = 0, fixLon = 0;        // radians
  double centreLat = 0, centreLon = 0;  // radians
  int year = 0, month = 0, day = 0;
  bool german = false;
  CString sunrise, sunset;  // formatted times
  CString deviceId;
};

CString BuildInfoText(const InfoInputs& in);
