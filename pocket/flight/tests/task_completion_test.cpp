// The task checker on synthetic flights: start, turnpoints, check points and finish with
// their reached positions and times, a start taken again, AAT areas, the start gate, and the
// shortest and longest routes through AAT areas.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "base/ticks_time.h"
#include "kernel/sync_classes.h"
#include "opti_fakes.h"
#include "pocket/flight/opti_lock.h"
#include "pocket/core/main_window.h"
#include "pocket/flight/optimizations.h"
#include "pocket/flight/task_completion.h"
#include "task_fakes.h"
#include "ui/window_api.h"

namespace {

using optitest::Rad;
using optitest::FakeOptiFixes;
using optitest::FlightBuilder;
using optitest::RecordingOptiLinks;

struct PointSpec {
  double latDeg, lonDeg;
  int kind;
  float inner, outer;
  double fromDeg = 0, toDeg = 0;
};

class TaskCompletionTest : public tasktest::TaskTest {
 protected:
  void SetUp() override {
    tasktest::TaskTest::SetUp();
    std::copy(std::begin(gOptimisationActive), std::end(gOptimisationActive), savedSwitches);
    bogOptiRowOn[COptimizations::kAatRow] = TRUE;
    SetOptiFixSource(&fixes);
    SetOptiLinks(&optiLinks);
    pgTaskCompletion = &checker;
  }
  void TearDown() override {
    pgTaskCompletion = nullptr;
    igSelectedTask = -1;
    SetOptiLinks(nullptr);
    SetOptiFixSource(nullptr);
    std::copy(std::begin(savedSwitches), std::end(savedSwitches), gOptimisationActive);
    tasktest::TaskTest::TearDown();
  }
  void MakeTask(const std::vector<PointSpec>& points) {
    tasks->ClearPoints(1);
    for (const PointSpec& s : points) {
      const int i = tasks->InsertPoint(s.kind, tasks->tasks[1].count - 1,
                                       tasktest::MakeWaypoint(L"P", Rad(s.latDeg), Rad(s.lonDeg)), TRUE, 1);
      STaskPoint& p = tasks->tasks[1].points[i];
      p.innerRadius = s.inner;
      p.outerRadius = s.outer;
      p.from = float(Rad(s.fromDeg));
      p.to = float(Rad(s.toDeg));
    }
    igSelectedTask = 1;
  }
  // Checks every recorded fix, as the optimisation thread does pass after pass.
  // Its answer says whether it checked a fix (the thread stops asking on "no").
  void CheckAll() {
    while (checker.iLastCheck < fixes.LastFix() && checker.iFinishPoint == -1) {
      const int before = checker.iLastCheck;
      const bool checked = checker.CheckNextFix();
      EXPECT_EQ(checked, checker.iLastCheck != before) << "at fix " << before;
      if (checker.iLastCheck == before) break;
    }
    if (checker.iLastCheck >= fixes.LastFix() || checker.iFinishPoint != -1) { EXPECT_FALSE(checker.CheckNextFix()); }
  }
  // The first fix after `from` within km of a position; -1 for none.
  int FirstWithin(double latDeg, double lonDeg, double km, int from = 0) const {
    for (int i = from; i <= fixes.LastFix(); ++i)
      if (GreatCircleDistance(fixes.Lat(i), fixes.Lon(i), float(Rad(latDeg)), float(Rad(lonDeg))) <= km) return i;
    return -1;
  }
  int FirstBeyond(double latDeg, double lonDeg, double km, int from = 0) const {
    for (int i = from; i <= fixes.LastFix(); ++i)
      if (GreatCircleDistance(fixes.Lat(i), fixes.Lon(i), float(Rad(latDeg)), float(Rad(lonDeg))) > km) return i;
    return -1;
  }

  BOOL savedSwitches[5] = {};
  FakeOptiFixes fixes;
  RecordingOptiLinks optiLinks;
  CTaskCompletion checker;
};

TEST_F(TaskCompletionTest, FlightAroundATaskReportsReachedPointsAndTimes) {
  // Start cylinder 1 km, turnpoint cylinder 2 km, check point 1 km, finish cylinder 1 km.
  MakeTask({{48.0, 11.0, kZoneCylinder, 0, 1},
            {48.3, 11.0, kZoneCylinder, 0, 2},
            {48.3, 11.4, kZoneCheckPoint, 0, 1},
            {48.0, 11.4, kZoneCylinder, 0, 1}});
  FlightBuilder(fixes, 48.0, 11.0).Wait(60).To(48.3, 11.0).To(48.3, 11.4).To(48.0, 11.4);
  CheckAll();

  const int start = FirstBeyond(48.0, 11.0, 1);
  const int turn = FirstWithin(48.3, 11.0, 2);
  const int check = FirstWithin(48.3, 11.4, 1, turn);
  const int finish = FirstWithin(48.0, 11.4, 1, check);
  ASSERT_GT(start, 0);
  ASSERT_LT(start, turn);
  ASSERT_LT(check, finish);

  const SPointCompletion* p = checker.aPoints;
  EXPECT_EQ(checker.iStartPoint, 0);
  EXPECT_EQ(checker.lStartTime, fixes.Time(start));
  EXPECT_EQ(p[0].iCrossingFix, start);
  EXPECT_EQ(p[0].iFixBefore, start - 1);
  // Without AAT the start counts at the start point, at the last fix inside.
  EXPECT_EQ(p[0].lReachedTime, fixes.Time(start - 1));
  EXPECT_EQ(p[0].dReached[0], double(float(Rad(48.0))));
  // A turnpoint counts at the first fix inside its zone.
  EXPECT_EQ(p[1].iReachedFix, turn);
  EXPECT_EQ(p[1].lReachedTime, fixes.Time(turn));
  EXPECT_EQ(p[1].dReached[0], fixes.Lat(turn));
  EXPECT_EQ(p[2].iReachedFix, check);
  EXPECT_EQ(p[2].lReachedTime, fixes.Time(check));
  // The finish counts at the finish point, at the last fix before entering.
  EXPECT_EQ(checker.iFinishPoint, 3);
  EXPECT_EQ(p[3].iCrossingFix, finish);
  EXPECT_EQ(p[3].lReachedTime, fixes.Time(finish - 1));
  EXPECT_EQ(checker.iLastCheck, finish);
  // The task's target followed every point passed but the finish.
  EXPECT_EQ(optiLinks.wpNext, 3);

  auto leg = [p](int a, int b) { return LegDistance(p[a].dReached[0], p[a].dReached[1], p[b].dReached[0], p[b].dReached[1]); };
  EXPECT_NEAR(checker.AchievedDistance(), leg(0, 1) + leg(1, 2) + leg(2, 3), 1e-9);
  EXPECT_NEAR(checker.AchievedDistance(), 33.4 + 29.6 + 33.4, 3.0);
}

TEST_F(TaskCompletionTest, FirstLegProgressGrowsTowardsTheTurnpoint) {
  MakeTask({{48.0, 11.0, kZoneCylinder, 0, 1}, {48.3, 11.0, kZoneCylinder, 0, 2}, {48.0, 11.4, kZoneCylinder, 0, 1}});
  FlightBuilder(fixes, 48.0, 11.0).Fly(0, 11);
  CheckAll();
  EXPECT_EQ(checker.iState, CTaskCompletion::kFirstLeg);
  // 11 km flown north of the start point, 1 km of it inside the start cylinder... the
  // progress counts from the start point.
  EXPECT_NEAR(checker.dBest, 11, 0.2);
  EXPECT_NEAR(checker.AchievedDistance(), checker.dBest, 1e-12);
}

TEST_F(TaskCompletionTest, StartTakenAgainMovesTheStartAndResetsTheFirstLeg) {
  MakeTask({{48.0, 11.0, kZoneCylinder, 0, 3}, {48.3, 11.0, kZoneCylinder, 0, 2}, {48.0, 11.4, kZoneCylinder, 0, 1}});
  FlightBuilder(fixes, 48.0, 11.0).Fly(0, 8).Fly(180, 7).Fly(0, 6);
  const int first = FirstBeyond(48.0, 11.0, 3);
  const int back = FirstWithin(48.0, 11.0, 3, first + 1);
  const int second = FirstBeyond(48.0, 11.0, 3, back);
  ASSERT_LT(first, back);
  ASSERT_LT(back, second);

  while (checker.iLastCheck < back - 1) checker.CheckNextFix();
  EXPECT_EQ(checker.lStartTime, fixes.Time(first));
  EXPECT_GT(checker.dBest, 4);
  while (checker.iLastCheck < second) checker.CheckNextFix();
  EXPECT_EQ(checker.lStartTime, fixes.Time(second));
  EXPECT_EQ(checker.aPoints[0].iCrossingFix, second);
  EXPECT_EQ(checker.dBest, 0);
  CheckAll();
  EXPECT_EQ(checker.iState, CTaskCompletion::kFirstLeg);
}

TEST_F(TaskCompletionTest, AatAreaReachedPointFollowsTheFarthestFix) {
  // Start cylinder, AAT area of 10 km 50 km north, finish back at the start.
  MakeTask({{48.0, 11.0, kZoneCylinder, 0, 1}, {48.45, 11.0, kZoneAat, 0, 10}, {48.0, 11.0, kZoneCylinder, 0, 1}});
  FlightBuilder(fixes, 48.0, 11.0).Wait(30).Fly(0, 55).Fly(90, 5).To(48.0, 11.0);
  CheckAll();

  const SPointCompletion* p = checker.aPoints;
  // With AAT the start counts at the first fix outside the start cylinder.
  const int start = FirstBeyond(48.0, 11.0, 1);
  EXPECT_EQ(p[0].iReachedFix, start);
  EXPECT_EQ(p[0].dReached[0], fixes.Lat(start));
  EXPECT_EQ(p[0].lReachedTime, fixes.Time(start));

  // The area's reached point: the fix inside it farthest from the start point.
  const int entered = FirstWithin(48.45, 11.0, 10);
  int farthest = entered;
  double best = 0;
  for (int i = entered + 1; i <= fixes.LastFix() && FirstWithin(48.45, 11.0, 10, i) == i; ++i) {
    const double d = GreatCircleDistance(float(Rad(48.0)), float(Rad(11.0)), fixes.Lat(i), fixes.Lon(i));
    if (d > best) best = d, farthest = i;
  }
  EXPECT_EQ(p[1].iReachedFix, farthest);
  EXPECT_EQ(p[1].dReached[0], fixes.Lat(farthest));
  EXPECT_EQ(checker.iFinishPoint, 2);
  const double a[2] = {float(Rad(48.0)), float(Rad(11.0))};
  EXPECT_NEAR(checker.AchievedDistance(),
              GreatCircleDistance(fixes.Lat(start), fixes.Lon(start), fixes.Lat(farthest), fixes.Lon(farthest)) +
                  GreatCircleDistance(fixes.Lat(farthest), fixes.Lon(farthest), a[0], a[1]),
              1e-6);
}

TEST_F(TaskCompletionTest, SwitchedOffCheckerDoesNotAdvance) {
  MakeTask({{48.0, 11.0, kZoneCylinder, 0, 1}, {48.3, 11.0, kZoneCylinder, 0, 2}});
  FlightBuilder(fixes, 48.0, 11.0).Fly(0, 5);
  bogOptiRowOn[COptimizations::kAatRow] = FALSE;
  EXPECT_FALSE(checker.CheckNextFix());
  EXPECT_FALSE(checker.CheckNextFix());
  EXPECT_EQ(checker.iLastCheck, 0);
  EXPECT_EQ(checker.iTask, 1);
}

TEST_F(TaskCompletionTest, TaskSelectionBindsAndUnbinds) {
  MakeTask({{48.0, 11.0, kZoneCylinder, 0, 1}, {48.3, 11.0, kZoneCylinder, 0, 2}});
  FlightBuilder(fixes, 48.0, 11.0).Fly(0, 5);
  fixes.soaringStart = 4;
  checker.SetTask(1);
  EXPECT_EQ(checker.iTask, 1);
  EXPECT_EQ(checker.iLastCheck, 4);
  EXPECT_EQ(checker.dPreviousPosition[0], fixes.Lat(4));
  EXPECT_TRUE(checker.aPoints[0].bStart);
  EXPECT_TRUE(checker.aPoints[1].bFinish);
  checker.SetTask(2);  // no points
  EXPECT_EQ(checker.iTask, -1);
  EXPECT_EQ(igSelectedTask, 1);
  checker.SetTask(-1);
  EXPECT_EQ(igSelectedTask, -1);
}

TEST_F(TaskCompletionTest, StartGateShowsTheTimeSinceTheStart) {
  MakeTask({{48.0, 11.0, kZoneCylinder, 0, 1}, {48.3, 11.0, kZoneCylinder, 0, 2}});
  FlightBuilder(fixes, 48.0, 11.0).Fly(0, 10);
  checker.SetTask(1);
  EXPECT_EQ(optiLinks.states[kThumbStartGate], kThumbStateNoValue);
  const int start = FirstBeyond(48.0, 11.0, 1);
  while (checker.iLastCheck < start + 6) checker.CheckNextFix();
  optiLinks.states[kThumbStartGate] = kThumbStateShown;
  checker.Publish();
  // The checker lags more than two fixes behind the newest fix: the time shows negated.
  EXPECT_EQ(optiLinks.ints[kThumbStartGate], -60);
  CheckAll();
  checker.Publish();
  EXPECT_EQ(optiLinks.ints[kThumbStartGate], fixes.Time(fixes.LastFix()) - fixes.Time(start));
  EXPECT_EQ(optiLinks.states[kThumbStartGate], kThumbStateShown);
}

TEST_F(TaskCompletionTest, ThinningKeepsTheCheckedAndReachedFixes) {
  MakeTask({{48.0, 11.0, kZoneCylinder, 0, 1}, {48.3, 11.0, kZoneCylinder, 0, 2}, {48.0, 11.4, kZoneCylinder, 0, 1}});
  fixes.markUsers = [this] { checker.MarkUsedFix(); };
  fixes.remapUsers = [this] { checker.RemapFixIndex(); };
  FlightBuilder(fixes, 48.0, 11.0).To(48.3, 11.0).Fly(180, 5);
  CheckAll();
  const double reached = fixes.Lat(checker.aPoints[1].iReachedFix);
  const double crossing = fixes.Lat(checker.aPoints[0].iCrossingFix);
  const double checked = fixes.Lat(checker.iLastCheck);
  fixes.Thin();
  EXPECT_EQ(fixes.Lat(checker.aPoints[1].iReachedFix), reached);
  EXPECT_EQ(fixes.Lat(checker.aPoints[0].iCrossingFix), crossing);
  EXPECT_EQ(fixes.Lat(checker.iLastCheck), checked);
}

// A keyhole belongs to its area in every call: the shortest route passes its disc.
TEST_F(TaskCompletionTest, ShortestRouteThroughAKeyholeAreaTouchesTheDisc) {
  // Area at the origin: sector 0..90 deg up to 20 km, keyhole 5 km. Start 30 km west,
  // finish 30 km south: the straight route passes south-west of the centre.
  const auto [westLat, westLon] = DestinationPoint(Rad(48), Rad(11), 30, Rad(270));
  const auto [southLat, southLon] = DestinationPoint(Rad(48), Rad(11), 30, Rad(180));
  MakeTask({{westLat * 180 / std::numbers::pi, westLon * 180 / std::numbers::pi, kZoneCylinder, 0, 1},
            {48.0, 11.0, kZoneAat, -5, 20, 0, 90},
            {southLat * 180 / std::numbers::pi, southLon * 180 / std::numbers::pi, kZoneCylinder, 0, 1}});
  FlightBuilder(fixes, 47.0, 11.0);
  checker.SetTask(1);
  const SPointCompletion& area = checker.aPoints[1];
  const double centre[2] = {float(Rad(48)), float(Rad(11))};
  EXPECT_NEAR(GreatCircleDistance(centre[0], centre[1], area.dNearest[0], area.dNearest[1]), 5, 0.01);
  const double bearing = GreatCircleCourse(centre[0], centre[1], area.dNearest[0], area.dNearest[1]);
  EXPECT_NEAR(bearing, Rad(225), Rad(5));
  // West -> disc edge -> south, by the plane figure of the same shape.
  const double x = 30 - 5 * std::cos(Rad(45)), y = 5 * std::sin(Rad(45));
  EXPECT_NEAR(area.dNearestDist + checker.aPoints[2].dNearestDist, 2 * std::hypot(x, y), 0.1);
}

TEST_F(TaskCompletionTest, ShortestAndLongestRoutesThroughAFullCircleArea) {
  const auto [southLat, southLon] = DestinationPoint(Rad(48), Rad(11), 50, Rad(180));
  const double sLat = southLat * 180 / std::numbers::pi, sLon = southLon * 180 / std::numbers::pi;
  MakeTask({{sLat, sLon, kZoneCylinder, 0, 1}, {48.0, 11.0, kZoneAat, 0, 10}, {sLat, sLon, kZoneCylinder, 0, 1}});
  FlightBuilder(fixes, sLat, sLon);
  checker.SetTask(1);
  const SPointCompletion& area = checker.aPoints[1];
  const double c[2] = {float(Rad(48)), float(Rad(11))};
  EXPECT_NEAR(GreatCircleDistance(c[0], c[1], area.dNearest[0], area.dNearest[1]), 10, 0.01);
  EXPECT_NEAR(GreatCircleCourse(c[0], c[1], area.dNearest[0], area.dNearest[1]), Rad(180), Rad(2.6));
  EXPECT_NEAR(GreatCircleDistance(c[0], c[1], area.dFarthest[0], area.dFarthest[1]), 10, 0.01);
  EXPECT_NEAR(GreatCircleCourse(c[0], c[1], area.dFarthest[0], area.dFarthest[1]), 0, Rad(2.6));
  EXPECT_NEAR(area.dNearestDist, 40, 0.1);
  EXPECT_NEAR(area.dFarthestDist, 60, 0.1);
}

int& Shown() {
  static int count = 0;
  return count;
}
int CountShown(const CString&, UINT) {
  ++Shown();
  return kIdOk;
}

class TaskCompletionWindowTest : public TaskCompletionTest {
 protected:
  void SetUp() override {
    TaskCompletionTest::SetUp();
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = L"TaskCompletionMain";
    RegisterClass(&wc);
    pgMainWnd = CreateWindow(L"TaskCompletionMain", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(pgMainWnd, nullptr);
  }
  void TearDown() override {
    DestroyWindow(pgMainWnd);
    pgMainWnd = nullptr;
    TaskCompletionTest::TearDown();
  }
  std::vector<LPARAM> ErrorCommands() {
    std::vector<LPARAM> posted;
    MSG msg;
    while (PeekMessage(&msg, pgMainWnd, 0, 0, PM_REMOVE))
      if (msg.message == WM_COMMAND && msg.wParam == kCommandOptiInternalError) posted.push_back(msg.lParam);
    return posted;
  }
};

// The refinement's internal error reaches the user through the main window; the
// optimisation thread holds gOptiLock and never waits on a message box.
TEST_F(TaskCompletionWindowTest, ImpossibleReachedFixIsPostedOnceNotShown) {
  MakeTask({{48.0, 11.0, kZoneCylinder, 0, 1}, {48.45, 11.0, kZoneAat, 0, 10}, {48.0, 11.0, kZoneCylinder, 0, 1}});
  FlightBuilder(fixes, 48.0, 11.0).Fly(0, 5);
  checker.SetTask(1);
  checker.iCurrentPoint = 1;
  checker.SetCurrentPoint();
  checker.aPoints[1].iReachedFix = -5;
  Shown() = 0;
  SetCoreMessageHandler(CountShown);
  checker.MinOptimization();
  checker.MinOptimization();
  EXPECT_EQ(ErrorCommands(), std::vector<LPARAM>{-5});
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(MinOptimizationErrorText(-5),
            CString(L"Internal error in CTaskCompletion::MinOptimization(): reached fix -5"));
}

}  // namespace

namespace {

// Commands and the fix store reset the checker from their own threads: the reset waits for
// a pass of the optimisation thread (which holds gOptiLock) to end.
TEST_F(TaskCompletionTest, ResetWaitsForTheOptimisationLock) {
  MakeTask({{48.0, 11.0, kZoneCylinder, 0, 1}, {48.3, 11.0, kZoneCylinder, 0, 2}});
  FlightBuilder(fixes, 48.0, 11.0).Fly(0, 3);
  checker.SetTask(1);
  checker.CheckNextFix();
  ASSERT_EQ(checker.iLastCheck, 1);
  std::atomic<bool> done{false};
  std::thread command;
  {
    CSingleLock pass(&gOptiLock, TRUE);
    command = std::thread([&] {
      checker.Reset();
      done = true;
    });
    Sleep(30);
    EXPECT_FALSE(done);
    EXPECT_EQ(checker.iLastCheck, 1);
  }
  command.join();
  EXPECT_TRUE(done);
  EXPECT_EQ(checker.iLastCheck, 0);
}

}  // namespace

namespace {

TEST_F(TaskCompletionTest, LinesAndSectorAreCrossedWhereTheFlightCrossesThem) {
  // Start line at A, a 90 degree sector of 5 km at B 33 km north, finish line at C.
  MakeTask({{48.0, 11.0, kZoneLine, 10, 10}, {48.3, 11.0, kZoneSector, 0, 5}, {48.0, 11.4, kZoneLine, 10, 10}});
  tasks->tasks[1].points[1].angle = float(Rad(90));
  const double b[2] = {float(Rad(48.3)), float(Rad(11.0))};
  const double c[2] = {float(Rad(48.0)), float(Rad(11.4))};
  const double cFromB = GreatCircleCourse(b[0], b[1], c[0], c[1]) * 180 / std::numbers::pi;
  FlightBuilder(fixes, 47.98, 11.0).To(48.3, 11.0).Fly(0, 3).To(48.0, 11.4).Fly(cFromB, 2);
  CheckAll();

  auto firstNorthOf = [this](double lat) {
    for (int i = 0; i <= fixes.LastFix(); ++i)
      if (fixes.Lat(i) > lat) return i;
    return -1;
  };
  const int start = firstNorthOf(float(Rad(48.0)));
  const int turn = firstNorthOf(b[0]);
  int finish = -1;
  for (int i = turn; i <= fixes.LastFix() && finish < 0; ++i)
    if (GreatCircleDistance(b[0], b[1], fixes.Lat(i), fixes.Lon(i)) >
        GreatCircleDistance(b[0], b[1], c[0], c[1]))
      finish = i;
  const SPointCompletion* p = checker.aPoints;
  EXPECT_EQ(p[0].iCrossingFix, start);
  EXPECT_EQ(p[0].lReachedTime, fixes.Time(start - 1));
  EXPECT_EQ(p[1].iReachedFix, turn);
  EXPECT_EQ(p[1].dReached[1], fixes.Lon(turn));
  EXPECT_EQ(checker.iFinishPoint, 2);
  EXPECT_EQ(p[2].iCrossingFix, finish);
  EXPECT_EQ(p[2].lReachedTime, fixes.Time(finish - 1));
}

}  // namespace
