// The task checker's leg figures and the shortest and longest routes through AAT areas.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "opti_fix_source.h"
#include "pocket/core/geodesy.h"
#include "pocket/core/log_file.h"
#include "pocket/core/main_window.h"
#include "pocket/core/number_helpers.h"
#include "sector_geometry.h"
#include "task.h"
#include "task_completion.h"
#include "ui/window_api.h"

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kArcStep = 5 * std::numbers::pi / 180;

double Distance(const double a[2], const double b[2]) { return LegDistance(a[0], a[1], b[0], b[1]); }

void TaskPointPosition(const STaskPoint& point, double position[2]) {
  position[0] = point.waypoint.latitude;
  position[1] = point.waypoint.longitude;
}
}  // namespace

void CTaskCompletion::GetReachedPosition(int k, double position[2]) const {
  position[0] = position[1] = 0;
  if (!pTask || k < 0 || k >= PointCount()) return;
  const STaskPoint& point = pTask->points[k];
  const int last = OptiFixSource().LastFix();
  int fix = -1;
  if (point.zoneKind == kZoneAat) fix = aPoints[k].iReachedFix;
  if (point.zoneKind == kZoneLine) fix = aPoints[k].iCrossingFix;
  // A line or area that was passed without a recorded fix counts at the point itself.
  if (fix >= 0 && fix <= last) {
    PositionOfFix(fix, position);
    return;
  }
  TaskPointPosition(point, position);
}

bool CTaskCompletion::UpdateBest(double value, double legValue) {
  if (!(value > dBest) || !pCurrentRecord) return false;
  const IOptiFixSource& fixes = OptiFixSource();
  SPointCompletion& rec = *pCurrentRecord;
  dBest = value;
  dBestNearestDist = rec.dNearestDist;
  rec.dBestLeg = legValue;
  rec.dReached[0] = dCurrentPosition[0];
  rec.dReached[1] = dCurrentPosition[1];
  for (int p = 0; p < kProjectionCount; ++p)
    rec.reachedMap[p] = POINT{LONG(fixes.MapX(iLastCheck, p)), LONG(fixes.MapY(iLastCheck, p))};
  rec.iReachedFix = iLastCheck;
  std::copy(std::begin(rec.nearestMap), std::end(rec.nearestMap), bestNearestMap);
  return true;
}

void CTaskCompletion::UpdateFirstLeg() {
  if (!pCurrentRecord) return;
  double a[2];
  GetReachedPosition(iCurrentPoint - 1, a);
  ClampToSector(*pCurrentRecord, dCurrentPosition);
  std::copy(std::begin(pCurrentRecord->nearestMap), std::end(pCurrentRecord->nearestMap), currentNearestMap);
  const double progress = std::max(0.0, Distance(a, pCurrentRecord->dNearest) - pCurrentRecord->dNearestDist);
  UpdateBest(progress, progress);
  MinOptimization();
}

void CTaskCompletion::UpdateLeg() {
  if (!pCurrentRecord || !pPreviousTaskPoint || !pPreviousRecord || iCurrentPoint < 2) return;
  SPointCompletion& current = *pCurrentRecord;
  SPointCompletion& previous = *pPreviousRecord;
  const IOptiFixSource& fixes = OptiFixSource();
  double a[2];
  GetReachedPosition(iCurrentPoint - 2, a);
  ClampToSector(current, dCurrentPosition);
  std::copy(std::begin(current.nearestMap), std::end(current.nearestMap), currentNearestMap);
  const bool previousIsArea = pPreviousTaskPoint->zoneKind == kZoneAat;
  if (previousIsArea && CheckPrevious(*pPreviousTaskPoint, previous)) {
    // Still inside the area just reached: its reached point follows the farthest fix.
    const double d = Distance(a, dCurrentPosition);
    if (UpdateBest(d, 0)) {
      previous.dReached[0] = current.dReached[0];
      previous.dReached[1] = current.dReached[1];
      std::copy(std::begin(current.reachedMap), std::end(current.reachedMap), previous.reachedMap);
      previous.iReachedFix = current.iReachedFix;
      previous.lReachedTime = fixes.Time(iLastCheck - 1);
      previous.dBestLeg = d;
    }
  }
  double b[2];
  if (previousIsArea && previous.iReachedFix >= 0 && previous.iReachedFix <= fixes.LastFix())
    PositionOfFix(previous.iReachedFix, b);
  else
    TaskPointPosition(*pPreviousTaskPoint, b);
  const double progress =
      std::max(0.0, Distance(b, current.dNearest) - Distance(dCurrentPosition, current.dNearest));
  UpdateBest(Distance(a, b) + progress, progress);
  MinOptimization();
}

void CTaskCompletion::BuildChains() {
  const int count = PointCount();
  if (count == 0) return;
  SPointCompletion& first = aPoints[0];
  TaskPointPosition(pTask->points[0], first.dNearest);
  first.dFarthest[0] = first.dNearest[0];
  first.dFarthest[1] = first.dNearest[1];
  ComputeMapPoints(first.dNearest[0], first.dNearest[1], first.nearestMap);
  std::copy(std::begin(first.nearestMap), std::end(first.nearestMap), first.farthestMap);
  for (int j = 1; j < count; ++j) {
    ClampToSector(aPoints[j], aPoints[j - 1].dNearest);
    FarthestInSector(aPoints[j], aPoints[j - 1].dFarthest);
  }
  for (int j = 1; j < count - 1; ++j)
    if (aPoints[j].bHasBearings) {
      MinimiseAt(j);
      MaximiseAt(j);
    }
}

// Candidates in a fixed order: the corners at `to`, the inner arc (the part of a keyhole
// circle outside the sector), the corners at `from`, the outer arc, in 5 degree steps.
void CTaskCompletion::RouteThroughArea(int j, const double previous[2], const double next[2], bool longest,
                                       double position[2]) {
  const SPointCompletion& zone = aPoints[j];
  const double from = WrapAngle(zone.dFrom);
  double to = WrapAngle(zone.dTo);
  while (to <= from) to += kTwoPi;  // equal bearings: a full circle
  const double inner = std::fabs(zone.dInner), outer = zone.dOuter;

  double best = longest ? 0.0 : DBL_MAX;
  auto tryPoint = [&](double bearing, double radius) {
    const auto [lat, lon] = DestinationPoint(zone.dCentre[0], zone.dCentre[1], radius, bearing);
    const double c[2] = {lat, lon};
    const double length = Distance(previous, c) + Distance(c, next);
    if (longest ? length > best : length < best) {
      best = length;
      position[0] = lat;
      position[1] = lon;
    }
  };
  position[0] = zone.dCentre[0];
  position[1] = zone.dCentre[1];
  tryPoint(to, outer);
  tryPoint(to, inner);
  if (zone.dInner < 0) {
    for (double b = to + kArcStep; b < from + kTwoPi; b += kArcStep) tryPoint(b, inner);
  } else if (inner > 0) {  // an inner radius of 0 is the centre at every bearing
    for (double b = to - kArcStep; b > from; b -= kArcStep) tryPoint(b, inner);
  }
  tryPoint(from, inner);
  tryPoint(from, outer);
  for (double b = from + kArcStep; b < to; b += kArcStep) tryPoint(b, outer);
}

void CTaskCompletion::MinimiseAt(int j) {
  if (j < 1 || j + 1 >= PointCount()) return;
  SPointCompletion& zone = aPoints[j];
  SPointCompletion& after = aPoints[j + 1];
  const double* previous = aPoints[j - 1].dNearest;
  const double* next = after.dNearest;
  zone.dFarRef[0] = previous[0];
  zone.dFarRef[1] = previous[1];
  double w[2];
  RouteThroughArea(j, previous, next, false, w);
  zone.dNearest[0] = w[0];
  zone.dNearest[1] = w[1];
  ComputeMapPoints(w[0], w[1], zone.nearestMap);
  zone.dNearestDist = Distance(previous, w);
  after.dNearestDist = Distance(w, next);
  after.dFarRef[0] = w[0];
  after.dFarRef[1] = w[1];
}

void CTaskCompletion::MaximiseAt(int j) {
  if (j < 1 || j + 1 >= PointCount()) return;
  SPointCompletion& zone = aPoints[j];
  SPointCompletion& after = aPoints[j + 1];
  const double* previous = aPoints[j - 1].dFarthest;
  const double* next = after.dFarthest;
  double w[2];
  RouteThroughArea(j, previous, next, true, w);
  zone.dFarthest[0] = w[0];
  zone.dFarthest[1] = w[1];
  ComputeMapPoints(w[0], w[1], zone.farthestMap);
  zone.dFarthestDist = Distance(previous, w);
  after.dFarthestDist = Distance(w, next);
}

void CTaskCompletion::MinOptimization() {
  if (!pCurrentRecord || !pCurrentTaskPoint || pCurrentTaskPoint->zoneKind != kZoneAat) return;
  SPointCompletion& zone = *pCurrentRecord;
  const int fix = zone.iReachedFix;
  if (fix < -1 || fix > OptiFixSource().LastFix()) {
    // The refinement goes on from the unchanged nearest point. The message is shown by the
    // main window: this thread holds gOptiLock and must not wait for a user.
    if (!m_errorPosted) {
      m_errorPosted = true;
      WriteLogLine(L"E: %s\r\n", MinOptimizationErrorText(fix).GetString());
      if (pgMainWnd) PostMessage(pgMainWnd, WM_COMMAND, kCommandOptiInternalError, LPARAM(fix));
    }
  } else if (fix >= 0) {
    PositionOfFix(fix, zone.dNearest);
  } else if (pPreviousTaskPoint) {
    TaskPointPosition(*pPreviousTaskPoint, zone.dNearest);
  }
  ComputeMapPoints(zone.dNearest[0], zone.dNearest[1], zone.nearestMap);
  for (int i = iCurrentPoint; i < PointCount() - 1; ++i)
    if (aPoints[i].bHasBearings) MinimiseAt(i);
}
