// The FAI-area dialog's choices and diagram fit, and the AAT planning fields.
#include <gtest/gtest.h>

#include <memory>

#include "pocket/dialogs/fai_aat_logic.h"
#include "pocket/flight/fai_area.h"
#include "pocket/flight/optimizations.h"

namespace {

TEST(FaiArea, LegCyclesAndEnabling) {
  FaiAreaChoice c;
  for (int expected : {1, 2, 0, 1}) {
    StepFaiLeg(c, +1);
    EXPECT_EQ(c.leg, expected);
  }
  c.leg = 0;
  StepFaiLeg(c, -1);
  EXPECT_EQ(c.leg, 2);

  c.shown = 0;
  c.reached = 1;
  FaiEnabling e = FaiEnablingOf(c);
  EXPECT_FALSE(e.side || e.reached || e.legButtons);
  c.shown = 1;
  c.reached = 0;
  e = FaiEnablingOf(c);
  EXPECT_TRUE(e.side && e.reached);
  EXPECT_FALSE(e.legButtons);
  c.reached = 1;
  EXPECT_TRUE(FaiEnablingOf(c).legButtons);

  ToggleFaiSide(c);
  EXPECT_EQ(c.side, 0);
  EXPECT_EQ(c.sideComplement, 1);
}

TEST(FaiArea, EscKeepsTheStoredChoiceOkWritesIt) {
  CFaiArea area;
  FaiAreaChoice c = FaiChoiceOf(area);
  c.shown = 1;
  c.leg = 2;
  EXPECT_EQ(area.boFaiAreaShown, 0);  // the dialog works on its copy
  WriteFaiChoice(c, area);
  EXPECT_EQ(area.boFaiAreaShown, 1);
  EXPECT_EQ(area.iFaiLeg, 2);
}

TEST(FaiArea, DiagramFitsOneScaleCentredAndSurvivesCoincidentPoints) {
  const RECT box{100, 50, 160, 110};  // 60 x 60
  // A wide leg: width decides; centred vertically; north up (map y grows to the north), so
  // the second point, south of the first, lies lower.
  std::vector<POINT> p = FitFaiDiagram({{0, 0}, {120, -30}}, box);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].x, 100);
  EXPECT_EQ(p[1].x, 160);
  EXPECT_EQ(p[0].y, 73);  // 15 px high, centred on 80
  EXPECT_EQ(p[1].y, 88);
  // Coincident points: no division by zero, both in the box's centre.
  p = FitFaiDiagram({{5, 5}, {5, 5}, {5, 5}}, box);
  for (const POINT& q : p) {
    EXPECT_EQ(q.x, 130);
    EXPECT_EQ(q.y, 80);
  }
}

TEST(FaiArea, DiagramLegsCloseTheTriangleAtPointZero) {
  using Legs = std::vector<std::pair<int, int>>;
  EXPECT_EQ(FaiDiagramLegs(2), (Legs{{0, 1}}));
  EXPECT_EQ(FaiDiagramLegs(3), (Legs{{0, 1}, {1, 2}, {2, 0}}));
}

TEST(FaiArea, DiagramWaitsForTenFixesAndDrawsNoAreaUnderTwoKilometres) {
  auto o = std::make_unique<COptimizations>();
  SOptiRoute& row = o->aRoute[COptimizations::kTriangleRow];
  row.afLeg[0] = 30, row.afLeg[1] = 1.5f, row.afLeg[2] = 25;
  row.fShownLegLength = 30;
  const RECT box{0, 0, 60, 60};
  const std::vector<FaiMapPoint> points = {{0, 0}, {50, 0}, {25, -40}};
  FaiAreaChoice c;
  c.shown = 1;
  o->aiLastFix[COptimizations::kTriangleRow] = 9;
  EXPECT_TRUE(BuildFaiDiagram(*o, c, box, points).points.empty());
  o->aiLastFix[COptimizations::kTriangleRow] = 10;
  FaiDiagram d = BuildFaiDiagram(*o, c, box, points);
  EXPECT_EQ(d.points.size(), 2u);
  EXPECT_EQ(d.baseA, 0);
  EXPECT_EQ(d.baseB, 1);
  c.reached = 1;
  c.leg = 2;  // the leg from point 2 back to point 0
  d = BuildFaiDiagram(*o, c, box, points);
  EXPECT_EQ(d.points.size(), 3u);
  EXPECT_EQ(d.baseA, 2);
  EXPECT_EQ(d.baseB, 0);
  EXPECT_FLOAT_EQ(d.baseKm, 25);
  c.leg = 1;
  EXPECT_EQ(BuildFaiDiagram(*o, c, box, points).baseA, -1);  // 1.5 km: no area
}

TEST(AatPlanning, FieldsShowByModeAndStep) {
  AatPlan p;
  EXPECT_EQ(AatStartText(p), CString(L"12:00:05"));
  EXPECT_EQ(AatModeText(p), CString(L"01:00"));
  p.windowMode = 0;
  EXPECT_EQ(AatModeText(p), CString(L"02:00:00"));
  EXPECT_FALSE(StepAatField(p, -1, false, true, 0));  // no field selected
  EXPECT_TRUE(StepAatField(p, 2, true, true, 0));
  EXPECT_EQ(AatModeText(p), CString(L"02:01:00"));
  p.windowMode = 1;
  EXPECT_TRUE(StepAatField(p, 1, true, false, 4));  // held: a bigger step
  EXPECT_EQ(AatModeText(p), CString(L"00:00"));
  EXPECT_TRUE(StepAatField(p, 0, false, false, 0));
  EXPECT_EQ(AatStartText(p), CString(L"12:00:04"));
  p.start = 5;
  StepAatField(p, 0, true, false, 0);  // a time of day wraps
  EXPECT_EQ(AatStartText(p), CString(L"23:59:05"));
}

}  // namespace
