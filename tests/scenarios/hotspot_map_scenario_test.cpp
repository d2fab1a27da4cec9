// Scenario: on the ground (no GPS fix, the map stands still at zoom level 3), the pilot puts
// "Hot spots" on a main-menu button and chooses the hot-spot map of all winds for the zoom
// levels 3-7, but the device has no such map file. The choice is refused with the reason,
// in the log and to the pilot, and the map at level 3 stays the normal map with the task
// on it, not an empty grey screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "scenario_run.h"

namespace scenario {
namespace {

std::string Keys(int key, int times) {
  std::string script;
  for (int i = 0; i < times; ++i) script += "key " + std::to_string(key) + "\n";
  return script;
}

// The pixels of the map area (between the info-box rows, left of the scale) that two
// pictures show alike, as a share of that area.
double MapAlike(const e2e::Picture& a, const e2e::Picture& b) {
  if (a.width != b.width || a.height != b.height || a.width < 200 || a.height < 270) return 0;
  int alike = 0, all = 0;
  for (int y = 110; y < 265; ++y)
    for (int x = 0; x < 190; ++x, ++all) alike += a.At(x, y) == b.At(x, y);
  return double(alike) / all;
}

// How many colours the map area shows: one for a level without a map projection (plain
// grey), many where the map is drawn.
size_t MapColours(const e2e::Picture& picture) {
  std::set<uint32_t> colours;
  if (picture.width < 200 || picture.height < 270) return 0;
  for (int y = 110; y < 265; ++y)
    for (int x = 0; x < 190; ++x) colours.insert(picture.At(x, y));
  return colours.size();
}

TEST(HotspotMapScenario, AMissingHotSpotMapIsRefusedAndTheNormalMapStays) {
  ScenarioRun run("HotspotMap");
  run.SetReplay(false);
  ASSERT_FALSE(e2e::fs::exists(run.Data() / "pSorvaneALL.map"));
  run.SetScript(std::string(e2e::kStartUpOver) +
                // Zoom level 3: all the way out ("Zoom out", cursor up), then three steps in.
                Keys(38, 8) + Keys(40, 3) + "wait 3000\n"
                "screenshot " + run.ScriptPicture("level3_before.png") + "\n" +
                // Main menu #1, ">>>" twice to menu #3, "Menus and keys"; the "GoTo" button of
                // menu #1 gets the next function of the list, "Hotspots"; Enter closes the
                // list, Enter again is the editor's OK.
                TapFor(236, 4, "Main menu") + Tap(40, 298, 500) + Tap(40, 298, 500) +
                TapFor(120, 205, "Menus and keys") + Tap(150, 135, 500) + Tap(60, 47, 800) + "key 40\nwait 500\n" +
                "key 13\nkey 13\nwaitgone Menus and keys\nwait 500\n" +
                // ">>>" twice back to menu #1, "Hot spots"; "all", zoom level "3-7" from the
                // dropped list, OK.
                Tap(40, 298, 500) + Tap(40, 298, 500) +
                "screenshot " + run.ScriptPicture("menu_with_hot_spots.png") + "\n" + TapFor(200, 41, "Hot spots") +
                Tap(123, 96, 300) + Tap(181, 183, 800) + Tap(160, 257, 300) +
                "screenshot " + run.ScriptPicture("chosen.png") + "\n" +
                Tap(184, 290, 1500) +
                "screenshot " + run.ScriptPicture("refused.png") + "\n" +
                // Esc (the main menu stays, as after any entry left with Esc), Esc of the menu,
                // then the map at level 3 once its tiles are drawn again.
                "key 27\nwaitgone Hot spots\nwait 300\n" + TapFor(160, 297, "Main menu", false) + "wait 4000\n" +
                "screenshot " + run.ScriptPicture("level3_after.png") + "\n");
  ASSERT_TRUE(run.Run(45, 45));

  // Main menu #1 with "Hot spots" where "GoTo" was.
  const std::vector<std::string> menu = run.ScriptPictureWindow("menu_with_hot_spots.png");
  const auto hotSpots = std::find(menu.begin(), menu.end(), "Hot-");
  ASSERT_TRUE(hotSpots != menu.end() && hotSpots + 1 != menu.end() && *(hotSpots + 1) == "spots")
      << ::testing::PrintToString(menu);
  const std::vector<std::string> chosen = run.ScriptPictureWindow("chosen.png");
  ASSERT_GE(chosen.size(), 2u);
  EXPECT_EQ(chosen.front(), "Hot spots");
  EXPECT_EQ(chosen[chosen.size() - 3], "3-7");
  // OK is refused: the dialog stays, and the pilot and the log are told why.
  const std::vector<std::string> refused = run.ScriptPictureWindow("refused.png");
  EXPECT_EQ(refused.empty() ? "(the map)" : refused.front(), "Hot spots") << "the hot-spot dialog closed";
  EXPECT_NE(run.Output().find("pSorvane: message: The hot-spot map pSorvaneALL.map cannot be used (not found)."),
            std::string::npos)
      << run.Output();
  EXPECT_NE(run.Log().find("E: Hot-spot map pSorvaneALL.map for zoom level 3-7 not used: not found"),
            std::string::npos)
      << run.Log();

  // Back on the map: level 3 shows the normal map as before, not the plain grey.
  EXPECT_TRUE(run.ScriptPictureWindow("level3_after.png").empty()) << "a window still covers the map";
  const e2e::Picture before = e2e::ReadPng(run.ScriptPicture("level3_before.png"));
  const e2e::Picture after = e2e::ReadPng(run.ScriptPicture("level3_after.png"));
  EXPECT_GT(MapColours(before), 20u) << "no map drawn before the choice";
  EXPECT_GT(MapColours(after), 20u) << "the map at level 3 is plain grey";
  EXPECT_GT(MapAlike(before, after), 0.95);
}

}  // namespace
}  // namespace scenario
