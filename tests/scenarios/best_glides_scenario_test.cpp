// Scenario: in flight, the pilot looks at the best-glides list (the bottom-left screen
// corner of the sample settings) and leaves it with "Esc". While the list is open the
// final glide optimises MacCready for the goal; giving the list up must give that up as
// well: the MC box shows the pilot's MacCready again and the goal box stays a final glide
// at that MacCready, not "MC?".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario_run.h"

namespace scenario {
namespace {

// The line of the box whose title is `title` ("MC | 1.0 | m/s"); empty when not shown.
std::string BoxLine(const std::vector<std::string>& boxes, const std::string& title) {
  for (const std::string& line : boxes)
    if (line.rfind(title + " | ", 0) == 0) return line;
  return {};
}

TEST(BestGlidesScenario, EscKeepsThePilotsMacCready) {
  ScenarioRun run("BestGlides");
  run.SetReplaySpeed(9);
  run.SetScript(std::string(e2e::kStartUpOver) +
                "wait 20000\n"
                "screenshot " + run.ScriptPicture("before.png") + "\n"
                "tap 3 317\n"
                "wait 1500\n"
                "screenshot " + run.ScriptPicture("list.png") + "\n"
                "tap 15 300\n"
                "wait 1000\n"
                "screenshot " + run.ScriptPicture("after.png") + "\n"
                "wait 3000\n"
                "screenshot " + run.ScriptPicture("later.png") + "\n");
  ASSERT_TRUE(run.Run(40, 40));

  const std::vector<std::string> list = run.ScriptPictureWindow("list.png");
  ASSERT_FALSE(list.empty()) << "the best-glides list did not open";
  EXPECT_EQ(list.front(), "Best glides");
  const std::string before = BoxLine(run.ScriptPictureBoxes("before.png"), "MC");
  ASSERT_EQ(before, "MC | 1.0 | m/s") << "the sample's MacCready";
  for (const char* picture : {"after.png", "later.png"}) {
    const std::vector<std::string> boxes = run.ScriptPictureBoxes(picture);
    EXPECT_EQ(BoxLine(boxes, "MC"), before) << picture;
    for (const std::string& line : boxes) EXPECT_EQ(line.find("MC?"), std::string::npos) << picture << ": " << line;
  }
}

}  // namespace
}  // namespace scenario
