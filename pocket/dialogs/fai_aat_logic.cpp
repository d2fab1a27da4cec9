#include "pocket/dialogs/fai_aat_logic.h"

#include <algorithm>
#include <cmath>

#include "pocket/core/number_helpers.h"
#include "pocket/core/text_format.h"
#include "pocket/flight/fai_area.h"
#include "pocket/flight/optimizations.h"

FaiAreaChoice FaiChoiceOf(const CFaiArea& a) {
  return FaiAreaChoice{a.boOtherSide, a.boOtherSidePreview, a.boFirstTurnpointReached, a.boFaiAreaShown, a.iFaiLeg};
}

void WriteFaiChoice(const FaiAreaChoice& c, CFaiArea& a) {
  a.boOtherSide = c.side;
  a.boOtherSidePreview = c.sideComplement;
  a.boFirstTurnpointReached = c.reached;
  a.boFaiAreaShown = c.shown;
  a.iFaiLeg = c.leg;
}

void ToggleFaiSide(FaiAreaChoice& c) {
  c.side = !c.side;
  c.sideComplement = !c.sideComplement;
}

void StepFaiLeg(FaiAreaChoice& c, int delta) { c.leg = ((c.leg + delta) % 3 + 3) % 3; }

FaiEnabling FaiEnablingOf(const FaiAreaChoice& c) {
  const bool on = c.shown != 0;
  return FaiEnabling{on, on, on && c.reached != 0};
}

std::vector<POINT> FitFaiDiagram(const std::vector<FaiMapPoint>& in, const RECT& box) {
  std::vector<POINT> out;
  if (in.empty()) return out;
  float minX = in[0].x, maxX = in[0].x, minY = in[0].y, maxY = in[0].y;
  for (const FaiMapPoint& p : in) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  const float boxW = float(std::max<LONG>(box.right - box.left, 1));
  const float boxH = float(std::max<LONG>(box.bottom - box.top, 1));
  // Map units per pixel; the points may coincide, then any scale places them in the centre.
  float scale = std::max((maxX - minX) / boxW, (maxY - minY) / boxH);
  if (!(scale > 0)) scale = 1;
  const float cx = (box.left + box.right) * 0.5f, cy = (box.top + box.bottom) * 0.5f;
  const float midX = (minX + maxX) * 0.5f, midY = (minY + maxY) * 0.5f;
  // Map y grows to the north, screen y downwards: north is up, as on the map.
  for (const FaiMapPoint& p : in)
    out.push_back(POINT{LONG(std::lround(cx + (p.x - midX) / scale)), LONG(std::lround(cy - (p.y - midY) / scale))});
  return out;
}

std::vector<std::pair<int, int>> FaiDiagramLegs(int count) {
  if (count == 2) return {{0, 1}};
  if (count == 3) return {{0, 1}, {1, 2}, {2, 0}};
  return {};
}

FaiDiagram BuildFaiDiagram(const COptimizations& o, const FaiAreaChoice& c, const RECT& box,
                           const std::vector<FaiMapPoint>& fixPoints) {
  FaiDiagram d;
  const int threePoints = c.reached ? 3 : 2;
  if (o.aiLastFix[COptimizations::kTriangleRow] < 10 || int(fixPoints.size()) < threePoints) return d;
  d.points = FitFaiDiagram(std::vector<FaiMapPoint>(fixPoints.begin(), fixPoints.begin() + threePoints), box);
  if (!c.shown) return d;
  const SOptiRoute& row = o.aRoute[COptimizations::kTriangleRow];
  int a = 0, b = 1;
  float km = row.fShownLegLength;
  if (c.reached) {
    const int leg = std::clamp(c.leg, 0, 2);
    a = leg;
    b = (leg + 1) % 3;  // the leg after leg 1 closes at point 0
    km = row.afLeg[leg];
  }
  if (km >= 2.0f) {
    d.baseA = a;
    d.baseB = b;
    d.baseKm = km;
  }
  return d;
}

CString AatStartText(const AatPlan& p) { return FormatSeconds(int(p.start), TRUE); }

CString AatModeText(const AatPlan& p) {
  if (p.windowMode) return FormatSeconds(int(p.window), FALSE).Left(5);
  return FormatSeconds(int(p.arrival), TRUE);
}

BOOL StepAatField(AatPlan& p, int field, bool coarse, bool up, int taps) {
  static constexpr float kFine[6] = {1, 5, 10, 60, 120, 300};
  static constexpr float kCoarse[6] = {60, 300, 3600, 1800, 3600, 3600};
  if (field < 0 || field > 2) return FALSE;
  // Held presses grow the step: two presses per size.
  const int k = std::clamp(taps / 2, 0, 5);
  const float step = (coarse ? kCoarse[k] : kFine[k]) * (up ? 1.0f : -1.0f);
  float& v = field == 0 ? p.start : (p.windowMode ? p.window : p.arrival);
  v += step;
  if (field == 0 || !p.windowMode) v = std::fmod(std::fmod(v, 86400.0f) + 86400.0f, 86400.0f);  // a time of day
  if (v < 0) v = 0;  // a window is never negative
  RoundDecimalsInPlaceF(v, 0);
  return TRUE;
}
