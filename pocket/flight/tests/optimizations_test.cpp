// The five optimisation rows on synthetic flights whose best routes are known by
// construction, the height rule, the sprint window, resets, publishing and thinning.
#include <gtest/gtest.h>

#include <algorithm>

#include "opti_fakes.h"
#include "pocket/flight/optimizations.h"

namespace {

using optitest::FakeOptiFixes;
using optitest::FlightBuilder;
using optitest::RecordingOptiLinks;

class OptimizationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::copy(std::begin(gOptimisationActive), std::end(gOptimisationActive), savedSwitches);
    std::fill(std::begin(bogOptiRowOn), std::end(bogOptiRowOn), TRUE);
    SetOptiFixSource(&fixes);
    SetOptiLinks(&links);
    New();
  }
  // A fresh object as the optimisation thread starts it: rows and sprint reset.
  void New() {
    opt = std::make_unique<COptimizations>();
    opt->ResetSprint();
  }
  void TearDown() override {
    SetOptiLinks(nullptr);
    SetOptiFixSource(nullptr);
    std::copy(std::begin(savedSwitches), std::end(savedSwitches), gOptimisationActive);
  }
  // Offers every row every fix, as the optimisation thread does pass after pass; the row's
  // answer says whether it took the fix (the thread stops offering on "no").
  void Feed() {
    for (int r = 0; r < COptimizations::kRows; ++r) {
      int before = -2;
      while (opt->aiLastFix[r] < fixes.SoaringEnd() && opt->aiLastFix[r] != before) {
        before = opt->aiLastFix[r];
        const bool took = opt->AddFix(r);
        EXPECT_EQ(took, opt->aiLastFix[r] != before) << "row " << r << " at fix " << before;
      }
    }
  }
  // The plain length of a row's route, from its points.
  float RouteLength(int r) const {
    const SOptiRoute& route = opt->aRoute[r];
    float sum = 0;
    for (int k = 0; k + 1 < route.iCount; ++k) sum += COptimizations::FixDistance(route.aiPoint[k], route.aiPoint[k + 1]);
    if (r == COptimizations::kTriangleRow) sum += COptimizations::FixDistance(route.aiPoint[2], route.aiPoint[0]);
    return sum;
  }

  BOOL savedSwitches[5] = {};
  FakeOptiFixes fixes;
  RecordingOptiLinks links;
  std::unique_ptr<COptimizations> opt;
};

struct FlightCase {
  const char* what;
  std::function<void(FlightBuilder&)> fly;
  float freeDistance;  // rows 0, 1 and 3
  float triangle;
};

TEST_F(OptimizationsTest, RowsFindTheRoutesOfKnownFlights) {
  const FlightCase cases[] = {
      {"straight line of 100 km", [](FlightBuilder& f) { f.Fly(90, 100); }, 100, 200},
      {"out and return of 2 x 50 km", [](FlightBuilder& f) { f.Fly(0, 50).Fly(180, 50); }, 100, 100},
      {"FAI triangle of 3 x 30 km", [](FlightBuilder& f) { f.Fly(0, 30).Fly(120, 30).Fly(240, 30); }, 90, 90},
  };
  for (const FlightCase& c : cases) {
    SCOPED_TRACE(c.what);
    fixes = FakeOptiFixes();
    New();
    FlightBuilder flight(fixes, 48.0, 11.0);
    c.fly(flight);
    Feed();
    for (int r : {0, 1, 3}) {
      EXPECT_NEAR(opt->aRoute[r].fDistance, c.freeDistance, 1.0) << "row " << r;
      // The figure shown is the plain sum of the legs, whatever the leg factors chose.
      EXPECT_NEAR(opt->aRoute[r].fDistance, RouteLength(r), 1e-3) << "row " << r;
    }
    const SOptiRoute& t = opt->aRoute[COptimizations::kTriangleRow];
    EXPECT_NEAR(t.fDistance, c.triangle, 1.0);
    EXPECT_NEAR(t.fDistance, RouteLength(COptimizations::kTriangleRow), 1e-3);
    EXPECT_FLOAT_EQ(t.fShownLegLength, *std::max_element(t.afLeg, t.afLeg + 3));
    int a = 0, b = 0;
    opt->GetTriangleLeg(a, b);
    EXPECT_NEAR(COptimizations::FixDistance(a, b), t.fShownLegLength, 1e-3);
    for (int r = 0; r < COptimizations::kRows; ++r) EXPECT_EQ(opt->aiLastFix[r], fixes.LastFix()) << "row " << r;
  }
}

TEST_F(OptimizationsTest, TheLastTwoLegsOfTheFreeDistanceWeighLess) {
  // Zigzag of six legs with the longest at the end: the weighted choice keeps the points,
  // and the shown distance is their unweighted sum.
  FlightBuilder flight(fixes, 48.0, 11.0);
  flight.Fly(90, 10).Fly(270, 10).Fly(90, 10).Fly(270, 10).Fly(90, 10).Fly(270, 40);
  Feed();
  EXPECT_NEAR(opt->aRoute[0].fDistance, RouteLength(0), 1e-3);
  EXPECT_NEAR(opt->aRoute[0].fDistance, 90, 1.0);
}

struct HeightCase {
  const char* what;
  float lossPerFix;  // m per 10 s over 360 fixes
  bool flagged[4];   // rows 0..3
};

TEST_F(OptimizationsTest, HeightRuleFlagsRoutesThatLoseTooMuchHeight) {
  const HeightCase cases[] = {
      {"glide losing 1440 m", -4, {true, true, false, true}},
      {"glide losing 360 m", -1, {false, true, false, false}},
      {"climb of 360 m", 1, {false, false, false, false}},
  };
  for (const HeightCase& c : cases) {
    SCOPED_TRACE(c.what);
    fixes = FakeOptiFixes();
    New();
    FlightBuilder(fixes, 48.0, 11.0).Climb(c.lossPerFix).Fly(90, 100);
    Feed();
    for (int r : {0, 1, 3}) {
      opt->Reoptimise(r);
      EXPECT_EQ(opt->aRoute[r].bHeightRuleViolated != 0, c.flagged[r]) << "row " << r;
    }
    opt->Publish();
    const float shown = links.values[kThumbOptiDMStJojo];
    EXPECT_EQ(shown < 0, c.flagged[3]);
    EXPECT_NEAR(std::fabs(shown), opt->aRoute[3].fDistance, 1e-3);
  }
}

TEST_F(OptimizationsTest, HeightRuleForgivesAStartAboveAnEarlierLowPoint) {
  // Low point (1000 m) before a climb to 2500 m, then a glide to 1400 m: the start window
  // reaches back to the low point, so the height lost counts from there.
  FlightBuilder(fixes, 48.0, 11.0).Climb(25).Fly(0, 17).Climb(-3).Fly(90, 100);
  Feed();
  opt->aRoute[3].aiPoint[0] = 60;  // start at the top of the climb
  opt->CheckHeightLoss(3);
  EXPECT_EQ(opt->aRoute[3].bHeightRuleViolated, 0);
}

TEST_F(OptimizationsTest, SprintRowStopsAtTheEndOfItsWindow) {
  FlightBuilder(fixes, 48.0, 11.0).Fly(90, 400);  // 14400 s
  fixes.sprintStart = 30;
  opt->ResetSprint();
  Feed();
  const int last = opt->aiLastFix[COptimizations::kSprintRow];
  EXPECT_LT(last, fixes.LastFix());
  EXPECT_EQ(fixes.Time(last) - fixes.Time(29), 9000 + 10);
  EXPECT_EQ(fixes.SprintEnd(), last);
  EXPECT_GE(opt->aRoute[1].aiPoint[0], 30);
  EXPECT_NEAR(opt->aRoute[1].fDistance, 250, 1.0);
}

TEST_F(OptimizationsTest, ResetsPutTheRowsAtTheSoaringAndSprintStarts) {
  FlightBuilder(fixes, 48.0, 11.0).Fly(90, 50);
  Feed();
  fixes.soaringStart = 50;
  fixes.sprintStart = 60;
  opt->Reset();
  opt->ResetSprint();
  for (int r : {0, 2, 3, 4}) {
    EXPECT_EQ(opt->aiLastFix[r], 50);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(opt->aRoute[r].aiPoint[k], 50);
  }
  EXPECT_EQ(opt->aiLastFix[1], 60);
  EXPECT_EQ(fixes.SprintEnd(), 60);
  EXPECT_EQ(opt->aRoute[0].iCount, 7);
  EXPECT_EQ(opt->aRoute[4].iCount, 0);
}

TEST_F(OptimizationsTest, ANewFlightClearsTheRowsAndStartsFromItsFirstFix) {
  FlightBuilder(fixes, 48.0, 11.0).Fly(90, 50);
  Feed();
  opt->ClearRoutes();
  for (int r = 0; r < COptimizations::kRows; ++r) EXPECT_EQ(opt->aiLastFix[r], -1);
  fixes = FakeOptiFixes();
  FlightBuilder(fixes, 47.0, 11.0).Fly(0, 20);
  Feed();
  EXPECT_NEAR(opt->aRoute[0].fDistance, 20, 0.5);
  EXPECT_EQ(opt->aRoute[0].aiPoint[0], 0);
}

TEST_F(OptimizationsTest, PublishShowsOffNoValueOrTheDistance) {
  bogOptiRowOn[2] = FALSE;
  FlightBuilder(fixes, 48.0, 11.0).Fly(90, 2);  // 7 fixes after the first
  Feed();
  opt->Publish();
  EXPECT_EQ(links.states[kThumbOptiTriangle], kThumbStateOff);
  EXPECT_EQ(links.states[kThumbOptiOLCjojo], kThumbStateNoValue);
  EXPECT_EQ(links.states[kThumbOptiOLCliga], kThumbStateNoValue);

  fixes = FakeOptiFixes();
  FlightBuilder(fixes, 48.0, 11.0).Fly(90, 20);
  Feed();
  links.states[kThumbOptiDMStJojo] = kThumbStateShown;
  opt->Publish();
  EXPECT_EQ(links.states[kThumbOptiOLCjojo], kThumbStateRedraw);
  EXPECT_EQ(links.states[kThumbOptiDMStJojo], kThumbStateShown);
  EXPECT_NEAR(links.values[kThumbOptiOLCjojo], 20, 0.5);
  EXPECT_EQ(links.refreshes[kThumbOptiOLCliga], 1);
  EXPECT_EQ(links.values[kThumbOptiAAT], 0);  // no task checker
}

TEST_F(OptimizationsTest, SwitchedOffRowIsNotComputed) {
  bogOptiRowOn[0] = FALSE;
  FlightBuilder(fixes, 48.0, 11.0).Fly(90, 20);
  Feed();
  EXPECT_EQ(opt->aiLastFix[0], 0);
  EXPECT_EQ(opt->aRoute[0].fDistance, 0);
}

TEST_F(OptimizationsTest, MovePointWithoutFixesBetweenItsNeighboursChangesNothing) {
  FlightBuilder(fixes, 48.0, 11.0).Fly(90, 5);
  SOptiRoute& route = opt->aRoute[3];
  const int32_t points[5] = {0, 3, 4, 5, 9};
  std::copy(points, points + 5, route.aiPoint);
  opt->MovePoint(3, 2);
  EXPECT_EQ(route.aiPoint[2], 4);
  opt->MovePoint(3, 1);  // fixes 1 and 2 lie between 0 and 4: the farther one wins
  EXPECT_GE(route.aiPoint[1], 1);
  EXPECT_NEAR(route.fDistance, RouteLength(3), 1e-4);
}

TEST_F(OptimizationsTest, ThinningKeepsEveryRoutePointAtItsPosition) {
  fixes.markUsers = [this] { opt->MarkUsedFixes(); };
  fixes.remapUsers = [this] { opt->RemapFixIndices(); };
  FlightBuilder(fixes, 48.0, 11.0).Fly(0, 30).Fly(120, 30).Fly(240, 30);
  Feed();
  fixes.soaringStart = 5;
  fixes.sprintStart = 7;
  struct Held {
    double lat, lon;
  };
  auto positions = [this] {
    std::vector<Held> held;
    for (int r = 0; r < COptimizations::kRows; ++r) {
      held.push_back({fixes.Lat(opt->aiLastFix[r]), fixes.Lon(opt->aiLastFix[r])});
      for (int k = 0; k <= opt->aRoute[r].iCount; ++k)
        held.push_back({fixes.Lat(opt->aRoute[r].aiPoint[k]), fixes.Lon(opt->aRoute[r].aiPoint[k])});
    }
    for (int i : {fixes.soaringStart, fixes.soaringEnd, fixes.sprintStart, fixes.sprintEnd})
      held.push_back({fixes.Lat(i), fixes.Lon(i)});
    return held;
  };
  const std::vector<Held> before = positions();
  const float distance = opt->aRoute[0].fDistance;
  const int count = fixes.LastFix();
  fixes.Thin();
  EXPECT_LT(fixes.LastFix(), count * 3 / 4);
  const std::vector<Held> after = positions();
  ASSERT_EQ(before.size(), after.size());
  for (size_t k = 0; k < before.size(); ++k) {
    EXPECT_EQ(before[k].lat, after[k].lat) << k;
    EXPECT_EQ(before[k].lon, after[k].lon) << k;
  }
  EXPECT_NEAR(RouteLength(0), distance, 1e-3);
}

}  // namespace
