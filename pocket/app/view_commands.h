// The commands the worker threads post to the view besides the deferred start-up, and the
// pieces of start-up that belong to the flight recording and the checklists.
#pragma once
#include "base/wintypes.h"

// Runs a posted command; FALSE when the id is not one of them.
BOOL HandlePostedCommand(UINT id);
// Restores an interrupted flight from the recovery file, counting on the start-up window.
void RecoverInterruptedFlight(void* startupWindow);
// Posts the start-up checklist when the settings ask for one.
void OfferStartupChecklist();
// Closes and deletes LogNMEA.txt and Log.txt.
void CloseLogFiles();
