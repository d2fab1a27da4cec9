// The task checker: follows the flight through the selected task fix by fix. It detects the
// start (leaving the start zone or crossing the start line), every turnpoint reached
// (entering its zone) and the finish, records where and when each point was reached and
// measures the distance achieved on the current leg. For assigned-area (AAT) tasks it keeps
// an area's reached point at the fix flown farthest into it and keeps the shortest and
// longest routes through the remaining areas.
//
// The optimisation thread calls CheckNextFix and Publish under gOptiLock; Reset and SetTask
// take the lock themselves, as commands and the fix store call them from other threads.
#pragma once
#include <cfloat>
#include <cstdint>

#include "base/cstring.h"
#include "base/wintypes.h"
#include "point_completion.h"

struct STask;
struct STaskPoint;

// Posted to the main window (WM_COMMAND, lParam = the reached fix) when the AAT route
// refinement meets an impossible reached fix; the window shows MinOptimizationErrorText.
inline constexpr UINT kCommandOptiInternalError = 32890;
CString MinOptimizationErrorText(int reachedFix);

class CDC;

class CTaskCompletion {
 public:
  static constexpr int kMaxPoints = 20;
  enum { kWaitingForStart = 0, kFirstLeg = 1, kLaterLegs = 2 };

  CTaskCompletion();
  virtual ~CTaskCompletion() = default;

  // Binds task n (-1: none; also clears the selected task). A task without points leaves
  // the checker unbound.
  void SetTask(int n);
  // Starts the check again at the soaring start.
  void Reset();
  // Checks the next recorded fix; false when there was none to check (no task, the task
  // row off, caught up, or the task finished).
  bool CheckNextFix();
  // The start-gate info box: time since the start.
  void Publish();
  // Around a thinning pass of the fix store: mark the held fix indices, then renumber.
  void MarkUsedFix();
  void RemapFixIndex();
  // The map's marks of the flight through the task: reached points, the shortest and
  // longest routes through the areas, the range still open in the current area. Drawn on
  // the current map screen at zoom level `level`; defined with the map drawing
  // (pocket/map/completion_overlay.cpp), which knows where a map point stands on the screen.
  void Draw(CDC& dc, int level);
  // Refreshes the shortest route through the remaining AAT areas.
  void MinOptimization();
  // km achieved in the task so far: the closed legs plus the current leg's best, or, once
  // finished, the leg into the finish.
  double AchievedDistance() const;

  // Internal steps, public for the map and the tests.
  void ZoneFromTaskPoint(int k);
  void SetCurrentPoint();
  void Advance();
  bool CheckPoint(const STaskPoint& point, SPointCompletion& record);
  bool CheckPrevious(const STaskPoint& point, const SPointCompletion& record);
  void StoreReached(SPointCompletion& record, const double position[2], int32_t time);
  void GetReachedPosition(int k, double position[2]) const;
  bool UpdateBest(double value, double legValue);
  void UpdateFirstLeg();
  void UpdateLeg();
  void BuildChains();
  void MinimiseAt(int j);
  void MaximiseAt(int j);

  int32_t iLastCheck = 0;
  SPointCompletion aPoints[kMaxPoints];
  SPointCompletion* pCurrentRecord = nullptr;
  SPointCompletion* pPreviousRecord = nullptr;
  double dPreviousPosition[2] = {};
  double dCurrentPosition[2] = {};
  int32_t iStartPoint = -1;
  int32_t iFinishPoint = -1;
  int32_t lStartTime = 0;
  float fStartAltitude = 0;
  int32_t iTask = -1;
  int32_t iCurrentPoint = 0;
  int32_t bTaskHasAat = 0;
  double dBest = 0;
  double dBestNearestDist = DBL_MAX;
  POINT bestNearestMap[kProjectionCount] = {};
  POINT currentNearestMap[kProjectionCount] = {};
  int32_t iState = kWaitingForStart;
  STask* pTask = nullptr;
  STaskPoint* pCurrentTaskPoint = nullptr;
  STaskPoint* pPreviousTaskPoint = nullptr;

 private:
  int PointCount() const;
  // Runs "WP next" when the task's target is the point the checker just passed.
  void FollowTarget();
  void PositionOfFix(int fix, double position[2]) const;
  // The point of AAT area j that makes the best route previous -> point -> next.
  void RouteThroughArea(int j, const double previous[2], const double next[2], bool longest, double position[2]);

  // The internal error is posted once per reset, not once per fix.
  bool m_errorPosted = false;
};

extern CTaskCompletion* pgTaskCompletion;
