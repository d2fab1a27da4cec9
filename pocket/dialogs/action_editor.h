// The rules of the menus-and-keys editor, apart from its window: which entries it offers,
// which cells a row shows, and the changes it makes to the action assignment (assign,
// clear, the navigation keys' one assignment for every press count, the guards that keep
// QUIT and the editor itself on a menu page and keep main-menu pages off menu buttons).
// Changes go straight into gActionSlots, so they take effect on the next key press; the
// copy taken at construction is what Esc puts back.
#pragma once
#include <vector>

#include "base/cstring.h"
#include "pocket/core/settings_vars.h"

// Row modes: menu pages, hardware keys, screen corners.
enum ActionRowMode { kRowModeMenu = 0, kRowModeKeys = 1, kRowModeCorners = 2 };
inline constexpr int kKeyCells = 9;
inline constexpr int kCornerCells = 4;

// Why a change was refused (or kEditDone).
enum ActionEditResult {
  kEditDone = 0,
  kEditMustKeep,          // the last QUIT or "Menus and keys" on a menu page
  kEditNoMenuOnMenuPage,  // a main-menu page entry on a menu button
  kEditNoCell,            // no such cell in this row
};
// The text the editor shows for a refusal; empty for kEditDone.
CString ActionEditMessage(ActionEditResult result);

int ActionRowMode(int row);
// The navigation keys (up, left, right, down) have one assignment for all press counts.
bool IsNavigationKeyCell(int cell);
// A cell the row shows and the pilot can choose: the nine buttons of a menu page, the
// nine keys of the once row (the navigation keys only there), four corners.
bool IsSelectableCell(int row, int cell);
// A title without its hyphenation marks "-- ".
CString CleanMenuTitle(const CString& title);
// The entries the list offers, in entry order (the list sorts them by title).
// `dataLoaded`: the start-up data load has run.
std::vector<int> OfferedEntries(bool dataLoaded);

class CActionEditor {
 public:
  CActionEditor();  // takes the copy
  // Puts the copy taken at construction back.
  void Restore() const;

  // Entry `entry` (-1 clears) into the cell; a navigation key of the once row also goes
  // into the twice and three-times rows. The option bit stays.
  ActionEditResult Assign(int row, int cell, int entry) const;
  // The cell becomes {-1, 0} (a navigation key of the once row in all three rows).
  ActionEditResult Clear(int row, int cell) const;
  // The "Main menu" box: bit 0 of the cell's option.
  void SetMainMenuOption(int row, int cell, bool on) const;

 private:
  // The guard: a cell holding the last QUIT or "Menus and keys" of the menu pages stays.
  static bool MayChange(int row, int cell);

  ActionSlot m_copy[kActionRows][kActionColumns];
};
