// Stand-ins for the pocket shell: full-screen mode, the input panel and the Done button.
// There is no task bar or input panel here; the calls keep the state they would have set
// (for tests and the host) and size windows as the pocket would.
//
// The shell folders and shortcuts are real: the start menu is the pocket folder
// "\Windows\Start Menu" of the device folder, created when first asked for.
#pragma once

#include <string>

#include "ui/window_api.h"

// SHFullScreen states.
#define SHFS_SHOWTASKBAR 0x0001
#define SHFS_HIDETASKBAR 0x0002
#define SHFS_SHOWSIPBUTTON 0x0004
#define SHFS_HIDESIPBUTTON 0x0008
#define SHFS_SHOWSTARTICON 0x0010
#define SHFS_HIDESTARTICON 0x0020

// SHInitDialog flags.
#define SHIDIF_DONEBUTTON 0x0001
#define SHIDIF_SIZEDLG 0x0002
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004
#define SHIDIF_SIPDOWN 0x0008
#define SHIDIF_FULLSCREENNOMENUBAR 0x0010
#define SHIDIF_EMPTYMENU 0x0020

// SHDoneButton states.
#define SHDB_SHOW 0x0001
#define SHDB_HIDE 0x0002

enum SIPSTATE { SIP_UP = 0, SIP_DOWN, SIP_FORCEDOWN, SIP_UNCHANGED, SIP_INPUTDIALOG };

struct SHINITDLGINFO {
  DWORD dwMask;
  HWND hDlg;
  DWORD dwFlags;
};
typedef SHINITDLGINFO* PSHINITDLGINFO;
#define SHIDIM_FLAGS 0x0001

BOOL SHFullScreen(HWND hwnd, DWORD state);
BOOL SHInitDialog(PSHINITDLGINFO info);
BOOL SHSipPreference(HWND hwnd, SIPSTATE state);
BOOL SHDoneButton(HWND hwnd, DWORD state);
BOOL SipShowIM(DWORD flags);  // SIPF_ON 1 / SIPF_OFF 0

// Shell folders, item lists and shortcuts.

#define CSIDL_PROGRAMS 0x0002
#define CSIDL_STARTMENU 0x000b

// An item list names one shell folder; the shell allocates it and the caller frees it
// through the shell allocator.
struct ITEMIDLIST;
typedef ITEMIDLIST* LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;

// The shell's memory allocator. The object is shared; AddRef and Release only count.
struct IMalloc {
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual void* Alloc(ULONG size) = 0;
  virtual void Free(void* block) = 0;

 protected:
  ~IMalloc() = default;
};
typedef IMalloc* LPMALLOC;

// CSIDL_STARTMENU is "\Windows\Start Menu", CSIDL_PROGRAMS "\Windows\Start Menu\Programs";
// the folder is created when missing. E_INVALIDARG for another folder or a null out
// pointer, E_FAIL when the folder cannot be created.
HRESULT SHGetSpecialFolderLocation(HWND owner, int folder, LPITEMIDLIST* list);
// Copies the folder path of an item list into `path` (MAX_PATH characters); FALSE for a
// null list or buffer.
BOOL SHGetPathFromIDList(LPCITEMIDLIST list, LPTSTR path);
// The shell allocator; its Free releases item lists.
HRESULT SHGetMalloc(LPMALLOC* allocator);
// Writes the shortcut file `shortcut` pointing at `target`. TRUE on success; FALSE (with
// GetLastError) when the file already exists or cannot be written.
DWORD SHCreateShortcut(LPCTSTR shortcut, LPCTSTR target);

namespace platform::ui {

struct ShellState {
  bool taskBarHidden = false;
  bool sipButtonHidden = false;
  bool startIconHidden = false;
  bool inputPanelUp = false;
};
ShellState CurrentShellState();
// A new item list for a folder path, allocated by the shell allocator (the caller frees it
// through SHGetMalloc's Free); null when the path is longer than MAX_PATH - 1.
LPITEMIDLIST NewItemList(const std::wstring& path);
// Whether the window shows the Done button.
bool HasDoneButton(HWND hwnd);
void ResetShellState();

}  // namespace platform::ui
