#include "task.h"

#include <cmath>

#include "pocket/core/core_messages.h"
#include "pocket/core/geodesy.h"
#include "pocket/core/log_file.h"
#include "pocket/core/number_helpers.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/shared_helpers.h"
#include "pocket/core/text_format.h"
#include "task_links.h"

CTasks* pgTasks = nullptr;
int igSelectedTask = -1;

namespace {
constexpr float kPiF = 3.14159265f;

CTaskLinks gDefaultTaskLinks;
CTaskLinks* gTaskLinks = nullptr;

double Course(const SWaypoint& a, const SWaypoint& b) {
  return GreatCircleCourse(a.latitude, a.longitude, b.latitude, b.longitude);
}
double Distance(const SWaypoint& a, const SWaypoint& b) {
  return GreatCircleDistance(a.latitude, a.longitude, b.latitude, b.longitude);
}
bool SamePosition(const SWaypoint& a, const SWaypoint& b) {
  return a.latitude == b.latitude && a.longitude == b.longitude;
}
}  // namespace

CTaskLinks& TaskLinks() { return gTaskLinks ? *gTaskLinks : gDefaultTaskLinks; }
void SetTaskLinks(CTaskLinks* links) { gTaskLinks = links; }

int GetActiveTaskIndex() {
  if (!pgTasks) return -1;
  const int t = pgTasks->iCurrent;
  if (t >= 1 && t <= CTasks::kLastList) return t;
  if (t >= CTasks::kFirstGoal && t < CTasks::kTasks) return TaskLinks().GoalReference(t - CTasks::kFirstGoal);
  return -1;
}

void SetZoneDefaults(STaskPoint& p, int kind, float bearing1, float bearing2) {
  p.zoneKind = uint8_t(kind);
  switch (kind) {
    case kZoneSector:
      p.innerRadius = 0, p.outerRadius = 5, p.angle = kPiF / 2, p.open = 0;
      break;
    case kZoneCylinder:
      p.innerRadius = 0, p.outerRadius = 0.5f, p.angle = 0, p.open = 0;
      break;
    case kZoneAat: {
      // Ten of the distance unit the pilot has chosen.
      const int unit = gUnitChoice[2];
      const double factor = unit >= 0 && unit < kUnitCount ? gUnitFactor[unit] : 1.0;
      p.innerRadius = 0, p.outerRadius = float(10 / factor), p.angle = 0, p.open = 0;
      break;
    }
    case kZoneLine:
      p.innerRadius = 10, p.outerRadius = 10, p.angle = 0, p.open = 1;
      break;
    case kZoneFreeLine: {
      float a = (bearing1 + bearing2) * 0.5f + kPiF / 2;
      if (a >= 6.2831855f) a -= 6.2831855f;
      p.innerRadius = 10, p.outerRadius = 20, p.angle = a, p.open = 1;
      break;
    }
    case kZoneCheckPoint:
      p.innerRadius = 0, p.outerRadius = 1, p.angle = 0, p.open = 0;
      break;
    default:
      return;
  }
  p.from = 0;
  p.to = 0;
  p.curved = 0;
}

CTasks::CTasks() { ClearAll(); }

void CTasks::ClearAll() {
  for (int n = 0; n < kTasks; ++n) ClearTask(n);
  iNextFree = 1;
  iCurrent = 0;
  igSelectedTask = -1;
}

void CTasks::ClearTask(int n) {
  if (!Valid(n)) return;
  STask& t = tasks[n];
  t.name.Empty();
  t.count = 0;
  t.current = 0;
  t.goal = 0;
  t.closed = 0;
  t.turnCount = 0;
  for (auto& pos : t.turnPos) pos[0] = pos[1] = 0;
  for (auto& k : t.turnToPoint) k = 0;
  for (auto& k : t.pointToTurn) k = 0;
  t.distanceToFinish[0] = 0;
  t.legCourse[0] = 0;
  t.legShare[0] = 0;
  t.triangleDistance = t.longTaskDistance = t.turnDistance = 0;
  t.reserved[0] = t.reserved[1] = 0;
  t.fai = 0;
  for (int i = 0; i < STask::kMaxPoints; ++i) InitPoint(i, kZoneSector, n);
}

void CTasks::InitPoint(int i, int kind, int n) {
  if (!Valid(n) || i < 0 || i >= STask::kMaxPoints) return;
  STaskPoint& p = tasks[n].points[i];
  p.open = p.curved = p.locked = 0;
  SetZoneDefaults(p, kind, -1, -1);
  p.zoneLat = p.zoneLon = 0;
  for (MapPixel& m : p.zoneProjected) m = MapPixel{0, 0};
  ResetPointWaypoint(i, n);
  p.index = int16_t(i);
  TaskLinks().ClearPointCompletion(i);
}

void CTasks::ResetPointWaypoint(int i, int n) {
  STaskPoint& p = tasks[n].points[i];
  SetPointPosition(p, nullptr);
  p.waypoint.name.Empty();
}

void CTasks::SetPointPosition(STaskPoint& p, const float* position) {
  SWaypoint& w = p.waypoint;
  w.kind = 5;
  w.runwayDirection = -1;
  w.frequency = 0;
  w.number = -1;
  w.turnpoint = 0;
  w.name = L"qv";
  if (!position) {
    w.latitude = w.longitude = 0;
    for (MapPixel& m : w.projected) m = MapPixel{0, 0};
    w.elevation = kNoElevation;
    return;
  }
  w.latitude = position[0];
  w.longitude = position[1];
  for (int k = 0; k < kProjectionCount; ++k) w.projected[k] = NavDataLinks().LatLonToPixel(k, w.latitude, w.longitude);
  w.elevation = int16_t(NavDataLinks().TerrainElevation(w.latitude, w.longitude));
  // In task editing the zone follows the point; in AAT target editing only the target moves.
  if (TaskLinks().TaskEditMode() & 1) CentreOnPosition(p);
}

void CTasks::CentreOnPosition(STaskPoint& p) {
  p.zoneLat = p.waypoint.latitude;
  p.zoneLon = p.waypoint.longitude;
  for (int k = 0; k < kProjectionCount; ++k) p.zoneProjected[k] = p.waypoint.projected[k];
}

void CTasks::Reproject() {
  for (STask& t : tasks) {
    for (STaskPoint& p : t.points) {
      for (int k = 0; k < kProjectionCount; ++k) {
        p.waypoint.projected[k] = NavDataLinks().LatLonToPixel(k, p.waypoint.latitude, p.waypoint.longitude);
        p.zoneProjected[k] = p.waypoint.projected[k];
      }
    }
  }
}

void CTasks::UpdateAll() {
  for (int n = 0; n < kTasks; ++n) UpdateTask(n);
}

void CTasks::UpdateTask(int n) {
  if (!Valid(n)) return;
  STask& t = tasks[n];
  if (t.count < 2) t.closed = 0;
  if (t.name.IsEmpty()) {
    // Unnamed map points of an unnamed task carry the map-point name.
    for (int i = 0; i < t.count; ++i)
      if (t.points[i].waypoint.kind == 5 && t.points[i].waypoint.name.IsEmpty()) t.points[i].waypoint.name = L"qv";
  }
  if (t.closed && t.count > 0 && t.count < STask::kMaxPoints &&
      !SamePosition(t.points[t.count - 1].waypoint, t.points[0].waypoint)) {
    CopyPoint(t, t.count, 0);
    ++t.count;
  }
  Recalculate(n, TRUE);
}

void CTasks::CopyPoint(STask& t, int to, int from) {
  t.points[to] = t.points[from];
  t.points[to].index = int16_t(to);
}

void CTasks::Recalculate(int n, BOOL invalidate) {
  if (!Valid(n)) return;
  STask& t = tasks[n];
  t.triangleDistance = t.longTaskDistance = t.turnDistance = 0;
  t.distanceToFinish[0] = 0;
  t.turnCount = 0;
  const int c = t.count;
  if (c >= 2) {
    for (int k = c - 1; k < STask::kMaxPoints; ++k) t.legDistance[k] = t.distanceToFinish[k] = -1;
    for (int k = c - 2; k >= 0; --k) {
      t.legDistance[k] = float(Distance(t.points[k].waypoint, t.points[k + 1].waypoint));
      t.legCourse[k] = float(Course(t.points[k].waypoint, t.points[k + 1].waypoint));
      t.distanceToFinish[k] = t.legDistance[k] + (k == c - 2 ? 0 : t.distanceToFinish[k + 1]);
    }
    const float total = t.distanceToFinish[0];
    // All points at one place: no total to share out.
    for (int k = 0; k <= c - 2; ++k) t.legShare[k] = total > 0 ? int(t.legDistance[k] * 100 / total) : 0;
  }
  for (int i = 0; i < c && t.turnCount < STask::kMaxTurns; ++i) {
    if (t.points[i].zoneKind == kZoneCheckPoint) {
      t.pointToTurn[i] = -1;
      continue;
    }
    const int k = t.turnCount++;
    t.turnPos[k][0] = t.points[i].waypoint.latitude;
    t.turnPos[k][1] = t.points[i].waypoint.longitude;
    t.turnToPoint[k] = int16_t(i);
    t.pointToTurn[i] = int16_t(k);
  }
  auto turnLeg = [&t](int a, int b) {
    return float(GreatCircleDistance(t.turnPos[a][0], t.turnPos[a][1], t.turnPos[b][0], t.turnPos[b][1]));
  };
  auto sameTurn = [&t](int a, int b) { return t.turnPos[a][0] == t.turnPos[b][0] && t.turnPos[a][1] == t.turnPos[b][1]; };
  float legs[3] = {0, 0, 0};
  if (t.turnCount == 4 && sameTurn(0, 3)) {
    legs[0] = turnLeg(0, 1), legs[1] = turnLeg(1, 2), legs[2] = turnLeg(2, 3);
    t.triangleDistance = legs[0] + legs[1] + legs[2];
  } else if (t.turnCount == 5) {
    legs[0] = turnLeg(1, 2), legs[1] = turnLeg(2, 3), legs[2] = turnLeg(3, 1);
    t.triangleDistance = sameTurn(0, 4) ? legs[0] + legs[1] + legs[2] : 0;
  }
  t.fai = IsFaiTriangle(legs[0], legs[1], legs[2]) ? 1 : 0;
  for (int k = 1; k < t.turnCount; ++k) t.turnDistance += turnLeg(k - 1, k);
  t.longTaskDistance = t.turnCount >= 5 ? t.turnDistance : 0;
  TaskLinks().ShowTaskFigures(invalidate != FALSE, t.distanceToFinish[0], t.triangleDistance, float(t.fai),
                              t.longTaskDistance, t.turnDistance);
}

void CTasks::GetLegBearings(float& inbound, float& outbound, int i, int n) const {
  inbound = outbound = kPiF;
  if (!Valid(n)) return;
  const STask& t = tasks[n];
  const int c = t.count;
  if (c < 2 || i < 0 || i >= c) return;
  const SWaypoint& here = t.points[i].waypoint;
  inbound = float(Course(here, t.points[i == 0 ? 1 : i - 1].waypoint));
  outbound = float(Course(here, t.points[i == c - 1 ? c - 2 : i + 1].waypoint));
}

double CTasks::GetSectorAxisD(int i, int n) const {
  if (!Valid(n)) return 0;
  const STask& t = tasks[n];
  const int c = t.count;
  if (c < 2 || i < 0 || i >= c) return 0;
  auto course = [&t, i](int to) {
    return GreatCircleCourse(t.points[i].zoneLat, t.points[i].zoneLon, t.points[to].zoneLat, t.points[to].zoneLon);
  };
  const double u = course(i == 0 ? 1 : i - 1);
  const double v = course(i == c - 1 ? c - 2 : i + 1);
  double axis = (u + v) / 2;
  // The sector opens away from both legs.
  if (std::fabs(u - v) < kPi) axis = axis > kPi ? axis - kPi : axis + kPi;
  return axis;
}

float CTasks::GetSectorAxis(int i, int n) const {
  if (!Valid(n)) return 0;
  const STask& t = tasks[n];
  const int c = t.count;
  if (c < 2 || i < 0 || i >= c) return 0;
  auto course = [&t, i](int to) {
    return GreatCircleCourseF(t.points[i].zoneLat, t.points[i].zoneLon, t.points[to].zoneLat, t.points[to].zoneLon);
  };
  const float u = course(i == 0 ? 1 : i - 1);
  const float v = course(i == c - 1 ? c - 2 : i + 1);
  float axis = (u + v) / 2;
  if (std::fabs(u - v) < kPiF) axis = axis > kPiF ? axis - kPiF : axis + kPiF;
  return axis;
}

void CTasks::GetSectorEdges(float& from, float& to, float angle, int i, int n) const {
  const float axis = GetSectorAxis(i, n);
  from = float(AddAngles(axis, -angle / 2));
  to = float(AddAngles(axis, angle / 2));
}

void CTasks::GetSectorEdgesD(double& from, double& to, double angle, int i, int n) const {
  const double axis = GetSectorAxisD(i, n);
  from = AddAngles(axis, -angle / 2);
  to = AddAngles(axis, angle / 2);
}

BOOL CTasks::HasAATPoint(int n) const {
  if (!Valid(n)) return FALSE;
  for (int i = 0; i < tasks[n].count; ++i)
    if (tasks[n].points[i].zoneKind == kZoneAat) return TRUE;
  return FALSE;
}

bool CTasks::UpdateTaskName(int n) {
  if (!Valid(n) || GetActiveTaskIndex() != -1) return false;
  const STask& t = tasks[n];
  CString name;
  if (t.count > 0) {
    name = t.points[t.count - 1].waypoint.name;
    if (name == L"qv") name = L"Goal";
  }
  if (name == tasks[n].name) return false;
  tasks[n].name = name;
  return true;
}

int CTasks::OfferClose(int n) {
  if (!Valid(n)) return 0;
  STask& t = tasks[n];
  if ((t.turnCount == 3 || t.turnCount == 4) && !t.closed &&
      CoreMessageBox(L"Close flight?", kMbYesNo) == kIdYes)
    CloseTask(n);
  return t.turnCount;
}

int CTasks::InsertPoint(int kind, int after, const SWaypoint& waypoint, BOOL lock, int n) {
  if (!Valid(n)) return -1;
  STask& t = tasks[n];
  if (t.count >= STask::kMaxPoints) {
    WriteLogLine(L"I: Task %d has %d points already; no point is inserted.\r\n", n, int(STask::kMaxPoints));
    return -1;
  }
  // A new point goes in front of the goal of a goal task.
  if (n == 0 && after == 0 && t.goal && GetActiveTaskIndex() == -1) after = -1;
  // Points are inserted into the task, never behind a gap.
  if (after < -1) after = -1;
  if (after > t.count - 1) after = t.count - 1;
  for (int j = t.count - 1; j >= after + 1; --j) CopyPoint(t, j + 1, j);
  ++t.count;
  const int i = after + 1;
  InitPoint(i, kind, n);
  STaskPoint& p = t.points[i];
  if (iCurrent >= kFirstGoal) p.outerRadius = 0.1f;
  p.waypoint = waypoint;
  p.locked = lock;
  CentreOnPosition(p);
  UpdateTask(n);
  return i;
}

int CTasks::InsertWaypoint(int kind, int w, int after, int n) {
  if (w < 0 || w >= gWaypoint.GetCount()) return -1;
  SWaypoint copy = gWaypoint[w];
  copy.kind = 5;
  const int i = InsertPoint(kind, after, copy, TRUE, n);
  OfferClose(n);
  if (UpdateTaskName(n)) TaskLinks().SetTargetCaptions(n);
  return i;
}

void CTasks::DeleteTask(int a) {
  // Only tasks of the list can be deleted; a slot beyond its end holds nothing to delete.
  if (a < 1 || a > kLastList || iNextFree <= 1 || a >= iNextFree) return;
  if (a == igSelectedTask) igSelectedTask = -1;
  --iNextFree;
  for (int k = a + 1; k <= iNextFree && k <= kLastList; ++k) tasks[k - 1] = tasks[k];
  TaskLinks().ListTaskDeleted(a);
}

int CTasks::DeletePoint(int i, int n) {
  if (!Valid(n)) return 0;
  STask& t = tasks[n];
  if (i < 0 || i >= t.count) return t.count;
  if (t.count == 1) {
    ClearPoints(n);
  } else {
    for (int j = i + 1; j < t.count; ++j) CopyPoint(t, j - 1, j);
    --t.count;
    if (i == 0 && t.closed) CopyPoint(t, t.count - 1, 0);
    UpdateTask(n);
  }
  if (t.current > t.count - 1) t.current = t.count > 0 ? t.count - 1 : 0;
  UpdateTaskName(n);
  TaskLinks().SetTargetCaptions(n);
  return t.count;
}

BOOL CTasks::IsPointLocked(int i, int n) const {
  if (!Valid(n) || i < 0 || i >= STask::kMaxPoints) return FALSE;
  return tasks[n].points[i].locked;
}

void CTasks::ToggleLock(int i, int n) {
  if (!Valid(n) || i < 0 || i >= STask::kMaxPoints) return;
  tasks[n].points[i].locked = !tasks[n].points[i].locked;
}

void CTasks::Invert(int n) {
  if (!Valid(n)) return;
  STask& t = tasks[n];
  const int c = t.count;
  if (c >= 2) {
    for (int k = 0; k < c / 2; ++k) {
      const STaskPoint a = t.points[k];
      t.points[k] = t.points[c - 1 - k];
      t.points[c - 1 - k] = a;
    }
    for (int k = 0; k < c; ++k) {
      t.points[k].index = int16_t(k);
      CentreOnPosition(t.points[k]);
    }
  }
  t.current = c - 1 - t.current;
  if (t.current < 0) t.current = 0;  // an empty task has no point -1
  UpdateTask(n);
  if (UpdateTaskName(n)) TaskLinks().SetTargetCaptions(n);
}

void CTasks::ClearPoints(int n) {
  if (!Valid(n)) return;
  STask& t = tasks[n];
  t.count = 0;
  t.closed = 0;
  Recalculate(n, TRUE);
  t.current = 0;
  t.goal = 0;
}

void CTasks::OpenTask(int n) {
  if (!Valid(n)) return;
  STask& t = tasks[n];
  t.goal = 0;
  if (t.closed) {
    t.closed = 0;
    if (t.count > 0) --t.count;
    UpdateTask(n);
    if (t.current > t.count - 1) t.current = t.count > 0 ? t.count - 1 : 0;
  }
  if (UpdateTaskName(n)) TaskLinks().SetTargetCaptions(n);
}

void CTasks::CloseTask(int n) {
  if (!Valid(n)) return;
  STask& t = tasks[n];
  t.goal = 0;
  if (!t.closed && t.count > 0 && t.count < STask::kMaxPoints &&
      t.points[t.count - 1].zoneKind != kZoneCheckPoint) {
    CopyPoint(t, t.count, 0);
    ++t.count;
    t.closed = 1;
    Recalculate(n, TRUE);
  }
  if (UpdateTaskName(n)) TaskLinks().SetTargetCaptions(n);
}
