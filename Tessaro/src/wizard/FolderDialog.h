// The shell's folder dialog as the folder page uses it: it opens on a start folder, shows
// the path of the selected folder as its status text and answers the chosen folder.
#pragma once

#include <string>

#include "mfc/framework.h"

// The chosen folder's path; empty when the user cancelled or the choice has no path.
// Without an owner the dialog belongs to the application's main window, without that to
// the desktop window.
std::string BrowseForFolder(CWnd* owner, const std::wstring& title, const std::string& start);

// The dialog's callback; `data` points to the start folder (MAX_PATH characters).
int BrowseCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM data);
