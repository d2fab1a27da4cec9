// The gradient button: the gradient from colorFrom to colorTo, its text halves and the
// plain face of a button without text (screenshot in wizard_controls/).
#include <gtest/gtest.h>

#include "Tessaro/src/wizard/GradientButton.h"
#include "control_fixture.h"

namespace {

class GradientButtonTest : public ControlTest {
 protected:
  void Make(CGradientButton& button, LPCTSTR text, RECT r, int id) {
    ASSERT_NE(Child(WC_BUTTON, text, BS_PUSHBUTTON, id, r), nullptr);
    ASSERT_TRUE(button.SubclassDlgItem(id, &parent));
  }
  // The white text pixels in a screen rectangle.
  static int Ink(const RECT& r) {
    int n = 0;
    for (COLORREF c : Pixels(r)) n += c == RGB(255, 255, 255);
    return n;
  }
};

TEST_F(GradientButtonTest, TheGradientRunsFromColorFromToColorTo) {
  CGradientButton wide, narrow;
  Make(wide, L"Sorvane\t5.0", RECT{10, 10, 210, 40}, 1);
  Make(narrow, L"x", RECT{10, 60, 11, 90}, 2);
  EXPECT_EQ(wide.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
  Run();
  Shot("gradient_button");
  EXPECT_EQ(Pixel(10, 38), RGB(0, 128, 128)) << "the left column is colorFrom";
  // Each channel grows by (to - from) / width per column: 200 columns, so the last one
  // is 199/200 of the way.
  EXPECT_EQ(Pixel(209, 38), RGB(127, 0, 128));
  EXPECT_EQ(Pixel(110, 38), RGB(64, 64, 128));
  // One pixel wide: colorFrom alone.
  for (int y = 60; y < 90; ++y) ASSERT_EQ(Pixel(10, y), RGB(0, 128, 128)) << y;
}

TEST_F(GradientButtonTest, TextBeforeATabStandsLeftAndAfterItRight) {
  CGradientButton split, whole;
  Make(split, L"Links\tRechts", RECT{10, 10, 230, 40}, 1);
  Make(whole, L"Links", RECT{10, 50, 230, 80}, 2);
  Run();
  // White text near the left edge and near the right edge of the split button; the plain
  // one has nothing at the right.
  EXPECT_GT(Ink(RECT{12, 11, 60, 40}), 10);
  EXPECT_GT(Ink(RECT{180, 11, 228, 40}), 10);
  EXPECT_GT(Ink(RECT{12, 51, 60, 80}), 10);
  EXPECT_EQ(Ink(RECT{100, 51, 230, 80}), 0);
  // Text starts 2 pixels in from the left and 1 pixel below the top.
  EXPECT_EQ(Ink(RECT{10, 10, 12, 40}), 0);
  EXPECT_EQ(Ink(RECT{10, 10, 230, 11}), 0);
}

TEST_F(GradientButtonTest, WithoutTextTheButtonIsPlainFace) {
  CGradientButton button;
  Make(button, L"", RECT{10, 10, 110, 40}, 1);
  Run();
  for (COLORREF c : Pixels(RECT{10, 10, 110, 40})) ASSERT_EQ(c, ::GetSysColor(COLOR_BTNFACE));
}

}  // namespace
