// Demo pages of the folder dialog, the file icons in a list, and a modeless progress dialog
// that takes taps while its owner's modal loop runs.
#include "shell_pages.h"

#include <unistd.h>

#include <fstream>
#include <string>

#include "kernel/device_folder.h"
#include "kernel/path_namespace.h"
#include "mfc/framework.h"
#include "ui/file_icons.h"
#include "ui/folder_browser.h"

namespace {

namespace fs = std::filesystem;

// WS_TABSTOP is left to the caller, so texts, the bar and the list here stay out of the Tab order
// unless `style` says otherwise.
DialogItemTemplate Item(LPCTSTR cls, LPCTSTR text, int id, DWORD style, short x, short y, short cx, short cy) {
  return DialogItemTemplate{cls, text, id, static_cast<DWORD>(style | WS_VISIBLE), x, y, cx, cy};
}

// A device folder with a few folders and files of each kind.
fs::path MakeDemoDevice() {
  // The process id keeps demos running at the same time out of each other's folders; the removal
  // below clears what an earlier process with the same id may have left.
  const fs::path root = fs::temp_directory_path() / ("ui_demo_device_" + std::to_string(getpid()));
  fs::remove_all(root);
  for (const char* f : {"My Documents", "Program Files/Sorvane", "Program Files/Tools", "Storage Card/Maps",
                        "Storage Card/Flights", "Windows"})
    fs::create_directories(root / f);
  // The folders must exist by now, since opening an ofstream creates the file but no folder. Each
  // stream is a temporary that writes its four bytes and closes at the end of the statement.
  for (const char* f : {"Storage Card/Flights/9cvxk3p1.igc", "Storage Card/Flights/readme.txt",
                        "Storage Card/Flights/pSorvane.exe", "Storage Card/Flights/map.png",
                        "Storage Card/Flights/airspace.cub"})
    std::ofstream(root / f) << "demo";
  return root;
}

// `data` is the lParam of BROWSEINFO, here the start folder as text; TRUE in BFFM_SETSELECTION
// says that it is a path and not an item list. On a change of selection it is `lParam` that
// carries the item list.
int StatusCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM data) {
  if (message == BFFM_INITIALIZED)
    SendMessage(dialog, BFFM_SETSELECTION, TRUE, data);
  else if (message == BFFM_SELCHANGED) {
    // SHGetPathFromIDList is given no length and expects room for MAX_PATH characters. It fails
    // for an item that is no part of the file system, and then no status text is sent.
    wchar_t path[MAX_PATH];
    if (SHGetPathFromIDList(reinterpret_cast<LPCITEMIDLIST>(lParam), path))
      SendMessage(dialog, BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>(path));
  }
  return 0;
}

// The files of a folder in a report list, each with its system icon.
class CIconsDlg : public CDialog {
 public:
  explicit CIconsDlg(const DialogTemplate* t) : CDialog(t, nullptr) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    HWND list = ::GetDlgItem(m_hWnd, 3001);
    SHFILEINFO info{};
    // Only the returned handle counts here, the system's list of small icons; `info` is filled
    // again for each path below. The iIcon numbers found there are indexes into this same list.
    auto images = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfo(L"dummy.txt", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    ::SendMessage(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
    LVCOLUMN c{LVCF_TEXT | LVCF_WIDTH, 0, 150, const_cast<LPTSTR>(L"Name"), 0, 0, 0, 0};
    ::SendMessage(list, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&c));
    // Subitem 1 ties this column to the texts set with LVM_SETITEMTEXT below; column 0 shows the
    // item's own text.
    LVCOLUMN t{LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM, 0, 70, const_cast<LPTSTR>(L"Type"), 0, 1, 0, 0};
    ::SendMessage(list, LVM_INSERTCOLUMN, 1, reinterpret_cast<LPARAM>(&t));
    int row = 0;
    // These are device paths, resolved below the root that RunShellDemoPages sets, and they have
    // to match the folders and files MakeDemoDevice creates.
    for (LPCTSTR path : {L"\\Storage Card\\Maps", L"\\Storage Card\\Flights\\9cvxk3p1.igc",
                         L"\\Storage Card\\Flights\\readme.txt", L"\\Storage Card\\Flights\\pSorvane.exe",
                         L"\\Storage Card\\Flights\\map.png", L"\\Storage Card\\Flights\\airspace.cub"}) {
      SHGetFileInfo(path, 0, &info, sizeof info,
                    SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_DISPLAYNAME | SHGFI_TYPENAME);
      // The list view keeps its own copy of the text, so `info` can be reused for the next path.
      LVITEM item{LVIF_TEXT | LVIF_IMAGE, row, 0, 0, 0, info.szDisplayName, 0, info.iIcon, 0, 0};
      ::SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
      // `row` moves on only here, after the item was inserted with it: in the first pass both the
      // item and its type text get row 0, and the next pass starts with 1.
      LVITEM sub{LVIF_TEXT, row++, 1, 0, 0, info.szTypeName, 0, 0, 0, 0};
      ::SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(sub.iItem), reinterpret_cast<LPARAM>(&sub));
    }
    return TRUE;
  }
};

// The modeless window: a text, a bar and a button that counts taps.
INT_PTR ProgressProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SendDlgItemMessage(dialog, 3102, PBM_SETPOS, 40, 0);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == 3103) {
        // The count lives in the window's own DWL_USER slot, which starts at zero, so it needs no
        // global and goes away with the window.
        const int taps = static_cast<int>(GetWindowLongPtr(dialog, DWL_USER)) + 1;
        SetWindowLongPtr(dialog, DWL_USER, taps);
        SetDlgItemText(dialog, 3101, (L"Tapped " + std::to_wstring(taps) + L" times").c_str());
        // Starting from 40, the script's two taps give 60 and then 80. A third would reach 100,
        // the end of a progress bar's default range.
        SendDlgItemMessage(dialog, 3102, PBM_SETPOS, static_cast<WPARAM>(40 + 20 * taps), 0);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

// Static, so the address passed to CreateDialogIndirectParam stays valid after OnInitDialog has
// returned.
const DialogTemplate& ProgressTemplate() {
  static const DialogTemplate t{WS_POPUP | WS_VISIBLE | WS_BORDER, 6, 40, 74, 36, L"Progress", {
      Item(WC_STATIC, L"Writing IGC file...", 3101, SS_LEFT, 3, 3, 68, 8),
      Item(PROGRESS_CLASS, L"", 3102, 0, 3, 13, 68, 8),
      Item(WC_BUTTON, L"Tap", 3103, BS_PUSHBUTTON, 20, 23, 34, 11)}};
  return t;
}

// The owner page: it opens the modeless window and closes it again when it ends.
class COwnerDlg : public CDialog {
 public:
  explicit COwnerDlg(const DialogTemplate* t) : CDialog(t, nullptr) {}
  HWND progress = nullptr;
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Returns at once with the window open, unlike DoModal. The window has no message loop of its
    // own: its taps are delivered by the loop that runs the owner.
    progress = ::CreateDialogIndirectParam(nullptr, &ProgressTemplate(), m_hWnd, &ProgressProc, 0);
    return TRUE;
  }
  void OnDestroy() override {
    // The handle may be null if creation failed, or name a window that is already gone, so both
    // are checked before it is destroyed.
    if (progress && ::IsWindow(progress)) ::DestroyWindow(progress);
    CDialog::OnDestroy();
  }
};

}  // namespace

int RunShellDemoPages(platform::host::HeadlessHost* headless, const fs::path& folder) {
  // The folder tree, the namespace and the device root are set up before the first dialog, since
  // all three pages work with device paths such as "\Storage Card".
  const fs::path device = MakeDemoDevice();
  platform::SetProcessNamespace(platform::PathNamespace::Pocket);
  platform::SetDeviceRoot(device);
  int missing = 0;
  auto shot = [&](const char* name) {
    if (headless && !fs::exists(folder / name)) ++missing;
  };
  {
    // Opens on the start folder; Down twice to "Storage Card", Right opens it, Down to its first
    // folder; Enter chooses.
    if (headless)
      headless->Script("screenshot folderbrowser.png\nkey 40\nkey 40\nkey 39\nkey 40\nscreenshot folderbrowser_open.png\nkey 13\n");
    // Zeroed first, so the fields not set below mean no owner window and no special root folder.
    BROWSEINFO bi{};
    bi.lpszTitle = L"Choose the folder of the flights:";
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    bi.lpfn = &StatusCallback;
    bi.lParam = reinterpret_cast<LPARAM>(L"\\Program Files\\Sorvane");
    // Null means the dialog was cancelled, which counts as a failure even without a headless host.
    // Otherwise the item list belongs to the caller and has to go back through the shell's
    // allocator.
    LPITEMIDLIST chosen = SHBrowseForFolder(&bi);
    if (!chosen) ++missing;
    LPMALLOC allocator = nullptr;
    if (chosen && SUCCEEDED(SHGetMalloc(&allocator))) allocator->Free(chosen);
    if (headless) headless->ResetQuit();
    shot("folderbrowser.png");
    shot("folderbrowser_open.png");
  }
  {
    // Key 27 is Esc, which ends the modal loop once the picture is taken; without it a scripted
    // run would stay in DoModal.
    if (headless) headless->Script("screenshot fileicons.png\nkey 27\n");
    const DialogTemplate t{WS_POPUP | WS_VISIBLE, 0, 0, 86, 110, L"File icons", {
        Item(WC_STATIC, L"\\Storage Card\\Flights", IDC_STATIC, SS_LEFT, 4, 4, 78, 8),
        Item(WC_LISTVIEW, L"", 3001, LVS_REPORT | WS_BORDER, 4, 14, 78, 76),
        Item(WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 25, 95, 36, 12)}};
    CIconsDlg dlg(&t);
    dlg.DoModal();
    if (headless) headless->ResetQuit();
    shot("fileicons.png");
  }
  {
    // The modeless window's button is tapped twice while the owner's modal loop runs.
    if (headless) headless->Script("tap 120 200\ntap 120 200\nscreenshot modeless.png\nkey 27\n");
    const DialogTemplate t{WS_POPUP | WS_VISIBLE, 0, 0, 86, 110, L"Owner", {
        Item(WC_STATIC, L"The owner runs modally; the progress window takes taps of its own.", IDC_STATIC,
             SS_LEFT, 4, 4, 78, 24),
        Item(WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 25, 95, 36, 12)}};
    // Its OnInitDialog opens the progress window inside DoModal, so both taps find it in front of
    // the owner. Esc then closes the owner, whose OnDestroy takes the progress window along.
    COwnerDlg dlg(&t);
    dlg.DoModal();
    if (headless) headless->ResetQuit();
    shot("modeless.png");
  }
  std::error_code ec;
  // The overload with an error code does not throw, so a folder that cannot be removed changes
  // neither the result nor the flow.
  fs::remove_all(device, ec);
  return missing;
}
