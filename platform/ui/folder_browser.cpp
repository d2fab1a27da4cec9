/*
 * Runs the modal folder dialog. SHBrowseForFolder keeps one Browser on its stack and hands its
 * address to BrowseProc, which stores it in the dialog's user slot for later messages. Each tree
 * item carries an index into `folders`, and FolderOf turns that index back into a path. Branches
 * are filled by Fill, either when the user expands one or when SelectPath walks down to a wanted
 * folder. Selection notices write `chosen`, which becomes the result once the dialog ends with OK.
 */
#include "ui/folder_browser.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

#include "base/last_error.h"
#include "kernel/desktop_folder.h"
#include "kernel/find_files.h"
#include "kernel/handle.h"
#include "kernel/path_namespace.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/file_icons.h"
#include "ui/tree_view.h"

namespace platform::ui {
namespace {

// The tree's item data indexes `folders`; a folder's children are read when it first opens.
struct Folder {
  std::wstring path;  // "C:\", "\" or a folder path without the closing backslash
  bool filled = false;
};

// `folders` grows and is not reordered, so an index given to a tree item stays right, while a
// pointer into the vector may dangle after the next AddFolder.
struct Browser {
  LPBROWSEINFO info;
  std::vector<Folder> folders;
  std::wstring chosen;
  HWND tree = nullptr;
  bool ended = false;  // the tree's teardown moves the selection; it no longer counts
};

// "C:\" and "Docs" give "C:\Docs"; "C:\Docs" and "Maps" give "C:\Docs\Maps". An empty folder gets
// no separator.
std::wstring Join(const std::wstring& folder, const std::wstring& name) {
  return folder.empty() || folder.back() == L'\\' ? folder + name : folder + L'\\' + name;
}

std::wstring Lower(std::wstring s) {
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
  return s;
}

// The visible subfolders of a folder, sorted without regard to case.
std::vector<std::wstring> Subfolders(const std::wstring& folder, bool firstOnly = false) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATA data{};
  HANDLE find = FindFirstFile(Join(folder, L"*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = data.cFileName;
    // Taking in "." and ".." would let the tree open a folder inside itself without end.
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) ||
        name == L"." || name == L"..")
      continue;
    names.push_back(name);
    // One name is enough to tell whether a folder can be opened, so the rest of the listing is not
    // read.
    if (firstOnly) break;
  } while (FindNextFile(find, &data));
  FindClose(find);
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) { return Lower(a) < Lower(b); });
  return names;
}

// The folders the tree starts with: the given root, or every drive of the namespace.
std::vector<std::wstring> Roots(LPCITEMIDLIST root) {
  wchar_t path[MAX_PATH];
  // A root that yields no path is treated like a missing one, and the tree starts from the
  // namespace's own roots.
  if (root && SHGetPathFromIDList(root, path)) return {path};
  if (ProcessNamespace() == PathNamespace::Pocket) return {L"\\"};
  std::vector<std::wstring> drives;
  for (wchar_t letter = L'A'; letter <= L'Z'; ++letter)
    if (DriveFolder(letter)) drives.push_back(std::wstring(1, letter) + L":\\");
  return drives;
}

// "C:\Docs\Maps" gives "Maps". A drive root such as "C:\" has nothing after its last backslash, so
// it is returned whole.
std::wstring NameOf(const std::wstring& path) {
  if (path == L"\\") return L"My Device";
  if (path.size() <= 3) return path;
  return path.substr(path.find_last_of(L'\\') + 1);
}

// Records the folder before inserting its item, because the item's lParam is the record's index
// and a notice about the item must already find it.
HTREEITEM AddFolder(Browser* b, HTREEITEM parent, const std::wstring& path) {
  b->folders.push_back(Folder{path});
  SHFILEINFO closed{}, open{};
  SHGetFileInfo(path.c_str(), 0, &closed, sizeof closed, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  SHGetFileInfo(path.c_str(), 0, &open, sizeof open, SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_OPENICON);
  const std::wstring name = NameOf(path);
  TVINSERTSTRUCT insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM;
  insert.item.pszText = const_cast<LPTSTR>(name.c_str());
  insert.item.iImage = closed.iIcon;
  // Paths of up to three characters, such as "C:\", keep the closed image when selected.
  insert.item.iSelectedImage = path.size() <= 3 ? closed.iIcon : open.iIcon;
  // The tree asks for the child count through TVN_GETDISPINFO when it needs it, so adding a folder
  // does not search its subfolders.
  insert.item.cChildren = I_CHILDRENCALLBACK;
  insert.item.lParam = static_cast<LPARAM>(b->folders.size() - 1);
  return reinterpret_cast<HTREEITEM>(SendMessage(b->tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
}

// Null for an index out of range, including the -1 that ParamOf gives on failure. Use the pointer
// before anything is added to `folders`.
Folder* FolderOf(Browser* b, LPARAM param) {
  return param >= 0 && static_cast<size_t>(param) < b->folders.size() ? &b->folders[static_cast<size_t>(param)] : nullptr;
}

// lParam starts at -1, so when the tree does not fill it in, FolderOf answers null instead of
// taking folder 0.
LPARAM ParamOf(HWND tree, HTREEITEM item) {
  TVITEM t{};
  t.mask = TVIF_HANDLE | TVIF_PARAM;
  t.hItem = item;
  t.lParam = -1;
  SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&t));
  return t.lParam;
}

void Fill(Browser* b, HTREEITEM item) {
  const LPARAM param = ParamOf(b->tree, item);
  Folder* f = FolderOf(b, param);
  if (!f || f->filled) return;
  // Set before the children are added: SelectPath fills a branch and then expands it, and the
  // expanding notice calls Fill again, which must not add the children twice. It also spares an
  // empty folder a second search.
  f->filled = true;
  const std::wstring path = f->path;  // `folders` grows below
  for (const std::wstring& name : Subfolders(path)) AddFolder(b, item, Join(path, name));
}

HTREEITEM Next(HWND tree, HTREEITEM item, UINT how) {
  return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}

// Opens the branches down to a folder path and selects it; false when it is not in the tree.
bool SelectPath(Browser* b, const std::wstring& wanted) {
  // Paths are compared in lower case. Closing backslashes go, so "C:\Docs\" finds "c:\docs", but a
  // three-character root such as "c:\" keeps its own.
  std::wstring target = Lower(wanted);
  while (target.size() > 3 && target.back() == L'\\') target.pop_back();
  HTREEITEM item = Next(b->tree, nullptr, TVGN_ROOT);
  while (item) {
    Folder* f = FolderOf(b, ParamOf(b->tree, item));
    const std::wstring here = f ? Lower(f->path) : std::wstring();
    // True when `here` is the target or one of its ancestors. For "c:\docs\maps", "c:\" matches by
    // its closing backslash and "c:\docs" because a backslash follows it in the target; "c:\doc"
    // fails because an "s" follows. The equal-length test comes first, so the index stays inside
    // the target.
    const bool contains = !here.empty() && target.compare(0, here.size(), here) == 0 &&
                          (target.size() == here.size() || here.back() == L'\\' || target[here.size()] == L'\\');
    if (!contains) {
      item = Next(b->tree, item, TVGN_NEXT);
      continue;
    }
    if (target.size() == here.size()) {
      SendMessage(b->tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
      SendMessage(b->tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
      return true;
    }
    // The children must exist before the step to TVGN_CHILD. Fill may move the records, so `f` is
    // not used after it. Branches opened on the way stay open even if the search then fails.
    Fill(b, item);
    SendMessage(b->tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
    item = Next(b->tree, item, TVGN_CHILD);
  }
  return false;
}

void TellCallback(HWND dialog, Browser* b, UINT message, LPARAM lParam) {
  if (b->info->lpfn) b->info->lpfn(dialog, message, lParam, b->info->lParam);
}

// Updates `chosen` and the OK button before telling the callback, so a BFFM_ENABLEOK sent from the
// callback has the last word.
void OnSelectionChanged(HWND dialog, Browser* b, const NMTREEVIEW* nm) {
  Folder* f = FolderOf(b, nm->itemNew.lParam);
  b->chosen = f ? f->path : std::wstring();
  EnableWindow(GetDlgItem(dialog, IDOK), f != nullptr);
  if (!f) return;
  LPITEMIDLIST list = NewItemList(f->path);
  TellCallback(dialog, b, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(list));
  LPMALLOC allocator = nullptr;
  // The list is freed as soon as the callback returns; a callback that wants to keep it must copy
  // it.
  if (list && SUCCEEDED(SHGetMalloc(&allocator))) allocator->Free(list);
}

INT_PTR BrowseProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* b = reinterpret_cast<Browser*>(GetWindowLongPtr(dialog, DWL_USER));
  switch (message) {
    case WM_INITDIALOG: {
      b = reinterpret_cast<Browser*>(lParam);
      // Stored before the tree is touched, because the tree's notices come back to this procedure
      // and need the Browser.
      SetWindowLongPtr(dialog, DWL_USER, lParam);
      b->tree = GetDlgItem(dialog, kBrowseTreeId);
      SendMessage(b->tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(SystemImageList(true)));
      if (b->info->lpszTitle) SetDlgItemText(dialog, kBrowseTitleId, b->info->lpszTitle);
      const std::vector<std::wstring> roots = Roots(b->info->pidlRoot);
      for (const std::wstring& root : roots) AddFolder(b, TVI_ROOT, root);
      HTREEITEM first = Next(b->tree, nullptr, TVGN_ROOT);
      // A single root is opened at once; several drives stay closed, so their folders are not read
      // yet.
      if (first && roots.size() == 1) {
        Fill(b, first);
        SendMessage(b->tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(first));
      }
      // Done before the callback runs, otherwise it would undo a selection or BFFM_ENABLEOK made
      // there.
      EnableWindow(GetDlgItem(dialog, IDOK), FALSE);  // until a folder is selected
      TellCallback(dialog, b, BFFM_INITIALIZED, 0);
      // The callback may have chosen the start folder; otherwise the first drive is selected.
      if (first && !Next(b->tree, nullptr, TVGN_CARET))
        SendMessage(b->tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(first));
      SetFocus(b->tree);
      // FALSE tells the dialog manager that the focus has already been set here.
      return FALSE;
    }
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      if (!b || b->ended || !hdr || hdr->hwndFrom != b->tree) return FALSE;
      if (hdr->code == TVN_GETDISPINFO) {
        auto* di = reinterpret_cast<NMTVDISPINFO*>(lParam);
        if (di->item.mask & TVIF_CHILDREN) {
          Folder* f = FolderOf(b, di->item.lParam);
          di->item.cChildren = f && !Subfolders(f->path, true).empty() ? 1 : 0;
        }
      } else if (hdr->code == TVN_ITEMEXPANDING) {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(lParam);
        // Filling during the expanding notice puts the children in place before the branch opens.
        if (nm->action & TVE_EXPAND) Fill(b, nm->itemNew.hItem);
      } else if (hdr->code == TVN_SELCHANGED) {
        OnSelectionChanged(dialog, b, reinterpret_cast<NMTREEVIEW*>(lParam));
      }
      return FALSE;
    }
    case BFFM_SETSELECTION:
      if (!b || !lParam) return FALSE;
      if (wParam) return SelectPath(b, reinterpret_cast<LPCTSTR>(lParam));
      {
        wchar_t path[MAX_PATH];
        // SelectPath runs only if the conversion succeeded, since `path` is otherwise not filled
        // in.
        return SHGetPathFromIDList(reinterpret_cast<LPCITEMIDLIST>(lParam), path) && SelectPath(b, path);
      }
    case BFFM_SETSTATUSTEXT:
      SetDlgItemText(dialog, kBrowseStatusId, lParam ? reinterpret_cast<LPCTSTR>(lParam) : L"");
      return TRUE;
    case BFFM_ENABLEOK:
      EnableWindow(GetDlgItem(dialog, IDOK), lParam != 0);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        // Even if the callback has enabled the button, OK does nothing while no folder is chosen.
        if (!b || b->chosen.empty()) return TRUE;
        // Set before EndDialog, so that selection notices during teardown cannot overwrite
        // `chosen`.
        b->ended = true;
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        if (b) b->ended = true;
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

// The title and status texts start empty and are set by WM_INITDIALOG and BFFM_SETSTATUSTEXT.
// TVS_SHOWSELALWAYS keeps the chosen folder marked while a button has the focus.
DialogTemplate BrowseTemplate() {
  const DWORD child = WS_VISIBLE;
  return DialogTemplate{
      WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_CENTER | DS_MODALFRAME,
      0,
      0,
      86,
      110,
      L"Browse for Folder",
      {{WC_STATIC, L"", kBrowseTitleId, child | SS_LEFT | SS_NOPREFIX, 3, 2, 80, 16},
       {WC_TREEVIEW, L"", kBrowseTreeId,
        child | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 3, 19, 80,
        63},
       {WC_STATIC, L"", kBrowseStatusId, child | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 3, 84, 80, 8},
       {WC_BUTTON, L"OK", IDOK, child | BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 95, 34, 12},
       {WC_BUTTON, L"Cancel", IDCANCEL, child | BS_PUSHBUTTON | WS_TABSTOP, 45, 95, 34, 12}}};
}

}  // namespace
}  // namespace platform::ui

LPITEMIDLIST SHBrowseForFolder(LPBROWSEINFO info) {
  using namespace platform::ui;
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Browser browser{info, {}, {}, nullptr};
  const DialogTemplate tmpl = BrowseTemplate();
  const INT_PTR result =
      DialogBoxIndirectParam(nullptr, &tmpl, info->hwndOwner, &BrowseProc, reinterpret_cast<LPARAM>(&browser));
  // A dialog that could not be created also ends here, as its result is not IDOK. The fields of
  // `info` are then left untouched.
  if (result != IDOK || browser.chosen.empty()) return nullptr;
  if (info->pszDisplayName) {
    std::wcsncpy(info->pszDisplayName, NameOf(browser.chosen).c_str(), MAX_PATH - 1);
    // wcsncpy writes no terminator when the name fills the space it was given.
    info->pszDisplayName[MAX_PATH - 1] = 0;
  }
  SHFILEINFO icon{};
  SHGetFileInfo(browser.chosen.c_str(), 0, &icon, sizeof icon, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  info->iImage = icon.iIcon;
  return NewItemList(browser.chosen);
}
