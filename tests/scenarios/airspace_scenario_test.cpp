// Scenario: an airspace of class R from the ground to FL195, a circle of 3 NM round the
// airfield the demo flight starts from. The pilot hears the airspace alarm within seconds
// of the first fix and the alarm dialog comes up in front of the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "scenario_run.h"

namespace scenario {
namespace {

TEST(AirspaceScenario, TheAlarmSoundsAndItsDialogComesUpSoonAfterTheStart) {
  ScenarioRun run("Airspace");
  // Beside the demo area's own airspaces.
  e2e::WriteFile(run.Data() / "airspace.txt",
                 e2e::ReadFile(run.Data() / "airspace.txt") +
                     "AC R\r\nAN SCENARIO RANGE\r\nAL GND\r\nAH FL195\r\nV X=47:48:00 N 011:15:00 E\r\nDC 3\r\n");
  ASSERT_TRUE(run.Run(45, 5));

  // The alarm levels' sounds; the glider stands on the airfield at the airspace's floor
  // when the replay starts (about ten seconds into the run, after the loading; the bound
  // leaves room for a slow machine).
  const std::set<std::string> alarms{"green.wav", "yellow.wav", "red.wav", "violation.wav"};
  const std::vector<HeardSound> heard = run.Sounds();
  const auto alarm =
      std::find_if(heard.begin(), heard.end(), [&](const HeardSound& s) { return alarms.count(s.name) > 0; });
  ASSERT_NE(alarm, heard.end()) << "no airspace alarm was heard";
  EXPECT_LT(alarm->seconds, 38.0);

  // From the next picture on the alarm dialog stands in front of the map: no info box is
  // visible until the pilot closes it (nobody does in this run).
  const int after = int(alarm->seconds / 5) + 2;
  ASSERT_LE(after, run.Shots());
  for (int shot = after; shot <= run.Shots(); ++shot) EXPECT_TRUE(run.Boxes(shot).empty()) << "picture " << shot;
}

}  // namespace
}  // namespace scenario
