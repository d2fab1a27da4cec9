// Before the turnpoint database is loaded afresh (a new file chosen, or a chooser cancelled),
// and at exit, changes made by a Read from the recorder or by route edits would be thrown
// away: the pilot is asked first, and Yes saves them.
#pragma once

#include "ui/window_api.h"

class CFDRDocument;

// Asks whether to save a changed database; Yes saves it. No, or a question ended unanswered
// (the program is being stopped), saves nothing and writes nothing over the stored file; the
// log says the changes were not saved. False only when the question was ended unanswered:
// the caller then leaves what it was about to do.
bool AskToSaveChangedDatabase(CFDRDocument& document, HWND owner);
