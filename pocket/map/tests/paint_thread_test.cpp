// The paint thread's deferred start-up: the load command goes to the main window once, and
// only after the global objects exist.
#include <gtest/gtest.h>

#include "base/ticks_time.h"
#include "pocket/core/app_commands.h"
#include "pocket/core/main_window.h"
#include "pocket/core/startup_state.h"
#include "pocket/map/display.h"
#include "pocket/map/thread_2d.h"
#include "pocket/map/thread_tiles.h"
#include "pocket/map/tiles.h"
#include "ui/dialog.h"

namespace {

class PaintThread : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = CreateWindow(WC_STATIC, L"main", WS_POPUP, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    pgMainWnd = window_;
    bogGlobalObjectsCreated = FALSE;
    bogMainMenuOpen = FALSE;
    igStartupCountdown = 0;
  }
  void TearDown() override {
    pgMainWnd = nullptr;
    bogGlobalObjectsCreated = FALSE;
    igStartupCountdown = 0;
    DestroyWindow(window_);
  }
  // Load commands waiting in the main window's queue (taken out).
  int TakeLoadCommands() {
    int n = 0;
    MSG msg;
    while (PeekMessage(&msg, window_, WM_COMMAND, WM_COMMAND, PM_REMOVE))
      if (msg.wParam == kCommandLoadData) ++n;
    return n;
  }
  HWND window_ = nullptr;
};

TEST_F(PaintThread, PostsTheLoadCommandOnceWhenTheCountdownEnds) {
  CThread2D thread(nullptr, nullptr);
  bogGlobalObjectsCreated = TRUE;
  igStartupCountdown = 5;
  for (int step = 1; step <= 4; ++step) {
    thread.StepOnce();
    EXPECT_EQ(TakeLoadCommands(), 0) << "step " << step;
  }
  thread.StepOnce();
  EXPECT_EQ(TakeLoadCommands(), 1);
  EXPECT_EQ(igStartupCountdown, 0);
  for (int step = 0; step < 20; ++step) thread.StepOnce();
  EXPECT_EQ(TakeLoadCommands(), 0);
}

TEST_F(PaintThread, WaitsForTheGlobalObjectsAndForAMainWindow) {
  CThread2D thread(nullptr, nullptr);
  igStartupCountdown = 5;
  for (int step = 0; step < 10; ++step) thread.StepOnce();
  EXPECT_EQ(igStartupCountdown, 5);  // nothing counted before the objects exist
  EXPECT_EQ(TakeLoadCommands(), 0);

  bogGlobalObjectsCreated = TRUE;
  pgMainWnd = nullptr;
  for (int step = 0; step < 10; ++step) thread.StepOnce();
  EXPECT_EQ(igStartupCountdown, 1);  // the post waits for somewhere to go

  pgMainWnd = window_;
  thread.StepOnce();
  EXPECT_EQ(TakeLoadCommands(), 1);
}

TEST_F(PaintThread, AnOpenMainMenuStopsTheCountdown) {
  // The real thread: the step loop runs until the stop, which never waits out the sleep.
  bogGlobalObjectsCreated = TRUE;
  bogMainMenuOpen = TRUE;
  igStartupCountdown = 1;
  ASSERT_TRUE(StartWorkerThread(pgThread2D, nullptr, nullptr));
  while (!bogThread2DRunning) Sleep(1);
  Sleep(20);
  StopWorkerThread(pgThread2D);
  EXPECT_FALSE(bogThread2DRunning);
  EXPECT_EQ(igStartupCountdown, 1);
  EXPECT_EQ(TakeLoadCommands(), 0);
}

TEST(Display, RotationSnapsToWholeDegreesAndFixedOrientationsTurnTheMap) {
  CDisplay display(nullptr, 240, 320);
  const float degree = display.fOneDegree;
  struct Case {
    float degrees;
    int index;
  } cases[] = {{359.6f, 0}, {-0.2f, 0}, {-0.7f, 0}, {-1.7f, 359}, {90.4f, 90}};
  for (const Case& c : cases) {
    display.ApplyRotation(0, c.degrees * degree);
    EXPECT_EQ(display.aiRotationIndex[0], c.index) << c.degrees;
  }
  display.aiOrientation[1] = 2;  // South
  display.ApplyFixedOrientation(1);
  EXPECT_EQ(display.aiRotationIndex[1], 180);
  display.aiOrientation[1] = 4;  // track-up: the frame turns it
  display.ApplyFixedOrientation(1);
  EXPECT_EQ(display.aiRotationIndex[1], 0);
}

}  // namespace
