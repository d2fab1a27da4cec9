// The placeholders of a checklist item, replaced every time the item is shown so that an
// item shows the values its linked settings dialog has just changed.
//
//   placeholder  replaced by
//   %ALT%        QNH altitude of the latest fix in the altitude unit ("%.0f %s"), "N/A" without
//   %/%          a line break
//   %//%         an empty line
//   %QNH%        the QNH ("%.1f hPa"), "N/A" while unknown
//   %POLAR%      the polar's name
//   %MASS%       the take-off mass in the mass unit ("%.0f %s")
//   %BUGS%       the bugs ("%d %")
//   %DATE%       dd.mm.yyyy; English: mm-dd-yyyy
//   %TIME%       hh:mm; English: 12-hour time with "a.m." or "p.m."
#pragma once
#include <functional>

#include "base/base.h"

struct ChecklistValues {
  bool hasAltitude = false;
  double altitude = 0;  // m
  float qnh = 1013.25f;
  CString polar;
  float mass = 0;  // kg
  int bugs = 0;
  SYSTEMTIME now{};
  bool english = false;
  int altitudeUnit = 5;  // rows of the unit table
  int massUnit = 12;
};

CString ExpandChecklistItem(const CString& item, const ChecklistValues& values);

// What the fix store and the QNH give, until those modules connect: altitude (FALSE for
// none) and QNH. Set by the application.
struct ChecklistSources {
  std::function<bool(double& altitude)> altitude;
  std::function<float()> qnh;
};
void SetChecklistSources(ChecklistSources sources);
// The values now: the sources above, the settings (polar, mass, bugs, units, language)
// and the local time.
ChecklistValues CurrentChecklistValues();
