// Scenario: the middle info-box column lies over the map. The pilot puts it away from the
// main menu to see the map, and task editing starts with it put away, so that the task
// points can be seen and dragged with the stylus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "scenario_run.h"

namespace scenario {
namespace {

// A task point's marker in task editing: yellow, the selected point's blue.
constexpr uint32_t kMarkerYellow = 0xFFFF00;
constexpr uint32_t kMarkerBlue = 0x0000FF;

struct Spot {
  int x, y;
};

// The centres of the task-point markers of one colour a picture shows: solid squares of
// about 20 pixels, whatever covers a little of their edges.
std::vector<Spot> Markers(const e2e::Picture& picture, uint32_t colour) {
  std::vector<Spot> centres;
  std::vector<bool> seen(picture.pixels.size(), false);
  for (int y0 = 0; y0 < picture.height; ++y0)
    for (int x0 = 0; x0 < picture.width; ++x0) {
      if (seen[size_t(y0) * size_t(picture.width) + size_t(x0)] || picture.At(x0, y0) != colour) continue;
      int count = 0, left = x0, right = x0, top = y0, bottom = y0;
      std::vector<Spot> todo{{x0, y0}};
      seen[size_t(y0) * size_t(picture.width) + size_t(x0)] = true;
      while (!todo.empty()) {
        const Spot p = todo.back();
        todo.pop_back();
        ++count;
        left = std::min<int>(left, p.x), right = std::max<int>(right, p.x);
        top = std::min<int>(top, p.y), bottom = std::max<int>(bottom, p.y);
        const Spot next[4] = {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}};
        for (const Spot& n : next) {
          if (n.x < 0 || n.y < 0 || n.x >= picture.width || n.y >= picture.height) continue;
          const size_t at = size_t(n.y) * size_t(picture.width) + size_t(n.x);
          if (seen[at] || picture.At(n.x, n.y) != colour) continue;
          seen[at] = true;
          todo.push_back(n);
        }
      }
      const int width = right - left + 1, height = bottom - top + 1;
      if (width >= 14 && width <= 22 && height >= 14 && height <= 22 && count >= 150)
        centres.push_back({(left + right) / 2, (top + bottom) / 2});
    }
  return centres;
}

// Every task-point marker a picture shows.
std::vector<Spot> TaskMarkers(const fs::path& file) {
  const e2e::Picture picture = e2e::ReadPng(file);
  std::vector<Spot> markers = Markers(picture, kMarkerYellow);
  for (const Spot& selected : Markers(picture, kMarkerBlue)) markers.push_back(selected);
  return markers;
}

bool MarkerNear(const std::vector<Spot>& markers, Spot at, int within) {
  return std::any_of(markers.begin(), markers.end(), [&](const Spot& m) {
    return std::abs(m.x - at.x) <= within && std::abs(m.y - at.y) <= within;
  });
}

std::string Point(Spot p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// Key 193 twice: "Task current", the task editing; a picture once the map has been drawn.
const std::string kStartTaskEditing = "wait 6000\nkey 193\nkey 193\nwait 1500\n";

TEST(MiddleThumbsScenario, TaskEditingShowsTheTaskPointsToSeeAndDrag) {
  // First run: where the task points of the demo task lie on the editing screen.
  ScenarioRun look("MiddleThumbsLook");
  look.SetReplay(false);  // on the ground: the map stands still, the same in both runs
  look.SetScript(kStartTaskEditing + "screenshot " + look.ScriptPicture("edit.png") + "\nwait 500\n");
  ASSERT_TRUE(look.Run(14, 14));
  const std::vector<Spot> markers = TaskMarkers(look.ScriptPicture("edit.png"));
  // The demo task's points; the first one found (from the top) is dragged.
  ASSERT_GE(markers.size(), 3u) << "the task points are covered";

  // Second run: the marker is dragged 45 pixels towards the middle and dropped; the
  // top-right corner ends the editing and the change is kept (every question: Yes).
  const Spot from = markers.front();
  const Spot to{from.x + (from.x < 120 ? 45 : -45), from.y};
  ScenarioRun drag("MiddleThumbsDrag");
  drag.SetReplay(false);
  const std::string before = e2e::ReadFile(drag.Data() / "turnpoint.txt");
  const Spot half{(from.x + to.x) / 2, (from.y + to.y) / 2};
  drag.SetScript(kStartTaskEditing + "screenshot " + drag.ScriptPicture("edit.png") + "\n" +
                 "down " + Point(from) + "\nmove " + Point(half) + "\nmove " + Point(to) + "\nup " + Point(to) +
                 "\nwait 1500\n"
                 "screenshot " + drag.ScriptPicture("dropped.png") + "\n"
                 "tap 236 4\nwait 1000\n");
  ASSERT_TRUE(drag.Run(16, 16));
  // The same screen as in the first run, then the point where it was dropped (or on the
  // waypoint next to it that it snapped to) and no longer where it was.
  EXPECT_TRUE(MarkerNear(TaskMarkers(drag.ScriptPicture("edit.png")), from, 1));
  const std::vector<Spot> dropped = TaskMarkers(drag.ScriptPicture("dropped.png"));
  EXPECT_FALSE(MarkerNear(dropped, from, 3)) << "the point did not move";
  EXPECT_TRUE(MarkerNear(dropped, to, 25)) << "no point near the drop";
  // No info-box dialog took the stylus: the map was in front throughout, and the task
  // kept in turnpoint.txt is the changed one.
  EXPECT_TRUE(drag.ScriptPictureWindow("dropped.png").empty());
  EXPECT_NE(e2e::ReadFile(drag.Data() / "turnpoint.txt"), before);
}

TEST(MiddleThumbsScenario, ThePilotPutsTheMiddleColumnAwayFromTheMainMenu) {
  // A fresh start: the default layout puts nearly every box into the middle column.
  ScenarioRun run("MiddleThumbsMenu");
  std::filesystem::remove(run.Device() / "qv_Prog" / "pSorvane.ini.txt");
  run.SetReplay(false);
  // Main menu #1 from the top-right corner, ">>>" twice: page #3, "Middle thumbs on/off".
  run.SetScript("wait 6000\nwait 1500\n"
                "screenshot " + run.ScriptPicture("shown.png") + "\n"
                "tap 236 4\nwait 800\n"
                "tap 40 298\nwait 600\n"
                "tap 40 298\nwait 800\n"
                "screenshot " + run.ScriptPicture("page3.png") + "\n"
                "tap 200 127\nwait 1200\n"
                "screenshot " + run.ScriptPicture("hidden.png") + "\n");
  ASSERT_TRUE(run.Run(16, 16));
  const std::vector<std::string> page = run.ScriptPictureWindow("page3.png");
  ASSERT_NE(std::find(page.begin(), page.end(), "Menu #3"), page.end()) << ::testing::PrintToString(page);
  const std::vector<std::string> shown = run.ScriptPictureBoxes("shown.png");
  const std::vector<std::string> hidden = run.ScriptPictureBoxes("hidden.png");
  EXPECT_GE(shown.size(), 10u) << ::testing::PrintToString(shown);
  // Only the boxes of the top and bottom rows stay; the map shows between them.
  EXPECT_FALSE(hidden.empty());
  EXPECT_LE(hidden.size(), 5u) << ::testing::PrintToString(hidden);
  EXPECT_TRUE(run.ScriptPictureWindow("hidden.png").empty());
}

}  // namespace
}  // namespace scenario
