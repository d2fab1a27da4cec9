// CFileBrowserDlg: the program's own file and folder chooser, a full-page dialog with a title
// band, a folder tree above a file list and a file-type box below it. In folder mode only the
// tree shows and any folder can be taken; in file mode a file must be tapped in the list.
// Choosing another folder forgets the file tapped before, so OK never hands back a folder
// with the name of a file from elsewhere.
#pragma once

#include <utility>
#include <vector>

#include "PDA/qv_connect/src/app/fdr_list_ctrl.h"
#include "kernel/find_files.h"
#include "mfc/framework.h"
#include "mfc/tree_ctrl.h"

enum : UINT {
  IDD_FILE_BROWSER = 137,
  IDC_BROWSER_TREE = 1000,
  IDC_BROWSER_LIST = 1001,
  IDC_BROWSER_TYPE = 1004,
  ID_BROWSER_OK = 32779,
  ID_BROWSER_CANCEL = 32780,
  ID_VIEW_SPLIT = 32774,
  ID_VIEW_TREE = 32776,
  ID_VIEW_LIST = 59410,
  IDS_SELECT_FOLDER = 65008,
  IDS_SELECT_FILE = 65009,
};

// "5000" bytes read "4K", a megabyte and more "M"; 1024 and below the number alone.
CString FormatSize(DWORD bytes);
// Compares two directory entries by the sort key: 1 name (any case), 2 size, 3 last-write
// time; negative keys sort descending.
int CompareFileEntries(const WIN32_FIND_DATA& a, const WIN32_FIND_DATA& b, int sortKey);

// A dialog whose title is drawn as a band across its top, as the handheld's own dialogs do.
class CHeaderDialog : public CDialog {
 public:
  static constexpr int kBandHeight = 22;
  CHeaderDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}
  ~CHeaderDialog() override;
  void SetTitleText(const CString& title) { m_title = title; }
  virtual void DrawContent(HDC dc) { (void)dc; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  CString m_title;

 private:
  HFONT m_bandFont = nullptr;
};

class CFileBrowserDlg : public CHeaderDialog {
 public:
  CFileBrowserDlg(bool folderMode, int typeIndex, CWnd* parent);
  ~CFileBrowserDlg() override;
  void AddFileType(const CString& description, const CString& extension);
  BOOL OnInitDialog() override;

  // What the caller reads after OK.
  CString folder;
  CString fileName;
  int typeIndex;

  // The steps the stylus takes, for the dialog and its tests.
  void SelectFolder(HTREEITEM item);
  void TapFile(int row);
  void SelectFileType(int index);
  void TapHeader(int column);
  void SetViewMode(int mode);
  bool IsOkEnabled() const { return m_okEnabled; }
  int SortKey() const { return m_sortKey; }
  // The header image of column c (0 none, 1 ascending, 2 descending) and the splitter.
  int SortMarkOf(int column);
  int SplitterY() const { return m_splitterY; }
  // The list's cell colour: the sort column is tinted light blue.
  COLORREF CellColour(int column) const;
  static constexpr COLORREF kSortColumnTint = RGB(224, 224, 255);
  int ViewMode() const { return m_viewMode; }
  const CString& Filter() const { return m_filter; }
  CTreeCtrl& Tree() { return m_tree; }
  CListCtrl& List() { return m_list; }
  HTREEITEM FindFolder(const CString& path);

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DrawContent(HDC dc) override;

 private:
  void UpdateSortMarks();
  void MoveSplitter(int y);
  CString BuildPath(HTREEITEM item) const;
  int AddSubfolders(const CString& path, HTREEITEM parent);
  void Expanding(HTREEITEM item);
  void FillFileList();
  void FitNameColumn();
  void SortFiles();
  void UpdateCommandBar();
  static int CompareRows(LPARAM a, LPARAM b, LPARAM self);

  bool m_folderMode;
  std::vector<std::pair<CString, CString>> m_fileTypes;  // {extension, description}
  CString m_dateFormat;
  CString m_filter = L"*";
  RECT m_treeRect{}, m_listRect{}, m_comboRect{};
  int m_viewMode;
  bool m_okEnabled = false;
  std::vector<WIN32_FIND_DATA> m_files;
  int m_sortKey = 1;
  HIMAGELIST m_headerImages = nullptr;
  bool m_dragging = false;
  int m_dragOffset = 0;
  int m_splitterY = 152;
  HWND m_commandBar = nullptr;
  CTreeCtrl m_tree;
  CListCtrl m_list;
  CComboBox m_typeCombo;
};

void RegisterFileBrowserResources();
// Makes the three choosers run this dialog.
void InstallFileBrowser();
