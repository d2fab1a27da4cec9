// The tree view with children on demand, and tooltips.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/headless.h"
#include "recording_window.h"
#include "ui/tooltip.h"
#include "ui/tree_view.h"

namespace {

using platform::host::HeadlessHost;

class TreeView : public ::testing::Test {
 protected:
  void SetUp() override {
    windows.hook = [this](HWND, UINT message, WPARAM, LPARAM lParam, bool& handled) -> LRESULT {
      if (message != WM_NOTIFY) return 0;
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      if (hdr->code == TVN_GETDISPINFO) {
        auto* info = reinterpret_cast<NMTVDISPINFO*>(lParam);
        if (info->item.mask & TVIF_CHILDREN) info->item.cChildren = info->item.lParam != 0;
      } else if (hdr->code == TVN_ITEMEXPANDING) {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(lParam);
        ++expandings;
        if (nm->action == TVE_EXPAND && nm->itemNew.lParam == -1) AddChild(nm->itemNew.hItem, L"Sub", 0);
      } else if (hdr->code == TVN_SELCHANGED) {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(lParam);
        selections.push_back(nm->itemNew.hItem);
        actions.push_back(nm->action);
      }
      handled = true;
      return 0;
    };
    tree = CreateWindow(WC_TREEVIEW, L"", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                        0, 0, 200, 200, parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(7)), nullptr, nullptr);
  }
  HTREEITEM AddChild(HTREEITEM parentItem, LPCTSTR text, LPARAM data) {
    TVINSERTSTRUCT in{parentItem, TVI_LAST,
                      TVITEM{TVIF_TEXT | TVIF_CHILDREN | TVIF_PARAM, nullptr, 0, 0, const_cast<LPTSTR>(text), 0, 0, 0,
                             I_CHILDRENCALLBACK, data}};
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&in)));
  }
  RECT Rect(HTREEITEM item, bool textOnly) {
    // The message takes the item in the rectangle's first bytes.
    RECT r{};
    std::memcpy(&r, &item, sizeof item);
    return SendMessage(tree, TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(&r)) ? r : RECT{-1, -1, -1, -1};
  }
  HTREEITEM Next(HTREEITEM item, UINT code) {
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
  }

  int expandings = 0;
  std::vector<HTREEITEM> selections;
  std::vector<UINT> actions;
  HeadlessHost host;
  RecordingWindows windows;
  HWND parent = windows.Top(0, 0, 240, 320);
  HWND tree = nullptr;
};

TEST_F(TreeView, ChildrenComeOnDemandAndTheSelectionIsReported) {
  HTREEITEM root = AddChild(TVI_ROOT, L"\\", -1);
  HTREEITEM empty = AddChild(TVI_ROOT, L"Empty", 0);
  // Tapping the root's button asks for its children.
  RECT r = Rect(root, true);
  host.Tap(r.left - 8, (r.top + r.bottom) / 2);
  host.RunPending();
  EXPECT_EQ(expandings, 1);
  HTREEITEM sub = Next(root, TVGN_CHILD);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(Next(sub, TVGN_PARENT), root);
  EXPECT_EQ(Next(root, TVGN_NEXTVISIBLE), sub);
  EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 3);
  // The empty folder (data 0) says it has no children: its button area is no button.
  RECT e = Rect(empty, true);
  host.Tap(e.left - 8, (e.top + e.bottom) / 2);
  host.RunPending();
  EXPECT_EQ(expandings, 1);
  RECT s = Rect(sub, true);
  host.Tap(s.left + 3, (s.top + s.bottom) / 2);
  host.RunPending();
  ASSERT_EQ(selections.size(), 1u);
  EXPECT_EQ(selections[0], sub);
  EXPECT_EQ(actions[0], static_cast<UINT>(TVC_BYMOUSE));
  EXPECT_EQ(Next(nullptr, TVGN_CARET), sub);
  // Collapsing the root pulls the selection up to it; deleting it leaves none.
  EXPECT_TRUE(SendMessage(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(root)));
  EXPECT_EQ(Next(nullptr, TVGN_CARET), root);
  EXPECT_TRUE(SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(root)));
  EXPECT_EQ(selections.back(), nullptr);
  EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 1);
}

TEST_F(TreeView, StaleOrMissingItemsAreRefused) {
  HTREEITEM a = AddChild(TVI_ROOT, L"A", 0);
  SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(a));
  EXPECT_FALSE(SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(a)));
  EXPECT_FALSE(SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a)));
  EXPECT_FALSE(SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(a)));
  EXPECT_EQ(Rect(a, false).left, -1);
  EXPECT_EQ(AddChild(a, L"orphan", 0), nullptr);
  // A dead image list counts as none; the tree still draws.
  SendMessage(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(reinterpret_cast<HIMAGELIST>(0x99)));
  EXPECT_EQ(SendMessage(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0), 0);
  AddChild(TVI_ROOT, L"B", 0);
  UpdateWindow(tree);
}

TEST_F(TreeView, TooltipShowsAfterTheStylusRestsAndHidesOnATap) {
  HWND button = windows.Child(parent, 9, 20, 220, 80, 30);
  HWND tip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, L"", WS_POPUP, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);
  SendMessage(tip, TTM_SETMAXTIPWIDTH, 0, 400);
  TOOLINFO ti{sizeof(TOOLINFO), TTF_IDISHWND, parent, reinterpret_cast<UINT_PTR>(button), {}, nullptr,
              const_cast<LPTSTR>(L"Send the task to the recorder"), 0};
  ASSERT_TRUE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
  EXPECT_FALSE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti))) << "one entry per tool";
  MSG move{button, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10), 0, {}};
  SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
  host.RunPending();
  EXPECT_FALSE(IsWindowVisible(tip));
  host.Wait(600);
  host.RunPending();
  EXPECT_TRUE(IsWindowVisible(tip));
  MSG down{button, WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10), 0, {}};
  SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&down));
  EXPECT_FALSE(IsWindowVisible(tip));
  DestroyWindow(tip);
}

}  // namespace
