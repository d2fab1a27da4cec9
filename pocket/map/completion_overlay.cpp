// CTaskCompletion::Draw: the task checker's marks on the map, over the tiles of a map screen.
#include <algorithm>
#include <cfloat>
#include <vector>

#include "gdi/cdc.h"
#include "kernel/sync_classes.h"
#include "pocket/core/geodesy.h"
#include "pocket/core/global_tools.h"
#include "pocket/flight/opti_lock.h"
#include "pocket/flight/task.h"
#include "pocket/flight/task_completion.h"
#include "pocket/map/display.h"
#include "pocket/map/projections.h"
#include "pocket/map/zoom_table.h"
#include "pocket/position/fixes.h"

namespace {

POINT OnScreen(const POINT& map, double factor) {
  int x = 0, y = 0;
  pgDisplay->MapToScreen(x, y, float(map.x), float(map.y), float(factor));
  return {x, y};
}

void Polyline(CDC& dc, CPen& pen, const std::vector<POINT>& points) {
  if (points.size() < 2 || pen.m_hObject == nullptr) return;
  dc.SelectObject(&pen);
  dc.Polyline(points.data(), int(points.size()));
}

}  // namespace

void CTaskCompletion::Draw(CDC& dc, int level) {
  if (pgDisplay == nullptr || pTask == nullptr || level < 0 || level >= kZoomLevels) return;
  CSingleLock lock(&gOptiLock, TRUE);
  const int p = std::min(level, 3);
  const double factor = ScreenZoomFactor(ScreenIndex(), level);
  const int count = PointCount();
  dc.SelectStockObject(NULL_BRUSH);

  if (bTaskHasAat) {
    std::vector<POINT> longest, shortest;
    for (int k = 0; k < count; ++k) {
      longest.push_back(OnScreen(aPoints[k].farthestMap[p], factor));
      shortest.push_back(OnScreen(aPoints[k].nearestMap[p], factor));
    }
    Polyline(dc, gPenLightBlue3, longest);
    Polyline(dc, gPenBlue3, shortest);
    if (dBestNearestDist > 0 && dBestNearestDist < DBL_MAX) {
      dc.SelectObject(&gPenBlack2);
      const POINT best = OnScreen(bestNearestMap[p], factor);
      dc.Rectangle(best.x - 5, best.y - 5, best.x + 5, best.y + 5);
      const POINT current = OnScreen(currentNearestMap[p], factor);
      dc.Ellipse(current.x - 2, current.y - 2, current.x + 2, current.y + 2);
    }
  }

  // The flight through the points reached so far (and the current one once it is reached).
  const int current = std::clamp(int(iCurrentPoint), 0, std::max(count - 1, 0));
  int last = current - 1;
  if (count > 0 && (aPoints[current].iReachedFix != -1 || iFinishPoint != -1)) last = current;
  std::vector<POINT> reached;
  for (int k = 0; k <= last && k < count; ++k) reached.push_back(OnScreen(aPoints[k].reachedMap[p], factor));
  Polyline(dc, gPenMagenta5, reached);

  // The range still open in the current area: from the glider to the area's far side, on
  // the line from the previous point's reached position through the glider.
  if (current > 0 && pCurrentTaskPoint != nullptr && pCurrentTaskPoint->zoneKind == kZoneAat &&
      pCurrentRecord != nullptr && pCurrentRecord->dBestLeg > 2.0 && iLastCheck >= 0 && iLastCheck <= gFixes.iLastFix) {
    double fix[2] = {};
    PositionOfFix(iLastCheck, fix);
    double previous[2] = {};
    GetReachedPosition(current - 1, previous);
    const double course = GreatCircleCourse(previous[0], previous[1], fix[0], fix[1]);
    const auto [lat, lon] = DestinationPoint(previous[0], previous[1], pCurrentRecord->dFarthestDist, course);
    POINT fromMap[kProjectionCount], toMap[kProjectionCount];
    ComputeMapPoints(fix[0], fix[1], fromMap);
    ComputeMapPoints(lat, lon, toMap);
    Polyline(dc, gPenBlack2, {OnScreen(fromMap[p], factor), OnScreen(toMap[p], factor)});
  }
}
