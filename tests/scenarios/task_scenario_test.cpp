// Scenario: the demo task flown as a pilot flies it. The glider leaves the start cylinder
// round the home airfield on course, flies into each turnpoint's cylinder and glides into
// the finish cylinder; the Next WP box names each next point from the moment the zone of
// the one before is reached, through to the finish. The demo flight itself, replayed as a
// newcomer watches it, starts the demo task and advances through it.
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
  // Where each fix lies. Fix n is flown at kFirstAltitude + n metres, so that the altitude
  // a picture shows tells which fix it shows.
  const std::vector<Place>& Fixes() const { return fixes_; }
  static constexpr int kFirstAltitude = 1500;

 private:
  static constexpr int kFixEvery = 10;  // s: a fast replay that still puts a fix in every zone

  void Fix(Place p) {
    at_ = p;
    records_ += IgcFix(time_, origin_.lat + p.north / kEarthM * 180 / kPi,
                       origin_.lon + p.east / (kEarthM * std::cos(origin_.lat * kPi / 180)) * 180 / kPi,
                       kFirstAltitude + int(fixes_.size()));
    fixes_.push_back(p);
    time_ += kFixEvery;
  }

  demo::DemoPoint origin_;
  Place at_;
  int time_ = 12 * 3600;
  std::string records_;
  std::vector<Place> fixes_;
};

// The flight: from inside the start cylinder, behind the start point, out over it on
// course; into each turnpoint's cylinder (on the far side of the corner, half its radius
// from the point) and on; into the finish cylinder beyond the last point.
TaskFlight FlightThroughTheDemoTask() {
  const std::vector<demo::DemoPoint> task = demo::DemoTaskPoints();
  const std::vector<double> radii = demo::DemoTaskZoneRadii();
  TaskFlight flight(task.front());
  std::vector<Place> at;
  for (const demo::DemoPoint& p : task) at.push_back(flight.PlaceOf(p));
  const double speed = 45;  // m/s
  const auto depth = [&](size_t i) { return radii[i] * 1000 / 2; };  // m into a zone
  const size_t last = at.size() - 1;

  flight.StartAt(Plus(at[0], Times(Unit(Minus(at[0], at[1])), depth(0))));
  for (size_t i = 1; i < last; ++i) {
    const Place away = Times(Plus(Unit(Minus(at[i - 1], at[i])), Unit(Minus(at[i + 1], at[i]))), -1);
    flight.FlyTo(Plus(at[i], Times(Unit(away), depth(i))), speed);
  }
  flight.FlyTo(Plus(at[last], Times(Unit(Minus(at[last], at[last - 1])), depth(last))), speed);
  // Down to a landing beyond the finish: a few fixes more after it.
  flight.FlyTo(Plus(at[last], Times(Unit(Minus(at[last], at[last - 1])), depth(last) + 1000)), 10);
  return flight;
}

// The fix at which the flight reached each point of the task: for the start the first fix
// outside its zone, for the others the first fix inside theirs after the point before.
std::vector<size_t> ZoneReachedAt(const TaskFlight& flight) {
  const std::vector<demo::DemoPoint> task = demo::DemoTaskPoints();
  const std::vector<double> radii = demo::DemoTaskZoneRadii();
  const std::vector<Place>& fixes = flight.Fixes();
  std::vector<size_t> reached;
  size_t fix = 0;
  for (size_t point = 0; point < task.size(); ++point) {
    const Place centre = flight.PlaceOf(task[point]);
    const bool leaving = point == 0;
    while (fix < fixes.size() && (Length(Minus(fixes[fix], centre)) < radii[point] * 1000) == leaving) ++fix;
    reached.push_back(fix);
  }
  return reached;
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

// The GPS altitude the GPSAlt box shows: "GPSAlt | 1523 m | ...".
bool ReadGpsAltitude(const std::string& line, int& metres) {
  return std::sscanf(line.c_str(), "GPSAlt | %d m", &metres) == 1;
}

// The names the Next WP box showed in the clock's pictures 1 to `shots`, in order, each with
// the GPS altitude of the first picture that named it (-1 when none was shown).
struct Named {
  std::string title;
  int firstAltitude = -1;
};
std::vector<Named> NextWpShown(const ScenarioRun& run, int shots) {
  std::vector<Named> shown;
  for (int shot = 1; shot <= shots; ++shot) {
    NextWp box;
    int altitude = -1;
    bool named = false;
    for (const std::string& line : run.Boxes(shot)) {
      named = named || ReadNextWp(line, box);
      ReadGpsAltitude(line, altitude);
    }
    if (named && (shown.empty() || shown.back().title != box.title)) shown.push_back({box.title, altitude});
  }
  return shown;
}

std::vector<std::string> Titles(const std::vector<Named>& shown) {
  std::vector<std::string> titles;
  for (const Named& named : shown) titles.push_back(named.title);
  return titles;
}

TEST(TaskScenario, NextWpStepsToEachPointAsItsZoneIsReachedThroughToTheFinish) {
  ScenarioRun run("Task");
  // The airspace beside the second leg would stop the picture behind its alarm dialog.
  run.RemoveAirspaces();
  const TaskFlight flight = FlightThroughTheDemoTask();
  run.ReplayOwnFlight("task-flight.igc", flight.Igc());
  std::vector<std::string> expected;
  for (const demo::DemoPoint& p : demo::DemoTaskPoints()) expected.push_back(p.name);
  // Start-up, then the replay, however long they take: the run ends once the box has named
  // as many points as the task has (the finish among them).
  ASSERT_TRUE(run.RunUntil(1, [&](int shots) { return NextWpShown(run, shots).size() >= expected.size(); }));

  const std::vector<Named> shown = NextWpShown(run, run.Shots());
  ASSERT_EQ(Titles(shown), expected);
  // Each point gave way to the next only once the glider had reached its zone: the first
  // picture naming the next point shows that fix or a later one. (The altitude box is
  // refreshed by the position thread, the Next WP box by the task check; a picture may
  // catch the altitude of the fix before the one the check has just taken.)
  const std::vector<size_t> reached = ZoneReachedAt(flight);
  for (size_t i = 0; i + 1 < shown.size(); ++i) {
    ASSERT_GE(shown[i + 1].firstAltitude, TaskFlight::kFirstAltitude) << shown[i + 1].title;
    EXPECT_GE(size_t(shown[i + 1].firstAltitude - TaskFlight::kFirstAltitude) + 1, reached[i])
        << shown[i].title << " gave way too early";
  }
}

TEST(TaskScenario, TheDemoFlightStartsTheDemoTaskAndAdvancesThroughIt) {
  // The demo as a newcomer watches it: the demo flight replayed on the demo device, whose
  // active task is the demo task. The glider leaves the start zone on tow (the box turns
  // from the start to the first turnpoint) and later reaches that turnpoint (the box turns
  // to the second).
  ScenarioRun run("DemoFlightTask");
  run.RemoveAirspaces();  // an alarm over the map would only hide the boxes
  run.SetReplaySpeed(9);
  const std::vector<demo::DemoPoint> task = demo::DemoTaskPoints();
  const std::vector<std::string> expected{task[0].name, task[1].name, task[2].name};
  ASSERT_TRUE(run.RunUntil(1, [&](int shots) { return NextWpShown(run, shots).size() >= expected.size(); }, 280));
  EXPECT_EQ(Titles(NextWpShown(run, run.Shots())), expected);
}

}  // namespace
}  // namespace scenario
