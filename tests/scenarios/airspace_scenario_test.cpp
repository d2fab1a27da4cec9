// Scenarios of an airspace of class R from the ground to FL195 (one of them added to the file
// with LF line ends):
// - a circle of 3 NM round the airfield the demo flight starts from: the pilot hears the
//   airspace alarm within seconds of the first fix and the alarm dialog comes up in front
//   of the map;
// - an airspace whose southern border runs through the thermal the demo flight climbs in
//   after the tow: circle by circle the glider leaves it and enters it again, and the
//   alarms repeat only as the repeat time the pilot set allows; the nearest-airspace box
//   names the airspace.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "scenario_run.h"

namespace scenario {
namespace {

// An airspace of class R round the airfield the demo flight starts from, beside the demo
// area's own airspaces; `style` goes into its block.
void AddRangeRoundTheAirfield(const ScenarioRun& run, const std::string& style = {}) {
  e2e::WriteFile(run.Data() / "airspace.txt", e2e::ReadFile(run.Data() / "airspace.txt") +
                                                  "AC R\r\nAN SCENARIO RANGE\r\n" + style +
                                                  "AL GND\r\nAH FL195\r\nV X=47:48:00 N 011:15:00 E\r\nDC 3\r\n");
}

// When the first airspace alarm of the run was heard, in seconds since its start; -1 if none.
double FirstAlarm(const ScenarioRun& run) {
  static const std::set<std::string> alarms{"green.wav", "yellow.wav", "red.wav", "violation.wav"};
  const std::vector<HeardSound> heard = run.Sounds();
  const auto alarm =
      std::find_if(heard.begin(), heard.end(), [&](const HeardSound& s) { return alarms.count(s.name) > 0; });
  return alarm == heard.end() ? -1.0 : alarm->seconds;
}

TEST(AirspaceScenario, TheAlarmSoundsAndItsDialogComesUpSoonAfterTheStart) {
  ScenarioRun run("Airspace");
  AddRangeRoundTheAirfield(run);
  // The run ends two pictures after the first alarm was heard, however long the start-up
  // takes.
  const auto firstAlarm = [&] { return FirstAlarm(run); };
  constexpr int kEvery = 5;
  ASSERT_TRUE(run.RunUntil(kEvery, [&](int shots) {
    const double alarm = firstAlarm();
    return alarm >= 0 && shots >= int(alarm / kEvery) + 3;
  }));

  // The glider stands on the airfield at the airspace's floor from the first fix on: an
  // alarm sounds. (How many seconds after the program's start it came says how busy the
  // machine is, so the run is not timed.)
  const double alarm = firstAlarm();
  ASSERT_GE(alarm, 0.0) << "no airspace alarm was heard";

  // From the next picture on the alarm dialog stands in front of the map: no info box is
  // visible until the pilot closes it (nobody does in this run).
  const int after = int(alarm / kEvery) + 2;
  ASSERT_LE(after, run.Shots());
  for (int shot = after; shot <= run.Shots(); ++shot) EXPECT_TRUE(run.Boxes(shot).empty()) << "picture " << shot;
}

// Colour figures beyond any number in the airspace's style lines: the lines are left out
// with a log line each, and the airspace itself is read and warned of as any other: its
// alarm dialog comes up naming it.
TEST(AirspaceScenario, StyleLinesWithOverlongFiguresAreLoggedAndTheirAirspaceStillWarns) {
  ScenarioRun run("AirspaceStyle");
  const std::string pen = "SP 0,2,0,99999999999999999999,0", brush = "SB 0,22222222222222222222,0";
  AddRangeRoundTheAirfield(run, pen + "\r\n" + brush + "\r\n");
  const auto named = [&](int shot) {
    for (const std::string& text : run.ScriptPictureWindow(ScreenshotName(shot)))
      if (text.find("SCENARIO RANGE") != std::string::npos) return true;
    return false;
  };
  ASSERT_TRUE(run.RunUntil(5, [&](int shots) { return shots > 0 && named(shots); }));
  const std::string log = run.Log();
  for (const std::string& line : {pen, brush})
    EXPECT_NE(log.find("W: Airspace style line ignored, a figure is out of range: " + line), std::string::npos)
        << line << "\n"
        << log;
}

// A block of airspaces that an editor added with LF line ends to the CR LF file: its lines
// are lines, so the range round the airfield is there, and its alarm sounds.
TEST(AirspaceScenario, AirspacesAddedWithLfLineEndsAreLoaded) {
  ScenarioRun run("AirspaceLf");
  e2e::WriteFile(run.Data() / "airspace.txt",
                 e2e::ReadFile(run.Data() / "airspace.txt") +
                     "AC R\nAN LF RANGE\nAL GND\nAH FL195\nV X=47:48:00 N 011:15:00 E\nDC 3\n");
  const std::set<std::string> alarms{"green.wav", "yellow.wav", "red.wav", "violation.wav"};
  const auto alarmHeard = [&] {
    for (const HeardSound& sound : run.Sounds())
      if (alarms.count(sound.name) > 0) return true;
    return false;
  };
  ASSERT_TRUE(run.RunUntil(5, [&](int) { return alarmHeard(); })) << "no airspace alarm was heard";
  EXPECT_TRUE(alarmHeard());
}

// The alarm level each sound stands for.
const std::map<std::string, int> kAlarmLevels{{"green.wav", 1}, {"yellow.wav", 2}, {"red.wav", 3}, {"violation.wav", 4}};

// The pilot's settings before the flight, on main-menu page #3, "Airspace distances": the
// repeat time one coarse step down (30 s to its least, 10 s) and the alarm dialog off, so
// that the alarms go on while the pilot flies; then, with the top-left corner, the info-box
// group that holds the nearest-airspace box.
std::string QuickRepeatWithoutDialog(int flySeconds) {
  std::string script(e2e::kStartUpOver);
  script += "tap 236 4\n"  // main menu #1
            "wait 500\n"
            "tap 40 298\n"  // >>> to #2
            "wait 300\n"
            "tap 40 298\n"  // >>> to #3
            "wait 500\n"
            "tap 40 40\n"  // Airspace distances
            "wait 800\n"
            "tap 75 245\n"  // the repeat time
            "wait 200\n"
            "tap 168 245\n"  // - -
            "wait 200\n"
            "tap 8 157\n"  // Alarm dialog off
            "wait 300\n"
            "tap 160 297\n"  // OK, back to the map
            "wait 800\n"
            "tap 3 3\n";  // the group before
  script.append("wait ").append(std::to_string(flySeconds * 1000)).append("\n");
  return script;
}

// The demo flight from `hhmmss` on: the fixes before it left out, the rest as recorded.
std::string FlightFrom(const std::string& igc, const std::string& hhmmss) {
  std::string out;
  size_t at = 0;
  while (at < igc.size()) {
    size_t end = igc.find('\n', at);
    end = end == std::string::npos ? igc.size() : end + 1;
    const std::string line = igc.substr(at, end - at);
    if (line[0] != 'B' || line.compare(1, 6, hhmmss) >= 0) out += line;
    at = end;
  }
  return out;
}

TEST(AirspaceScenario, AlarmsRepeatOnlyAfterTheRepeatTimeAndTheNearestAirspaceBoxNamesIt) {
  ScenarioRun run("AirspaceRepeat");
  // Only this airspace, so that every alarm heard is its own. Its southern border lies at
  // 47:51:58 N, through the middle of the circles the glider flies from 10:07:54 to 10:13:22
  // (about 200 m across, one every 20 s of flight) while it drifts east.
  e2e::WriteFile(run.Data() / "airspace.txt",
                 "AC R\r\nAN SCENARIO RANGE\r\nAL GND\r\nAH FL195\r\n"
                 "DP 47:51:58 N 011:22:30 E\r\nDP 47:52:30 N 011:22:30 E\r\n"
                 "DP 47:52:30 N 011:25:12 E\r\nDP 47:51:58 N 011:25:12 E\r\n");
  // The flight from the middle of the tow, 12 s of replay before the airspace: the pilot's
  // settings are made before the glider gets there. As fast as the replay goes a circle
  // takes about two seconds and the climb in the thermal several repeat times.
  e2e::WriteFile(run.Data() / "demo-flight.igc", FlightFrom(e2e::ReadFile(run.Data() / "demo-flight.igc"), "100502"));
  constexpr int kSeconds = 45;
  run.SetReplaySpeed(9);
  run.SetScript(QuickRepeatWithoutDialog(kSeconds));
  ASSERT_TRUE(run.Run(kSeconds, 2));

  std::vector<HeardSound> alarms;
  for (const HeardSound& sound : run.Sounds())
    if (kAlarmLevels.count(sound.name) > 0) alarms.push_back(sound);
  // The glider is inside again and again: after each repeat time the violation sounds anew.
  EXPECT_GE(std::count_if(alarms.begin(), alarms.end(), [](const HeardSound& s) { return s.name == "violation.wav"; }),
            2);
  // In between, an alarm of the same or a lower level waits for the repeat time; only a
  // higher level is raised at once. (The sound list gives tenths of seconds.)
  constexpr double kRepeat = 10.0;
  for (size_t i = 1; i < alarms.size(); ++i) {
    if (kAlarmLevels.at(alarms[i].name) > kAlarmLevels.at(alarms[i - 1].name)) continue;
    EXPECT_GE(alarms[i].seconds - alarms[i - 1].seconds, kRepeat - 0.2)
        << alarms[i - 1].name << " at " << alarms[i - 1].seconds << " s, then " << alarms[i].name << " at "
        << alarms[i].seconds << " s";
  }

  // The nearest-airspace box names the airspace (it blinks between the name and the limits).
  bool named = false;
  for (int shot = 1; shot <= run.Shots() && !named; ++shot)
    named = run.Box(shot, "Airspace").find("SCENARIO RANGE") != std::string::npos;
  EXPECT_TRUE(named) << "no picture shows the airspace's name in the nearest-airspace box";
}

}  // namespace
}  // namespace scenario
