// Scenario: "Polar curves" opens the polar the pilot edits (glider type, mass, bugs) while
// the polar is the program's own; once the settings take the polar from the flight computer
// (Settings: "Flight computer" ticked, its page: "Polar Curve" ticked), the same entry shows
// the instrument's polar drawn, with its age, and nothing to edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scenario_run.h"

namespace scenario {
namespace {

bool Shows(const std::vector<std::string>& window, const std::string& text) {
  return std::find(window.begin(), window.end(), text) != window.end();
}

TEST(PolarEntryScenario, PolarCurvesShowsTheInstrumentsPolarOnceItIsTakenFromThere) {
  ScenarioRun run("PolarEntry");
  run.SetReplay(false);
  // Main menu #1, ">>>": menu #2, whose first button is "Polar curves".
  const std::string polarCurves = TapFor(236, 4, "Main menu") + Tap(40, 298, 500) + TapFor(40, 41, "Polar");
  run.SetScript(std::string(e2e::kStartUpOver) + polarCurves +
                "screenshot " + run.ScriptPicture("polar_own.png") + "\n" +
                // Esc, and Esc of the main menu.
                TapFor(40, 297, "Polar", false) + TapFor(160, 297, "Main menu", false) +
                // Main menu #1, ">>>" twice to menu #3, "Settings": "Flight computer" (QOMA
                // QM22), "1/3 >>>" to its page, "Polar Curve", OK.
                TapFor(236, 4, "Main menu") + Tap(40, 298, 500) + Tap(40, 298, 500) + TapFor(40, 127, "Settings") +
                Tap(14, 97, 300) + TapFor(120, 297, "Input") + Tap(12, 72, 300) +
                "screenshot " + run.ScriptPicture("instrument_page.png") + "\n" +
                TapFor(200, 297, "Input", false) + "waitgone Main menu\nwait 500\n" + polarCurves +
                "screenshot " + run.ScriptPicture("polar_instrument.png") + "\n" +
                Tap(120, 297, 1000));  // OK
  ASSERT_TRUE(run.Run(40, 40));

  const std::vector<std::string> own = run.ScriptPictureWindow("polar_own.png");
  ASSERT_FALSE(own.empty());
  EXPECT_EQ(own.front(), "Polar");
  EXPECT_TRUE(Shows(own, "Glider type")) << ::testing::PrintToString(own);
  EXPECT_TRUE(Shows(own, "Takeoff mass"));

  const std::vector<std::string> page = run.ScriptPictureWindow("instrument_page.png");
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(page.front(), "Input");
  EXPECT_TRUE(Shows(page, "Polar Curve"));

  // The graph: its own drawing and the OK button, no fields.
  EXPECT_EQ(run.ScriptPictureWindow("polar_instrument.png"), (std::vector<std::string>{"Polar", "OK"}));
}

}  // namespace
}  // namespace scenario
