// What the pilot reads in the utility dialogs of the running program: each opened from its
// main-menu entry, photographed, and the picture looked at where a fault would show.
#include "screen_picture.h"
#include "program_dialog_fixture.h"

#include <algorithm>
#include <cfloat>

#include "pocket/core/checklist.h"
#include "pocket/core/dialog_helpers.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/main_window.h"
#include "pocket/core/settings_vars.h"
#include "pocket/dialogs/dialog_bitmaps.h"
#include "pocket/flight/task_completion.h"
#include "pocket/flight/waypoint_store.h"
#include "pocket/position/fixes.h"

namespace apptest {
namespace {

using DialogPictureTest = ProgramDialogTest;

TEST_F(DialogPictureTest, StatisticsTaskPageWithoutAnyAltitudeShowsDashes) {
  ASSERT_NE(pgTaskCompletion, nullptr);
  gFixes.iLastFix = -1;  // no fix: neither start fix has an altitude
  pgTaskCompletion->iState = CTaskCompletion::kFirstLeg;
  pgTaskCompletion->aPoints[0].iFixBefore = -1;
  pgTaskCompletion->aPoints[0].iCrossingFix = -1;
  igStatisticsPage = 1;
  Drive(46, "screenshot statistics_task_no_altitude.png\n" + TapDlu(71, 103));
  pgTaskCompletion->iState = CTaskCompletion::kWaitingForStart;
  const ScreenPicture shot("statistics_task_no_altitude.png");
  ASSERT_TRUE(shot.Valid());
  // The row under "Start gate crossing (UTC)": its label ends before x = 160 and "---"
  // stands at the right edge; nothing is written between them.
  EXPECT_GT(shot.InkCount(0, 42, 160, 58), 50);
  EXPECT_GT(shot.InkCount(205, 42, 235, 58), 0);
  EXPECT_EQ(shot.InkCount(160, 42, 205, 58), 0);
}

TEST_F(DialogPictureTest, AltitudesSecondPageShowsTheWholeAttentionText) {
  Drive(0, TapDlu(43, 102) + "screenshot altitudes_page2.png\n" + TapDlu(14, 102));
  const ScreenPicture shot("altitudes_page2.png");
  ASSERT_TRUE(shot.Valid());
  // The advice in the 12-pixel font (rows of ten pixels at most, the 20-pixel font's are
  // twelve and more): two lines inside the static (x 5..235, y 145..203), where the larger
  // font would need four and be cut.
  EXPECT_LE(shot.TallestInkRun(5, 140, 235, 190), 10);
  EXPECT_GT(shot.InkCount(5, 140, 235, 158), 100);
  EXPECT_GT(shot.InkCount(5, 158, 235, 172), 100);
  EXPECT_EQ(shot.InkCount(5, 172, 175, 197), 0);  // (the "0m GND" button stands right of it)
}

TEST_F(DialogPictureTest, GpsLiveViewUsesTheSmallFont) {
  Drive(20, "screenshot gps_live_view.png\n" + TapDlu(14, 102));
  const ScreenPicture shot("gps_live_view.png");
  ASSERT_TRUE(shot.Valid());
  // "Please wait..." in the live view's top line, in the 12-pixel font.
  const int height = shot.TallestInkRun(8, 90, 200, 125);
  EXPECT_GE(height, 7);
  EXPECT_LE(height, 9);  // the 20-pixel font stands 12 rows high
}

TEST_F(DialogPictureTest, WindAltitudeLabelsAreNotCrossedByTheBandLines) {
  Drive(4, "screenshot wind_bands.png\n" + TapDlu(15, 102));
  const ScreenPicture shot("wind_bands.png");
  ASSERT_TRUE(shot.Valid());
  // A band line runs across both columns (x 0..104); where it meets its altitude label,
  // centred on x = 52, the label's ground covers it.
  int lines = 0;
  for (int y = 0; y < 300; ++y) {
    if (shot.InkCount(0, y, 20, y + 1) < 20 || shot.InkCount(84, y, 104, y + 1) < 20) continue;
    ++lines;
    EXPECT_LT(shot.InkCount(40, y, 64, y + 1), 24) << "the line at y = " << y << " crosses its label";
  }
  EXPECT_EQ(lines, 6);
}

TEST_F(DialogPictureTest, MapTapCandidatesListInTheLargeFont) {
  host_->ResetQuit();
  // A quick tap on the map; the candidates always offer the free point under the tap.
  Run("wait 300\ntap 120 160\nscreenshot tap_candidates.png\n" + TapDlu(43, 102));
  EXPECT_TRUE(host_->ScriptDone());
  const ScreenPicture shot("tap_candidates.png");
  ASSERT_TRUE(shot.Valid());
  RECT points{0, 47, 70, 94};  // the lower list, in dialog units
  MapDialogRect(nullptr, &points);
  // "FREE", the chosen row, in white on the highlight: its capitals in the 20-pixel font
  // stand at least 12 rows high (the dialog font's 8).
  const int probe = points.right - 40;  // right of the text, inside the row
  const COLORREF highlight = shot.At(probe, points.top + 8);
  ASSERT_NE(highlight, RGB(255, 255, 255));
  int run = 0, tallest = 0;
  for (int y = points.top; y < points.bottom; ++y) {
    const bool text = shot.At(probe, y) == highlight && shot.Count(RGB(255, 255, 255), points.left + 2, y, probe, y + 1) > 0;
    run = text ? run + 1 : 0;
    tallest = std::max(tallest, run);
  }
  EXPECT_GE(tallest, 12);
}

TEST_F(DialogPictureTest, NavigationDialogsStandFullScreenOnTheDialogColour) {
  gFullScreenInit.hDlg = nullptr;
  Drive(5, "screenshot goto_page.png\n" + TapDlu(15, 102));  // GoTo, Esc
  EXPECT_NE(gFullScreenInit.hDlg, nullptr);  // the page made itself full screen
  EXPECT_NE(gFullScreenInit.hDlg, pgMainWnd);
  const ScreenPicture shot("goto_page.png");
  ASSERT_TRUE(shot.Valid());
  // The gap between the "Optimal" button and the "Turnpoint" caption, and the caption's ground.
  RECT gap{1, 63, 85, 65};
  MapDialogRect(nullptr, &gap);
  EXPECT_EQ(shot.At(120, (gap.top + gap.bottom) / 2), crDialogBackground);
  EXPECT_EQ(shot.Count(RGB(255, 255, 255), 0, gap.top, 240, gap.bottom), 0);
}

TEST_F(DialogPictureTest, MapLayerDialogStandsOnTheDialogColour) {
  Drive(53, "screenshot map_layers.png\n" + TapDlu(14, 102));  // "Zooms", Esc
  const ScreenPicture shot("map_layers.png");
  ASSERT_TRUE(shot.Valid());
  // The right edge column, outside every control, is the page's ground.
  EXPECT_EQ(shot.Count(crDialogBackground, 239, 0, 240, 260), 260 - shot.InkCount(239, 0, 240, 260));
  EXPECT_EQ(shot.Count(RGB(255, 255, 255), 239, 0, 240, 260), 0);
}

TEST_F(DialogPictureTest, HotSpotsDialogStandsOnTheDialogColour) {
  // The entry does nothing before the data are loaded.
  struct Loaded {
    BOOL was = bogStartupDataLoaded;
    Loaded() { bogStartupDataLoaded = TRUE; }
    ~Loaded() { bogStartupDataLoaded = was; }
  } loaded;
  Drive(10, "screenshot hotspots.png\n" + TapDlu(20, 99));  // "Hot spots", Esc
  const ScreenPicture shot("hotspots.png");
  ASSERT_TRUE(shot.Valid());
  // "wind from" over the radio buttons, and the ground between the rows and the buttons
  // (only the radio buttons' insides and the zoom level's box may be white).
  RECT heading{2, 2, 84, 11}, ground{2, 72, 84, 90};
  MapDialogRect(nullptr, &heading);
  MapDialogRect(nullptr, &ground);
  EXPECT_EQ(shot.Count(RGB(255, 255, 255), heading.left, heading.top, heading.right, heading.bottom), 0);
  EXPECT_GE(shot.TallestInkRun(heading.left, heading.top, heading.right, heading.bottom), 7);
  EXPECT_EQ(shot.Count(crDialogBackground, ground.left, ground.top, ground.right, ground.bottom),
            (ground.right - ground.left) * (ground.bottom - ground.top));
  EXPECT_LT(shot.Count(RGB(255, 255, 255), 0, 0, shot.Width(), shot.Height()), shot.Width() * shot.Height() / 10);
}

TEST_F(DialogPictureTest, ChecklistChoiceHasItsHeading) {
  ASSERT_NE(pgChecklist, nullptr);
  pgChecklist->iNameCount = 2;
  pgChecklist->asNames[0] = L"Take-off";
  pgChecklist->asNames[1] = L"Landing";
  pgChecklist->iPending = -1;
  Drive(37, "screenshot checklist_select.png\n" + TapDlu(15, 102));  // "Checklist", Esc
  const ScreenPicture shot("checklist_select.png");
  ASSERT_TRUE(shot.Valid());
  // "Select checklist" on the page's ground above the list (which starts 11 units down).
  RECT heading{1, 1, 86, 9};
  MapDialogRect(nullptr, &heading);
  EXPECT_EQ(shot.Count(RGB(255, 255, 255), heading.left, heading.top, heading.right, heading.bottom), 0);
  EXPECT_GE(shot.TallestInkRun(heading.left, heading.top, heading.right, heading.bottom), 7);
  EXPECT_GT(shot.Count(crDialogBackground, heading.left, heading.top, heading.right, heading.bottom), 1000);
}

TEST_F(DialogPictureTest, KeyboardKindFilterShowsTheKindBitmaps) {
  SWaypoint w;  // the search needs a waypoint store that is not empty
  ClearWaypoint(w);
  w.name = L"Zell";
  ASSERT_TRUE(gWaypoint.Append(w));
  // "GoTo", "List": the keyboard in waypoint-search mode with its kind filter; its Esc.
  Drive(5, TapDlu(69, 40) + "screenshot keyboard_kinds.png\n" + "tap 225 12\n");
  const ScreenPicture shot("keyboard_kinds.png");
  ASSERT_TRUE(shot.Valid());
  const int quarter = shot.Width() / 4;
  for (int kind = 0; kind < 4; ++kind) {
    const ResourcePicture symbol = LoadResourcePicture(IDB_WAYPOINT_KIND0 + kind);
    ASSERT_EQ(symbol.width, 24) << kind;
    // Right of the kind's check box in the bottom row.
    EXPECT_TRUE(shot.Shows(symbol, kind * quarter + 23, shot.Height() - 27)) << kind;
  }
}

}  // namespace
}  // namespace apptest
