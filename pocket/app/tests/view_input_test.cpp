// Keys, hardware keys, screen corners, taps, drags and tap-and-hold, driven through the
// headless host into the running program, reach the actions of the default assignment.
#include "view_fixture.h"

#include "pocket/core/settings_vars.h"
#include "pocket/position/fixes.h"

namespace apptest {
namespace {

using Entries = std::vector<int>;

TEST_F(ViewTest, HardwareKeysCountOneTwoOrThreePressesWithinTheKeyWindow) {
  StartRecording();
  // Application key 4 (0xC4, column 8): main menu #1, #2, #3; four presses do nothing.
  struct Case {
    const char* script;
    Entries reached;
  };
  const Case cases[] = {
      {"key 196\nwait 450", {23}},
      {"key 196\nwait 100\nkey 196\nwait 450", {24}},
      {"key 196\nkey 196\nkey 196\nwait 450", {25}},
      {"key 196\nkey 196\nkey 196\nkey 196\nwait 450", {}},
      // Presses of the same key do not restart the window: the third comes too late and
      // starts a window of its own.
      {"key 196\nwait 300\nkey 196\nwait 150\nkey 196\nwait 450", {24, 23}},
      // Another key drops what was counted and counts for itself from 1.
      {"key 193\nkey 193\nkey 196\nwait 450", {23}},
      // Application key 2 twice: "Task AAT"; three times: nothing assigned.
      {"key 194\nkey 194\nwait 450", {34}},
      {"key 194\nkey 194\nkey 194\nwait 450", {}},
  };
  for (const Case& c : cases) {
    ReachedEntries().clear();
    Run(c.script);
    EXPECT_EQ(ReachedEntries(), c.reached) << c.script;
  }
}

TEST_F(ViewTest, ArrowKeysActAtOnceAndOtherCodesMapToTheApplicationKeys) {
  StartRecording();
  Run("key 38\nkey 37\nkey 39\nkey 40");  // up, left, right, down: no waiting
  EXPECT_EQ(ReachedEntries(), (Entries{40, 44, 43, 41}));
  ReachedEntries().clear();
  Run("key 213\nwait 450");  // 0xD5 reports application key 1
  EXPECT_EQ(ReachedEntries(), (Entries{32}));
  ReachedEntries().clear();
  Run("key 202\nkey 65\nwait 450");  // a key the shell keeps, and one not in the table
  EXPECT_TRUE(ReachedEntries().empty());
}

TEST_F(ViewTest, TheHx4700KeepsItsZoomAndCentreOnTheApplicationKeys) {
  WriteText(root_ / "device.conf", "model=hx4700\n");
  ASSERT_TRUE(platform::SetDeviceRoot(root_));
  StartRecording();
  Run("key 38\nkey 195\nwait 450\nkey 193\nwait 450\nkey 196\nwait 450");
  EXPECT_EQ(ReachedEntries(), (Entries{40, 42, 41}));
}

TEST_F(ViewTest, TheHardwareKeysBelongToTheViewUntilItGoes) {
  StartQuiet();
  EXPECT_FALSE(RegisterHotKey(nullptr, 1, 8, 0xC1));  // taken by the view
  Shutdown();
  EXPECT_TRUE(RegisterHotKey(nullptr, 1, 8, 0xC1));
  UnregisterHotKey(nullptr, 1);
}

TEST_F(ViewTest, ScreenCornersRunTheirCellsAndToleratePressJitter) {
  StartRecording();
  Run("tap 10 10\ntap 230 10\ntap 10 310\ntap 230 310");
  EXPECT_EQ(ReachedEntries(), (Entries{27, 23, 26, 22}));
  ReachedEntries().clear();
  // Ten pixels of jitter in a corner are still a tap; after a real drag the corner stays
  // quiet and the map was panned instead.
  Run("down 10 10\nmove 20 20\nup 20 20\ndown 10 10\nmove 30 10\nmove 40 10\nup 40 10");
  EXPECT_EQ(ReachedEntries(), (Entries{27}));
  EXPECT_EQ(links_.Names(), (std::vector<std::string>{"pan", "pan"}));
  EXPECT_EQ(links_.calls[0].a, -20);  // the first step pans by the whole way since the press
  EXPECT_EQ(links_.calls[1].a, -10);
}

TEST_F(ViewTest, EdgeCentresActAsArrowKeysOnlyWithTheVirtualNavigationKey) {
  StartRecording();
  Run("wait 300\ntap 120 20");
  EXPECT_TRUE(ReachedEntries().empty());
  bogVirtualNavKey = TRUE;
  Run("wait 300\ntap 120 20\nwait 300\ntap 10 160\nwait 300\ntap 230 160\nwait 300\ntap 120 300");
  EXPECT_EQ(ReachedEntries(), (Entries{40, 44, 43, 41}));
}

TEST_F(ViewTest, InfoBoxTapsOpenMacCreadyAndQuennet) {
  StartRecording();
  links_.thumb = 15;
  Run("tap 120 200");
  links_.thumb = 23;
  Run("tap 120 200");
  EXPECT_EQ(ReachedEntries(), (Entries{6, 55}));
}

TEST_F(ViewTest, AQuickTapOnTheMapOpensTheTurnpointCandidatesButNotRightAfterADrag) {
  StartRecording();
  Run("wait 300\ntap 120 160");
  ASSERT_EQ(links_.Names(), (std::vector<std::string>{"candidates"}));
  EXPECT_EQ(links_.pauseSeen, 1);  // the dialog runs with the workers paused
  EXPECT_EQ(igPauseCount, 0);
  links_.calls.clear();
  // A tap within 200 ms of a drag's end, and a press held too long, are no quick taps.
  Run("down 100 100\nmove 120 100\nup 120 100\nwait 100\ntap 150 150\nwait 300\ndown 150 150\nwait 300\nup 150 150");
  EXPECT_EQ(links_.Names(), (std::vector<std::string>{"pan"}));
  links_.calls.clear();
  igCurrentScreen = 2;  // no quick tap on the profile
  Run("wait 300\ntap 120 160");
  EXPECT_TRUE(links_.calls.empty());
}

TEST_F(ViewTest, TheLowerBorderTurnsTheMapUntilTheDragBecomesSteep) {
  StartRecording();
  gMapOrientation[0] = 0x08;
  // (Pressed outside the bottom edge centre, whose tolerance would swallow the first step.)
  Run("wait 300\ndown 160 280\nmove 170 281\nmove 180 282\nmove 185 240\nmove 190 240\nup 190 240");
  ASSERT_EQ(links_.Names(), (std::vector<std::string>{"rotate", "rotate", "pan", "pan"}));
  EXPECT_EQ(links_.calls[0].b, 50);  // 10 px x 0.5 degree, in tenths
  EXPECT_EQ(links_.calls[1].b, 50);
  EXPECT_EQ(links_.calls[2].a, -5);
  EXPECT_EQ(links_.calls[2].b, 42);
  EXPECT_NE(gMapOrientation[0] & 0x10, 0);  // the automatic orientation is suspended
}

TEST_F(ViewTest, StylusInputWaitsForThePaintThread) {
  StartRecording();
  bogThread2DRunning = FALSE;
  Run("tap 10 10\nwait 300\ntap 120 160");
  EXPECT_TRUE(ReachedEntries().empty());
  EXPECT_TRUE(links_.calls.empty());
}

TEST_F(ViewTest, TapAndHoldOpensTheProfileMenuAndItsChoiceArrivesAsACommand) {
  StartRecording();
  Run("hold 120 160 700");  // a map screen outside task editing: no menu
  EXPECT_TRUE(links_.calls.empty());
  igCurrentScreen = 2;
  links_.menuChoice = 32826;  // "Reset" of the soaring marks
  gFixes.iSoaringStart = 5;
  gFixes.bSoaringEndFollows = 0;
  Run("hold 120 160 700");
  ASSERT_EQ(links_.Names(), (std::vector<std::string>{"menu"}));
  EXPECT_EQ(links_.calls[0].a, 143);
  EXPECT_EQ(gFixes.iSoaringStart, 0);
  EXPECT_EQ(gFixes.bSoaringEndFollows, 1);
}

}  // namespace
}  // namespace apptest
