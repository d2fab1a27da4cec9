/*
 * Turns times, distances and climb values into the texts, scales, colours and shares of the
 * statistics display. The functions keep no state of their own. Units and periods out of range are
 * replaced by valid ones, and a time or span unfit as a divisor gives dashes or zero.
 */
#include "pocket/dialogs/statistics_model.h"

#include <algorithm>
#include <cmath>

#include "pocket/core/geodesy.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"

namespace {

int Unit(int unit) { return unit >= 0 && unit < kUnitCount ? unit : 0; }

}  // namespace

std::vector<LegRow> RouteLegRows(const std::vector<RoutePoint>& points) {
  std::vector<LegRow> rows;
  // The total goes last under number 0. With fewer than two points it is the only row, all zeros.
  LegRow total{0, 0.0, 0};
  for (size_t i = 1; i < points.size(); ++i) {
    const RoutePoint& a = points[i - 1];
    const RoutePoint& b = points[i];
    const LegRow row{static_cast<int>(i), LegDistance(a.lat, a.lon, b.lat, b.lon), b.time - a.time};
    total.km += row.km;
    total.seconds += row.seconds;
    rows.push_back(row);
  }
  rows.push_back(total);
  return rows;
}

CString LegTimeText(int32_t seconds) {
  if (seconds < 1) return CString(L"--:--:--");
  return FormatSeconds(seconds, FALSE);
}

CString LegSpeedText(double km, int32_t seconds, int speedUnit) {
  const int unit = Unit(speedUnit);
  CString text;
  if (seconds < 1)
    text.Format(L"--- %s", gUnitName[unit]);
  else
    text.Format(L"%.1f %s", km * 3600.0 / seconds * gUnitFactor[unit], gUnitName[unit]);
  return text;
}

CString LegDistanceText(double km, int distanceUnit) {
  const int unit = Unit(distanceUnit);
  CString text;
  text.Format(L"%.1f %s", km * gUnitFactor[unit], gUnitName[unit]);
  return text;
}

// Index 0 is half an hour, 3 gives 10800 s, and above 8 it stays at eight hours.
int32_t ThermalPeriodSeconds(int index) { return index <= 0 ? 1800 : std::min(index, 8) * 3600; }

// A C++ remainder keeps its sign: one step back from page 0 gives -1, which the added 3 turns into
// page 2.
int TurnStatisticsPage(int page, int step) { return ((page + step) % 3 + 3) % 3; }

double ThermalChartScale(float lowest, float highest, int heightPixels) {
  const double span = double(highest) - double(lowest);
  // The negated comparison also catches NaN, which `span <= 0` would let through.
  if (!(span > 0) || !std::isfinite(span)) return 0.0;
  return heightPixels / span;
}

COLORREF ThermalBarColour(float climb, float average) {
  // Half a unit from the average already gives the full 255. A climb of 1.25 against 1.5 gives
  // 127, so RGB(255, 128, 0). The cap comes before the cast, since a huge double would not fit an
  // int.
  const int d = static_cast<int>(std::min(255.0, std::fabs(double(climb) - double(average)) * 510.0));
  if (climb < average) return RGB(255, 255 - d, 0);
  return RGB(255 - d, 255, 0);
}

CirclingShares ComputeCirclingShares(int32_t timeLeft, int32_t timeRight, int32_t timeBoth, int32_t sinceSoaringStart,
                                     int32_t period) {
  CirclingShares shares{0, 0, 0, 0};
  const double circling = double(timeLeft) + timeRight + timeBoth;
  // With 300 s left, 200 right and 100 both, 2400 s after the start and a period of 1800, circling
  // is 600 of 1800, or 33.3 %, while left is 300 of the 600, or 50 %.
  const double base = std::min(sinceSoaringStart, period);
  if (base > 0) shares.circling = circling * 100.0 / base;
  if (circling > 0) {
    shares.left = timeLeft * 100.0 / circling;
    shares.mixed = timeBoth * 100.0 / circling;
    shares.right = timeRight * 100.0 / circling;
  }
  return shares;
}

CString AgoText(int32_t seconds) {
  // Adding a day after the first remainder brings negative times into range: -60 becomes 86340.
  const CString full = FormatSeconds(((seconds % 86400) + 86400) % 86400, TRUE);
  const CString hhmm = full.Left(5);
  return hhmm[0] == L'0' ? hhmm.Mid(1) : hhmm;
}
