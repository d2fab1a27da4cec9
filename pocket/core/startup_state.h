// Where the program stands in its start-up; written by the user-interface thread, read by
// the paint thread (which posts the deferred start-up) and the main menu.
#pragma once
#include "base/wintypes.h"

// Started from a storage card: copy the program into \qv_Prog\ and exit.
inline volatile BOOL bogInstallMode = FALSE;
// Folders, logs and storage roots exist; the paint thread may count down to the deferred
// start-up only from then on.
inline volatile BOOL bogGlobalObjectsCreated = FALSE;
// Paint-thread steps left before the deferred start-up command is posted; 5 when the
// threads start, 0 once posted.
inline volatile int igStartupCountdown = 0;
// The deferred start-up loading has begun.
inline volatile BOOL bogStartupDataLoaded = FALSE;
// The QUIT entry already saved the settings and the turnpoint file.
inline volatile BOOL bogQuitSaved = FALSE;
// The infra-red "IsEnabled" value saved at start-up; -1 when nothing was saved.
inline volatile int igSavedIrState = -1;
