// The wait cursor of busy spells.
#include <gtest/gtest.h>

#include "mfc/framework.h"

namespace {

TEST(WaitCursor, NestedSpellsGiveBackTheCursorThatWasThere) {
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  SetCursor(arrow);
  AfxDoWaitCursor(-1);  // an end without a beginning changes nothing
  EXPECT_EQ(GetCursor(), arrow);
  {
    CWaitCursor outer;
    EXPECT_TRUE(platform::ui::IsWaitCursorShown());
    {
      CWaitCursor inner;
      SetCursor(arrow);  // a message box took it away
      inner.Restore();
      EXPECT_TRUE(platform::ui::IsWaitCursorShown());
    }
    EXPECT_TRUE(platform::ui::IsWaitCursorShown());
  }
  EXPECT_EQ(GetCursor(), arrow);
  EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(999)), nullptr);
}

}  // namespace
