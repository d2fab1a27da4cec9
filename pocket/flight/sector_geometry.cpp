#include "sector_geometry.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "opti_fix_source.h"
#include "pocket/core/geodesy.h"
#include "pocket/core/log_file.h"
#include "task.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// The in-zone test wraps its bearings by 2 pi in single precision, compared against the
// double 2 pi; a bearing on the very edge can fall either side by this.
constexpr double kTwoPiSingle = double(6.2831855f);
constexpr double kBearingLimit = 20.0;

std::atomic<bool> gRangeLogged{false};

// Keeps the wrap loops short for bearings a caller brought from far away; values within
// the limit keep the exact loop arithmetic.
double Tame(double bearing) {
  return std::fabs(bearing) > kBearingLimit ? std::fmod(bearing, kTwoPi) : bearing;
}

// Brings from into [0, 2 pi] and to above from: strictly (to <= from counts a full circle)
// or not (equal bearings stay equal).
void NormaliseBearings(double& from, double& to, bool equalIsFullCircle) {
  from = Tame(from);
  to = Tame(to);
  while (from < 0) from += kTwoPi;
  while (from > kTwoPi) from -= kTwoPi;
  if (equalIsFullCircle) {
    while (to <= from) to += kTwoPi;
  } else {
    while (to < from) to += kTwoPi;
  }
}

double Distance(const double a[2], const double b[2]) { return LegDistance(a[0], a[1], b[0], b[1]); }

// The radii of a zone as a ring: |inner| below outer.
void RingRadii(const SPointCompletion& zone, double& low, double& high) {
  low = std::min(std::fabs(zone.dInner), zone.dOuter);
  high = std::max(std::fabs(zone.dInner), zone.dOuter);
}

struct Candidate {
  double distance;
  double lat, lon;
};

Candidate Corner(const SPointCompletion& zone, const double p[2], double bearing, double radius) {
  const auto [lat, lon] = DestinationPoint(zone.dCentre[0], zone.dCentre[1], radius, bearing);
  const double c[2] = {lat, lon};
  return {Distance(p, c), lat, lon};
}

}  // namespace

void ComputeMapPoints(double lat, double lon, POINT (&points)[kProjectionCount]) {
  CNavDataLinks& links = NavDataLinks();
  for (int p = 0; p < kProjectionCount; ++p) {
    const MapPixel m = links.LatLonToPixel(p, lat, lon);
    points[p] = POINT{LONG(std::lround(m.x)), LONG(std::lround(m.y))};
  }
}

int CylinderTransition(const double centre[2], float radius, const double previous[2], const double current[2]) {
  const int before = Distance(centre, previous) <= radius ? 1 : 0;
  const int now = Distance(centre, current) <= radius ? 1 : 0;
  return before + 2 * now;
}

int boInAAT(const double centre[2], double from, double to, float inner, float outer, const double position[2]) {
  const double d = Distance(centre, position);
  if (inner < 0 && d <= -inner) return 1;
  if (!(std::fabs(from) <= kBearingLimit) || !(std::fabs(to) <= kBearingLimit)) {
    if (!gRangeLogged.exchange(true))
      WriteLogLine(L"E: boInAAT: out-of-range: imax=%d; dTCfrom=%f, dTCto=%f\r\n", OptiFixSource().LastFix(), from,
                   to);
    return 0;
  }
  while (from < 0) from += kTwoPiSingle;
  while (from > kTwoPi) from -= kTwoPiSingle;
  while (to <= from) to += kTwoPiSingle;
  double t = GreatCircleCourse(centre[0], centre[1], position[0], position[1]);
  while (t < from) t += kTwoPiSingle;
  return (from <= t && t <= to && inner <= d && d <= outer) ? 1 : 0;
}

void ResetAatRangeLogForTest() { gRangeLogged = false; }

int SectorTransition(const double centre[2], double from, double to, float inner, float outer,
                     const double previous[2], const double current[2]) {
  return boInAAT(centre, from, to, inner, outer, previous) + 2 * boInAAT(centre, from, to, inner, outer, current);
}

int LineTransition(const double centre[2], double a, float r1, float r2, const double previous[2],
                   const double current[2]) {
  a = Tame(a);
  while (a < 0) a += kTwoPi;
  while (a > kTwoPi) a -= kTwoPi;
  const double b = a + std::numbers::pi;
  auto bearing = [&](const double fix[2]) {
    double t = GreatCircleCourse(centre[0], centre[1], fix[0], fix[1]);
    while (t < a) t += kTwoPi;
    return t;
  };
  const bool before = bearing(previous) <= b;
  const bool now = bearing(current) <= b;
  if (before == now) return before ? kTransitionBoth : kTransitionNone;
  // A crossing counts only within the arm on its side of the centre.
  const double* fix = now ? current : previous;
  const double t = bearing(fix);
  const double arm = t - a <= std::numbers::pi / 2 ? r2 : r1;
  if (Distance(centre, fix) > arm) return kTransitionNone;
  return now ? kTransitionEntering : kTransitionLeaving;
}

// A keyhole zone keeps its negative inner radius here: the disc belongs to the zone in every
// later call too (the route refinement through AAT areas relies on it), so only a plain
// ring has its radii stored back in order.
void ClampToSector(SPointCompletion& zone, const double p[2]) {
  zone.dNearRef[0] = p[0];
  zone.dNearRef[1] = p[1];
  const double d = GreatCircleDistance(zone.dCentre[0], zone.dCentre[1], p[0], p[1]);
  if (!zone.bHasBearings) {
    zone.dNearest[0] = zone.dCentre[0];
    zone.dNearest[1] = zone.dCentre[1];
    zone.dNearestDist = d;
    ComputeMapPoints(zone.dNearest[0], zone.dNearest[1], zone.nearestMap);
    return;
  }
  NormaliseBearings(zone.dFrom, zone.dTo, true);
  const double from = zone.dFrom, to = zone.dTo;
  double t = GreatCircleCourse(zone.dCentre[0], zone.dCentre[1], p[0], p[1]);
  while (t < from) t += kTwoPi;

  const double inner = zone.dInner, outer = zone.dOuter;
  double arc = DBL_MAX, arcRadius = 0;
  if (from <= t && t <= to) {
    if (d >= outer) {
      arc = d - outer, arcRadius = outer;
    } else if (d <= inner) {
      arc = inner - d, arcRadius = inner;
    } else {
      zone.dNearestDist = 0;
      return;
    }
  } else if (inner < 0) {
    if (d < -inner) {
      zone.dNearestDist = 0;
      return;
    }
    arc = d + inner, arcRadius = -inner;
  }
  double low, high;
  RingRadii(zone, low, high);
  if (inner >= 0) zone.dInner = low, zone.dOuter = high;

  Candidate best{DBL_MAX, 0, 0};
  for (const double radial : {from, to}) {
    double along = 0;
    const double cross = CrossTrackDistance(along, d, t, radial);
    if (along >= low && along <= high && std::fabs(cross) < best.distance) {
      const auto [lat, lon] = DestinationPoint(zone.dCentre[0], zone.dCentre[1], along, radial);
      best = {std::fabs(cross), lat, lon};
    }
  }
  for (const double radial : {from, to})
    for (const double radius : {low, high}) {
      const Candidate c = Corner(zone, p, radial, radius);
      if (c.distance < best.distance) best = c;
    }
  if (arc < best.distance) {
    const auto [lat, lon] = DestinationPoint(zone.dCentre[0], zone.dCentre[1], arcRadius, t);
    best = {arc, lat, lon};
  }
  zone.dNearest[0] = best.lat;
  zone.dNearest[1] = best.lon;
  zone.dNearestDist = best.distance;
  ComputeMapPoints(best.lat, best.lon, zone.nearestMap);
}

void FarthestInSector(SPointCompletion& zone, const double p[2]) {
  zone.dFarRef[0] = p[0];
  zone.dFarRef[1] = p[1];
  const double d = GreatCircleDistance(zone.dCentre[0], zone.dCentre[1], p[0], p[1]);
  if (!zone.bHasBearings) {
    zone.dFarthest[0] = zone.dCentre[0];
    zone.dFarthest[1] = zone.dCentre[1];
    zone.dFarthestDist = d;
    ComputeMapPoints(zone.dFarthest[0], zone.dFarthest[1], zone.farthestMap);
    return;
  }
  double from = zone.dFrom, to = zone.dTo;
  NormaliseBearings(from, to, false);
  double t = GreatCircleCourse(p[0], p[1], zone.dCentre[0], zone.dCentre[1]);
  while (t < from) t += kTwoPi;
  double low, high;
  RingRadii(zone, low, high);

  Candidate best{-1, 0, 0};
  for (const double radial : {from, to})
    for (const double radius : {low, high}) {
      const Candidate c = Corner(zone, p, radial, radius);
      if (c.distance > best.distance) best = c;
    }
  if (from <= t && t <= to && high + d > best.distance) {
    const auto [lat, lon] = DestinationPoint(zone.dCentre[0], zone.dCentre[1], high, t);
    best = {high + d, lat, lon};
  }
  zone.dFarthest[0] = best.lat;
  zone.dFarthest[1] = best.lon;
  zone.dFarthestDist = best.distance;
  ComputeMapPoints(best.lat, best.lon, zone.farthestMap);
}

// Dragging an AAT target on the map keeps it inside its area.
void KeepInsideAatArea(const STaskPoint& point, float& lat, float& lon) {
  SPointCompletion zone;
  zone.bHasBearings = 1;
  zone.dCentre[0] = point.zoneLat;
  zone.dCentre[1] = point.zoneLon;
  zone.dFrom = point.from;
  zone.dTo = point.to;
  zone.dInner = point.innerRadius;
  zone.dOuter = point.outerRadius;
  const double p[2] = {lat, lon};
  if (boInAAT(zone.dCentre, zone.dFrom, zone.dTo, point.innerRadius, point.outerRadius, p)) return;
  ClampToSector(zone, p);
  lat = float(zone.dNearest[0]);
  lon = float(zone.dNearest[1]);
}
