// Scenario: the demo task flown as a pilot flies it. The glider leaves the start sector
// behind the home airfield on course, rounds each turnpoint through its sector and glides
// into the finish sector; the Next WP box names each next point from the moment the
// sector of the one before is reached, through to the finish.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "scenario_run.h"
#include "tools/demo-data/demo_navdata.h"

namespace scenario {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEarthM = 6371000.0;
// Every point of the demo task has a 90° sector of 5 km (the demo turnpoint file).
constexpr double kSectorKm = 5.0;

// A place in metres east and north of the task's first point.
struct Place {
  double east = 0;
  double north = 0;
};

Place Minus(Place a, Place b) { return {a.east - b.east, a.north - b.north}; }
Place Plus(Place a, Place b) { return {a.east + b.east, a.north + b.north}; }
Place Times(Place a, double f) { return {a.east * f, a.north * f}; }
double Length(Place a) { return std::hypot(a.east, a.north); }
Place Unit(Place a) { return Times(a, 1 / Length(a)); }

class TaskFlight {
 public:
  explicit TaskFlight(const demo::DemoPoint& origin) : origin_(origin) {}

  Place PlaceOf(const demo::DemoPoint& p) const {
    return {(p.lon - origin_.lon) * kPi / 180 * kEarthM * std::cos(origin_.lat * kPi / 180),
            (p.lat - origin_.lat) * kPi / 180 * kEarthM};
  }

  // A straight line at the given ground speed, one fix every kFixEvery seconds.
  void FlyTo(Place to, double speed) {
    const Place step = Minus(to, at_);
    const int fixes = std::max(1, int(std::ceil(Length(step) / (speed * kFixEvery))));
    const Place from = at_;
    for (int i = 1; i <= fixes; ++i) Fix(Plus(from, Times(step, double(i) / fixes)));
  }
  void StartAt(Place p) { Fix(p); }

  std::string Igc() const {
    return "AXXXTASK Scenario task flight\r\nHFDTE150726\r\nHFGTYGLIDERTYPE:Demo 15\r\n" + records_;
  }

 private:
  static constexpr int kFixEvery = 10;  // s: a fast replay that still puts several fixes in a sector

  void Fix(Place p) {
    at_ = p;
    records_ += IgcFix(time_, origin_.lat + p.north / kEarthM * 180 / kPi,
                       origin_.lon + p.east / (kEarthM * std::cos(origin_.lat * kPi / 180)) * 180 / kPi, 1500);
    time_ += kFixEvery;
  }

  demo::DemoPoint origin_;
  Place at_;
  int time_ = 12 * 3600;
  std::string records_;
};

// The flight: from inside the start sector (it lies behind the start, away from the first
// leg) out over the start point; into each turnpoint's sector (on the far side of the
// corner, away from both legs) and on; into the finish sector beyond the last point.
std::string FlightThroughTheDemoTask() {
  const std::vector<demo::DemoPoint> task = demo::DemoTaskPoints();
  TaskFlight flight(task.front());
  std::vector<Place> at;
  for (const demo::DemoPoint& p : task) at.push_back(flight.PlaceOf(p));
  const double speed = 45;     // m/s
  const double depth = 2000;   // m into a sector
  const size_t last = at.size() - 1;

  flight.StartAt(Plus(at[0], Times(Unit(Minus(at[0], at[1])), 3000)));
  for (size_t i = 1; i < last; ++i) {
    const Place away = Times(Plus(Unit(Minus(at[i - 1], at[i])), Unit(Minus(at[i + 1], at[i]))), -1);
    flight.FlyTo(Plus(at[i], Times(Unit(away), depth)), speed);
  }
  flight.FlyTo(Plus(at[last], Times(Unit(Minus(at[last], at[last - 1])), depth)), speed);
  // Down to a landing beyond the finish: a few fixes more after it.
  flight.FlyTo(Plus(at[last], Times(Unit(Minus(at[last], at[last - 1])), depth + 1000)), 10);
  return flight.Igc();
}

// The Next WP box: turn arrows, distance and bearing, the units "° km °".
struct NextWp {
  std::string title;
  double km = -1;
};

bool ReadNextWp(const std::string& line, NextWp& box) {
  const size_t titleEnd = line.find(" | ");
  const size_t valueEnd = line.rfind(" | ");
  if (titleEnd == std::string::npos || valueEnd == titleEnd || line.substr(valueEnd + 3) != "° km °") return false;
  box.title = line.substr(0, titleEnd);
  char arrows[16];
  double km = 0;
  if (std::sscanf(line.substr(titleEnd + 3).c_str(), "%15s %lf", arrows, &km) != 2) return false;
  box.km = km;
  return true;
}

TEST(TaskScenario, NextWpStepsToEachPointAsItsSectorIsReachedThroughToTheFinish) {
  ScenarioRun run("Task");
  // The airspace beside the second leg would stop the picture behind its alarm dialog.
  run.RemoveAirspaces();
  run.ReplayOwnFlight("task-flight.igc", FlightThroughTheDemoTask());
  std::vector<std::string> expected;
  for (const demo::DemoPoint& p : demo::DemoTaskPoints()) expected.push_back(p.name);
  // The names the box showed, in order, with the last distance shown under each.
  const auto shownUpTo = [&](int shots) {
    std::vector<NextWp> shown;
    for (int shot = 1; shot <= shots; ++shot)
      for (const std::string& line : run.Boxes(shot)) {
        NextWp box;
        if (!ReadNextWp(line, box)) continue;
        if (shown.empty() || shown.back().title != box.title)
          shown.push_back(box);
        else
          shown.back() = box;
      }
    return shown;
  };
  // Start-up, then the replay, however long they take: the run ends once the box has named
  // as many points as the task has (the finish among them).
  ASSERT_TRUE(run.RunUntil(1, [&](int shots) { return shownUpTo(shots).size() >= expected.size(); }));

  const std::vector<NextWp> shown = shownUpTo(run.Shots());
  std::vector<std::string> titles;
  for (const NextWp& box : shown) titles.push_back(box.title);
  ASSERT_EQ(titles, expected);
  // Each point gave way to the next only once the glider was in its sector: the last
  // distance shown to it lies within the sector's radius.
  for (size_t i = 0; i + 1 < shown.size(); ++i)
    EXPECT_LT(shown[i].km, kSectorKm) << shown[i].title << " gave way too early";
}

}  // namespace
}  // namespace scenario
