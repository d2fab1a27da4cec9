// The folder dialog driven by scripted keys and taps on a device folder, with the callback
// an installer gives it (start folder on open, the path as status text on every change).
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/last_error.h"
#include "host/headless.h"
#include "kernel/device_folder.h"
#include "kernel/path_namespace.h"
#include "ui/controls.h"
#include "ui/folder_browser.h"
#include "ui/tree_view.h"

namespace {

namespace fs = std::filesystem;
using platform::host::HeadlessHost;

// Travels through BROWSEINFO::lParam and comes back to the callback as its data, so it must live
// until the dialog returns. The start folder is the input; the rest is filled in while the dialog
// runs.
struct CallbackLog {
  std::wstring start;                  // selected when the dialog opens
  std::vector<std::wstring> statuses;  // what the status line was set to
  std::vector<UINT> messages;
  std::wstring titleSeen;
};

std::wstring ItemText(HWND dialog, int id) {
  wchar_t text[MAX_PATH] = {};
  GetDlgItemText(dialog, id, text, MAX_PATH);
  return text;
}

// On opening, notes the title and then asks for the start folder; that selection comes back as
// BFFM_SELCHANGED, so the start folder is also the first status. Each message is logged before it
// is handled, which keeps BFFM_INITIALIZED at the front.
int BrowseCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM data) {
  auto* log = reinterpret_cast<CallbackLog*>(data);
  log->messages.push_back(message);
  if (message == BFFM_INITIALIZED) {
    log->titleSeen = ItemText(dialog, platform::ui::kBrowseTitleId);
    // TRUE says that the last argument is a path string and not an item list.
    if (!log->start.empty()) SendMessage(dialog, BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(log->start.c_str()));
  } else if (message == BFFM_SELCHANGED) {
    wchar_t path[MAX_PATH];
    if (SHGetPathFromIDList(reinterpret_cast<LPCITEMIDLIST>(lParam), path)) {
      SendMessage(dialog, BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>(path));
      // Reads the text back from the control instead of storing path, which proves that the status
      // message took effect.
      log->statuses.push_back(ItemText(dialog, platform::ui::kBrowseStatusId));
    }
  }
  return 0;
}

class FolderBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    root_ = fs::temp_directory_path() / ("ui_browse_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(root_);
    // Parents are created along the way, so the root holds Program Files, Storage and Temp. The
    // key and tap tests count on Storage coming right after Program Files.
    for (const char* folder : {"Program Files/Sorvane", "Program Files/Tools", "Storage/Maps", "Temp"})
      fs::create_directories(root_ / folder);
    platform::SetProcessNamespace(platform::PathNamespace::Pocket);
    ASSERT_TRUE(platform::SetDeviceRoot(root_));
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // Runs the dialog; the chosen path, or "" when none was returned.
  std::wstring Browse(CallbackLog& log, const std::string& script, wchar_t* name = nullptr) {
    // The script must be queued beforehand, because SHBrowseForFolder does not return until the
    // dialog is closed.
    host_.Script(script);
    BROWSEINFO bi{};
    bi.lpszTitle = L"Choose the installation folder";
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    bi.lpfn = &BrowseCallback;
    bi.lParam = reinterpret_cast<LPARAM>(&log);
    bi.pszDisplayName = name;
    LPITEMIDLIST list = SHBrowseForFolder(&bi);
    // A cancelled dialog gives "", which stays distinct from the root, returned as "\".
    if (!list) return L"";
    wchar_t path[MAX_PATH] = {};
    EXPECT_TRUE(SHGetPathFromIDList(list, path));
    LPMALLOC allocator = nullptr;
    EXPECT_EQ(SHGetMalloc(&allocator), S_OK);
    // The caller owns the returned item list and gives it back through the shell's allocator.
    allocator->Free(list);
    return path;
  }

  fs::path root_;
  HeadlessHost host_;
};

// The path comes back in the spelling of the disk, not that of the request, and the display name
// is only its last part. A single status shows that setting the start folder counts as one change.
TEST_F(FolderBrowser, OpensOnTheStartFolderAndReturnsItOnEnter) {
  CallbackLog log;
  log.start = L"\\program files\\TOOLS";  // names match without regard to case
  wchar_t name[MAX_PATH] = L"unchanged";
  EXPECT_EQ(Browse(log, "key 13\n", name), L"\\Program Files\\Tools");
  EXPECT_STREQ(name, L"Tools");
  ASSERT_FALSE(log.messages.empty());
  EXPECT_EQ(log.messages.front(), UINT(BFFM_INITIALIZED));
  EXPECT_EQ(log.titleSeen, L"Choose the installation folder");
  EXPECT_EQ(log.statuses, std::vector<std::wstring>{L"\\Program Files\\Tools"});
}

// Key 40 is down, 39 right and 13 Enter. Four keys add only two statuses to the first one: opening
// a branch with 39 leaves the selection where it was, and Enter just accepts it.
TEST_F(FolderBrowser, CursorKeysMoveTheSelectionAndOpenBranches) {
  CallbackLog log;
  log.start = L"\\Program Files";
  // Down to Storage (Program Files is still closed), open it, down to Maps.
  EXPECT_EQ(Browse(log, "key 40\nkey 39\nkey 40\nkey 13\n"), L"\\Storage\\Maps");
  const std::vector<std::wstring> want{L"\\Program Files", L"\\Storage", L"\\Storage\\Maps"};
  EXPECT_EQ(log.statuses, want);
}

// Cancelling hides what was selected, so a second run with its own log accepts with Enter to
// reveal the root.
TEST_F(FolderBrowser, CancelReturnsNothingAndAMissingStartFolderLeavesTheRootSelected) {
  CallbackLog log;
  log.start = L"\\No Such Folder";
  EXPECT_EQ(Browse(log, "key 27\n"), L"");
  CallbackLog again;
  again.start = L"\\No Such Folder";
  EXPECT_EQ(Browse(again, "key 13\n"), L"\\");
  EXPECT_EQ(again.statuses, std::vector<std::wstring>{L"\\"});
}

// Runs the dialog twice, first to measure and then to tap, so it relies on the tree being laid out
// alike both times. Starting on Temp means that Storage can only be the result of the tap.
TEST_F(FolderBrowser, TappingAFolderSelectsIt) {
  CallbackLog log;
  log.start = L"\\Temp";
  // Find where "Storage" is drawn through the tree's own item rectangles, then tap it.
  struct Probe {
    static int Callback(HWND dialog, UINT message, LPARAM lParam, LPARAM data) {
      auto* log = reinterpret_cast<CallbackLog*>(data);
      if (message == BFFM_INITIALIZED) {
        // Has to come first: it reads the start folder from log->start, which is overwritten below
        // with the tap position, and it brings the tree into the state to be measured.
        BrowseCallback(dialog, message, lParam, data);
        HWND tree = GetDlgItem(dialog, platform::ui::kBrowseTreeId);
        // Walks from the root to its first child, Program Files, and on to the next sibling,
        // Storage.
        HTREEITEM root = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root)));
        item = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
        RECT r{};
        std::memcpy(&r, &item, sizeof item);  // the message takes the item in the rectangle
        // TRUE asks for the rectangle of the item's text alone, so its centre lies on the label.
        SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        // The rectangle is relative to the tree, while the script taps at screen positions.
        ClientToScreen(tree, &p);
        log->start = std::to_wstring(p.x) + L" " + std::to_wstring(p.y);
        return 0;
      }
      return BrowseCallback(dialog, message, lParam, data);
    }
  };
  BROWSEINFO bi{};
  bi.lpfn = &Probe::Callback;
  bi.lParam = reinterpret_cast<LPARAM>(&log);
  // The first run only measures: it is cancelled.
  host_.Script("key 27\n");
  ASSERT_EQ(SHBrowseForFolder(&bi), nullptr);
  // Copying character by character is enough here, as the position consists of plain digits and a
  // space.
  const std::string at(log.start.begin(), log.start.end());
  // Put back because the first run left the tap position here, and the second would otherwise try
  // to select that as a folder.
  log.start = L"\\Temp";
  log.statuses.clear();
  host_.Script("tap " + at + "\nkey 13\n");
  LPITEMIDLIST list = SHBrowseForFolder(&bi);
  ASSERT_NE(list, nullptr);
  wchar_t path[MAX_PATH] = {};
  SHGetPathFromIDList(list, path);
  LPMALLOC allocator = nullptr;
  SHGetMalloc(&allocator);
  allocator->Free(list);
  EXPECT_STREQ(path, L"\\Storage");
}

TEST(FolderBrowserArguments, NullInfoIsRefused) {
  // Clears the last error, so the code checked below must come from this call.
  SetLastError(0);
  EXPECT_EQ(SHBrowseForFolder(nullptr), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

}  // namespace
