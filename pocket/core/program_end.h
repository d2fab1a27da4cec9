// Whether the program is on its way out: a quit waits in the UI thread's queue (a script
// that ran out, for one), or the end of the run was asked for (SIGINT, SIGTERM, the end of
// a bounded run), which cancels the dialogs in front one after the other. A loop that
// would open a dialog again once one has ended (the next page of a cycle, the keyboard
// again after a bad entry, the main menu's next page) ends instead: the modal loops a quit
// ends answer IDCANCEL, which such a loop would otherwise take as "go on", for ever.
#pragma once

bool ProgramEnding();
// The end of the run was asked for; it stays asked for.
void SetProgramEnding();
