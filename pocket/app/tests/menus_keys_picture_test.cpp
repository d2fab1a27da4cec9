// The menus-and-keys editor in the running program: the key rows show the picture of the
// device's keys with a callout per key, and a tap on a key picks it for the list.
#include "screen_picture.h"
#include "program_dialog_fixture.h"

#include "pocket/core/action_assignment.h"
#include "pocket/dialogs/key_picture.h"

namespace apptest {
namespace {

using MenusKeysPictureTest = ProgramDialogTest;

TEST_F(MenusKeysPictureTest, KeyRowShowsThePictureAndATapOnAKeyPicksIt) {
  // The picture stands left of the row buttons, on the bottom of the "Corner" button.
  RECT corner{66, 85, 85, 96};
  MapDialogRect(nullptr, &corner);
  const int areaWidth = corner.left - 10;
  const POINT origin{5 + (areaWidth - 170) / 2, corner.bottom - 213};
  const KeyCallout& app2 = gKeyCallouts[0];
  const std::string tapKey =
      "tap " + std::to_string(origin.x + app2.anchorX) + " " + std::to_string(origin.y + app2.anchorY) + "\n";
  host_->ResetQuit();
  // "1x", the picture; a tap on application key 2; "Corner", OK.
  ASSERT_TRUE(host_->Script("screenshot menus_keys_menu_row.png\n" + TapDlu(75, 18) + "screenshot key_picture.png\n" + tapKey +
                            "screenshot key_picture_selected.png\n" + TapDlu(75, 90) +
                            "screenshot corner_picture.png\n" + TapDlu(72, 103)));
  ExecuteMenuEntry(18);
  EXPECT_TRUE(host_->ScriptDone());

  const ScreenPicture keys("key_picture.png"), selected("key_picture_selected.png"), corners("corner_picture.png");
  ASSERT_TRUE(keys.Valid() && selected.Valid() && corners.Valid());
  // The picture covers its place (no bare ground), its callouts white until one is picked.
  const int bare = keys.Count(crDialogBackground, origin.x + 10, origin.y + 150, origin.x + 160, origin.y + 200);
  EXPECT_LT(bare, 150 * 50 / 4);
  EXPECT_EQ(keys.Count(RGB(255, 255, 0), origin.x, origin.y, origin.x + 170, origin.y + 213), 0);
  // The picked key's marker and box stand in yellow, the list is enabled for it.
  EXPECT_GT(selected.Count(RGB(255, 255, 0), origin.x + app2.anchorX - 6, origin.y + app2.anchorY - 6,
                           origin.x + app2.anchorX + 7, origin.y + app2.anchorY + 7),
            0);
  EXPECT_GT(selected.Count(RGB(255, 255, 0), origin.x + app2.boxX - 20, origin.y + app2.boxY - 8,
                           origin.x + app2.boxX + 20, origin.y + app2.boxY + 8),
            20);
  // The chosen row's button is marked: its caption on yellow.
  RECT row1x{66, 13, 85, 24};
  MapDialogRect(nullptr, &row1x);
  EXPECT_GT(keys.Count(RGB(255, 255, 0), row1x.left, row1x.top, row1x.right, row1x.bottom), 20);
}

}  // namespace
}  // namespace apptest
