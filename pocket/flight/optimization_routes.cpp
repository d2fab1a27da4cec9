// The route steps of the flight optimisations: dropping the weakest point, moving points
// between their neighbours, and the start/finish height rule.
#include <algorithm>
#include <cfloat>

#include "opti_fix_source.h"
#include "optimizations.h"

void COptimizations::OptimiseRoute(int r) {
  SOptiRoute& route = aRoute[r];
  const int n = route.iCount;  // points p0..p(n-1) plus the candidate pn
  if (n < 2 || n >= SOptiRoute::kSlots) return;
  int32_t* p = route.aiPoint;
  float leg[SOptiRoute::kSlots];
  for (int k = 0; k < n; ++k) leg[k] = FixDistance(p[k], p[k + 1]);

  // Drop each point in turn; the remaining n points form n-1 legs, weighted by position.
  int bestDrop = 0;
  float bestWeighted = -1, bestPlain = 0;
  for (int i = 0; i <= n; ++i) {
    float weighted = 0, plain = 0;
    int position = 0;
    auto add = [&](float d) {
      weighted += (position < 6 ? afLegFactor[position] : 1.0f) * d;
      plain += d;
      ++position;
    };
    for (int k = 0; k < n; ++k) {
      if (k == i) continue;  // the leg leaving the dropped point
      if (k == i - 1) {
        // The leg into the dropped point; inside the route it joins its two neighbours.
        if (i < n) add(FixDistance(p[i - 1], p[i + 1]));
        continue;
      }
      add(leg[k]);
    }
    if (weighted > bestWeighted) {
      bestWeighted = weighted;
      bestPlain = plain;
      bestDrop = i;
    }
  }
  for (int k = bestDrop; k < n; ++k) p[k] = p[k + 1];
  route.fDistance = bestPlain;
}

void COptimizations::OptimiseTriangle() {
  SOptiRoute& route = aRoute[kTriangleRow];
  int32_t* p = route.aiPoint;
  const float d01 = FixDistance(p[0], p[1]), d12 = FixDistance(p[1], p[2]), d23 = FixDistance(p[2], p[3]);
  const float d02 = FixDistance(p[0], p[2]), d13 = FixDistance(p[1], p[3]), d03 = FixDistance(p[0], p[3]);
  // Perimeters without p0, p1, p2, p3 in that order; a later one wins only when larger.
  const float perimeter[4] = {d12 + d23 + d13, d02 + d23 + d03, d01 + d13 + d03, d01 + d12 + d02};
  int drop = 0;
  for (int i = 1; i < 4; ++i)
    if (perimeter[i] > perimeter[drop]) drop = i;
  for (int k = drop; k < 3; ++k) p[k] = p[k + 1];
  route.fDistance = perimeter[drop];
  route.afLeg[0] = FixDistance(p[0], p[1]);
  route.afLeg[1] = FixDistance(p[1], p[2]);
  route.afLeg[2] = FixDistance(p[2], p[0]);
  route.iShownLeg = 0;
  for (int k = 1; k < 3; ++k)
    if (route.afLeg[k] > route.afLeg[route.iShownLeg]) route.iShownLeg = k;
  route.fShownLegLength = route.afLeg[route.iShownLeg];
}

void COptimizations::MoveLastPoint(int r) {
  SOptiRoute& route = aRoute[r];
  const int n = route.iCount;
  if (n < 3 || n >= SOptiRoute::kSlots) return;
  int32_t* p = route.aiPoint;
  const int a = p[n - 2], b = p[n - 1];
  int best = b;
  float bestValue = -1;
  for (int f = a + 1; f < b; ++f) {
    const float value = afLegFactor[n - 3] * FixDistance(a, f) + afLegFactor[n - 2] * FixDistance(f, b);
    if (value > bestValue) bestValue = value, best = f;
  }
  // The old last point becomes the candidate, so the row briefly holds n + 1 points.
  p[n] = b;
  p[n - 1] = best;
}

void COptimizations::MovePoint(int r, int i) {
  SOptiRoute& route = aRoute[r];
  const int n = route.iCount;
  if (i < 1 || i >= n - 1 || i > 5) return;
  int32_t* p = route.aiPoint;
  const int a = p[i - 1], b = p[i + 1];
  float bestValue = -1;
  for (int f = a + 1; f < b; ++f) {
    const float value = afLegFactor[i - 1] * FixDistance(a, f) + afLegFactor[i] * FixDistance(f, b);
    if (value > bestValue) bestValue = value, p[i] = f;
  }
  float plain = 0;
  for (int k = 0; k + 1 < n; ++k) plain += FixDistance(p[k], p[k + 1]);
  route.fDistance = plain;
}

void COptimizations::Reoptimise(int r) {
  if (r < 0 || r >= kRows || OptiFixSource().LastFix() < 0) return;
  if (r == kAatRow) return;
  MoveLastPoint(r);
  if (r == kTriangleRow) {
    OptimiseTriangle();
    return;
  }
  OptimiseRoute(r);
  for (int i = 1; i <= aRoute[r].iCount - 3; ++i) MovePoint(r, i);
  CheckHeightLoss(r);
}

void COptimizations::CheckHeightLoss(int r) {
  SOptiRoute& route = aRoute[r];
  route.bHeightRuleViolated = 0;
  if (route.iCount < 2) return;
  const IOptiFixSource& fixes = OptiFixSource();
  const int last = fixes.LastFix();
  const bool sprint = r == kSprintRow;
  const float threshold = sprint ? 0.0f : 1000.0f;
  const int windowStart = sprint ? fixes.SprintStart() : fixes.SoaringStart();
  // Row 3 has no finish window; row 0's ends at the soaring end, row 1's at the sprint end.
  const int windowEnd = sprint ? fixes.SprintEnd() : fixes.SoaringEnd();
  const int first = route.aiPoint[0], final = route.aiPoint[route.iCount - 1];

  float a = FixAltitude(first);
  float b = FixAltitude(final);
  if (a - b <= threshold) return;
  for (int i = std::max(windowStart, 0); i <= std::min(first, last); ++i) a = std::min(a, FixAltitude(i));
  if (a - b <= threshold) return;
  if (r == 3) {
    route.bHeightRuleViolated = 1;
    return;
  }
  for (int i = std::max(final, 0); i <= std::min(windowEnd, last); ++i) b = std::max(b, FixAltitude(i));
  if (a - b > threshold) route.bHeightRuleViolated = 1;
}
