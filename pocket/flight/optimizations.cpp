#include "optimizations.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "kernel/sync_classes.h"
#include "opti_fix_source.h"
#include "opti_links.h"
#include "opti_lock.h"
#include "pocket/core/geodesy.h"
#include "task_completion.h"

COptimizations* pgOptimizations = nullptr;

namespace {
constexpr int32_t kRowPoints[COptimizations::kRows] = {7, 5, 3, 5, 0};
constexpr int kRowBox[COptimizations::kRows] = {kThumbOptiOLCjojo, kThumbOptiOLCliga, kThumbOptiTriangle,
                                                kThumbOptiDMStJojo, kThumbOptiAAT};
// A row shows its figure once this many fixes were offered since its start.
constexpr int kFixesBeforeShown = 10;

void ResetRow(SOptiRoute& route, int32_t fix, int32_t count) {
  for (int k = 0; k < 10; ++k) route.aiPoint[k] = fix;
  route.iCount = count;
  route.fDistance = 0;
  route.iShownLeg = 0;
  route.fShownLegLength = 0;
}
}  // namespace

COptimizations::COptimizations() { Reset(); }

void COptimizations::Reset() {
  CSingleLock lock(&gOptiLock, TRUE);
  const int start = OptiFixSource().SoaringStart();
  for (int r : {0, 2, 3, 4}) {
    aiLastFix[r] = start;
    ResetRow(aRoute[r], start, kRowPoints[r]);
    alLastFullRun[r] = 0;
  }
  const float factors[6] = {1, 1, 1, 1, 0.8f, 0.6f};
  std::copy(std::begin(factors), std::end(factors), afLegFactor);
  Publish();
}

void COptimizations::ResetSprint() {
  CSingleLock lock(&gOptiLock, TRUE);
  IOptiFixSource& fixes = OptiFixSource();
  const int start = fixes.SprintStart();
  alLastFullRun[kSprintRow] = 0;
  aiLastFix[kSprintRow] = start;
  fixes.SetSprintEnd(start);
  ResetRow(aRoute[kSprintRow], start, kRowPoints[kSprintRow]);
  Publish();
}

void COptimizations::ClearRoutes() {
  CSingleLock lock(&gOptiLock, TRUE);
  for (int r = 0; r < kRows; ++r) {
    SOptiRoute& route = aRoute[r];
    for (int k = 0; k <= route.iCount && k < SOptiRoute::kSlots; ++k) route.aiPoint[k] = 0;
    route.bHeightRuleViolated = 0;
    aiLastFix[r] = -1;
  }
}

float COptimizations::FixDistance(int i, int j) {
  const IOptiFixSource& fixes = OptiFixSource();
  const double* a = fixes.UnitVec(i);
  const double* b = fixes.UnitVec(j);
  const double c = std::clamp(a[0] * b[0] + a[1] * b[1] + a[2] * b[2], -1.0, 1.0);
  return float(std::acos(c) * kEarthRadiusKm);
}

float COptimizations::FixAltitude(int i) {
  const IOptiFixSource& fixes = OptiFixSource();
  if (fixes.DeliversPressureAltitude()) {
    const float baro = fixes.GetAltitude(1, i, FALSE);
    if (baro != -FLT_MAX) return baro;
    return fixes.GetAltitude(2, i, FALSE);
  }
  if (fixes.DeliversGpsAltitude()) return fixes.GetAltitude(2, i, FALSE);
  return 0;
}

bool COptimizations::AddFix(int r) {
  if (r < 0 || r >= kRows || !bogOptiRowOn[r]) return false;
  IOptiFixSource& fixes = OptiFixSource();
  if (aiLastFix[r] >= fixes.LastFix()) return false;
  // After ClearRoutes a row's last fix is -1; its times then count from fix 0.
  if (r == kSprintRow) {
    const int before = std::max(fixes.SprintStart() - 1, 0);
    if (fixes.Time(std::max(aiLastFix[r], 0)) - fixes.Time(before) > kSprintWindow) return false;
  }
  const int fix = ++aiLastFix[r];
  SOptiRoute& route = aRoute[r];
  if (r == kTriangleRow) {
    route.aiPoint[route.iCount] = fix;
    OptimiseTriangle();
  } else if (r != kAatRow) {
    route.aiPoint[route.iCount] = fix;
    OptimiseRoute(r);
  }
  const int32_t t = fixes.Time(std::max(fix - 1, 0));
  if (t - alLastFullRun[r] >= kFullRunInterval) {
    alLastFullRun[r] = t;
    Reoptimise(r);
  }
  if (r == kSprintRow) fixes.SetSprintEnd(aiLastFix[r]);
  return true;
}

void COptimizations::Publish() {
  COptiLinks& links = OptiLinks();
  const IOptiFixSource& fixes = OptiFixSource();
  for (int r = 0; r < kRows; ++r) {
    const int box = kRowBox[r];
    const int start = r == kSprintRow ? fixes.SprintStart() : fixes.SoaringStart();
    if (!bogOptiRowOn[r]) {
      links.SetBoxState(box, kThumbStateOff);
      continue;
    }
    if (aiLastFix[r] < start + kFixesBeforeShown) {
      links.SetBoxState(box, kThumbStateNoValue);
      continue;
    }
    if (links.BoxState(box) != kThumbStateShown) links.SetBoxState(box, kThumbStateRedraw);
    const SOptiRoute& route = aRoute[r];
    switch (r) {
      case 0:
      case 3:
        links.SetBoxValue(box, route.bHeightRuleViolated ? -route.fDistance : route.fDistance);
        break;
      case kSprintRow:
        links.RefreshBox(box);
        break;
      case kTriangleRow:
        links.SetBoxValue(box, route.fDistance);
        break;
      default:
        links.SetBoxValue(box, pgTaskCompletion ? float(pgTaskCompletion->AchievedDistance()) : 0.0f);
        break;
    }
  }
}

void COptimizations::GetTriangleLeg(int& a, int& b) const {
  const SOptiRoute& t = aRoute[kTriangleRow];
  const int leg = std::clamp(int(t.iShownLeg), 0, 2);
  a = t.aiPoint[leg == 2 ? 0 : leg];
  b = t.aiPoint[leg == 2 ? 2 : leg + 1];
}

void COptimizations::MarkUsedFixes() {
  IOptiFixSource& fixes = OptiFixSource();
  const int last = fixes.LastFix();
  auto mark = [&](int i) {
    if (i >= 0 && i <= last) fixes.SetOldIndex(i, i);
  };
  for (int r = 0; r < kRows; ++r) {
    mark(aiLastFix[r]);
    for (int k = 0; k <= aRoute[r].iCount && k < SOptiRoute::kSlots; ++k) mark(aRoute[r].aiPoint[k]);
  }
  mark(fixes.SoaringStart());
  mark(fixes.SoaringEnd());
  mark(fixes.SprintStart());
  mark(fixes.SprintEnd());
}

void COptimizations::RemapFixIndices() {
  IOptiFixSource& fixes = OptiFixSource();
  int soaringStart = fixes.SoaringStart(), soaringEnd = fixes.SoaringEnd();
  int sprintStart = fixes.SprintStart(), sprintEnd = fixes.SprintEnd();
  // New indices never exceed old ones, so one ascending scan renames each index once.
  for (int n = 0; n <= fixes.LastFix(); ++n) {
    const int o = fixes.OldIndex(n);
    if (o < 0) continue;
    auto remap = [o, n](auto& index) {
      if (index == o) index = n;
    };
    for (int r = 0; r < kRows; ++r) {
      remap(aiLastFix[r]);
      for (int k = 0; k <= aRoute[r].iCount && k < SOptiRoute::kSlots; ++k) remap(aRoute[r].aiPoint[k]);
    }
    remap(soaringStart);
    remap(soaringEnd);
    remap(sprintStart);
    remap(sprintEnd);
  }
  fixes.SetSoaringStart(soaringStart);
  fixes.SetSoaringEnd(soaringEnd);
  fixes.SetSprintStart(sprintStart);
  fixes.SetSprintEnd(sprintEnd);
}
