// Before the turnpoint database is loaded afresh (a new file chosen, or a chooser cancelled),
// changes made by a Read from the recorder or by route edits would be thrown away: the pilot
// is asked first, with the question the program asks at exit, and Yes saves them.
#pragma once

#include "ui/window_api.h"

class CFDRDocument;

void AskToSaveChangedDatabase(CFDRDocument& document, HWND owner);
