// The application's side of the main menu: the sixty entries with their callbacks, the
// main-menu loop and the entries that end or pause the program and show checklists.
#pragma once
#include "base/wintypes.h"

// Fills gMainMenu: callback, title and flags of every entry.
void BuildMainMenu();
// The main-menu loop from page p (0..3); nothing while it is open already or while a
// dialog besides the menu's own pause is open.
void ShowMainMenu(int page);

// Entry 19: after confirmation the IGC file, the settings and the turnpoint file are
// saved (once: shut-down does not save again) and the program exits.
int MenuQuit();
// Entry 52: minimises the program, or defers that while the workers are paused.
int MenuPause();
// Entry 37 and command 32837: shows the pending checklist, asking for one when none is
// chosen; the dialog's result, or 0.
int MenuChecklist();
