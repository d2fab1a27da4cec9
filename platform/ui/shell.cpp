#include "ui/shell.h"

#include <cstdlib>
#include <cwchar>
#include <mutex>
#include <set>
#include <string>

#include "base/codepage.h"
#include "base/last_error.h"
#include "kernel/file_io.h"
#include "kernel/file_ops.h"
#include "kernel/file_types.h"
#include "kernel/handle.h"
#include "ui/window_impl.h"

namespace platform::ui {
namespace {

std::mutex gLock;
ShellState gState;
std::set<HWND> gDone;

}  // namespace

ShellState CurrentShellState() {
  std::lock_guard<std::mutex> lock(gLock);
  return gState;
}

bool HasDoneButton(HWND hwnd) {
  std::lock_guard<std::mutex> lock(gLock);
  return gDone.count(hwnd) != 0 && IsWindow(hwnd);
}

void ResetShellState() {
  std::lock_guard<std::mutex> lock(gLock);
  gState = ShellState{};
  gDone.clear();
}

}  // namespace platform::ui

using namespace platform::ui;

BOOL SHFullScreen(HWND hwnd, DWORD state) {
  if (!IsWindow(hwnd)) return FALSE;
  std::lock_guard<std::mutex> lock(gLock);
  if (state & SHFS_HIDETASKBAR) gState.taskBarHidden = true;
  if (state & SHFS_SHOWTASKBAR) gState.taskBarHidden = false;
  if (state & SHFS_HIDESIPBUTTON) gState.sipButtonHidden = true;
  if (state & SHFS_SHOWSIPBUTTON) gState.sipButtonHidden = false;
  if (state & SHFS_HIDESTARTICON) gState.startIconHidden = true;
  if (state & SHFS_SHOWSTARTICON) gState.startIconHidden = false;
  return TRUE;
}

BOOL SHInitDialog(PSHINITDLGINFO info) {
  if (!info || !IsWindow(info->hDlg)) return FALSE;
  DWORD flags = (info->dwMask & SHIDIM_FLAGS) ? info->dwFlags : 0;
  if (flags & (SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR | SHIDIF_SIZEDLG)) {
    // The pocket sizes such a dialog to the whole screen.
    MoveWindow(info->hDlg, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), TRUE);
  }
  if (flags & SHIDIF_SIPDOWN) SHSipPreference(info->hDlg, SIP_DOWN);
  if (flags & SHIDIF_DONEBUTTON) SHDoneButton(info->hDlg, SHDB_SHOW);
  return TRUE;
}

BOOL SHSipPreference(HWND, SIPSTATE state) {
  std::lock_guard<std::mutex> lock(gLock);
  if (state == SIP_UP || state == SIP_INPUTDIALOG) gState.inputPanelUp = true;
  if (state == SIP_DOWN || state == SIP_FORCEDOWN) gState.inputPanelUp = false;
  return TRUE;
}

BOOL SipShowIM(DWORD flags) {
  std::lock_guard<std::mutex> lock(gLock);
  gState.inputPanelUp = (flags & 1) != 0;
  return TRUE;
}

BOOL SHDoneButton(HWND hwnd, DWORD state) {
  if (!IsWindow(hwnd)) return FALSE;
  std::lock_guard<std::mutex> lock(gLock);
  if (state == SHDB_SHOW) gDone.insert(hwnd);
  else if (state == SHDB_HIDE) gDone.erase(hwnd);
  return TRUE;
}

// An item list here is the folder's pocket path, allocated by the shell allocator.
struct ITEMIDLIST {
  WCHAR path[MAX_PATH];
};

namespace {

class ShellAllocator final : public IMalloc {
 public:
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  void* Alloc(ULONG size) override { return std::malloc(size ? size : 1); }
  void Free(void* block) override { std::free(block); }
};

ShellAllocator gAllocator;

constexpr const wchar_t* kStartMenu = L"\\Windows\\Start Menu";
constexpr const wchar_t* kPrograms = L"\\Windows\\Start Menu\\Programs";

// Creates each missing folder of `path` from the top down.
bool EnsureFolder(const std::wstring& path) {
  for (size_t at = path.find(L'\\', 1);; at = path.find(L'\\', at + 1)) {
    const std::wstring part = path.substr(0, at);
    DWORD attributes = GetFileAttributes(part.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      if (!CreateDirectory(part.c_str(), nullptr)) return false;
    } else if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      return false;
    }
    if (at == std::wstring::npos) return true;
  }
}

}  // namespace

HRESULT SHGetSpecialFolderLocation(HWND, int folder, LPITEMIDLIST* list) {
  if (!list) return E_INVALIDARG;
  *list = nullptr;
  const wchar_t* path = folder == CSIDL_STARTMENU ? kStartMenu : folder == CSIDL_PROGRAMS ? kPrograms : nullptr;
  if (!path) return E_INVALIDARG;
  if (!EnsureFolder(path)) return E_FAIL;
  auto* item = static_cast<ITEMIDLIST*>(gAllocator.Alloc(sizeof(ITEMIDLIST)));
  if (!item) return E_OUTOFMEMORY;
  std::wcsncpy(item->path, path, MAX_PATH - 1);
  item->path[MAX_PATH - 1] = 0;
  *list = item;
  return S_OK;
}

LPITEMIDLIST platform::ui::NewItemList(const std::wstring& path) {
  if (path.size() >= MAX_PATH) return nullptr;
  auto* item = static_cast<ITEMIDLIST*>(gAllocator.Alloc(sizeof(ITEMIDLIST)));
  if (!item) return nullptr;
  std::wcscpy(item->path, path.c_str());
  return item;
}

BOOL SHGetPathFromIDList(LPCITEMIDLIST list, LPTSTR path) {
  if (!list || !path) return FALSE;
  std::wcscpy(path, list->path);
  return TRUE;
}

HRESULT SHGetMalloc(LPMALLOC* allocator) {
  if (!allocator) return E_INVALIDARG;
  *allocator = &gAllocator;
  return S_OK;
}

// Shortcut file (8-bit text in the system code page, no line end):
//
// | field    | value                                                          |
// |----------|----------------------------------------------------------------|
// | length   | decimal number of characters after the '#'                     |
// | '#'      | separator                                                      |
// | target   | the target as given, usually a quoted path: "\qv_Prog\x.exe"   |
//
// e.g. 23#"\qv_Prog\pSorvane.exe"
DWORD SHCreateShortcut(LPCTSTR shortcut, LPCTSTR target) {
  if (!shortcut || !target) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::wstring targetText(target);
  const std::string bytes = std::to_string(targetText.size()) + "#" + platform::WideToAnsi(targetText);
  HANDLE file = CreateFile(shortcut, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
  const DWORD error = ok ? 0 : GetLastError();
  CloseHandle(file);
  if (!ok) {
    // A half-written shortcut would point nowhere; leave none.
    DeleteFile(shortcut);
    SetLastError(error ? error : ERROR_WRITE_FAULT);
    return FALSE;
  }
  return TRUE;
}
