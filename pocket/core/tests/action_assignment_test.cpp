// The action assignment's defaults, reachability rules and dispatch, and the main-menu
// table's mode check and pause bracket.
#include <gtest/gtest.h>

#include <vector>

#include "core_fixture.h"
#include "pocket/core/action_assignment.h"
#include "pocket/core/main_menu_table.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/thread_gdi.h"

namespace coretest {
namespace {

std::vector<int>& Ran() {
  static std::vector<int> ran;
  return ran;
}
int& PauseSeen() {
  static int seen = -1;
  return seen;
}

template <int E>
int Record() {
  Ran().push_back(E);
  PauseSeen() = igPauseCount;
  return 1;
}

class AssignmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSettingsDefaults();
    Ran().clear();
    for (MainMenuEntry& e : gMainMenu) e = MainMenuEntry{};
    gMainMenu[0] = {&Record<0>, L"Al-- ti-- tudes", 0xC1};
    gMainMenu[1] = {&Record<1>, L"FAI area", 0xC1};
    gMainMenu[38] = {&Record<38>, L"Map on/off", 0x42};
    gMainMenu[41] = {&Record<41>, L"Zoom in", 0x42};
    gMainMenu[23] = {&Record<23>, L"Main menu #1", 0x01};
    igOperationMode = 2;
    bogPauseDeferred = FALSE;
  }
  void TearDown() override {
    for (MainMenuEntry& e : gMainMenu) e = MainMenuEntry{};
    SetCoreMessageHandler(nullptr);
  }
};

int Entry(int row, int column) { return gActionSlots[row][column].action; }

TEST_F(AssignmentTest, DefaultsOfBothKeyLayouts) {
  SetDefaultAssignments(TRUE, TRUE, TRUE, FALSE, FALSE);
  const int standard[9] = {38, 40, 5, 44, 42, 43, 32, 41, 23};
  for (int c = 0; c < 9; ++c) EXPECT_EQ(Entry(1, c), standard[c]) << c;
  EXPECT_EQ(Entry(0, 4), 53);
  EXPECT_EQ(Entry(4, 5), 29);  // the middle info-box column on and off
  EXPECT_EQ(Entry(7, 5), 58);
  EXPECT_EQ(Entry(3, 8), 24);
  EXPECT_EQ(Entry(5, 8), 25);
  const int corners[9] = {27, 23, 26, 22, -1, -1, -1, -1, -1};
  for (int c = 0; c < 9; ++c) EXPECT_EQ(Entry(6, c), corners[c]) << c;

  // The hx4700: no arrow keys of its own; zoom out, centre and zoom in on application
  // keys 3, 1 and 4.
  SetDefaultAssignments(TRUE, TRUE, TRUE, FALSE, TRUE);
  const int hx[9] = {38, -1, 40, -1, -1, -1, 42, -1, 41};
  for (int c = 0; c < 9; ++c) EXPECT_EQ(Entry(1, c), hx[c]) << c;
  for (int row = 0; row < kActionRows; ++row)
    for (int c = 0; c < 9; ++c) EXPECT_EQ(gActionSlots[row][c].option, 0);
}

TEST_F(AssignmentTest, ReachabilityRulesRestoreEditorQuitAndTheMenu) {
  // Nothing assigned and only the menu group asked for: "Main menu #1" still lands on the
  // top-right corner.
  SetDefaultAssignments(TRUE, FALSE, FALSE, FALSE, FALSE);
  EXPECT_EQ(Entry(6, 1), kEntryMainMenu1);
  EXPECT_EQ(Entry(1, 8), -1);

  // A menu table that lost QUIT and the editor gets them back in row 4, overwriting.
  for (int row : {0, 2, 4, 7})
    for (int c = 0; c < 9; ++c) SetAssignment(row, c, 0, 1, FALSE);
  SetDefaultAssignments(FALSE, FALSE, FALSE, FALSE, FALSE);
  EXPECT_EQ(Entry(4, 7), kEntryMenusAndKeys);
  EXPECT_EQ(Entry(4, 8), kEntryQuit);
  int quit = 0, editor = 0, menu = 0;
  CountAssignments(quit, editor, menu);
  EXPECT_EQ(quit, 1);
  EXPECT_EQ(editor, 1);
  EXPECT_EQ(menu, 1);
}

TEST_F(AssignmentTest, OnlyIfEmptyKeepsWhatIsAssigned) {
  SetAssignment(1, 0, 41, 1, FALSE);
  SetDefaultAssignments(FALSE, TRUE, FALSE, TRUE, FALSE);
  EXPECT_EQ(Entry(1, 0), 41);
  EXPECT_EQ(gActionSlots[1][0].option, 1);
  EXPECT_EQ(Entry(1, 1), 40);
  SetAssignment(8, 0, 1, 0, FALSE);  // outside the table: nothing
  SetAssignment(0, 9, 1, 0, FALSE);
}

TEST_F(AssignmentTest, AssignedActionRunsItsEntryWithThePauseOfADialogEntry) {
  SetDefaultAssignments(TRUE, TRUE, TRUE, FALSE, FALSE);
  ExecuteAssignedAction(0, 1);  // application key 2 once: map on/off, a function entry
  ExecuteAssignedAction(2, 5);  // application key 3 three times: altitudes, a dialog entry
  ExecuteAssignedAction(4, 6);  // corner column without a corner: none
  ExecuteAssignedAction(9, 1);  // outside the table
  EXPECT_EQ(Ran(), (std::vector<int>{38, 0}));
  EXPECT_EQ(PauseSeen(), 1);
  EXPECT_EQ(igPauseCount, 0);
}

TEST_F(AssignmentTest, ModeOfOperationGatesTheFaiArea) {
  for (int mode : {0, 1, 2, 3}) {
    Ran().clear();
    igOperationMode = mode;
    ExecuteMenuEntry(1);
    EXPECT_EQ(Ran().size(), mode == 0 || mode == 3 ? 0u : 1u) << mode;
  }
  ExecuteMenuEntry(-1);
  ExecuteMenuEntry(60);
  ExecuteMenuEntry(2);  // no callback
}

int& PauseRuns() {
  static int runs = 0;
  return runs;
}
int PauseEntry() {
  ++PauseRuns();
  bogPauseDeferred = bogWorkersPaused;
  return 1;
}
int DialogAskingForPause() {
  ExecuteMenuEntry(kEntryPause);  // inside a dialog: only deferred
  return 1;
}

TEST_F(AssignmentTest, APauseAskedForInsideADialogRunsOnceTheActionReturned) {
  PauseRuns() = 0;
  gMainMenu[kEntryPause] = {&PauseEntry, L"Pause", 0x02};
  gMainMenu[4] = {&DialogAskingForPause, L"Wind", 0xC1};
  SetAssignment(1, 0, 4, 0, FALSE);
  ExecuteAssignedAction(0, 1);
  EXPECT_EQ(PauseRuns(), 2);
  EXPECT_FALSE(bogPauseDeferred);
}

TEST_F(AssignmentTest, TrialRunsOnlyEntriesThatAllowIt) {
  static std::vector<std::wstring> texts;
  texts.clear();
  SetCoreMessageHandler([](const CString& text, UINT) {
    texts.push_back(text.Str());
    return kIdOk;
  });
  gMainMenu[5] = {&Record<5>, L"GoTo", 0x81};
  gMainMenu[7] = {&Record<7>, L"Thumbs", 0x02};
  gMainMenu[9] = {&Record<9>, L"odd", 0x40};
  igOperationMode = 0;  // the trial run does not check the mode
  RunMenuEntryChecked(1);   // 0xC1: runs, unpaused
  RunMenuEntryChecked(23);  // dialog without trial flag
  RunMenuEntryChecked(7);   // function without trial flag
  RunMenuEntryChecked(9);
  RunMenuEntryChecked(-1);
  EXPECT_EQ(Ran(), (std::vector<int>{1}));
  EXPECT_EQ(PauseSeen(), 0);
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"Unable to display the dialog at this point.",
                                              L"Function cannot be executed at this point.",
                                              L"E: Unknown execution type!"}));
}

}  // namespace
}  // namespace coretest
