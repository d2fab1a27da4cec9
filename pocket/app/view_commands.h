// The commands the worker threads post to the view besides the deferred start-up, the
// context-menu commands, and the pieces of start-up that belong to the flight recording
// and the checklists.
#pragma once
#include "base/cstring.h"
#include "base/wintypes.h"

// Runs a posted command; FALSE when the id is not one of them.
BOOL HandlePostedCommand(UINT id, LPARAM lParam);
// From any thread, without waiting: the text is shown to the pilot in a message box on the
// user-interface thread (command 32891).
void TellPilotLater(const CString& text);
// Start-up (deferred loading): the checklist the settings name, unless the automatic
// checklist after the logger connection will show it; posted as command 32837.
void OfferStartupChecklist();
// Main-menu entry 32: the last airspace alarm's dialog again (as command 32833), on map
// screens outside task editing.
int MenuLastAirspaceWarning();
// Closes and deletes LogNMEA.txt and Log.txt.
void CloseLogFiles();
