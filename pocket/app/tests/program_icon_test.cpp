// The program's icon: the started program's main window carries icon 128, our own artwork,
// which looks right normal and greyed.
#include <gtest/gtest.h>

#include "host/icon_sheet.h"
#include "pocket/app/program_icon.h"
#include "app_fixture.h"
#include "ui/icons.h"

namespace {

using ProgramIcon = apptest::AppTest;

TEST_F(ProgramIcon, TheMainWindowCarriesTheProgramsIcon) {
  ASSERT_TRUE(Start());
  ASSERT_NE(app_->m_pMainWnd, nullptr);
  const HICON big = app_->m_pMainWnd->GetIcon(TRUE);
  ASSERT_TRUE(platform::ui::IsIcon(big));
  EXPECT_EQ(big, LoadIcon(nullptr, MAKEINTRESOURCE(kProgramIcon)));
  EXPECT_EQ(app_->m_pMainWnd->GetIcon(FALSE), big);
  platform::ui::IconPixels pixels;
  ASSERT_TRUE(platform::ui::GetIconPixels(big, pixels));
  EXPECT_EQ(pixels.width, 32);
  EXPECT_LT(pixels.alpha[0], 255) << "rounded corners";
  EXPECT_EQ(pixels.alpha[16 * 32 + 16], 255);
  auto small = static_cast<HICON>(LoadImage(nullptr, MAKEINTRESOURCE(kProgramIcon), IMAGE_ICON, 16, 16, 0));
  ASSERT_NE(small, nullptr) << "a 16-pixel image of its own";
  DestroyIcon(small);
  EXPECT_TRUE(platform::host::WriteIconSheet(big, "icon_shots/psorvane_icon.png"));
}

}  // namespace
