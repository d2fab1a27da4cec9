// Scenario: the pilot chooses the LS 4 in the polar dialog (main menu, "Polar curves",
// "...", the list of glider types) instead of the demo's 1-26E. The dialog then shows the
// LS 4 at its own take-off mass, the final glide of the task comes out as the better glider flies it, and
// the next start of the program on the same device flies the LS 4 again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "scenario_run.h"
#include "tools/demo-data/demo_flight.h"

namespace scenario {
namespace {

// The glider holds its place in a wave 2 km south-west of the airfield at 2700 m (below the
// flight-level ceiling of the demo area), stepping 20 m to and fro along the circle round
// the airfield so that every fix moves a little and the distance to the task stays the
// same: the final glide figures stand still while the pilot works in the menus.
std::string WaveFlight() {
  constexpr double kPi = 3.14159265358979323846;
  constexpr double kEarthM = 6371000.0;
  std::string igc = "AXXXWAVE Scenario wave\r\nHFDTE150726\r\nHFGTYGLIDERTYPE:Demo 15\r\n";
  for (int i = 0; i < 1500; ++i) {
    const double bearing = (225.0 + (i % 2) * 0.57) * kPi / 180;  // 0.57 degrees: 20 m at 2 km
    const double north = 2000 * std::cos(bearing), east = 2000 * std::sin(bearing);
    igc += IgcFix(12 * 3600 + 2 * i, demo::kAirfieldLat + north / kEarthM * 180 / kPi,
                  demo::kAirfieldLon + east / (kEarthM * std::cos(demo::kAirfieldLat * kPi / 180)) * 180 / kPi, 2700);
  }
  return igc;
}

// From the map to the list of glider types, with the glider flown now selected and the
// list taking the cursor keys.
const char* const kOpenGliderTypes =
    "tap 236 4\nwait 800\n"    // main menu #1
    "tap 40 298\nwait 600\n"   // ">>>": menu #2
    "tap 40 42\nwait 800\n"    // "Polar curves"
    "tap 225 30\nwait 800\n"   // "...": the glider types, the one flown now at the top
    "tap 100 10\nwait 300\n";  // the top entry
// The start-up and the first fixes of the replay, with room for a slow machine.
const char* const kStartUp = "wait 20000\n";

bool HasLine(const std::vector<std::string>& lines, const std::string& wanted) {
  for (std::string line : lines) {
    line.erase(0, line.find_first_not_of(' '));
    if (line == wanted) return true;
  }
  return false;
}

// The final glide box of the task: "Demo Quad | <arrival> <H:MM> | m :<SS>".
struct FinalGlide {
  std::string arrival;  // metres, or "***" beyond what the box shows
  int seconds = -1;     // to the goal
};

bool ReadFinalGlide(const std::vector<std::string>& boxes, FinalGlide& glide) {
  for (const std::string& line : boxes) {
    if (line.rfind("Demo Quad | ", 0) != 0) continue;
    char arrival[16];
    int hours = 0, minutes = 0, seconds = 0;
    if (std::sscanf(line.c_str(), "Demo Quad | %15s %d:%d | m :%d", arrival, &hours, &minutes, &seconds) != 4)
      return false;
    glide.arrival = arrival;
    glide.seconds = hours * 3600 + minutes * 60 + seconds;
    return true;
  }
  return false;
}

class PolarScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    run_.RemoveAirspaces();
    run_.ReplayOwnFlight("wave.igc", WaveFlight());
  }
  // Runs the program with the script; the run ends when the script does.
  bool RunScript(const std::string& script) {
    run_.SetScript(script + "wait 500\n");
    return run_.Run(240, 240);
  }
  // The boxes and the window in front of a picture the script took, for a failure's message.
  std::string Shown(const std::string& picture) const {
    std::string text;
    for (const std::string& line : run_.ScriptPictureBoxes(picture)) text += line + "\n";
    for (const std::string& line : run_.ScriptPictureWindow(picture)) text += line + "\n";
    return text;
  }

  ScenarioRun run_{"Polar"};
};

TEST_F(PolarScenario, ChoosingTheLs4FliesItsPolarAndTheNextStartKeepsIt) {
  // First start: the 1-26E. The pilot opens the list of glider types, reads it and leaves
  // it with Esc.
  ASSERT_TRUE(RunScript(std::string(kStartUp) + "screenshot before.png\n" + kOpenGliderTypes +
                        "screenshot types.png\nkey 27\nwait 500\nkey 27\nwait 500\nkey 27\nwait 500\n"));
  FinalGlide before;
  ASSERT_TRUE(ReadFinalGlide(run_.ScriptPictureBoxes("before.png"), before)) << Shown("before.png");
  // The list's entries in order, the one flown now selected: how far down the LS 4 is.
  const std::vector<std::string> types = run_.ScriptPictureWindow("types.png");
  const auto at = [&](const std::string& entry) {
    for (size_t i = 0; i < types.size(); ++i)
      if (types[i] == entry) return int(i);
    return -1;
  };
  ASSERT_GE(at("> 1-26E"), 0) << Shown("types.png");
  ASSERT_GE(at("LS 4"), 0) << "the LS 4 is not in the list of glider types:\n" << Shown("types.png");
  const int downs = at("LS 4") - at("> 1-26E");

  // Second start: down to the LS 4, OK; the dialog shows its figures; back to the map.
  std::string choose = std::string(kStartUp) + kOpenGliderTypes;
  for (int k = 0; k < downs; ++k) choose += "key 40\nwait 30\n";
  choose +=
      "screenshot chosen.png\n"
      "tap 160 300\nwait 800\n"    // OK: the polar dialog again
      "screenshot polar.png\n"
      "tap 160 300\nwait 5000\n"   // the polar dialog's OK: the map, a few fixes on
      "screenshot after.png\n";
  ASSERT_TRUE(RunScript(choose));
  EXPECT_TRUE(HasLine(run_.ScriptPictureWindow("chosen.png"), "> LS 4")) << Shown("chosen.png");
  // The glider type, taking off at the LS 4's reference mass.
  const std::vector<std::string> polar = run_.ScriptPictureWindow("polar.png");
  EXPECT_TRUE(HasLine(polar, "LS 4")) << Shown("polar.png");
  EXPECT_TRUE(HasLine(polar, "361 kg")) << Shown("polar.png");
  // The task's final glide: the LS 4 glides farther and faster than the 1-26E did.
  FinalGlide after;
  ASSERT_TRUE(ReadFinalGlide(run_.ScriptPictureBoxes("after.png"), after)) << Shown("after.png");
  EXPECT_NE(after.arrival, "***") << "the LS 4 reaches the goal from here";
  EXPECT_NE(after.arrival, before.arrival);
  EXPECT_LT(after.seconds, before.seconds);

  // Third start: the LS 4 is still flown and shown.
  ASSERT_TRUE(RunScript(std::string(kStartUp) + "screenshot restart.png\n" + kOpenGliderTypes +
                        "key 27\nwait 800\nscreenshot restart-polar.png\nkey 27\nwait 500\nkey 27\nwait 500\n"));
  FinalGlide restart;
  ASSERT_TRUE(ReadFinalGlide(run_.ScriptPictureBoxes("restart.png"), restart)) << Shown("restart.png");
  EXPECT_EQ(restart.arrival, after.arrival);
  EXPECT_EQ(restart.seconds, after.seconds);
  EXPECT_TRUE(HasLine(run_.ScriptPictureWindow("restart-polar.png"), "LS 4")) << Shown("restart-polar.png");
}

}  // namespace
}  // namespace scenario
