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

// The pen and brush a class gets from a style, and its built-in tools given back.
TEST(GlobalTools, AirspaceClassToolsFromAStyleAndBack) {
  CreateAirspaceTools();
  struct Case {
    int slot, width;
    COLORREF pen, brush;
    bool filled;
  } cases[] = {
      {8, 3, 0xFF0000, 0xFFFF00, true},      // R: a blue pen and a cyan brush where it had none
      {10, 1, 0x0000FF, 0xffffffff, false},  // CTR: -1 takes its built-in brush away
      {5, 0, 0x000000, kAirspaceNoFill, false},
      {15, 255, 0x00FF00, 0xFFFFFF, true},  // Max: a pen where it had none
  };
  for (const Case& c : cases) {
    SetAirspaceClassTools(c.slot, c.width, c.pen, c.brush);
    LOGPEN pen{};
    ASSERT_EQ(gAirspaceClassPens[c.slot].GetLogPen(&pen), int(sizeof pen)) << c.slot;
    EXPECT_EQ(pen.lopnStyle, UINT(PS_SOLID)) << c.slot;
    EXPECT_EQ(pen.lopnWidth.x, c.width) << c.slot;
    EXPECT_EQ(pen.lopnColor, c.pen) << c.slot;
    LOGBRUSH brush{};
    EXPECT_EQ(gAirspaceClassBrushes[c.slot].GetLogBrush(&brush) == int(sizeof brush), c.filled) << c.slot;
    EXPECT_EQ(brush.lbColor, c.filled ? c.brush : 0u) << c.slot;
  }
  for (const Case& c : cases) ResetAirspaceClassTools(c.slot);
  LOGPEN pen{};
  ASSERT_EQ(gAirspaceClassPens[8].GetLogPen(&pen), int(sizeof pen));
  EXPECT_EQ(pen.lopnWidth.x, 3);
  EXPECT_EQ(pen.lopnColor, 0x000000u);
  EXPECT_EQ(gAirspaceClassBrushes[8].GetSafeHandle(), nullptr);
  LOGBRUSH brush{};
  ASSERT_EQ(gAirspaceClassBrushes[10].GetLogBrush(&brush), int(sizeof brush));
  EXPECT_EQ(brush.lbColor, 0x8080FFu);
  ASSERT_EQ(gAirspaceClassBrushes[5].GetLogBrush(&brush), int(sizeof brush));
  EXPECT_EQ(brush.lbColor, 0xE8E097u);
  EXPECT_EQ(gAirspaceClassPens[15].GetSafeHandle(), nullptr);
  DeleteGlobalTools();
}

}  // namespace
