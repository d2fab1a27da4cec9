#include <gtest/gtest.h>

#include <numbers>

#include "pocket/core/global_tools.h"

namespace {

TEST(GlobalTools, ValuesBeforeStartUpAndTheToolTables) {
  EXPECT_NEAR(fgGongAngle, 1.5 * std::numbers::pi, 1e-6);
  CreateGlobalPensAndBrushes();
  CreateAirspaceTools();
  CreateFixedFonts();
  LOGPEN pen{};
  ASSERT_EQ(GetObject(gPenYellow11.GetSafeHandle(), sizeof pen, &pen), int(sizeof pen));
  EXPECT_EQ(pen.lopnWidth.x, 11);
  EXPECT_EQ(pen.lopnColor, 0x00FFFFu);
  EXPECT_NE(gBrushWindGrey.GetSafeHandle(), nullptr);
  // Airspace classes: brushes only in slots 5 and 10, no pen in slot 15.
  for (int slot = 0; slot < kAirspaceClassTools; ++slot) {
    EXPECT_EQ(gAirspaceClassBrushes[slot].GetSafeHandle() != nullptr, slot == 5 || slot == 10) << slot;
    EXPECT_EQ(gAirspaceClassPens[slot].GetSafeHandle() != nullptr, slot != 15) << slot;
  }
  LOGFONT font{};
  ASSERT_GT(GetObject(gKeyboardFont.GetSafeHandle(), sizeof font, &font), 0);
  EXPECT_EQ(font.lfHeight, 30);
  EXPECT_EQ(font.lfWeight, 700);
  // Released, the objects stay and can be made again.
  DeleteGlobalTools();
  EXPECT_EQ(gPenYellow11.GetSafeHandle(), nullptr);
  EXPECT_EQ(gKeyboardFont.GetSafeHandle(), nullptr);
  CreateGlobalPensAndBrushes();
  EXPECT_NE(gPenYellow11.GetSafeHandle(), nullptr);
  DeleteGlobalTools();
}

}  // namespace
