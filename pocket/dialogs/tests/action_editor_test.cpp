// The menus-and-keys editor's rules on the assignment table: the list of entries, the
// guards that keep QUIT and the editor reachable, main-menu pages kept off menu buttons,
// the navigation keys' one assignment and Esc's restore.
#include <gtest/gtest.h>

#include <algorithm>

#include "pocket/core/action_assignment.h"
#include "pocket/core/main_menu_table.h"
#include "pocket/dialogs/action_editor.h"

namespace {

constexpr int kQuit = 19, kEditor = 18, kWind = 4, kMenu2 = 24, kMenu1 = 23;

class ActionEditorTest : public testing::Test {
 protected:
  void SetUp() override {
    for (auto& row : gActionSlots)
      for (ActionSlot& slot : row) slot = ActionSlot{-1, 0};
    gActionSlots[4][8] = {kQuit, 0};    // QUIT once, on page #3
    gActionSlots[4][7] = {kEditor, 1};  // the editor once
    gActionSlots[1][0] = {kQuit, 0};    // and QUIT on a key
    for (int e = 0; e < kMenuEntries; ++e) saved_[e] = gMainMenu[e].title;
    gMainMenu[kWind].title = L"Wind";
    gMainMenu[kQuit].title = L"QUIT";
    gMainMenu[kEditor].title = L"Menus and keys";
    gMainMenu[10].title = L"Hot-- spots";
    gMainMenu[29].title = L"";
    gMainMenu[12].title = L"...";
  }
  void TearDown() override {
    for (int e = 0; e < kMenuEntries; ++e) gMainMenu[e].title = saved_[e];
  }
  CString saved_[kMenuEntries];
};

TEST_F(ActionEditorTest, TheLastQuitAndEditorStayWhereverTheyAreChanged) {
  CActionEditor editor;
  struct Case {
    int row, cell, entry;  // entry -1: clear
    ActionEditResult result;
  } cases[] = {
      {4, 8, -1, kEditMustKeep},   // clearing the only QUIT button
      {4, 8, kWind, kEditMustKeep},  // replacing it
      {4, 7, kWind, kEditMustKeep},  // replacing the only editor button
      {1, 0, -1, kEditMustKeep},   // a key holding QUIT: only menu pages are counted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "/" << c.cell);
    EXPECT_EQ(c.entry < 0 ? editor.Clear(c.row, c.cell) : editor.Assign(c.row, c.cell, c.entry), c.result);
  }
  EXPECT_EQ(gActionSlots[4][8].action, kQuit);
  EXPECT_EQ(gActionSlots[4][7].action, kEditor);
  EXPECT_EQ(gActionSlots[1][0].action, kQuit);

  // With QUIT on two menu buttons one of them goes.
  EXPECT_EQ(editor.Assign(0, 0, kQuit), kEditDone);
  EXPECT_EQ(editor.Clear(4, 8), kEditDone);
  EXPECT_EQ(gActionSlots[4][8].action, -1);
  EXPECT_EQ(editor.Clear(0, 0), kEditMustKeep);
  EXPECT_FALSE(ActionEditMessage(kEditMustKeep).IsEmpty());
}

TEST_F(ActionEditorTest, MainMenuPagesGoOnKeysButNotOnMenuButtons) {
  CActionEditor editor;
  for (int entry : {kMenu1, kMenu2, 25, 50}) EXPECT_EQ(editor.Assign(2, 0, entry), kEditNoMenuOnMenuPage);
  EXPECT_EQ(gActionSlots[2][0].action, -1);
  EXPECT_EQ(editor.Assign(3, 0, kMenu2), kEditDone);  // application key 2 pressed twice
  EXPECT_EQ(editor.Assign(6, 2, kMenu2), kEditDone);  // a corner
  EXPECT_EQ(gActionSlots[3][0].action, kMenu2);
  EXPECT_EQ(editor.Assign(6, 4, kWind), kEditNoCell);  // a corner row has four cells
}

TEST_F(ActionEditorTest, NavigationKeysHaveOneAssignmentForEveryPressCount) {
  CActionEditor editor;
  gActionSlots[1][1].option = 1;
  EXPECT_EQ(editor.Assign(1, 1, kWind), kEditDone);  // up, pressed once
  for (int row : {1, 3, 5}) EXPECT_EQ(gActionSlots[row][1].action, kWind) << row;
  EXPECT_EQ(gActionSlots[1][1].option, 1);  // the option bit stays
  EXPECT_FALSE(IsSelectableCell(3, 1));
  EXPECT_FALSE(IsSelectableCell(5, 7));
  EXPECT_TRUE(IsSelectableCell(3, 0));
  EXPECT_EQ(editor.Assign(3, 1, kEditor), kEditNoCell);
  // Clearing it clears it for every press count, so no hidden assignment is left.
  EXPECT_EQ(editor.Clear(1, 1), kEditDone);
  for (int row : {1, 3, 5}) EXPECT_EQ(gActionSlots[row][1].action, -1) << row;
}

TEST_F(ActionEditorTest, EscPutsBackTheTableAsItWasAtOpening) {
  ActionSlot before[kActionRows][kActionColumns];
  std::copy(&gActionSlots[0][0], &gActionSlots[0][0] + kActionRows * kActionColumns, &before[0][0]);
  {
    CActionEditor editor;
    editor.Assign(0, 3, kWind);
    editor.Assign(1, 5, kWind);
    editor.SetMainMenuOption(4, 7, false);
    SetDefaultAssignments(TRUE, TRUE, TRUE, FALSE, FALSE);  // "Def." under the editor
    editor.Restore();
  }
  for (int r = 0; r < kActionRows; ++r)
    for (int c = 0; c < kActionColumns; ++c) {
      EXPECT_EQ(gActionSlots[r][c].action, before[r][c].action) << r << "/" << c;
      EXPECT_EQ(gActionSlots[r][c].option, before[r][c].option) << r << "/" << c;
    }
}

TEST_F(ActionEditorTest, TheListOffersEntriesButNeverThePlaceholders) {
  const std::vector<int> offered = OfferedEntries(false);
  auto has = [&](int e) { return std::find(offered.begin(), offered.end(), e) != offered.end(); };
  for (int never : {30, 36, 51, 29, 12}) EXPECT_FALSE(has(never)) << never;
  EXPECT_TRUE(has(kWind));
  EXPECT_TRUE(has(kQuit));
  // The hot-spot entry, shown as "..." until the start-up data are loaded.
  gMainMenu[10].title = L"...";
  const std::vector<int> early = OfferedEntries(false), loaded = OfferedEntries(true);
  EXPECT_EQ(std::find(early.begin(), early.end(), 10), early.end());
  EXPECT_NE(std::find(loaded.begin(), loaded.end(), 10), loaded.end());
  EXPECT_EQ(CleanMenuTitle(L"Air-- space dis-- tan-- ces"), CString(L"Airspace distances"));
}

}  // namespace
