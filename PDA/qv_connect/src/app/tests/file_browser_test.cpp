// The file and folder chooser: sizes, the sort by name, size and date, and the dialog on a
// scratch device: the folder tree, hidden entries, the type filter, and a file tapped in one
// folder that must not be handed back with another folder.
#include <gtest/gtest.h>

#include "PDA/qv_connect/src/app/file_browser_dlg.h"
#include "PDA/qv_connect/src/app/qv_resources.h"
#include "list_texts.h"
#include "host/headless.h"
#include "PDA/qv_connect/src/common/tests/qv_test_device.h"

namespace {

namespace fs = std::filesystem;

TEST(FileBrowserTest, SizesReadInBytesKilobytesOrMegabytes) {
  const struct {
    DWORD bytes;
    const wchar_t* text;
  } cases[] = {{0, L"0"}, {1024, L"1024"}, {1025, L"1K"}, {5000, L"4K"}, {1048576, L"1024K"}, {1048577, L"1M"}, {5u << 20, L"5M"}};
  for (const auto& c : cases) EXPECT_EQ(FormatSize(c.bytes), CString(c.text)) << c.bytes;
}

TEST(FileBrowserTest, EntriesCompareByTheSortKey) {
  WIN32_FIND_DATA a{}, b{};
  wcscpy(a.cFileName, L"alpha.txt");
  wcscpy(b.cFileName, L"Beta.txt");
  a.nFileSizeLow = 900;
  b.nFileSizeLow = 100;
  a.ftLastWriteTime.dwLowDateTime = 5;
  b.ftLastWriteTime.dwLowDateTime = 7;
  EXPECT_LT(CompareFileEntries(a, b, 1), 0);  // case ignored
  EXPECT_GT(CompareFileEntries(a, b, -1), 0);
  EXPECT_GT(CompareFileEntries(a, b, 2), 0);
  EXPECT_LT(CompareFileEntries(a, b, -2), 0 + 1);
  EXPECT_LT(CompareFileEntries(a, b, 3), 0);
  EXPECT_GT(CompareFileEntries(a, b, -3), 0);
}

class FileBrowserDialogTest : public qvtest::DeviceFolderTest {
 protected:
  void SetUp() override {
    DeviceFolderTest::SetUp();
    RegisterQvResources();
    qvtest::WriteBytes(root_ / "qv_Data" / "turnpoint.txt", "tp");
    qvtest::WriteBytes(root_ / "qv_Data" / "alps.txt", std::string(5000, 'x'));
    qvtest::WriteBytes(root_ / "qv_Data" / "task.cup", "cup");
    qvtest::WriteBytes(root_ / "Flights" / "one.txt", "1");
    fs::create_directories(root_ / ".hidden");
  }
  // Runs the dialog; `steps` run inside its modal loop, then `end` is pressed.
  INT_PTR Run(CFileBrowserDlg& dialog, std::function<void(CFileBrowserDlg&)> steps, UINT end) {
    dialog_ = &dialog;
    steps_ = std::move(steps);
    end_ = end;
    ::SetTimer(nullptr, 0, 1, &Timer);
    host_.Script("wait 20\n");  // the virtual clock moves only when told
    const INT_PTR result = dialog.DoModal();
    host_.ResetQuit();
    return result;
  }
  static void Timer(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    steps_(*dialog_);
    dialog_->SendMessage(WM_COMMAND, end_);
  }
  std::vector<std::wstring> Names(CFileBrowserDlg& d) {
    std::vector<std::wstring> names;
    for (int r = 0; r < d.List().GetItemCount(); ++r) names.push_back(d.List().GetItemText(r, 0).Str());
    return names;
  }
  platform::host::HeadlessHost host_;
  static inline CFileBrowserDlg* dialog_ = nullptr;
  static inline std::function<void(CFileBrowserDlg&)> steps_;
  static inline UINT end_ = 0;
};

TEST_F(FileBrowserDialogTest, FolderModeHandsBackTheRoot) {
  CFileBrowserDlg dialog(true, 0, nullptr);
  const INT_PTR result = Run(
      dialog,
      [&](CFileBrowserDlg& d) {
        EXPECT_EQ(d.ViewMode(), 1);
        EXPECT_FALSE(d.IsOkEnabled());
        d.SelectFolder(d.FindFolder(L"\\"));
        EXPECT_TRUE(d.IsOkEnabled());
        EXPECT_EQ(d.FindFolder(L"\\.hidden\\"), nullptr);  // hidden folders are not listed
        d.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        host_.Screenshot("qv_folder_chooser.png");
      },
      ID_BROWSER_OK);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.folder, CString(L"\\"));
}

TEST_F(FileBrowserDialogTest, ATappedFileIsForgottenWhenAnotherFolderIsChosen) {
  CFileBrowserDlg dialog(false, 1, nullptr);
  dialog.AddFileType(L"Alle", L"*");
  dialog.AddFileType(L"Open Airspace", L"txt");
  const INT_PTR result = Run(
      dialog,
      [&](CFileBrowserDlg& d) {
        EXPECT_EQ(d.Filter(), CString(L"*.txt"));
        d.SelectFolder(d.FindFolder(L"\\qv_Data\\"));
        EXPECT_EQ(Names(d), (std::vector<std::wstring>{L"alps.txt", L"turnpoint.txt"}));
        EXPECT_EQ(d.List().GetItemText(0, 1), CString(L"4K"));
        qvtest::ExpectColumnShowsItsTextsWhole(d.List(), 0, "file names");
        RECT page{};
        d.GetWindowRect(&page);  // the whole screen: nothing of the window below shows
        EXPECT_EQ(page.left, 0);
        EXPECT_EQ(page.top, 0);
        EXPECT_EQ(page.right, GetSystemMetrics(SM_CXSCREEN));
        EXPECT_EQ(page.bottom, GetSystemMetrics(SM_CYSCREEN));
        d.TapHeader(0);
        EXPECT_EQ(d.SortKey(), -1);
        EXPECT_EQ(Names(d), (std::vector<std::wstring>{L"turnpoint.txt", L"alps.txt"}));
        d.TapFile(0);
        EXPECT_TRUE(d.IsOkEnabled());
        d.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        host_.Screenshot("qv_file_chooser.png");
        d.SelectFolder(d.FindFolder(L"\\Flights\\"));
        EXPECT_FALSE(d.IsOkEnabled());  // OK would name turnpoint.txt in \Flights\ 
        EXPECT_EQ(d.fileName, CString(L""));
        d.SendMessage(WM_COMMAND, ID_BROWSER_OK);  // refused while no file is chosen
        d.TapFile(0);
        d.SelectFileType(7);  // beyond the types: every file
        EXPECT_EQ(d.Filter(), CString(L"*"));
        EXPECT_EQ(d.typeIndex, 0);
      },
      ID_BROWSER_OK);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.folder + dialog.fileName, CString(L"\\Flights\\one.txt"));
}

TEST_F(FileBrowserDialogTest, CancelHandsBackNothing) {
  CFileBrowserDlg dialog(false, 0, nullptr);
  dialog.AddFileType(L"Firmware", L"bin");
  EXPECT_EQ(Run(dialog, [](CFileBrowserDlg&) {}, ID_BROWSER_CANCEL), IDCANCEL);
}

// The header shows the sort mark of the sort column, its cells are tinted, and the splitter
// between tree and list follows the stylus.
TEST_F(FileBrowserDialogTest, SortMarksTintAndTheSplitterFollowTheStylus) {
  CFileBrowserDlg dialog(false, 0, nullptr);
  dialog.AddFileType(L"Alle", L"*");
  Run(
      dialog,
      [&](CFileBrowserDlg& d) {
        d.SelectFolder(d.FindFolder(L"\\qv_Data\\"));
        struct Step {
          int tap;  // header column tapped first, -1 none
          std::vector<int> marks;
          int tinted;
        } steps[] = {{-1, {1, 0, 0}, 0}, {0, {2, 0, 0}, 0}, {1, {0, 1, 0}, 1}, {1, {0, 2, 0}, 1}, {2, {0, 0, 1}, 2}};
        for (const Step& step : steps) {
          if (step.tap >= 0) d.TapHeader(step.tap);
          for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(d.SortMarkOf(c), step.marks[static_cast<size_t>(c)]) << "tap " << step.tap << " column " << c;
            EXPECT_EQ(d.CellColour(c), c == step.tinted ? CFileBrowserDlg::kSortColumnTint : RGB(255, 255, 255));
          }
        }
        d.TapHeader(1);
        const int splitter = d.SplitterY();
        RECT list;
        d.List().GetWindowRect(&list);
        d.ScreenToClient(&list);
        EXPECT_EQ(list.top, splitter + 7);
        d.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, splitter + 3));
        d.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, splitter + 33));
        d.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100, splitter + 33));
        EXPECT_EQ(d.SplitterY(), splitter + 30);
        RECT tree, moved;
        d.Tree().GetWindowRect(&tree);
        d.ScreenToClient(&tree);
        d.List().GetWindowRect(&moved);
        d.ScreenToClient(&moved);
        EXPECT_EQ(tree.bottom, splitter + 30);
        EXPECT_EQ(moved.top, splitter + 37);
        EXPECT_EQ(moved.bottom, list.bottom);  // the list keeps its bottom
        d.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(100, splitter + 80));  // released: no drag
        EXPECT_EQ(d.SplitterY(), splitter + 30);
        d.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, splitter + 50));  // below it: no drag
        d.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, splitter + 90));
        d.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100, splitter + 90));
        EXPECT_EQ(d.SplitterY(), splitter + 30);
        d.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        host_.Screenshot("qv_file_chooser_sorted.png");
      },
      ID_BROWSER_CANCEL);
}

}  // namespace
