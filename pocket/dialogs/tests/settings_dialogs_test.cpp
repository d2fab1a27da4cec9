// The map-layer, optimisation, orientation, hot-spot and date-and-time dialogs driven by
// taps and keys, headless, with what they change in the program.
#include <gtest/gtest.h>

#include <string>

#include "base/ticks_time.h"
#include "host/headless.h"
#include "mfc/framework.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/layer_flags.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/tests/core_fixture.h"
#include "pocket/dialogs/dlg_date_time.h"
#include "pocket/dialogs/dlg_display_options.h"
#include "pocket/dialogs/dlg_map_orientation.h"
#include "pocket/dialogs/tests/drawing_tools.h"
#include "pocket/dialogs/tests/script_lines.h"
#include "pocket/flight/thermal_hotspot.h"
#include "pocket/map/display.h"
#include "pocket/map/map_files.h"
#include "pocket/map/projections.h"
#include "pocket/map/tiles.h"
#include "tools/map-maker/map_maker.h"

namespace {

using platform::host::HeadlessHost;

std::string Keys(int key, int times) {
  std::string script;
  for (int i = 0; i < times; ++i) script += "key " + std::to_string(key) + "\n";
  return script;
}
std::string Shot(const char* name) {
  EnsureDrawingTools();
  return std::string("screenshot ") + name + ".png\n";
}

// Opens a drop-down list and closes it again with a tap beside it (on the title), leaving
// it focused for the cursor keys.
std::string FocusList(int x, int y) { return TapDlu(x, y) + TapDlu(10, 4); }

int gAnswer = kIdNo;
int gQuestions = 0;
int Answer(const CString&, UINT) {
  ++gQuestions;
  return gAnswer;
}

class LayerDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSettingsDefaults();
    for (int screen = 0; screen < kMapScreens; ++screen)
      for (int level = 0; level < 8; ++level) gLayerFlags[screen][level] = kDefaultLayerFlags[level];
    ScreenIndex() = 0;
    for (int level = 0; level < 8; ++level) {
      int slot = -1;
      tiles.FindOrAssignTile(0, level, 0, 0, slot);
      tiles.aSlots[slot].iState = kTileDone;
      slots[level] = slot;
    }
    pgTiles = &tiles;
    gQuestions = 0;
    SetCoreMessageHandler(&Answer);
  }
  void TearDown() override {
    pgTiles = nullptr;
    SetCoreMessageHandler(nullptr);
  }
  bool Redrawn(int level) const { return tiles.aSlots[slots[level]].iState == kTileRendering; }

  CTiles tiles{nullptr};
  int slots[8] = {};
};

TEST_F(LayerDialogTest, AGreyBoxLeftAloneKeepsEachLevelAndATickedOneSetsAll) {
  HeadlessHost host;
  // "all zooms" is chosen at opening. "Map" differs between levels (grey); tick "Cross hairs".
  ASSERT_TRUE(host.Script(Shot("layers_all_zooms") + TapDlu(4, 27) + TapDlu(73, 86)));
  CDlgDisplayOptions dialog;
  EXPECT_EQ(dialog.DoModal(), 1);
  for (int level = 0; level < 8; ++level) {
    EXPECT_EQ(gLayerFlags[0][level], kDefaultLayerFlags[level] | kLayerCrossHairs) << level;
    EXPECT_TRUE(Redrawn(level)) << level;
  }
  EXPECT_EQ(gQuestions, 0);
}

TEST_F(LayerDialogTest, OneLevelChangesOnlyThatLevel) {
  HeadlessHost host;
  // Zoom list: "all zooms" (8) up to "Zoom2"; untick "Track"; OK.
  ASSERT_TRUE(host.Script(FocusList(60, 5) + Keys(38, 6) + TapDlu(47, 18) + Shot("layers_zoom2") + TapDlu(73, 86)));
  CDlgDisplayOptions dialog;
  EXPECT_EQ(dialog.DoModal(), 1);
  for (int level = 0; level < 8; ++level) {
    const uint32_t expected = level == 2 ? kDefaultLayerFlags[2] & ~kLayerTrack : kDefaultLayerFlags[level];
    EXPECT_EQ(gLayerFlags[0][level], expected) << level;
    // Leaving "all zooms" read its boxes into every level, so every level is redrawn.
    EXPECT_TRUE(Redrawn(level)) << level;
  }
}

TEST_F(LayerDialogTest, ARouteOfASwitchedOffOptimisationAsksOnceAndYesSwitchesItOn) {
  HeadlessHost host;
  for (BOOL& on : gOptimisationActive) on = FALSE;
  gAnswer = kIdYes;
  // Route list down to "DMST Yo-yo" for all zooms.
  ASSERT_TRUE(host.Script(FocusList(40, 37) + Keys(40, 4) + TapDlu(73, 86)));
  CDlgDisplayOptions dialog;
  EXPECT_EQ(dialog.DoModal(), 1);
  EXPECT_EQ(gQuestions, 1);
  EXPECT_TRUE(gOptimisationActive[3]);
  for (int level = 0; level < 8; ++level) EXPECT_EQ(gLayerFlags[0][level] & kLayerRouteBits, kLayerRouteDmstYoyo);
  gAnswer = kIdNo;
}

TEST_F(LayerDialogTest, ResetThenOkWritesTheDefaultsAndShowsLevelZero) {
  for (int level = 0; level < 8; ++level) gLayerFlags[0][level] = kLayerTrack;
  HeadlessHost host;
  ASSERT_TRUE(host.Script(FocusList(60, 5) + Keys(40, 2) + TapDlu(73, 86)));
  CDlgDisplayOptions dialog;
  EXPECT_EQ(dialog.DoModal(), 1);
  for (int level = 0; level < 8; ++level) {
    EXPECT_EQ(gLayerFlags[0][level], kDefaultLayerFlags[level]);
    EXPECT_TRUE(Redrawn(level));
  }
  EXPECT_EQ(igZoomLevel[0], 0);
}

TEST(OptimizationsDialog, OkStoresTheBoxesAndTheHiddenAatState) {
  HeadlessHost host;
  gOptimisationActive[0] = TRUE;
  gOptimisationActive[1] = FALSE;
  gOptimisationActive[4] = TRUE;
  // Untick OLC yo-yo, tick OLC league.
  ASSERT_TRUE(host.Script(TapDlu(8, 18) + TapDlu(8, 29) + Shot("optimizations") + TapDlu(66, 99)));
  CDlgOptimizations dialog;
  EXPECT_EQ(dialog.DoModal(), 1);
  EXPECT_FALSE(gOptimisationActive[0]);
  EXPECT_TRUE(gOptimisationActive[1]);
  EXPECT_TRUE(gOptimisationActive[4]);  // never shown, kept as it was
}

TEST(MapOrientationDialog, OkSetsTheOrientationBitsAndAFactorNotOfferedBecomesOne) {
  HeadlessHost host;
  ResetSettingsDefaults();
  ScreenIndex() = 1;
  igZoomLevel[1] = 2;
  SetZoomFactor(1, 2, 3.0);
  gMapOrientation[1] = 0;
  // "Track-up" and the border rotation.
  ASSERT_TRUE(host.Script(TapDlu(7, 49) + TapDlu(7, 60) + Shot("map_orientation") + TapDlu(66, 99)));
  CDlgMapOrientation dialog;
  EXPECT_EQ(dialog.DoModal(), 1);
  EXPECT_EQ(gMapOrientation[1], 4 | 8);
  EXPECT_DOUBLE_EQ(GetZoomFactor(1, 2), 1.0);
  ScreenIndex() = 0;
}

// A scratch device whose data folder holds the normal map of level 3 and, when asked, the
// hot-spot map of all winds; the dialog's choice "all winds" at "3-7".
class HotspotsDialogTest : public coretest::RecordingDeviceTest {
 protected:
  void SetUp() override {
    RecordingDeviceTest::SetUp();
    PutMap("pSorvane3.map");
    SetZoomMapFile(L"pSorvane3.map", 3);
    hotspot.iHotspotWind = 6;
    hotspot.iHotspotLevel = -1;
    pgHotspot = &hotspot;
    SetZoomFactor(0, 3, 2.0);
    SetZoomFactor(1, 3, 2.0);
  }
  void TearDown() override {
    pgHotspot = nullptr;
    CloseMapFiles();
    RecordingDeviceTest::TearDown();
  }
  void PutMap(const std::string& name) {
    mapmaker::Picture picture(300, 200, RGB(10, 20, 30));
    const mapmaker::MapSpec spec = mapmaker::SpecFromCorners({0, 0, 48.0, 10.0}, {1000, -1000, 47.0, 11.0});
    std::vector<BYTE> bytes;
    std::string error;
    ASSERT_TRUE(mapmaker::BuildMapFile(picture.View(), spec, bytes, error)) << error;
    coretest::WriteBytes(root_ / "qv_Data" / name, std::string(bytes.begin(), bytes.end()));
  }
  // The centre button, then the level list from "none" down to "3-7".
  static std::string ChooseAllWindsAtThreeToSeven() { return TapDlu(36, 33) + FocusList(60, 62) + Keys(40, 4); }

  HeadlessHost host;
  CHotspot hotspot;
};

TEST_F(HotspotsDialogTest, CentreAndThreeToSevenShowTheAllWindsMapAtLevelThree) {
  PutMap("pSorvaneALL.map");
  ASSERT_TRUE(host.Script(ChooseAllWindsAtThreeToSeven() + Shot("hotspots") + TapDlu(66, 99)));
  CDlgHotspots dialog;
  EXPECT_EQ(dialog.DoModal(), 1);
  EXPECT_EQ(hotspot.iHotspotWind, 8);
  EXPECT_EQ(hotspot.iHotspotLevel, 3);
  EXPECT_EQ(gMapFilePaths[3], CString(L"\\qv_Data\\pSorvaneALL.map"));
  EXPECT_DOUBLE_EQ(GetZoomFactor(0, 3), 1.0);
  EXPECT_DOUBLE_EQ(GetZoomFactor(1, 3), 1.0);
  EXPECT_TRUE(Messages().empty());
}

// Without the hot-spot map (or with one whose calibration is refused) the level would lose
// its map projection and show nothing: the choice is refused with the reason, in the log
// and to the pilot, and the map stays as it was; the dialog stays open for another choice.
TEST_F(HotspotsDialogTest, AHotSpotMapThatCannotServeLeavesTheMapAsItWas) {
  const struct {
    const char* what;
    std::string file;  // the content of pSorvaneALL.map; none when empty
  } cases[] = {
      {"missing", ""},
      {"damaged", "not a map file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Messages().clear();
    std::error_code ec;
    fs::remove(root_ / "qv_Data" / "pSorvaneALL.map", ec);
    if (!c.file.empty()) coretest::WriteBytes(root_ / "qv_Data" / "pSorvaneALL.map", c.file);
    // OK is refused; Esc leaves.
    ASSERT_TRUE(host.Script(ChooseAllWindsAtThreeToSeven() + TapDlu(66, 99) + Shot("hotspots_refused") + TapDlu(20, 99)));
    CDlgHotspots dialog;
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_EQ(hotspot.iHotspotWind, 6);
    EXPECT_EQ(hotspot.iHotspotLevel, -1);
    EXPECT_EQ(gMapFilePaths[3], CString(L"\\qv_Data\\pSorvane3.map"));
    ASSERT_NE(gZoomMapFiles[0][3], nullptr);
    EXPECT_EQ(gZoomMapFiles[0][7], gZoomMapFiles[0][3]);
    EXPECT_DOUBLE_EQ(GetZoomFactor(0, 3), 2.0);
    const std::vector<std::wstring>& shown = Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(L"The hot-spot map pSorvaneALL.map cannot be used"), std::wstring::npos);
    EXPECT_NE(shown[0].find(L"zoom level 3-7 stays as it was"), std::wstring::npos);
    const std::string log = LogText();
    EXPECT_NE(log.find(std::string("E: Hot-spot map pSorvaneALL.map for zoom level 3-7 not used: ") +
                       (c.file.empty() ? "not found" : "\\qv_Data\\pSorvaneALL.map: ")),
              std::string::npos)
        << log;
  }
}

class DateDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host's clock stands at 1 March 2027 10:20 UTC; the program's clock starts there.
    SYSTEMTIME host{};
    host.wYear = 2027;
    host.wMonth = 3;
    host.wDay = 1;
    host.wHour = 10;
    host.wMinute = 20;
    FILETIME ft{};
    SystemTimeToFileTime(&host, &ft);
    hostQuad = platform::FileTimeToQuad(ft);
    platform::SetHostClockForTest([this] { return hostQuad; });
    platform::ResetLocalTimeOffset();
  }
  void TearDown() override {
    platform::ResetLocalTimeOffset();
    platform::SetHostClockForTest({});
  }
  ULONGLONG hostQuad = 0;
};

TEST_F(DateDialogTest, StepsMoveTheProgramsClockNeverTheHosts) {
  SYSTEMTIME before{};
  GetLocalTime(&before);
  HeadlessHost host;
  // Day: "-" twice (1 wraps to 31, then 30); minute: "+ +" once.
  ASSERT_TRUE(host.Script(TapDlu(15, 28) + TapDlu(33, 82) + TapDlu(33, 82) + TapDlu(57, 65) + TapDlu(75, 82) +
                          Shot("date_and_time") + TapDlu(66, 100)));
  CDlgDateAndTime dialog;
  EXPECT_EQ(dialog.DoModal(), 1);
  SYSTEMTIME after{};
  GetLocalTime(&after);
  // 30 March: the day was stepped, month and year kept; the minute moved to the next five.
  EXPECT_EQ(after.wDay, 30);
  EXPECT_EQ(after.wMonth, before.wMonth);
  EXPECT_EQ(after.wYear, before.wYear);
  EXPECT_EQ(after.wMinute, (before.wMinute / 5 + 1) * 5 % 60);
  EXPECT_NE(platform::LocalTimeOffset(), 0);
  EXPECT_EQ(hostQuad, platform::FileTimeToQuad([] {
              FILETIME ft{};
              GetSystemTimeAsFileTime(&ft);
              return ft;
            }()) - platform::LocalTimeOffset());
}

TEST_F(DateDialogTest, ThirtyFirstOfFebruaryIsSetAsTheLastDayOfFebruary) {
  HeadlessHost host;
  // Day 1 -> 31 ("-"), month 3 -> 2 ("-").
  ASSERT_TRUE(host.Script(TapDlu(15, 28) + TapDlu(33, 82) + TapDlu(43, 28) + TapDlu(33, 82) + TapDlu(66, 100)));
  CDlgDateAndTime dialog;
  EXPECT_EQ(dialog.DoModal(), 1);
  SYSTEMTIME after{};
  GetLocalTime(&after);
  EXPECT_EQ(after.wMonth, 2);
  EXPECT_EQ(after.wDay, 28);
}

TEST_F(DateDialogTest, EscLeavesTheClockAlone) {
  HeadlessHost host;
  ASSERT_TRUE(host.Script(TapDlu(15, 28) + TapDlu(33, 82) + TapDlu(20, 100)));
  CDlgDateAndTime dialog;
  EXPECT_EQ(dialog.DoModal(), 0);
  EXPECT_EQ(platform::LocalTimeOffset(), 0);
}

}  // namespace

namespace {

TEST_F(LayerDialogTest, EscLeavesEverythingAsItWas) {
  HeadlessHost host;
  ASSERT_TRUE(host.Script("key 27\n"));
  CDlgDisplayOptions dialog;
  EXPECT_EQ(dialog.DoModal(), 0);
  for (int level = 0; level < 8; ++level) EXPECT_EQ(gLayerFlags[0][level], kDefaultLayerFlags[level]);
}

}  // namespace
