// File icons: the system image list (small 16 x 16 and large 32 x 32 images of folders and
// of the file kinds known by extension) and the index of a path's icon in it.
#pragma once

#include "ui/image_list.h"
#include "ui/shell.h"

typedef struct HICON__* HICON;

struct SHFILEINFO {
  HICON hIcon;  // always null here: the icons are drawn from the image list
  int iIcon;    // the icon's index in the system image list
  DWORD dwAttributes;
  WCHAR szDisplayName[MAX_PATH];
  WCHAR szTypeName[80];
};

#define SHGFI_LARGEICON 0x000000
#define SHGFI_SMALLICON 0x000001
#define SHGFI_OPENICON 0x000002
#define SHGFI_USEFILEATTRIBUTES 0x000010
#define SHGFI_ICON 0x000100
#define SHGFI_DISPLAYNAME 0x000200
#define SHGFI_TYPENAME 0x000400
#define SHGFI_ATTRIBUTES 0x000800
#define SHGFI_SYSICONINDEX 0x004000
#define SHGFI_SELECTED 0x010000

// Fills `info` for a path (a folder or file of the program's namespace; a name that does
// not exist counts as a file, or takes `fileAttributes` with SHGFI_USEFILEATTRIBUTES).
// With SHGFI_SYSICONINDEX the answer is the system image list (small with SHGFI_SMALLICON),
// else nonzero on success. 0 with ERROR_INVALID_PARAMETER for a null path, or for a null
// `info` or a `size` smaller than SHFILEINFO when an answer is to be written into it.
DWORD_PTR SHGetFileInfo(LPCTSTR path, DWORD fileAttributes, SHFILEINFO* info, UINT size, UINT flags);

namespace platform::ui {

// The images of the system image list, in order.
enum SystemIcon : int {
  kIconDocument = 0,
  kIconFolder,
  kIconFolderOpen,
  kIconText,
  kIconProgram,
  kIconPicture,
  kIconFlight,
  kIconDrive,
  kSystemIconCount
};

// The shared system image list of that size (16 or 32); it lives as long as the process.
HIMAGELIST SystemImageList(bool small);
// The icon of a file name by its extension (folders are kIconFolder / kIconFolderOpen).
SystemIcon IconOfFileName(const std::wstring& name);

}  // namespace platform::ui
