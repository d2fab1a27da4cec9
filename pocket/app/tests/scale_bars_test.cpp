// The map's scale bars follow a new zoom factor as soon as the dialog that set it closes
// with OK, before the next frame: the map orientation dialog's factor, and the reset of the
// zoom factors to their defaults.
#include "program_dialog_fixture.h"
#include "screen_picture.h"

#include "pocket/map/display.h"
#include "pocket/map/projections.h"

namespace apptest {
namespace {

class ScaleBarsTest : public ProgramDialogTest {
 protected:
  void SetUp() override {
    ProgramDialogTest::SetUp();
    ASSERT_NE(pgDisplay, nullptr);
    igCurrentScreen = 0;
    igZoomLevel[0] = 3;
  }
};

TEST_F(ScaleBarsTest, MapOrientationFactorRebuildsThemOnOk) {
  SetZoomFactor(0, 3, 1.0);
  pgDisplay->BuildScaleBars();
  // "Map": the factor list opens upwards over the page; "200% (2)", the row under the
  // current "100% (1)", then OK.
  Drive(14, TapDlu(57, 80) + "tap 159 185\nscreenshot map_orientation_factor.png\n" + TapDlu(66, 99));
  EXPECT_DOUBLE_EQ(GetZoomFactor(0, 3), 2.0);
  EXPECT_DOUBLE_EQ(pgDisplay->adScaleFactor[0][3], 2.0);
}

TEST_F(ScaleBarsTest, ResetOfTheZoomFactorsRebuildsThemOnOk) {
  for (int level = 0; level < 8; ++level) SetZoomFactor(0, level, 3.0);
  pgDisplay->BuildScaleBars();
  // "Menus and keys", "Def.", yes; "Zoom factor for maps", OK; the editor's OK.
  QuestionAnswer() = kIdYes;
  Drive(18, TapDlu(43, 103) + "screenshot reset_defaults.png\n" + TapDlu(5, 85) + TapDlu(57, 102) + TapDlu(72, 103));
  for (int level = 3; level < 8; ++level) {
    EXPECT_NE(GetZoomFactor(0, level), 3.0) << level;
    EXPECT_DOUBLE_EQ(pgDisplay->adScaleFactor[0][level], GetZoomFactor(0, level)) << level;
  }
  // The reset page stands on the dialog colour (its right margin holds no control).
  const ScreenPicture reset("reset_defaults.png");
  ASSERT_TRUE(reset.Valid());
  EXPECT_EQ(reset.Count(RGB(255, 255, 255), 225, 0, 240, 270), 0);
  EXPECT_GT(reset.Count(crDialogBackground, 225, 0, 240, 270), 15 * 200);
}

}  // namespace
}  // namespace apptest
