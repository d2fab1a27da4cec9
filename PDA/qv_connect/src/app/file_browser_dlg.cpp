/*
 * Lets the user pick a folder or a file on a full-screen page with a folder tree, a file list and
 * a file type box. Selecting a tree item sets the folder, which refills the list when it is
 * showing; tapping a file sets the name and enables OK. Folders are read one level at a time, when
 * they are first opened. The rows carry indexes into m_files, so sorting works on the stored find
 * data instead of the displayed texts. File types must be added before DoModal, because
 * OnInitDialog fills the type box. InstallFileBrowser makes the dialog available to the rest of
 * the program as three callbacks, which answer an empty string on cancel.
 */
#include "PDA/qv_connect/src/app/file_browser_dlg.h"

#include "PDA/qv_connect/src/app/qv_artwork.h"

#include "PDA/qv_connect/src/app/file_choosers.h"
#include "PDA/qv_connect/src/app/qv_language.h"
#include "PDA/qv_connect/src/common/date_time_formatter.h"
#include "PDA/qv_connect/src/data/fdr_database.h"
#include "base/locale_info.h"
#include "mfc/tooltip_ctrl.h"
#include "ui/command_bar.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/file_icons.h"
#include "ui/image_list.h"
#include "ui/string_table.h"
#include "ui/tree_view.h"

namespace {

// A tree item's data has three states: -1 not read yet, 0 read and without subfolders, 1 read and
// with subfolders.
constexpr LPARAM kUnexplored = -1;

CString LoadText(UINT id) {
  wchar_t buffer[128] = {};
  ::LoadString(nullptr, id, buffer, 128);
  return buffer;
}

// The answer is an index into the system image list, which OnInitDialog gives to both the tree and
// the list. If the query fails, the zeroed structure yields index 0.
int SmallIcon(const CString& path) {
  SHFILEINFO info{};
  SHGetFileInfo(path, 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  return info.iIcon;
}

}  // namespace

// Sizes are rounded down, and a unit begins only above its limit: 1024 gives "1024", 1025 and 2047
// give "1K", 1048576 gives "1024K" and 1572864 gives "1M".
CString FormatSize(DWORD bytes) {
  CString text;
  if (bytes > 1048576u) {
    text.Format(L"%dM", static_cast<int>(bytes >> 20));
  } else if (bytes > 1024u) {
    text.Format(L"%dK", static_cast<int>(bytes >> 10));
  } else {
    text.Format(L"%d", static_cast<int>(bytes));
  }
  return text;
}

// The key's size picks the field (1 name, 2 size, 3 last write time) and its sign the direction;
// another key leaves all entries equal. The sizes are compared, not subtracted, because an
// unsigned difference would wrap.
int CompareFileEntries(const WIN32_FIND_DATA& a, const WIN32_FIND_DATA& b, int sortKey) {
  int result = 0;
  switch (sortKey < 0 ? -sortKey : sortKey) {
    case 1: result = CString(a.cFileName).CompareNoCase(CString(b.cFileName)); break;
    case 2: result = a.nFileSizeLow < b.nFileSizeLow ? -1 : a.nFileSizeLow > b.nFileSizeLow ? 1 : 0; break;
    case 3: result = static_cast<int>(CompareFileTime(&a.ftLastWriteTime, &b.ftLastWriteTime)); break;
    default: break;
  }
  return sortKey < 0 ? -result : result;
}

// Must run before the first chooser is opened, which finds its template by this id. The positions
// given here do not last, as OnInitDialog moves all three controls. LVS_SINGLESEL matters:
// OnNotify takes the first selected row as the chosen file.
void RegisterFileBrowserResources() {
  platform::ui::RegisterDialogTemplate(
      IDD_FILE_BROWSER,
      {WS_POPUP | WS_VISIBLE, 0, 0, 86, 104, L"File Open",
       {{WC_TREEVIEW, L"", IDC_BROWSER_TREE, WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 0, 0, 10, 10},
        {WC_LISTVIEW, L"", IDC_BROWSER_LIST, WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, 0, 10, 10},
        {WC_COMBOBOX, L"", IDC_BROWSER_TYPE, WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, 0, 0, 10, 60}}});
}

// --- Title band ---

CHeaderDialog::~CHeaderDialog() {
  if (m_bandFont) ::DeleteObject(m_bandFont);
}

LRESULT CHeaderDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Only painting is handled here. The band is drawn first and DrawContent then gets the same
  // device context, so a derived dialog adds its own drawing between BeginPaint and EndPaint
  // without handling WM_PAINT itself.
  if (message != WM_PAINT) return CDialog::WindowProc(message, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  RECT client;
  GetClientRect(&client);
  if (!m_title.IsEmpty()) {
    // The font is made on the first paint that has a title and kept for later ones; the destructor
    // deletes it.
    if (m_bandFont == nullptr) {
      LOGFONT font{};
      font.lfHeight = -11;
      font.lfWeight = FW_BOLD;
      font.lfPitchAndFamily = 0x20;
      wcscpy(font.lfFaceName, L"Tahoma");
      m_bandFont = ::CreateFontIndirect(&font);
    }
    HGDIOBJ old = ::SelectObject(dc, m_bandFont);
    const COLORREF oldColour = ::SetTextColor(dc, RGB(0, 0, 0x9C));
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    RECT band{8, 0, client.right, kBandHeight};
    ::DrawText(dc, m_title, -1, &band, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, oldColour);
    ::SelectObject(dc, old);
    ::MoveToEx(dc, 0, kBandHeight, nullptr);
    ::LineTo(dc, client.right, kBandHeight);
  }
  DrawContent(dc);
  ::EndPaint(m_hWnd, &ps);
  return 0;
}

// --- Chooser ---

CFileBrowserDlg::CFileBrowserDlg(bool folderMode, int index, CWnd* parent)
    : CHeaderDialog(IDD_FILE_BROWSER, parent), typeIndex(index), m_folderMode(folderMode), m_viewMode(folderMode ? 1 : 0) {
  // A folder chooser starts in mode 1, the tree alone. The user's short date picture is fetched
  // once here, for the date column of each fill.
  m_title = LoadText(folderMode ? IDS_SELECT_FOLDER : IDS_SELECT_FILE);
  wchar_t picture[64] = {};
  ::GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, picture, 64);
  m_dateFormat = picture;
}

CFileBrowserDlg::~CFileBrowserDlg() {
  if (m_headerImages) ImageList_Destroy(m_headerImages);
}

// The pair is stored with the extension first, the reverse of the parameters; SelectFileType and
// OnInitDialog read it in that order.
void CFileBrowserDlg::AddFileType(const CString& description, const CString& extension) {
  m_fileTypes.emplace_back(extension, description);
}

BOOL CFileBrowserDlg::OnInitDialog() {
  CWaitCursor wait;
  CHeaderDialog::OnInitDialog();
  // A full page: the sheet's own command bar must not show under the chooser's.
  MoveWindow(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  m_commandBar = CommandBar_Create(nullptr, m_hWnd, 0xE800);
  // OK starts disabled, with state 0, until a folder or file is chosen.
  std::vector<TBBUTTON> buttons = {
      {0, ID_BROWSER_OK, 0, TBSTYLE_BUTTON, 0, reinterpret_cast<INT_PTR>(QvText(L"OK"))},
      {1, ID_BROWSER_CANCEL, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, reinterpret_cast<INT_PTR>(QvText(L"Cancel"))}};
  // The view buttons exist only when choosing files; UpdateCommandBar makes the same test before
  // it checks them.
  if (!m_folderMode) {
    buttons.push_back({0, 0, 0, TBSTYLE_SEP, 0, 0});
    buttons.push_back({2, ID_VIEW_SPLIT, TBSTATE_ENABLED, TBSTYLE_CHECK, 0, reinterpret_cast<INT_PTR>(L"=")});
    buttons.push_back({3, ID_VIEW_TREE, TBSTATE_ENABLED, TBSTYLE_CHECK, 0, reinterpret_cast<INT_PTR>(L"T")});
    buttons.push_back({4, ID_VIEW_LIST, TBSTATE_ENABLED, TBSTYLE_CHECK, 0, reinterpret_cast<INT_PTR>(L"L")});
  }
  if (m_commandBar) CommandBar_AddButtons(m_commandBar, static_cast<UINT>(buttons.size()), buttons.data());
  m_tree.SubclassDlgItem(IDC_BROWSER_TREE, this);
  m_list.SubclassDlgItem(IDC_BROWSER_LIST, this);
  m_typeCombo.SubclassDlgItem(IDC_BROWSER_TYPE, this);

  // Layout: tree over the top third under the band, the list below, the type box under it.
  RECT client;
  GetClientRect(&client);
  const int barHeight = m_commandBar ? CommandBar_Height(m_commandBar) : 0;
  client.bottom -= barHeight;
  // On a 240 by 320 client with a 26-pixel bar, the bottom becomes 294, the splitter 98, the list
  // runs from 105 to 273 and the type box from 273 to 293. The 7 pixels between tree and list are
  // the strip that can be dragged.
  m_splitterY = (client.bottom - client.top) / 3;
  RECT combo;
  m_typeCombo.GetWindowRect(&combo);
  const int comboHeight = 20;
  m_treeRect = {client.left, kBandHeight + 1, client.right, m_splitterY};
  m_listRect = {client.left, m_splitterY + 7, client.right, client.bottom - comboHeight - 1};
  m_comboRect = {client.left, m_listRect.bottom, client.right, m_listRect.bottom + comboHeight};
  m_tree.MoveWindow(&m_treeRect);
  m_list.MoveWindow(&m_listRect);
  m_typeCombo.MoveWindow(&m_comboRect);

  HIMAGELIST icons = platform::ui::SystemImageList(true);
  m_list.SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(icons));
  m_tree.SetImageList(icons, TVSIL_NORMAL);
  // The type box is not sorted, so its row n is entry n of m_fileTypes; SelectFileType depends on
  // that.
  for (const auto& [extension, description] : m_fileTypes) {
    m_typeCombo.AddString(description + L" (*." + extension + L")");
  }
  m_typeCombo.SetCurSel(typeIndex);

  HTREEITEM root = m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM, L"\\",
                                     SmallIcon(L"\\"), SmallIcon(L"\\"), 0, 0, kUnexplored, TVI_ROOT, TVI_LAST);
  // The callback value makes the tree ask through TVN_GETDISPINFO whether to show an expand
  // button, and OnNotify answers from the item data.
  TVITEM children{TVIF_CHILDREN | TVIF_HANDLE, root, 0, 0, nullptr, 0, 0, 0, I_CHILDRENCALLBACK, 0};
  m_tree.SetItem(&children);
  // The first level is read right here and the root marked as read; left at kUnexplored, a later
  // expansion would add the same folders again.
  m_tree.SetItemData(root, AddSubfolders(L"\\", root) > 0 ? 1 : 0);
  m_tree.Expand(root, TVE_EXPAND);

  // The column order is tied to the sort keys: column n is sorted by key n + 1.
  m_list.InsertColumn(0, QvText(L"Name"), LVCFMT_LEFT, 80);
  m_list.InsertColumn(1, QvText(L"Size"), LVCFMT_RIGHT, 60);
  m_list.InsertColumn(2, QvText(L"Date"), LVCFMT_LEFT, 60);
  // Without its pictures the header shows no sort marks.
  m_headerImages = ImageList_LoadBitmap(nullptr, IDB_SORT_MARKS, kSortMarkWidth, 8, kSortMarkTransparent);
  if (m_headerImages) {
    if (HWND header = reinterpret_cast<HWND>(m_list.SendMessage(LVM_GETHEADER)))
      ::SendMessage(header, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_headerImages));
  }
  UpdateSortMarks();
  SelectFileType(typeIndex);
  // Passing the current mode shows and places the controls without filling the list a second time.
  SetViewMode(m_viewMode);
  return TRUE;
}

// Walks up from the item and puts each name in front: "Docs" under the root and "Old" under it
// give "\Docs\Old\", the root gives "\". The closing backslash lets callers append a name or a
// pattern directly.
CString CFileBrowserDlg::BuildPath(HTREEITEM item) const {
  CString path;
  for (HTREEITEM at = item; at != nullptr; at = m_tree.GetParentItem(at)) {
    if (m_tree.GetParentItem(at) == nullptr) break;  // the root's own "\" is left out
    path = m_tree.GetItemText(at) + L"\\" + path;
  }
  return L"\\" + path;
}

// The path must end in a backslash. Answers how many folders were added, 0 also when the path
// cannot be read; hidden folders are left out.
int CFileBrowserDlg::AddSubfolders(const CString& path, HTREEITEM parent) {
  WIN32_FIND_DATA data;
  HANDLE find = ::FindFirstFile(path + L"*", &data);
  if (find == INVALID_HANDLE_VALUE) return 0;
  int added = 0;
  do {
    const CString name = data.cFileName;
    // In a do-while loop, continue jumps to the condition, so the next entry is still fetched.
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN)) continue;
    if (name == L"." || name == L"..") continue;
    const int icon = SmallIcon(path + name);
    // New items start as unexplored, so they show an expand button until opening them proves that
    // they have no subfolders.
    HTREEITEM item = m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, name, icon, icon, 0, 0,
                                       kUnexplored, parent, TVI_LAST);
    TVITEM children{TVIF_CHILDREN | TVIF_HANDLE, item, 0, 0, nullptr, 0, 0, 0, I_CHILDRENCALLBACK, 0};
    m_tree.SetItem(&children);
    ++added;
  } while (::FindNextFile(find, &data));
  ::FindClose(find);
  return added;
}

// Each folder is read once; afterwards its data is 0 or 1 and the call returns at once. Folders
// created on the disk later do not appear in a level already read.
void CFileBrowserDlg::Expanding(HTREEITEM item) {
  if (static_cast<LPARAM>(m_tree.GetItemData(item)) != kUnexplored) return;
  m_tree.SetItemData(item, AddSubfolders(BuildPath(item), item) > 0 ? 1 : 0);
}

// Follows the path part by part, ignoring case, and reads levels on the way. For "\A\B" the parts
// are "A" (start 1, end 2) and "B" (start 3, no further backslash, so the loop ends). A closing
// backslash makes no difference; a missing folder gives null.
HTREEITEM CFileBrowserDlg::FindFolder(const CString& path) {
  HTREEITEM item = m_tree.GetRootItem();
  if (path == L"\\") return item;
  int start = 1;
  while (item != nullptr && start < path.GetLength()) {
    const int end = path.Find(L'\\', start);
    const CString part = path.Mid(start, (end < 0 ? path.GetLength() : end) - start);
    m_tree.Expand(item, TVE_EXPAND);
    // Called directly so that the children exist even when Expand sends no notification; for a
    // level already read it does nothing.
    Expanding(item);
    HTREEITEM child = m_tree.GetChildItem(item);
    while (child != nullptr && m_tree.GetItemText(child).CompareNoCase(part) != 0) child = m_tree.GetNextSiblingItem(child);
    item = child;
    if (end < 0) break;
    start = end + 1;
  }
  return item;
}

void CFileBrowserDlg::SelectFolder(HTREEITEM item) {
  if (item != nullptr) {
    folder = BuildPath(item);
    // With the tree alone the list is hidden and not filled; SetViewMode catches up when the list
    // is shown again.
    if (m_viewMode != 1) FillFileList();
    if (m_folderMode) {
      // In folder mode the selected folder is itself the answer, so OK is available at once.
      m_okEnabled = true;
    } else {
      // A file tapped in the folder before belongs to that folder: it is forgotten.
      fileName.Empty();
      m_okEnabled = false;
    }
  } else {
    m_okEnabled = false;
  }
  UpdateCommandBar();
}

void CFileBrowserDlg::SelectFileType(int index) {
  if (index >= 0 && index < static_cast<int>(m_fileTypes.size())) {
    // The extension "txt" gives "*.txt" and "*" gives "*.*". An index outside the types, such as
    // the -1 of an empty box or a folder chooser without types, falls back to "*" and type 0.
    m_filter = L"*." + m_fileTypes[static_cast<size_t>(index)].first;
    typeIndex = index;
  } else {
    m_filter = L"*";
    typeIndex = 0;
  }
  FillFileList();
}

void CFileBrowserDlg::FillFileList() {
  if (m_list.m_hWnd == nullptr) return;
  CWaitCursor wait;
  m_list.DeleteAllItems();
  m_files.clear();
  m_list.SetRedraw(FALSE);
  WIN32_FIND_DATA data;
  HANDLE find = ::FindFirstFile(folder + m_filter, &data);
  if (find != INVALID_HANDLE_VALUE) {
    // n is the index of the entry in m_files and the row's item data. It advances only when the
    // row was inserted, which keeps both in step.
    int n = 0;
    do {
      if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN)) continue;
      const int row = m_list.InsertItem(n, data.cFileName, SmallIcon(folder + data.cFileName));
      if (row >= 0) {
        m_list.SetItemText(row, 1, FormatSize(data.nFileSizeLow));
        CDateTimeFormatter formatter;
        formatter.SetDateTime(COleDateTime(data.ftLastWriteTime));
        m_list.SetItemText(row, 2, formatter.Format(m_dateFormat));
        // Rows move when sorted, so this number, not the row, leads back to the entry.
        m_list.SetItemData(row, static_cast<DWORD_PTR>(n));
        m_files.push_back(data);
        ++n;
      }
    } while (::FindNextFile(find, &data));
    ::FindClose(find);
  }
  // Entries come in the file system's order, so the current sort is applied again after each fill.
  // The name column is fitted last, because its width depends on the rows present.
  SortFiles();
  FitNameColumn();
  m_list.SetRedraw(TRUE);
}

void CFileBrowserDlg::FitNameColumn() {
  // The names get what size and date leave of the width, and are never cut.
  RECT client{};
  m_list.GetClientRect(&client);
  // With a client width of 240 and 60 each for size and date, 120 is left: names needing 90 get
  // 120, while names needing 150 get 150.
  const int rest = client.right - client.left - m_list.GetColumnWidth(1) - m_list.GetColumnWidth(2);
  m_list.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
  if (m_list.GetColumnWidth(0) < rest) m_list.SetColumnWidth(0, rest);
}

// Both values are item data, so they index m_files directly and the comparison never has to ask
// the list while its rows are moving.
int CFileBrowserDlg::CompareRows(LPARAM a, LPARAM b, LPARAM self) {
  auto* dialog = reinterpret_cast<CFileBrowserDlg*>(self);
  return CompareFileEntries(dialog->m_files[static_cast<size_t>(a)], dialog->m_files[static_cast<size_t>(b)], dialog->m_sortKey);
}

void CFileBrowserDlg::SortFiles() { m_list.SortItems(&CFileBrowserDlg::CompareRows, reinterpret_cast<DWORD_PTR>(this)); }

void CFileBrowserDlg::TapHeader(int column) {
  // A tap on the size column sets key 2, the next tap -2, the one after that 2 again; a tap on
  // another column starts ascending.
  m_sortKey = m_sortKey == column + 1 ? -(column + 1) : column + 1;
  UpdateSortMarks();
  SortFiles();
  // The tint follows the sort column, so the cells need redrawing even where the order did not
  // change.
  m_list.Invalidate();
}

void CFileBrowserDlg::UpdateSortMarks() {
  HWND header = reinterpret_cast<HWND>(m_list.SendMessage(LVM_GETHEADER));
  if (header == nullptr) return;
  const int count = static_cast<int>(::SendMessage(header, HDM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // The format is read first so that only the image bits change and the column's alignment
    // stays. Image 1 marks ascending, 2 descending and 0 no mark; without the header pictures the
    // result is 0 throughout.
    HDITEM item{};
    item.mask = HDI_FORMAT;
    ::SendMessage(header, HDM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    const int image = m_headerImages == nullptr ? 0 : m_sortKey == i + 1 ? 1 : m_sortKey == -(i + 1) ? 2 : 0;
    item.mask = HDI_FORMAT | HDI_IMAGE;
    item.fmt &= ~(HDF_IMAGE | HDF_BITMAP_ON_RIGHT);
    if (image != 0) item.fmt |= HDF_IMAGE | HDF_BITMAP_ON_RIGHT;
    item.iImage = image;
    ::SendMessage(header, HDM_SETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
}

// Reads the mark back from the header itself; 0 also stands for a missing header or column.
int CFileBrowserDlg::SortMarkOf(int column) {
  HWND header = reinterpret_cast<HWND>(m_list.SendMessage(LVM_GETHEADER));
  if (header == nullptr) return 0;
  HDITEM item{};
  item.mask = HDI_FORMAT | HDI_IMAGE;
  if (!::SendMessage(header, HDM_GETITEM, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item))) return 0;
  return (item.fmt & HDF_IMAGE) ? item.iImage : 0;
}

COLORREF CFileBrowserDlg::CellColour(int column) const {
  // Keys 2 and -2 both give column 1. Key 0 gives -1, which matches no column.
  const int sortColumn = (m_sortKey < 0 ? -m_sortKey : m_sortKey) - 1;
  return column == sortColumn ? kSortColumnTint : RGB(255, 255, 255);
}

void CFileBrowserDlg::DrawContent(HDC dc) {
  if (m_viewMode != 0) return;
  RECT client;
  GetClientRect(&client);
  // The two lines are the first and last pixel rows of the strip between the tree, which ends at
  // m_splitterY, and the list, which begins 7 below it.
  for (int y : {m_splitterY, m_splitterY + 6}) {
    ::MoveToEx(dc, client.left, y, nullptr);
    ::LineTo(dc, client.right, y);
  }
}

void CFileBrowserDlg::MoveSplitter(int y) {
  m_splitterY = y;
  m_treeRect.bottom = y;
  m_listRect.top = y + 7;
  m_tree.MoveWindow(&m_treeRect);
  m_list.MoveWindow(&m_listRect);
  // Repainting at once, without waiting for the next paint message, keeps the two lines under the
  // stylus during a drag.
  Invalidate();
  UpdateWindow();
}

LRESULT CFileBrowserDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The signed cast is needed because a captured pointer can report positions above the window as
  // negative values.
  const int y = static_cast<short>(HIWORD(lParam));
  switch (message) {
    case WM_LBUTTONDOWN:
      if (m_viewMode == 0 && y >= m_splitterY && y <= m_splitterY + 9) {
        // The capture keeps move and release messages coming here while the pointer is over the
        // tree or the list.
        SetCapture();
        m_dragging = true;
        // Remembers where the strip was gripped, so it does not jump: pressed at 101 with the
        // splitter at 98, the offset is 3, and moving to 150 puts the splitter at 147.
        m_dragOffset = y - m_splitterY;
        return 0;
      }
      break;
    case WM_MOUSEMOVE:
      if (m_dragging) {
        MoveSplitter(y - m_dragOffset);
        return 0;
      }
      break;
    case WM_LBUTTONUP:
      if (m_dragging) {
        m_dragging = false;
        ::ReleaseCapture();
        Invalidate();
        return 0;
      }
      break;
    default: break;
  }
  return CHeaderDialog::WindowProc(message, wParam, lParam);
}

void CFileBrowserDlg::TapFile(int row) {
  if (row >= 0 && row < m_list.GetItemCount()) {
    // Selecting the row can raise LVN_ITEMCHANGED, which leads back here through OnNotify. The
    // second time the row is already selected, nothing changes, and the recursion ends.
    m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    fileName = m_list.GetItemText(row, 0);
    m_okEnabled = true;
  } else {
    m_okEnabled = false;
  }
  UpdateCommandBar();
}

void CFileBrowserDlg::SetViewMode(int mode) {
  const int previous = m_viewMode;
  // The area from the top of the tree to the bottom of the list, used when one of them is shown
  // alone. m_treeRect and m_listRect keep the split layout, so mode 0 can restore it.
  const RECT tall{m_treeRect.left, m_treeRect.top, m_listRect.right, m_listRect.bottom};
  switch (mode) {
    case 0:
      m_tree.ShowWindow(SW_SHOW);
      m_tree.MoveWindow(&m_treeRect);
      m_list.ShowWindow(SW_SHOW);
      m_list.MoveWindow(&m_listRect);
      m_typeCombo.ShowWindow(SW_SHOW);
      // Folder changes made while the tree was alone did not fill the list, so it is filled now.
      if (previous == 1) FillFileList();
      break;
    case 1:
      m_tree.ShowWindow(SW_SHOW);
      m_tree.MoveWindow(&tall);
      m_list.ShowWindow(SW_HIDE);
      m_typeCombo.ShowWindow(SW_HIDE);
      break;
    default:
      m_tree.ShowWindow(SW_HIDE);
      m_list.ShowWindow(SW_SHOW);
      m_list.MoveWindow(&tall);
      m_typeCombo.ShowWindow(SW_SHOW);
      if (previous == 1) FillFileList();
      // Other values are stored as 2, the list alone, so that the button check in UpdateCommandBar
      // matches.
      mode = 2;
      break;
  }
  m_viewMode = mode;
  UpdateCommandBar();
}

void CFileBrowserDlg::UpdateCommandBar() {
  if (m_commandBar == nullptr) return;
  ::SendMessage(m_commandBar, TB_ENABLEBUTTON, ID_BROWSER_OK, m_okEnabled ? TRUE : FALSE);
  if (!m_folderMode) {
    ::SendMessage(m_commandBar, TB_CHECKBUTTON, ID_VIEW_SPLIT, m_viewMode == 0);
    ::SendMessage(m_commandBar, TB_CHECKBUTTON, ID_VIEW_TREE, m_viewMode == 1);
    ::SendMessage(m_commandBar, TB_CHECKBUTTON, ID_VIEW_LIST, m_viewMode == 2);
  }
}

BOOL CFileBrowserDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case ID_BROWSER_OK:
      // An OK command that arrives while nothing is chosen is consumed without closing the dialog.
      if (m_okEnabled) EndDialog(IDOK);
      return TRUE;
    case ID_BROWSER_CANCEL: EndDialog(IDCANCEL); return TRUE;
    case ID_VIEW_SPLIT: SetViewMode(0); return TRUE;
    case ID_VIEW_TREE: SetViewMode(1); return TRUE;
    case ID_VIEW_LIST: SetViewMode(2); return TRUE;
    case IDC_BROWSER_TYPE:
      if (HIWORD(wParam) == CBN_SELCHANGE) {
        SelectFileType(m_typeCombo.GetCurSel());
        return TRUE;
      }
      break;
    default: break;
  }
  return CHeaderDialog::OnCommand(wParam, lParam);
}

BOOL CFileBrowserDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header->idFrom == IDC_BROWSER_TREE) {
    auto* tv = reinterpret_cast<NMTREEVIEW*>(lParam);
    // The subfolders have to be inserted before the tree opens the item, hence the notification
    // sent ahead of the expansion; collapsing is ignored.
    if (header->code == TVN_ITEMEXPANDING && (tv->action & TVE_EXPAND)) Expanding(tv->itemNew.hItem);
    if (header->code == TVN_SELCHANGED) SelectFolder(tv->itemNew.hItem);
    if (header->code == TVN_GETDISPINFO) {
      auto* info = reinterpret_cast<NMTVDISPINFO*>(lParam);
      // The unexplored value -1 counts as having children, so the user can try to open a folder
      // that has not been read.
      if (info->item.mask & TVIF_CHILDREN) info->item.cChildren = m_tree.GetItemData(info->item.hItem) != 0 ? 1 : 0;
    }
  } else if (header->idFrom == IDC_BROWSER_LIST) {
    if (header->code == NM_CUSTOMDRAW) {
      auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
      switch (draw->nmcd.dwDrawStage) {
        // Custom drawing goes from coarse to fine: the answer for the whole list asks for item
        // calls, the answer for an item asks for cell calls, and only there can a column get its
        // own background.
        case CDDS_PREPAINT: *result = CDRF_NOTIFYITEMDRAW; return TRUE;
        case CDDS_ITEMPREPAINT: *result = CDRF_NOTIFYSUBITEMDRAW; return TRUE;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
          draw->clrTextBk = CellColour(draw->iSubItem);
          *result = CDRF_DODEFAULT;
          return TRUE;
        default: break;
      }
    }
    if (header->code == LVN_COLUMNCLICK) TapHeader(reinterpret_cast<NMLISTVIEW*>(lParam)->iSubItem);
    // Listening to the selection change as well as the tap means that a file chosen by keyboard
    // also reaches TapFile.
    if (header->code == NM_CLICK || header->code == LVN_ITEMCHANGED) {
      const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
      if (row >= 0) TapFile(row);
    }
  }
  return CHeaderDialog::OnNotify(wParam, lParam, result);
}

// Each callback builds its own dialog for the length of one call and reads the public results
// after DoModal has returned.
void InstallFileBrowser() {
  FileChoosers& choosers = GetFileChoosers();
  choosers.browseForFolder = [] {
    CFileBrowserDlg dialog(true, 0, nullptr);
    return dialog.DoModal() == IDOK ? dialog.folder : CString();
  };
  choosers.browseForFileOfTypes = [](CFDRDatabase& database, int& filterIndex) {
    CFileBrowserDlg dialog(false, filterIndex, nullptr);
    // This entry takes index 0, so the database's filter i is type i + 1; filterIndex counts in
    // the same way, both coming in and going out.
    dialog.AddFileType(L"Alle", L"*");
    for (int i = 0; i < database.GetFilterCount(); ++i) {
      dialog.AddFileType(database.GetFilter(i)->GetName(), database.GetFilter(i)->GetExtension());
    }
    if (dialog.DoModal() != IDOK) return CString();
    // Reached only after OK, so cancelling leaves the caller's filter index unchanged.
    filterIndex = dialog.typeIndex;
    return dialog.folder + dialog.fileName;
  };
  choosers.browseForFile = [](const CString& filterName, const CString& extension) {
    CFileBrowserDlg dialog(false, 0, nullptr);
    dialog.AddFileType(filterName, extension);
    return dialog.DoModal() == IDOK ? dialog.folder + dialog.fileName : CString();
  };
}
