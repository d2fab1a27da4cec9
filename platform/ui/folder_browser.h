// The shell's folder dialog: a modal tree of the folders of this program's drives (the
// desktop's drive letters, or the pocket's "\"), filled on demand as branches open. The
// caller's callback hears when the dialog is ready and whenever the selection changes, and
// may answer by selecting a folder, setting the status line or enabling the OK button.
#pragma once

#include "ui/shell.h"

typedef int (*BFFCALLBACK)(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);

struct BROWSEINFO {
  HWND hwndOwner;
  LPCITEMIDLIST pidlRoot;  // null: every drive; else the tree starts at that folder
  LPTSTR pszDisplayName;   // MAX_PATH characters: receives the chosen folder's name
  LPCTSTR lpszTitle;       // shown above the tree
  UINT ulFlags;
  BFFCALLBACK lpfn;
  LPARAM lParam;  // handed to the callback
  int iImage;     // receives the chosen folder's image in the system image list
};
typedef BROWSEINFO* LPBROWSEINFO;

#define BIF_RETURNONLYFSDIRS 0x0001
#define BIF_DONTGOBELOWDOMAIN 0x0002
#define BIF_STATUSTEXT 0x0004

// Callback messages.
#define BFFM_INITIALIZED 1
#define BFFM_SELCHANGED 2  // lParam: the item list of the new selection (valid during the call)

// Messages the callback sends to the dialog.
#define BFFM_ENABLEOK (WM_USER + 101)       // lParam: enable
#define BFFM_SETSTATUSTEXT (WM_USER + 104)  // lParam: the text
#define BFFM_SETSELECTION (WM_USER + 103)   // wParam TRUE: lParam is a path, else an item list

// Runs the dialog. The chosen folder as a new item list (free it through SHGetMalloc), or
// null when cancelled; null with ERROR_INVALID_PARAMETER for a null `info`.
LPITEMIDLIST SHBrowseForFolder(LPBROWSEINFO info);

namespace platform::ui {
// Control ids inside the dialog, for scripts and tests.
enum : int { kBrowseTreeId = 0x3741, kBrowseTitleId = 0x3742, kBrowseStatusId = 0x3743 };
}  // namespace platform::ui
