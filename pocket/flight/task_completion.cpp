#include "task_completion.h"

#include <algorithm>
#include <numbers>

#include "kernel/sync_classes.h"
#include "opti_fix_source.h"
#include "opti_links.h"
#include "opti_lock.h"
#include "optimizations.h"
#include "pocket/core/geodesy.h"
#include "pocket/core/log_file.h"
#include "sector_geometry.h"
#include "task.h"

CTaskCompletion* pgTaskCompletion = nullptr;

namespace {
// The start-gate box shows its time negated while the checker lags further behind.
constexpr int kLagShown = 2;

void TaskPointPosition(const STaskPoint& point, double position[2]) {
  position[0] = point.waypoint.latitude;
  position[1] = point.waypoint.longitude;
}
}  // namespace

CString MinOptimizationErrorText(int reachedFix) {
  CString text;
  text.Format(L"Internal error in CTaskCompletion::MinOptimization(): reached fix %d", reachedFix);
  return text;
}

CTaskCompletion::CTaskCompletion() = default;

int CTaskCompletion::PointCount() const { return pTask ? std::clamp(int(pTask->count), 0, kMaxPoints) : 0; }

void CTaskCompletion::PositionOfFix(int fix, double position[2]) const {
  const IOptiFixSource& fixes = OptiFixSource();
  if (fix < 0 || fix > fixes.LastFix()) {
    position[0] = position[1] = 0;
    return;
  }
  position[0] = fixes.Lat(fix);
  position[1] = fixes.Lon(fix);
}

void CTaskCompletion::SetTask(int n) {
  CSingleLock lock(&gOptiLock, TRUE);
  if (n != -1 && pgTasks && CTasks::Valid(n) && pgTasks->tasks[n].count > 0) {
    pTask = &pgTasks->tasks[n];
    iTask = n;
    Reset();
    return;
  }
  pTask = nullptr;
  iTask = -1;
  pCurrentTaskPoint = pPreviousTaskPoint = nullptr;
  pCurrentRecord = pPreviousRecord = nullptr;
  if (n == -1) igSelectedTask = -1;
}

void CTaskCompletion::Reset() {
  CSingleLock lock(&gOptiLock, TRUE);
  iLastCheck = OptiFixSource().SoaringStart();
  if (iLastCheck < 0) {
    WriteLogLine(L"E: Illegal value for iLastCheck in CTaskCompletion::Reset()!\r\n");
    iLastCheck = 0;
  }
  PositionOfFix(iLastCheck, dPreviousPosition);
  iCurrentPoint = 0;
  iStartPoint = iFinishPoint = -1;
  pPreviousTaskPoint = nullptr;
  pPreviousRecord = nullptr;
  m_errorPosted = false;
  if (pTask) {
    bTaskHasAat = pgTasks->HasAATPoint(iTask);
    const int count = PointCount();
    for (int i = 0; i < count; ++i) {
      const STaskPoint& point = pTask->points[i];
      SPointCompletion& rec = aPoints[i];
      rec.dNearestDist = rec.dFarthestDist = 0;
      rec.bHasBearings = point.zoneKind == kZoneAat ? 1 : 0;
      rec.dInner = point.innerRadius;
      rec.dOuter = point.outerRadius;
      ZoneFromTaskPoint(i);
      // Until the chains say otherwise, both routes pass the zone's centre.
      for (int k = 0; k < 2; ++k) rec.dNearest[k] = rec.dFarthest[k] = rec.dCentre[k];
      rec.iFixBefore = rec.iCrossingFix = rec.iReachedFix = -1;
      rec.bStart = i == 0;
      rec.bFinish = i == count - 1;
    }
    SetCurrentPoint();
    BuildChains();
  } else {
    pCurrentTaskPoint = nullptr;
    pCurrentRecord = nullptr;
  }
  Publish();
  iState = kWaitingForStart;
  dBest = 0;
}

void CTaskCompletion::ZoneFromTaskPoint(int k) {
  const STaskPoint& point = pTask->points[k];
  SPointCompletion& rec = aPoints[k];
  rec.dCentre[0] = point.zoneLat;
  rec.dCentre[1] = point.zoneLon;
  switch (point.zoneKind) {
    case kZoneSector:
      pgTasks->GetSectorEdgesD(rec.dFrom, rec.dTo, point.angle, k, iTask);
      break;
    case kZoneAat:
      rec.dFrom = point.from;
      rec.dTo = point.to;
      break;
    case kZoneLine:
      pgTasks->GetSectorEdgesD(rec.dFrom, rec.dTo, std::numbers::pi, k, iTask);
      break;
    case kZoneFreeLine:
      rec.dFrom = point.angle;
      rec.dTo = point.angle + std::numbers::pi;
      break;
    default:  // cylinders and check points have no bearings
      break;
  }
}

void CTaskCompletion::SetCurrentPoint() {
  if (iCurrentPoint < 0 || iCurrentPoint >= PointCount()) {
    pCurrentTaskPoint = nullptr;
    pCurrentRecord = nullptr;
    return;
  }
  pCurrentTaskPoint = &pTask->points[iCurrentPoint];
  pCurrentRecord = &aPoints[iCurrentPoint];
  dBestNearestDist = DBL_MAX;
  double position[2];
  TaskPointPosition(*pCurrentTaskPoint, position);
  for (int k = 0; k < 2; ++k) pCurrentRecord->dFarRef[k] = pCurrentRecord->dNearRef[k] = position[k];
  pCurrentRecord->dBestLeg = 0;
}

void CTaskCompletion::Advance() {
  pPreviousTaskPoint = pCurrentTaskPoint;
  pPreviousRecord = pCurrentRecord;
  dBest = 0;
  ++iCurrentPoint;
  SetCurrentPoint();
}

void CTaskCompletion::StoreReached(SPointCompletion& record, const double position[2], int32_t time) {
  record.dReached[0] = position[0];
  record.dReached[1] = position[1];
  ComputeMapPoints(position[0], position[1], record.reachedMap);
  record.lReachedTime = time;
}

namespace {
// The transition of a fix pair through a point's zone. Cylinders and check points use the
// outer radius: it is the one radius such a zone has (the inner one is 0).
int Transition(const STaskPoint& point, const SPointCompletion& rec, const double previous[2],
               const double current[2]) {
  switch (point.zoneKind) {
    case kZoneCylinder:
    case kZoneCheckPoint:
      return CylinderTransition(rec.dCentre, point.outerRadius, previous, current);
    case kZoneLine:
    case kZoneFreeLine:
      return LineTransition(rec.dCentre, rec.dFrom, point.innerRadius, point.outerRadius, previous, current);
    case kZoneSector:
    case kZoneAat:
      return SectorTransition(rec.dCentre, rec.dFrom, rec.dTo, point.innerRadius, point.outerRadius, previous,
                              current);
    default:
      return kTransitionNone;
  }
}
}  // namespace

bool CTaskCompletion::CheckPoint(const STaskPoint& point, SPointCompletion& record) {
  const IOptiFixSource& fixes = OptiFixSource();
  const int code = Transition(point, record, dPreviousPosition, dCurrentPosition);
  double position[2];
  if (record.bStart && code == kTransitionLeaving) {
    record.iFixBefore = iLastCheck - 1;
    record.iCrossingFix = iLastCheck;
    if (!bTaskHasAat) {
      // The start counts at the start point, at the time of the last fix before leaving.
      record.iReachedFix = -1;
      TaskPointPosition(point, position);
      StoreReached(record, position, fixes.Time(iLastCheck - 1));
    } else {
      record.iReachedFix = iLastCheck;
      StoreReached(record, dCurrentPosition, fixes.Time(iLastCheck));
    }
    iStartPoint = int32_t(&record - aPoints);
    lStartTime = fixes.Time(iLastCheck);
    fStartAltitude = fixes.GetAltitude(0, iLastCheck, TRUE);
    return true;
  }
  if (record.bFinish && code == kTransitionEntering) {
    record.iFixBefore = iLastCheck - 1;
    record.iCrossingFix = iLastCheck;
    record.iReachedFix = -1;
    TaskPointPosition(point, position);
    StoreReached(record, position, fixes.Time(iLastCheck - 1));
    dBestNearestDist = 0;
    pPreviousTaskPoint = nullptr;
    iFinishPoint = iCurrentPoint;
    return true;
  }
  if (!record.bStart && !record.bFinish && code == kTransitionEntering) {
    record.iFixBefore = record.iReachedFix = iLastCheck;
    StoreReached(record, dCurrentPosition, fixes.Time(iLastCheck));
    return true;
  }
  return false;
}

bool CTaskCompletion::CheckPrevious(const STaskPoint& point, const SPointCompletion& record) {
  if (point.zoneKind != kZoneSector && point.zoneKind != kZoneCylinder && point.zoneKind != kZoneAat) return false;
  return Transition(point, record, dPreviousPosition, dCurrentPosition) == kTransitionBoth;
}

void CTaskCompletion::FollowTarget() {
  COptiLinks& links = OptiLinks();
  if (links.TaskTargetPoint() == iCurrentPoint) links.WpNext();
}

bool CTaskCompletion::CheckNextFix() {
  if (igSelectedTask != iTask) SetTask(igSelectedTask);
  const IOptiFixSource& fixes = OptiFixSource();
  if (!bogOptiRowOn[COptimizations::kAatRow] || !pTask || iLastCheck >= fixes.LastFix() || iFinishPoint != -1)
    return false;
  ++iLastCheck;
  PositionOfFix(iLastCheck, dCurrentPosition);
  switch (iState) {
    case kWaitingForStart:
      if (pCurrentTaskPoint && CheckPoint(*pCurrentTaskPoint, *pCurrentRecord)) {
        FollowTarget();
        Advance();
        iState = kFirstLeg;
      }
      break;
    case kFirstLeg:
      if (pPreviousTaskPoint && CheckPoint(*pPreviousTaskPoint, *pPreviousRecord)) {
        // The start was taken again: the first leg starts afresh.
        dBest = 0;
        dBestNearestDist = DBL_MAX;
      } else if (pCurrentTaskPoint && CheckPoint(*pCurrentTaskPoint, *pCurrentRecord)) {
        if (iFinishPoint != -1) return true;
        FollowTarget();
        Advance();
        iState = kLaterLegs;
        UpdateLeg();
      } else {
        UpdateFirstLeg();
      }
      break;
    default:
      if (pCurrentTaskPoint && CheckPoint(*pCurrentTaskPoint, *pCurrentRecord)) {
        if (iFinishPoint != -1) return true;
        FollowTarget();
        Advance();
      }
      UpdateLeg();
      break;
  }
  dPreviousPosition[0] = dCurrentPosition[0];
  dPreviousPosition[1] = dCurrentPosition[1];
  return true;
}

void CTaskCompletion::Publish() {
  COptiLinks& links = OptiLinks();
  const IOptiFixSource& fixes = OptiFixSource();
  if (iStartPoint == -1) {
    if (links.BoxState(kThumbStartGate) != kThumbStateNoValue) links.SetBoxState(kThumbStartGate, kThumbStateNoValue);
    return;
  }
  if (iFinishPoint != -1 || iLastCheck > fixes.LastFix()) return;
  if (links.BoxState(kThumbStartGate) != kThumbStateShown) links.SetBoxState(kThumbStartGate, kThumbStateRedraw);
  int value = fixes.Time(iLastCheck) - lStartTime;
  if (fixes.LastFix() - iLastCheck > kLagShown) value = -value;
  links.SetBoxInt(kThumbStartGate, value);
}

double CTaskCompletion::AchievedDistance() const {
  if (!pTask || iStartPoint == -1) return 0;
  // Legs into points up to `closed` are final; the current leg adds its best so far.
  const int closed = iFinishPoint != -1 ? iFinishPoint : iCurrentPoint - 2;
  double sum = 0;
  for (int k = 1; k <= closed && k < PointCount(); ++k)
    sum += LegDistance(aPoints[k - 1].dReached[0], aPoints[k - 1].dReached[1], aPoints[k].dReached[0],
                       aPoints[k].dReached[1]);
  return iFinishPoint != -1 ? sum : sum + dBest;
}

void CTaskCompletion::MarkUsedFix() {
  IOptiFixSource& fixes = OptiFixSource();
  const int last = fixes.LastFix();
  auto mark = [&](int i) {
    if (i >= 0 && i <= last) fixes.SetOldIndex(i, i);
  };
  mark(iLastCheck);
  for (int i = 0; i < PointCount(); ++i) {
    mark(aPoints[i].iFixBefore);
    mark(aPoints[i].iCrossingFix);
    mark(aPoints[i].iReachedFix);
  }
}

void CTaskCompletion::RemapFixIndex() {
  const IOptiFixSource& fixes = OptiFixSource();
  for (int n = 0; n <= fixes.LastFix(); ++n) {
    const int o = fixes.OldIndex(n);
    if (o < 0) continue;
    auto remap = [o, n](int32_t& index) {
      if (index == o) index = n;
    };
    remap(iLastCheck);
    for (int i = 0; i < PointCount(); ++i) {
      remap(aPoints[i].iFixBefore);
      remap(aPoints[i].iCrossingFix);
      remap(aPoints[i].iReachedFix);
    }
  }
}
