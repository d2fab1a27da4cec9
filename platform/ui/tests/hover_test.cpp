// A mouse pointer moving without a button: WM_MOUSEMOVE to the window under it, and the
// mouse-leave notice for a window that asked for one.
#include <gtest/gtest.h>

#include "host/headless.h"
#include "recording_window.h"
#include "ui/message_loop.h"

namespace {

using platform::host::HeadlessHost;

class Hover : public ::testing::Test {
 protected:
  void SetUp() override {
    top = windows.Top(0, 0, 240, 320);
    child = windows.Child(top, 1, 100, 100, 40, 40);
  }
  void Track(HWND hwnd, DWORD flags = TME_LEAVE) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), flags, hwnd, 0};
    ASSERT_TRUE(TrackMouseEvent(&track));
  }
  void Run(const char* script) {
    ASSERT_TRUE(host.Script(script));
    host.RunPending();
  }
  HeadlessHost host;
  RecordingWindows windows;
  HWND top = nullptr;
  HWND child = nullptr;
};

TEST_F(Hover, MovesReachTheWindowUnderThePointerWithoutTheButtonFlag) {
  Run("hover 110 120\nhover 10 10");
  auto moves = windows.Of(WM_MOUSEMOVE);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].hwnd, child);
  EXPECT_EQ(moves[0].wParam, 0u);
  EXPECT_EQ(moves[0].lParam, MAKELPARAM(10, 20));
  EXPECT_EQ(moves[1].hwnd, top);
  POINT at{};
  ASSERT_TRUE(GetCursorPos(&at));
  EXPECT_EQ(at.x, 10);
  EXPECT_EQ(at.y, 10);
}

TEST_F(Hover, WhileTheStylusIsDownAMoveIsADrag) {
  Run("down 110 120\nhover 112 122\nup 112 122");
  auto moves = windows.Of(WM_MOUSEMOVE);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].wParam, static_cast<WPARAM>(MK_LBUTTON));
}

TEST_F(Hover, LeavingATrackedWindowPostsOneLeaveNotice) {
  Run("hover 110 120");
  Track(child);
  Run("hover 111 121");
  EXPECT_TRUE(windows.Of(WM_MOUSELEAVE).empty()) << "still over the window";
  Run("hover 10 10\nhover 110 120\nhover 10 10");
  auto leaves = windows.Of(WM_MOUSELEAVE);
  ASSERT_EQ(leaves.size(), 1u) << "the request ends with the notice";
  EXPECT_EQ(leaves[0].hwnd, child);
}

TEST_F(Hover, ATapElsewhereAlsoEndsTheHover) {
  Run("hover 110 120");
  Track(child);
  Run("tap 10 10");
  EXPECT_EQ(windows.Of(WM_MOUSELEAVE).size(), 1u);
}

TEST_F(Hover, TrackingAWindowThePointerIsNotOverAnswersAtOnce) {
  Run("hover 10 10");
  Track(child);
  host.RunPending();
  EXPECT_EQ(windows.Of(WM_MOUSELEAVE).size(), 1u);
}

TEST_F(Hover, ACancelledOrDestroyedWindowGetsNoNotice) {
  Run("hover 110 120");
  Track(child);
  Track(child, TME_LEAVE | TME_CANCEL);
  Run("hover 10 10");
  EXPECT_TRUE(windows.Of(WM_MOUSELEAVE).empty());

  HWND other = windows.Child(top, 2, 150, 150, 20, 20);
  Run("hover 155 155");
  Track(other);
  DestroyWindow(other);
  Run("hover 10 10");
  EXPECT_TRUE(windows.Of(WM_MOUSELEAVE).empty());
}

}  // namespace
