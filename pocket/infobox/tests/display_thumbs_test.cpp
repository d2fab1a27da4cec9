// The display with the info boxes connected: the thirty boxes, the default and stored
// layouts, the mode of operation, the state and caption fan-outs and a painted frame.
#include <gtest/gtest.h>

#include "gdi/gdi_api.h"
#include "gdi/surface.h"
#include "pocket/core/settings_vars.h"
#include "pocket/flight/task.h"
#include "pocket/flight/task_links.h"
#include "pocket/infobox/info_box_links.h"
#include "pocket/infobox/thumb_kinds.h"
#include "pocket/infobox/thumbs.h"
#include "pocket/map/display.h"

namespace {

class DisplayThumbs : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSettingsDefaults();
    igThumbLayoutInUse = 0;
    InstallInfoBoxLinks();
    SetTaskLinks(&noTaskEditing_);  // a task store made here reaches its links
    pgDisplay = new CDisplay(nullptr, 240, 320);
  }
  void TearDown() override {
    delete pgDisplay;
    pgDisplay = nullptr;
    SetTaskLinks(nullptr);
    SetDisplayLinks(nullptr);
  }
  static int FlagsOf(int layout, int type) {
    for (const ThumbPlacement& p : gThumbs[layout].aPlacement)
      if (p.iType == type) return p.iFlags;
    return -100;
  }
  CNullTaskLinks noTaskEditing_;
};

TEST_F(DisplayThumbs, TheDisplayMakesThirtyBoxesAndTheDefaultLayouts) {
  for (int t = 0; t < kThumbTypeCount; ++t) ASSERT_NE(pgDisplay->apThumbs[t], nullptr) << t;
  EXPECT_EQ(pgDisplay->GetThumb(ThumbVOR)->Width(), 100);
  for (int l = 0; l < kThumbLayoutCount; ++l) {
    EXPECT_EQ(gThumbs[l].iCount, 30);
    EXPECT_EQ(FlagsOf(l, ThumbOptiAAT), 32);
    EXPECT_EQ(gThumbs[l].aPlacement[7].pThumb, pgDisplay->GetThumb(ThumbLD));
  }
  struct Case {
    int layout, type, flags;
  } cases[] = {
      {0, ThumbGoal, 2},   {0, ThumbNextWP, 2},      {0, ThumbNearestAS, 0}, {0, ThumbPlanTask, 32},
      {0, ThumbGS, 1},     {1, ThumbOptiTriangle, 2}, {1, ThumbAltBaro, 2},  {1, ThumbGoal, 1},
      {4, ThumbPlanTask, 2}, {4, ThumbGoal, 0},       {4, ThumbGoal2, 0},    {3, ThumbPlanTask, 32},
  };
  for (const Case& c : cases) EXPECT_EQ(FlagsOf(c.layout, c.type), c.flags) << c.layout << "/" << c.type;
}

TEST_F(DisplayThumbs, StoredLayoutsReplaceTheDefaultsExceptNegativeFlags) {
  gThumbFlags[0][5] = 0;
  gThumbKinds[0][5] = ThumbOptiTriangle;
  gThumbFlags[2][6] = 0x11;
  gThumbKinds[2][6] = ThumbOptiOLCjojo;
  gThumbFlags[1][7] = 2;
  gThumbKinds[1][7] = 44;  // no such kind: ignored
  ApplyThumbSettings();
  EXPECT_EQ(FlagsOf(0, ThumbOptiTriangle), 0);
  EXPECT_EQ(FlagsOf(2, ThumbOptiOLCjojo), 0x11);
  EXPECT_EQ(FlagsOf(1, ThumbLD), 1);
  EXPECT_EQ(FlagsOf(0, ThumbGS), 1);  // -1 in the settings: kept
}

TEST_F(DisplayThumbs, ModeOfOperationHidesTheAirspeedOutsideCompetitions) {
  igOperationMode = 0;
  pgDisplay->ApplyThumbVisibility();
  for (int l = 0; l < kThumbLayoutCount; ++l) EXPECT_EQ(FlagsOf(l, ThumbTAS), 0x11);
  igOperationMode = 2;
  pgDisplay->ApplyThumbVisibility();
  for (int l = 0; l < kThumbLayoutCount; ++l) EXPECT_EQ(FlagsOf(l, ThumbTAS), 1);
  pgDisplay->SetThumbFlagAllScreens(ThumbAltRadar);
  for (int l = 0; l < kThumbLayoutCount; ++l) EXPECT_EQ(FlagsOf(l, ThumbAltRadar), 0x11);
}

TEST_F(DisplayThumbs, ThumbsModeReachesThePositionBoxesOnly) {
  pgDisplay->SetThumbsMode(ThumbStateNoValue);
  const int keep[] = {ThumbOptiTriangle, ThumbOptiOLCjojo, ThumbOptiDMStJojo, ThumbOptiOLCliga,
                      ThumbOptiAAT,      ThumbPlanTask,    ThumbMC,           ThumbNearestAS};
  int changed = 0;
  for (int t = 0; t < kThumbTypeCount; ++t) {
    bool kept = false;
    for (int k : keep) kept = kept || k == t;
    EXPECT_EQ(pgDisplay->apThumbs[t]->GetState(), kept ? -1 : 2) << t;
    changed += !kept;
  }
  EXPECT_EQ(changed, 22);
}

TEST_F(DisplayThumbs, TargetCaptionsComeFromTheTaskOrTheDefaults) {
  pgDisplay->SetTargetCaptions(-1);
  EXPECT_EQ(CString(pgDisplay->GetThumb(ThumbTC)->Title()), CString(L"Bear"));
  EXPECT_EQ(CString(pgDisplay->GetThumb(ThumbGoal)->Title()), CString(L"Final glide"));
  EXPECT_EQ(CString(pgDisplay->GetThumb(ThumbGoal2)->Title()), CString(L"Final glide"));
  EXPECT_EQ(CString(pgDisplay->GetThumb(ThumbNextWP)->Title()), CString(L"Next WP"));

  CTasks tasks;
  pgTasks = &tasks;
  tasks.tasks[0].name = L"Alps 300";
  tasks.tasks[0].count = 3;
  tasks.tasks[0].current = 1;
  tasks.tasks[0].points[1].waypoint.name = L"Gap";
  pgDisplay->SetTargetCaptions(-1);
  EXPECT_EQ(CString(pgDisplay->GetThumb(ThumbTC)->Title()), CString(L"Gap"));
  EXPECT_EQ(CString(pgDisplay->GetThumb(ThumbNextWP)->Title()), CString(L"Gap"));
  EXPECT_EQ(CString(pgDisplay->GetThumb(ThumbGoal)->Title()), CString(L"Alps 300"));
  tasks.tasks[0].name.Empty();
  pgDisplay->SetTargetCaptions(-1);
  EXPECT_EQ(CString(pgDisplay->GetThumb(ThumbTC)->Title()), CString(L"Bear"));
  pgTasks = nullptr;
}

TEST_F(DisplayThumbs, AFrameDrawsTheLayoutsShownBoxesOverTheMapBackground) {
  LayoutAllThumbs();
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP screen = platform::gdi::CreateDib24(240, 320);
  HGDIOBJ old = SelectObject(dc, screen);
  CDC cdc;
  cdc.Attach(dc);
  pgDisplay->Paint(cdc);
  // Layout 0 puts the nearest-airspace box (232 wide) top left; its title band is red.
  EXPECT_EQ(pgDisplay->GetThumb(ThumbNearestAS)->iShown, 1);
  EXPECT_EQ(GetPixel(dc, 10, 4), kThumbTitleBand);
  EXPECT_EQ(pgDisplay->GetThumb(ThumbPlanTask)->iShown, 0);
  EXPECT_EQ(GetPixel(dc, 239, 150), RGB(220, 220, 220));  // map area right of the column
  cdc.Detach();
  SelectObject(dc, old);
  DeleteObject(screen);
  DeleteDC(dc);
}

TEST_F(DisplayThumbs, DeletingTheDisplayClearsTheLayoutsBoxPointers) {
  delete pgDisplay;
  pgDisplay = nullptr;
  for (const CThumbs& layout : gThumbs)
    for (const ThumbPlacement& p : layout.aPlacement) EXPECT_EQ(p.pThumb, nullptr);
}

}  // namespace
