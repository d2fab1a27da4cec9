// The flight optimisations: the flight flown so far scored for five contest rules at once,
// while it is flown. Each rule is a row of fix indices, a route through recorded fixes.
// Every new fix is offered to each row as one more point and the row drops the one point
// whose removal leaves the longest route; every 300 s of flight a row is improved more
// thoroughly by moving points between their neighbours.
//
//   row  rule                                    points  info box
//   0    free distance, legs 5 and 6 weigh less   7       "OLC Yo-yo"
//   1    sprint within 9000 s of its start       5       "OLC Liga"
//   2    largest triangle (perimeter)            3       "Triangle"
//   3    free distance without leg factors       5       "DMST Yo-yo"
//   4    distance achieved in the AAT task       -       "AAT"
//
// The fixes come from the fix store through OptiFixSource(). Every operation runs under
// gOptiLock; the resets take it themselves, since commands call them from other threads.
#pragma once
#include <cstdint>

#include "base/wintypes.h"
#include "pocket/core/settings_vars.h"

// The row switches (settings of the optimisations dialog); row 4 also switches the task
// checker.
inline BOOL (&bogOptiRowOn)[5] = gOptimisationActive;

// One row.
struct SOptiRoute {
  static constexpr int kSlots = 20;
  // Fix indices of the route points in flight order; the slot after the last point takes
  // the candidate fix.
  int32_t aiPoint[kSlots] = {};
  int32_t iCount = 0;
  float fDistance = 0;  // km, plain sum of the legs (the perimeter for the triangle)
  // Triangle: its three legs (points 0-1, 1-2, 2-0), the index of the longest and its length.
  float afLeg[3] = {};
  int32_t iShownLeg = 0;
  float fShownLegLength = 0;
  int32_t bHeightRuleViolated = 0;
};

class COptimizations {
 public:
  static constexpr int kRows = 5;
  static constexpr int kSprintRow = 1;
  static constexpr int kTriangleRow = 2;
  static constexpr int kAatRow = 4;
  static constexpr int32_t kSprintWindow = 9000;  // s
  static constexpr int32_t kFullRunInterval = 300;  // s of flight between full passes

  COptimizations();
  virtual ~COptimizations() = default;

  // Rows 0, 2, 3, 4 start again at the soaring start; ResetSprint does row 1 at the sprint
  // start. Both publish.
  void Reset();
  void ResetSprint();
  // Every row forgets its route (a new flight).
  void ClearRoutes();
  // Offers row r the next fix; false when the row took none (off, caught up, or its sprint
  // window full), so that a caller stops offering.
  bool AddFix(int r);
  // Full improvement pass of row r.
  void Reoptimise(int r);
  // Pushes the five results to their info boxes.
  void Publish();
  // Around a thinning pass of the fix store: mark every fix index held here, then renumber.
  void MarkUsedFixes();
  void RemapFixIndices();
  // The two fix indices of the triangle's longest leg.
  void GetTriangleLeg(int& a, int& b) const;

  // Great-circle distance (km) between two fixes from their unit vectors.
  static float FixDistance(int i, int j);
  // Altitude for the height rule: pressure altitude when the source delivers it, else GPS.
  static float FixAltitude(int i);

  // The steps of AddFix and Reoptimise.
  void OptimiseRoute(int r);
  void OptimiseTriangle();
  void MovePoint(int r, int i);
  void MoveLastPoint(int r);
  void CheckHeightLoss(int r);

  SOptiRoute aRoute[kRows];
  int32_t aiLastFix[kRows] = {};    // newest fix offered to each row; -1 after ClearRoutes
  float afLegFactor[6] = {1, 1, 1, 1, 0.8f, 0.6f};
  int32_t alLastFullRun[kRows] = {};  // lTime of each row's last full pass
};

extern COptimizations* pgOptimizations;
