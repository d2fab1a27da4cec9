#include "pocket/core/action_assignment.h"

#include "pocket/core/core_messages.h"
#include "pocket/core/main_menu_table.h"

const UINT gAssignableKeys[kAssignableKeys] = {0xC2, 0x26, 0xC3, 0x25, 0x0D, 0x27, 0xC1, 0x28, 0xC4};

namespace {

constexpr int N = -1;

// Default entries by row (9 columns each).
constexpr int kDefaultRows[8][kActionColumns] = {
    {4, 1, 5, 2, 53, 0, 6, 47, 7},      // page #1
    {38, 40, 5, 44, 42, 43, 32, 41, 23},  // keys once
    {9, 45, 46, 12, 13, 33, 37, 8, 14},   // page #2
    {34, N, 39, N, N, N, 33, N, 24},      // keys twice
    {15, 16, 17, 3, 20, 29, 21, 18, 19},  // page #3
    {N, N, 0, N, N, N, N, N, 25},         // keys three times
    {27, 23, 26, 22, N, N, N, N, N},      // corners
    {35, 56, 55, 31, 57, 58, 11, N, 54},  // page #4
};
// Row 1 of the hx4700, whose navigation pad sends no arrow keys of its own.
constexpr int kHx4700KeysOnce[kActionColumns] = {38, N, 40, N, N, N, 42, N, 41};

bool Valid(int row, int column) { return row >= 0 && row < kActionRows && column >= 0 && column < kActionColumns; }

void SetRowDefaults(int row, const int (&entries)[kActionColumns], BOOL onlyIfEmpty) {
  for (int c = 0; c < kActionColumns; ++c) SetAssignment(row, c, entries[c], 0, onlyIfEmpty);
}

}  // namespace

int AssignableKeyColumn(UINT key) {
  for (int c = 0; c < kAssignableKeys; ++c)
    if (gAssignableKeys[c] == key) return c;
  return -1;
}

void SetAssignment(int row, int column, int entry, int option, BOOL onlyIfEmpty) {
  if (!Valid(row, column)) return;
  ActionSlot& cell = gActionSlots[row][column];
  if (onlyIfEmpty && cell.action != -1) return;
  cell.action = entry;
  cell.option = option;
}

void SetDefaultAssignments(BOOL menus, BOOL keys, BOOL corners, BOOL onlyIfEmpty, BOOL hx4700) {
  if (menus)
    for (int row : {0, 2, 4, 7}) SetRowDefaults(row, kDefaultRows[row], onlyIfEmpty);
  if (keys) {
    SetRowDefaults(1, hx4700 ? kHx4700KeysOnce : kDefaultRows[1], onlyIfEmpty);
    SetRowDefaults(3, kDefaultRows[3], onlyIfEmpty);
    SetRowDefaults(5, kDefaultRows[5], onlyIfEmpty);
  }
  if (corners) SetRowDefaults(kRowCorners, kDefaultRows[kRowCorners], onlyIfEmpty);

  ApplyReachabilityRules();
}

bool ApplyReachabilityRules() {
  // The editor, QUIT and the way into the menu must always be reachable.
  int quit = 0, editor = 0, mainMenu = 0;
  CountAssignments(quit, editor, mainMenu);
  if (editor == 0) gActionSlots[4][7] = ActionSlot{kEntryMenusAndKeys, 0};
  if (quit == 0) gActionSlots[4][8] = ActionSlot{kEntryQuit, 0};
  if (mainMenu == 0) gActionSlots[kRowCorners][1] = ActionSlot{kEntryMainMenu1, 0};
  return editor == 0 || quit == 0 || mainMenu == 0;
}

void CountAssignments(int& quitCount, int& editorCount, int& mainMenuCount) {
  quitCount = editorCount = mainMenuCount = 0;
  for (int row : {0, 2, 4, 7})
    for (const ActionSlot& cell : gActionSlots[row]) {
      if (cell.action == kEntryQuit) ++quitCount;
      if (cell.action == kEntryMenusAndKeys) ++editorCount;
    }
  for (int row : {kRowKeysOnce, kRowCorners})
    for (const ActionSlot& cell : gActionSlots[row])
      if (cell.action == kEntryMainMenu1) ++mainMenuCount;
}

void ExecuteAssignedAction(int column, int row) {
  if (!Valid(row, column)) return;
  ExecuteMenuEntry(gActionSlots[row][column].action);
  if (bogPauseDeferred && gMainMenu[kEntryPause].callback != nullptr) gMainMenu[kEntryPause].callback();
}

void RunMenuEntryChecked(int entry) {
  if (entry < 0 || entry >= kMenuEntries) return;
  const MainMenuEntry& row = gMainMenu[entry];
  if ((row.flags & kMenuTrial) != 0) {
    if (row.callback != nullptr) row.callback();
    return;
  }
  if ((row.flags & kMenuDialog) != 0)
    CoreMessageBox(L"Unable to display the dialog at this point.", kMbOk);
  else if ((row.flags & kMenuFunction) != 0)
    CoreMessageBox(L"Function cannot be executed at this point.", kMbOk);
  else
    CoreMessageBox(L"E: Unknown execution type!", kMbOk);
}
