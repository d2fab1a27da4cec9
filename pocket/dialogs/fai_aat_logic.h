// The FAI-area dialog's settings and diagram geometry, and the AAT planning dialog's three
// time fields, apart from their windows.
#pragma once
#include <vector>

#include "base/cstring.h"
#include "base/wintypes.h"
#include "gdi/gdi_types.h"

class CFaiArea;
class COptimizations;

struct FaiAreaChoice {
  int side = 1;         // area on the other side of the leg
  int sideComplement = 0;
  int reached = 0;      // first turnpoint reached: the triangle's corners are used
  int shown = 0;        // display on
  int leg = 0;          // base leg 0..2
};
FaiAreaChoice FaiChoiceOf(const CFaiArea& area);
void WriteFaiChoice(const FaiAreaChoice& choice, CFaiArea& area);
void ToggleFaiSide(FaiAreaChoice& choice);
void StepFaiLeg(FaiAreaChoice& choice, int delta);  // cyclic 0, 1, 2
// Enabled: "Other side" and "Reached" while shown; "Next"/"Previous" while shown and reached.
struct FaiEnabling {
  bool side, reached, legButtons;
};
FaiEnabling FaiEnablingOf(const FaiAreaChoice& choice);

struct FaiDiagram {
  std::vector<POINT> points;  // 0, 2 or 3 points in the box
  // Base leg: indices into points (-1 when no area is drawn) and its length.
  int baseA = -1, baseB = -1;
  float baseKm = 0;
};
// Map points (projection 0, y growing to the north) of the diagram's 2 or 3 points.
struct FaiMapPoint {
  float x, y;
};
// Fits the points into the box with one scale for both axes, centred along the other and
// north up, as the map shows them; coincident points sit in the box's centre.
std::vector<POINT> FitFaiDiagram(const std::vector<FaiMapPoint>& mapPoints, const RECT& box);
// The diagram from the optimisation's triangle row: nothing before fix 10, the triangle's
// corners when the first turnpoint is reached, else the leg the optimisation shows. The
// base leg (for the area) is chosen as the dialog does; legs under 2 km draw no area.
FaiDiagram BuildFaiDiagram(const COptimizations& optimizations, const FaiAreaChoice& choice, const RECT& box,
                           const std::vector<FaiMapPoint>& fixPoints);
// The lines of the diagram in drawing order: pairs of point indices, the first leg and
// then the rest of the triangle back to point 0.
std::vector<std::pair<int, int>> FaiDiagramLegs(int pointCount);

// AAT planning.
struct AatPlan {
  float start = 43205;    // start line crossing, s of the day
  float window = 3600;    // time window, s
  float arrival = 7200;   // target arrival, s of the day
  int windowMode = 1;     // 1 time window, 0 target arrival
};
CString AatStartText(const AatPlan& plan);
// Control 1232: the time window as hours and minutes, or the arrival as a time of day.
CString AatModeText(const AatPlan& plan);
// A step button on field 0..2 (the current mode's field for 1 or 2); taps counts presses
// within 500 ms. FALSE with no field selected.
BOOL StepAatField(AatPlan& plan, int field, bool coarse, bool up, int taps);
