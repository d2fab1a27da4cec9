// Scenario: on the ground without a GPS fix, the pilot steps a field, then taps a greyed
// field and steps again. A greyed field cannot be picked: the tap leaves no field picked (no
// yellow), and the step buttons change nothing, neither the greyed field nor the one picked
// before. Seen on the Altitudes page (the GPS altitude is greyed without a fix) and in the
// airspace alarm of an airspace of class Max (its limits are greyed).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "scenario_run.h"

namespace scenario {
namespace {

// The line after `caption` in a picture's window text: the value beside that caption.
std::string ValueOf(const std::vector<std::string>& window, const std::string& caption) {
  for (size_t i = 0; i + 1 < window.size(); ++i)
    if (window[i] == caption) return window[i + 1];
  return "(no " + caption + ")";
}

// How many pixels of a picture show the yellow ground of a picked field.
size_t YellowPixels(const e2e::Picture& picture) {
  size_t yellow = 0;
  for (uint32_t pixel : picture.pixels) yellow += pixel == 0xFFFF00;
  return yellow;
}

TEST(GreyedFieldScenario, ATapOnAGreyedFieldPicksNothingAndTheStepsChangeNothing) {
  ScenarioRun run("GreyedField");
  run.SetReplay(false);
  const std::string stepUpCoarse = Tap(210, 253);  // "+ +" of a settings page
  run.SetScript(std::string(e2e::kStartUpOver) +
                // Main menu #1, "Altitudes"; "Safety", "+ +"; the greyed GPS altitude, "+ +".
                TapFor(236, 4, "Main menu") + TapFor(200, 127, "Altitudes") +
                Tap(40, 177) + stepUpCoarse +
                "screenshot " + run.ScriptPicture("altitudes_stepped.png") + "\n" +
                Tap(200, 46) +
                "screenshot " + run.ScriptPicture("altitudes_grey_tapped.png") + "\n" +
                stepUpCoarse +
                "screenshot " + run.ScriptPicture("altitudes_after.png") + "\n" +
                // Esc, and Esc of the main menu.
                TapFor(40, 297, "Altitudes", false) + TapFor(160, 297, "Main menu", false) +
                // A tap on the map lists the airspace "MAX. ALTITUDE" (class Max) there: its
                // ">>>" opens its alarm dialog with "next alarm in" picked; "+ +"; the greyed
                // ceiling, "+ +".
                TapFor(120, 90, "Here") + TapFor(218, 65, "Airspace") +
                Tap(214, 242) +
                "screenshot " + run.ScriptPicture("alarm_stepped.png") + "\n" +
                Tap(40, 87) +
                "screenshot " + run.ScriptPicture("alarm_grey_tapped.png") + "\n" +
                Tap(214, 242) +
                "screenshot " + run.ScriptPicture("alarm_after.png") + "\n" +
                TapFor(40, 297, "Airspace", false));
  ASSERT_TRUE(run.Run(40, 40));

  const auto window = [&](const char* name) { return run.ScriptPictureWindow(name); };
  const auto yellow = [&](const char* name) { return YellowPixels(e2e::ReadPng(run.ScriptPicture(name))); };

  // Altitudes: "Safety" stepped once (200 m to 220 m), picked on yellow.
  ASSERT_EQ(window("altitudes_stepped.png").front(), "Altitudes");
  EXPECT_EQ(ValueOf(window("altitudes_stepped.png"), "Safety"), "220 m");
  EXPECT_GT(yellow("altitudes_stepped.png"), 1000u);
  // The greyed GPS field tapped: nothing picked, and the next "+ +" steps nothing.
  EXPECT_EQ(yellow("altitudes_grey_tapped.png"), 0u);
  EXPECT_EQ(ValueOf(window("altitudes_after.png"), "Safety"), "220 m");
  EXPECT_EQ(ValueOf(window("altitudes_after.png"), "GPS"), "N/A");
  EXPECT_EQ(yellow("altitudes_after.png"), 0u);

  // The airspace alarm: "next alarm in" stepped once, then the greyed ceiling tapped.
  ASSERT_EQ(window("alarm_stepped.png").front(), "Airspace");
  const std::string stepped = ValueOf(window("alarm_stepped.png"), "next alarm in");
  EXPECT_NE(stepped, "0:30 min") << "the coarse step did not reach the picked field";
  EXPECT_GT(yellow("alarm_stepped.png"), 1000u);
  EXPECT_EQ(yellow("alarm_grey_tapped.png"), 0u);
  EXPECT_EQ(ValueOf(window("alarm_after.png"), "next alarm in"), stepped);
  const std::vector<std::string> after = window("alarm_after.png");
  EXPECT_EQ(ValueOf(after, "Ignore airspace"), "FL 999");
  EXPECT_EQ(yellow("alarm_after.png"), 0u);
}

}  // namespace
}  // namespace scenario
