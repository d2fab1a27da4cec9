// The action assignment: one table (gActionSlots, kept by the settings file) decides what
// every hardware key, screen corner and main-menu button does. Each cell names a main-menu
// entry (main_menu_table.h).
//
//   row  assigns                          columns
//   0    main-menu page #1                the page's 9 buttons
//   1    hardware keys pressed once       the 9 keys of gAssignableKeys
//   2    main-menu page #2                buttons
//   3    hardware keys pressed twice      keys
//   4    main-menu page #3                buttons
//   5    hardware keys pressed 3 times    keys
//   6    screen corners                   0 top left, 1 top right, 2 bottom left,
//                                         3 bottom right; 4..8 unused
//   7    main-menu page #4                buttons
#pragma once
#include "base/wintypes.h"
#include "pocket/core/settings_vars.h"

inline constexpr int kRowKeysOnce = 1;
inline constexpr int kRowCorners = 6;
inline constexpr int kOptionMainMenu = 0x1;  // a dialog entry run from a page brings the page back

inline constexpr int kEntryAltitudes = 0;
inline constexpr int kEntryMenusAndKeys = 18;
inline constexpr int kEntryQuit = 19;
inline constexpr int kEntryMainMenu1 = 23;

// The hardware keys of the key rows, by column: their virtual-key codes.
inline constexpr int kAssignableKeys = 9;
extern const UINT gAssignableKeys[kAssignableKeys];
// The column of a virtual key in gAssignableKeys, -1 for none.
int AssignableKeyColumn(UINT key);

// The assignment row of main-menu page p (0..3).
inline int MenuPageRow(int page) { return page == 3 ? 7 : 2 * page; }

// Stores {entry, option}; with onlyIfEmpty a cell that holds an entry stays.
void SetAssignment(int row, int column, int entry, int option, BOOL onlyIfEmpty);
// The default cells of the chosen groups (menus: rows 0, 2, 4, 7; keys: 1, 3, 5 with the
// hx4700 variant of row 1; corners: 6), then the reachability rules: "Menus and keys" and
// QUIT stay on a menu page, "Main menu #1" on a key or corner.
void SetDefaultAssignments(BOOL menus, BOOL keys, BOOL corners, BOOL onlyIfEmpty, BOOL hx4700);
// The reachability rules alone: "Menus and keys" on page #3 column 7 and QUIT on column 8
// when no menu page holds them, "Main menu #1" on the top-right corner when no single key
// press or corner does. Returns whether a cell was changed.
bool ApplyReachabilityRules();
// QUIT and "Menus and keys" cells of the menu pages; "Main menu #1" cells of row 1 and 6.
void CountAssignments(int& quitCount, int& editorCount, int& mainMenuCount);
// Runs the cell's entry; afterwards a Pause deferred while it ran runs once more.
void ExecuteAssignedAction(int column, int row);
// The assignment editor's trial run: entries with the trial flag run directly (no pause,
// no mode check); others only say why they cannot.
void RunMenuEntryChecked(int entry);
