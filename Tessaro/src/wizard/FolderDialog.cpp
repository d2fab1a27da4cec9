#include "Tessaro/src/wizard/FolderDialog.h"

#include <cwchar>

#include "base/codepage.h"
#include "ui/folder_browser.h"

int BrowseCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM data) {
  if (message == BFFM_INITIALIZED) {
    ::SendMessage(dialog, BFFM_SETSELECTION, TRUE, data);
  } else if (message == BFFM_SELCHANGED) {
    wchar_t path[MAX_PATH] = {};
    if (::SHGetPathFromIDList(reinterpret_cast<LPCITEMIDLIST>(lParam), path))
      ::SendMessage(dialog, BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>(path));
  }
  return 0;
}

std::string BrowseForFolder(CWnd* owner, const std::wstring& title, const std::string& start) {
  HWND ownerWindow = owner ? owner->m_hWnd : nullptr;
  if (!ownerWindow)
    if (CWnd* main = AfxGetMainWnd()) ownerWindow = main->m_hWnd;
  if (!ownerWindow) ownerWindow = ::GetDesktopWindow();

  // Longer start folders are cut to what the dialog can select.
  wchar_t startFolder[MAX_PATH] = {};
  std::wcsncpy(startFolder, platform::AnsiToWide(start).c_str(), MAX_PATH - 1);

  BROWSEINFO info{};
  info.hwndOwner = ownerWindow;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  info.lpfn = &BrowseCallback;
  info.lParam = reinterpret_cast<LPARAM>(startFolder);
  LPITEMIDLIST chosen = ::SHBrowseForFolder(&info);
  if (!chosen) return "";
  wchar_t path[MAX_PATH] = {};
  const bool hasPath = ::SHGetPathFromIDList(chosen, path);
  LPMALLOC allocator = nullptr;
  if (SUCCEEDED(::SHGetMalloc(&allocator)) && allocator) {
    allocator->Free(chosen);
    allocator->Release();
  }
  return hasPath ? platform::WideToAnsi(path) : "";
}
