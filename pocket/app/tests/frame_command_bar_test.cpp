// The frame's command bar: made with the started program's frame, holding menu 128 with the
// framework's exit and about commands, and hidden, so that the map keeps the whole screen.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "pocket/core/app_commands.h"
#include "ui/command_bar.h"

namespace {

using FrameCommandBar = apptest::AppTest;

TEST_F(FrameCommandBar, IsMadeWithTheFrameAndStaysHiddenBehindTheMap) {
  ASSERT_TRUE(Start());
  auto* frame = dynamic_cast<CVeltarframe*>(app_->m_pMainWnd);
  ASSERT_NE(frame, nullptr);
  const HWND bar = ::GetDlgItem(frame->m_hWnd, 0xE800);
  ASSERT_NE(bar, nullptr) << "no command bar under the standard tool-bar identifier";
  EXPECT_EQ(bar, frame->CommandBar());
  wchar_t className[64] = {};
  ::GetClassName(bar, className, 63);
  EXPECT_STREQ(className, WC_COMMANDBAR);
  const HMENU menu = CommandBar_GetMenu(bar, 0);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(GetMenuItemID(menu, 0), kCommandAppExit);
  EXPECT_EQ(GetMenuItemID(menu, 1), kCommandAppAbout);

  // Nothing of it shows or takes a tap: the view still fills the screen to its bottom row,
  // where a shown bar would lie.
  EXPECT_FALSE(::IsWindowVisible(bar));
  CView* view = frame->GetActiveView();
  ASSERT_NE(view, nullptr);
  RECT shown{};
  ::GetWindowRect(view->m_hWnd, &shown);
  EXPECT_EQ(shown.left, 0);
  EXPECT_EQ(shown.top, 0);
  EXPECT_EQ(shown.right, 240);
  EXPECT_EQ(shown.bottom, 320);
  for (const POINT p : {POINT{5, 300}, POINT{120, 319}, POINT{235, 310}}) EXPECT_EQ(::WindowFromPoint(p), view->m_hWnd);
}

}  // namespace
