// The altitude profile during the demo replay, fed through the program's own position
// input and fix store: the new flight's first fix puts the profile's axes under the glider
// symbol, and later, after a zoom step, the newest fix still stands there at the scale the
// zoom table gives the profile. Pictures: profile_axes_*.png in the working folder.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app_fixture.h"
#include "demo_map_fixture.h"
#include "gdi/gdi_api.h"
#include "pocket/app/veltar_view.h"
#include "pocket/app/view_links.h"
#include "pocket/core/main_window.h"
#include "pocket/map/display.h"
#include "pocket/map/thread_2d.h"
#include "pocket/map/tiles.h"
#include "pocket/map/tiles_lock.h"
#include "pocket/map/zoom_table.h"
#include "pocket/position/fixes.h"
#include "pocket/position/pos_source.h"
#include "pocket/position/thread_pos.h"
#include "tools/demo-data/demo_device.h"
#include "tools/demo-data/demo_flight.h"

namespace apptest {
namespace {

constexpr int kProfile = 2;

class ProfileAxesReplay : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(demo::WriteDemoDevice(root_, 512));
    WriteText(root_ / "qv_Data" / "demo.igc", demo::DemoFlightIgc());
    ASSERT_TRUE(Start());
    StopWorkerThreads();
    bogThread2DRunning = TRUE;
    ASSERT_NE(pgDisplay, nullptr);
    ASSERT_NE(pgPosSource, nullptr);
    position_ = std::make_unique<CThreadPos>();  // with the program's peers, installed now
    SetEvent(position_->m_hStopEvent);  // the thread's steps run here, without their pause
    pgThreadPos = position_.get();      // the fix store asks it which altitudes are valid
  }
  void TearDown() override {
    pgThreadPos = nullptr;
    position_.reset();
    bogThread2DRunning = FALSE;
    bogReplayActive = FALSE;
    AppTest::TearDown();
    gFixes.Reset();
  }

  // Replays until the fix store holds `fixes` fixes (or the replay ends).
  void ReplayUntil(int fixes) {
    for (int step = 0; step < 20000 && gFixes.iLastFix + 1 < fixes; ++step) {
      host_->Wait(10);  // the steps are paced by the tick count
      host_->RunPending();
      position_->SingleStep();
    }
  }
  // Frames as the paint thread draws them, with the tile thread's work in between; then the
  // picture of the screen.
  void Frame(const std::string& shot) {
    CVeltarview* view = dynamic_cast<CVeltarview*>(CWnd::FromHandlePermanent(pgMainWnd));
    ASSERT_NE(view, nullptr);
    CDC& dc = *view->ClientDC();
    for (int round = 0; round < 8; ++round) {
      pgDisplay->Paint(dc);
      CSingleLock lock(&gTilesLock, TRUE);
      for (int i = 0; i < LEN_TILE_PIPE; ++i) pgTiles->RenderNext();
    }
    pgDisplay->Paint(dc);
    ASSERT_TRUE(host_->Script("screenshot " + (fs::current_path() / ("profile_axes_" + shot + ".png")).string()));
    host_->RunPending();
    host_->ResetQuit();
  }
  // Where the newest fix stands on the profile screen.
  static POINT NewestFixOnScreen() {
    double x = 0, y = 0;
    EXPECT_TRUE(pgDisplay->GetViewCentre(kProfile, x, y, 0));
    return {LONG(std::lround(x - pgDisplay->adOriginX[kProfile])), LONG(std::lround(pgDisplay->adOriginY[kProfile] - y))};
  }

  std::unique_ptr<CThreadPos> position_;
};

TEST_F(ProfileAxesReplay, TheNewestFixStaysUnderTheGliderFromTheFirstFixAndThroughAZoom) {
  HideInfoBoxes();
  ScreenIndex() = kProfile;
  pgDisplay->SetZoomLevel(2);
  // What an earlier flight left: the view's last centre far from where this flight starts.
  pgDisplay->adPrevCentreX[kProfile] = 4000;
  pgDisplay->adPrevCentreY[kProfile] = 900;
  const POINT glider{LONG(pgDisplay->adGliderX[kProfile]), LONG(pgDisplay->adGliderY[kProfile])};
  ASSERT_TRUE(pgPosSource->StartReplay(L"\\qv_Data\\demo.igc"));
  host_->Wait(10);
  host_->RunPending();
  position_->SingleStep();
  igReplaySpeed = 9;  // no pause between fixes

  ReplayUntil(1);
  ASSERT_EQ(gFixes.iLastFix, 0);
  Frame("first_fix");
  POINT at = NewestFixOnScreen();
  EXPECT_EQ(at.x, glider.x);
  EXPECT_EQ(at.y, glider.y);
  EXPECT_EQ(LONG(pgDisplay->adGliderX[kProfile]), glider.x);
  EXPECT_EQ(LONG(pgDisplay->adGliderY[kProfile]), glider.y);

  // On into the flight, a frame now and then as the paint thread would draw them.
  for (int fixes = 100; fixes <= 600; fixes += 100) {
    ReplayUntil(fixes);
    Frame("replay");
  }
  ASSERT_GE(gFixes.iLastFix, 500);
  at = NewestFixOnScreen();
  EXPECT_NEAR(at.x, pgDisplay->adGliderX[kProfile], 1);

  // The next level's factor in the zoom table is a third of a pixel per second; the
  // cursor-down key ("Zoom in") takes it from there.
  SetZoomFactor(kProfile, 3, 1.0 / 3);
  ASSERT_TRUE(host_->Script("key 40\n"));
  host_->RunPending();
  host_->ResetQuit();
  ASSERT_EQ(pgDisplay->aiZoomLevel[kProfile], 3);
  Frame("zoomed");
  at = NewestFixOnScreen();
  const int gliderX = int(pgDisplay->adGliderX[kProfile]);
  EXPECT_NEAR(at.x, gliderX, 1);
  const int newest = gFixes.lTime[gFixes.iLastFix];
  EXPECT_NEAR(ViewLinks().ProfileTimeAt(gliderX), newest, 3);
  EXPECT_NEAR(ViewLinks().ProfileTimeAt(gliderX - 30), newest - 90, 3);
  ScreenIndex() = 0;
}

}  // namespace
}  // namespace apptest
