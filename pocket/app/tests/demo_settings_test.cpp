// The settings a newcomer's demo starts with (samples/pSorvane.ini.txt, which the run
// command copies): the program's own defaults, with the map-friendly info boxes and the
// demo task. Started with them, the program offers the main menu on the top-right corner,
// the menu pages of a fresh start (QUIT and "Menus and keys" among them), and waypoint
// names and symbols on the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app_fixture.h"
#include "pocket/core/action_assignment.h"
#include "pocket/infobox/thumb_type.h"
#include "pocket/infobox/thumbs.h"
#include "pocket/map/zoom_table.h"
#include "tools/demo-data/demo_device.h"

namespace apptest {
namespace {

class DemoSettings : public AppTest {};

TEST_F(DemoSettings, TheSampleOpensTheMenuAndShowsWaypointsOnTheMap) {
  ASSERT_TRUE(demo::WriteDemoDevice(root_, 512));
  fs::copy_file(fs::path(SORVANE_SOURCE_DIR) / "samples" / "pSorvane.ini.txt", root_ / "qv_Prog" / "pSorvane.ini.txt",
                fs::copy_options::overwrite_existing);
  ASSERT_TRUE(Start());
  EXPECT_EQ(LogText().find("unreachable"), std::string::npos) << "the sample needed mending";
  EXPECT_EQ(gActionSlots[kRowCorners][1].action, kEntryMainMenu1);
  int quit = 0, editor = 0, menu = 0;
  CountAssignments(quit, editor, menu);
  EXPECT_GE(quit, 1);
  EXPECT_GE(editor, 1);
  for (int screen = 0; screen < kMapScreens; ++screen)
    for (int level = 1; level < kZoomLevels; ++level) {
      EXPECT_GT(GetZoomLabelSize(screen, level), 0) << screen << " " << level;
      EXPECT_GT(GetZoomRowInt(screen, level, kZoomSymbolSizeOffset), 0) << screen << " " << level;
    }
  // Its menu pages are those of a fresh start, every button where the defaults put it.
  ActionSlot sample[kActionRows][kActionColumns];
  std::copy(&gActionSlots[0][0], &gActionSlots[0][0] + kActionRows * kActionColumns, &sample[0][0]);
  SetDefaultAssignments(TRUE, FALSE, FALSE, FALSE, FALSE);
  for (int page = 0; page < 4; ++page)
    for (int button = 0; button < kActionColumns; ++button)
      EXPECT_EQ(sample[MenuPageRow(page)][button].action, gActionSlots[MenuPageRow(page)][button].action)
          << "page #" << page + 1 << ", button " << button;
  std::copy(&sample[0][0], &sample[0][0] + kActionRows * kActionColumns, &gActionSlots[0][0]);
  EXPECT_EQ(igActiveTask, 1);
  // Map screen 0: boxes at the top, two at the bottom, the middle column empty.
  int top = 0, bottom = 0, middle = 0;
  for (int p = 0; p < gThumbs[0].iCount; ++p) {
    const int flags = gThumbs[0].aPlacement[p].iFlags;
    if ((flags & 0x30) != 0) continue;  // hidden
    top += (flags & 0xF) == 0;
    middle += (flags & 0xF) == 1;
    bottom += (flags & 0xF) == 2;
  }
  EXPECT_GE(top, 4);  // and the OLC league box where start-up puts it
  EXPECT_EQ(bottom, 2);
  EXPECT_EQ(middle, 0);
}

}  // namespace
}  // namespace apptest
