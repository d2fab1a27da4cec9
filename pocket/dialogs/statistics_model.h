// What the statistics pages show, computed without drawing: the legs of a route with their
// totals, the thermal chart's scale and bar colours, the circling shares, the thermal
// period and the page order.
#pragma once
#include <cstdint>
#include <vector>

#include "base/cstring.h"
#include "base/wintypes.h"

// One point of a route: position (radians) and fix time (s).
struct RoutePoint {
  double lat;
  double lon;
  int32_t time;
};

// One row of a leg table; the total row has number 0.
struct LegRow {
  int number;
  double km;
  int32_t seconds;
};
// The legs 1 .. n-1 between consecutive points, then the total row. No point or one point:
// only a zero total.
std::vector<LegRow> RouteLegRows(const std::vector<RoutePoint>& points);

// "--:--:--" below one second, else hh:mm:ss.
CString LegTimeText(int32_t seconds);
// The average speed in the unit (a row of the unit table), "--- unit" below one second.
CString LegSpeedText(double km, int32_t seconds, int speedUnit);
// The distance in the unit, "%.1f unit".
CString LegDistanceText(double km, int distanceUnit);

// The thermal period of list entry 0..8: 30 minutes, then 1 to 8 hours.
int32_t ThermalPeriodSeconds(int index);
// Pages 0..2 turned by "<<<" (-1) and ">>>" (+1), round.
int TurnStatisticsPage(int page, int step);

// Pixels per metre of the chart: its height over the altitude span of the thermals shown.
// No span (no thermal, or thermals that gained nothing) gives 0: the bars are then flat.
double ThermalChartScale(float lowest, float highest, int heightPixels);
// A thermal's bar colour: yellow at the average, towards pure red 0.5 m/s below it and pure
// green 0.5 m/s above.
COLORREF ThermalBarColour(float climb, float average);

// Circling shares in per cent: of the time since the soaring start (at most the period), and
// of the circling time by direction. A zero base gives 0.
struct CirclingShares {
  double circling;
  double left;
  double mixed;
  double right;
};
CirclingShares ComputeCirclingShares(int32_t timeLeft, int32_t timeRight, int32_t timeBoth, int32_t sinceSoaringStart,
                                     int32_t period);

// "hh:mm" of a time span, or "h:mm" when the hours begin with 0 (how long ago the oldest
// thermal shown started).
CString AgoText(int32_t seconds);
