// The sixty main-menu entries: everything the pilot can do beyond looking at the map. Each
// entry is a callback, a title and flags; the action assignment (action_assignment.h) puts
// entries on the main-menu pages, the hardware keys and the screen corners by number. The
// application fills the table at start-up (BuildMainMenu); dialogs of lower layers run
// entries through ExecuteMenuEntry.
#pragma once
#include "base/cstring.h"

inline constexpr int kMenuEntries = 60;
inline constexpr int kOperationModes = 4;  // Base, OLC, Competition, Hiking & Cycling

inline constexpr int kMenuDialog = 0x01;      // the workers are paused while it runs
inline constexpr int kMenuFunction = 0x02;
inline constexpr int kMenuOffersMenu = 0x40;  // the assignment editor offers the "Main menu" option
inline constexpr int kMenuTrial = 0x80;       // the assignment editor may run it as a trial

// Non-zero: done (a menu page closes); 0: stay.
using MenuCallback = int (*)();

struct MainMenuEntry {
  MenuCallback callback = nullptr;
  CString title;  // "-- " marks where the title may break with a hyphen
  int flags = 0;
};

extern MainMenuEntry gMainMenu[kMenuEntries];
// Per entry and mode of operation: 1 when the entry may run.
extern int gMenuEntryEnabled[kMenuEntries][kOperationModes];
// A Pause asked for while the workers were paused; it runs once the action returned.
extern BOOL bogPauseDeferred;

inline constexpr int kEntryPause = 52;

// TRUE when entry e exists, has a callback and is enabled in the current mode of operation.
BOOL IsMenuEntryRunnable(int e);
// Runs entry e: nothing when it is not runnable; a dialog entry between PauseWorkers and
// ResumeWorkers, any other directly. The callback's result is not used.
void ExecuteMenuEntry(int e);
