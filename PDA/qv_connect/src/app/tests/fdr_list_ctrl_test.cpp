// The program's list control: sort by the tapped column's text, the reversing second tap,
// lists that refuse to sort, column widths that outlive the dialog, and the selection and
// item-data helpers; the combo box's prefix search.
#include <gtest/gtest.h>

#include "PDA/qv_connect/src/app/fdr_list_ctrl.h"
#include "PDA/qv_connect/src/common/ini_store.h"
#include "host/headless.h"
#include "PDA/qv_connect/src/common/tests/qv_test_device.h"
#include "ui/dialog.h"

namespace {

constexpr int kList = 1026;
constexpr int kCombo = 1001;

class FdrListCtrlTest : public qvtest::DeviceFolderTest {
 protected:
  void SetUp() override {
    DeviceFolderTest::SetUp();
    OpenGlobalIni(L"\\qv_Prog\\qv_conn.ini.txt");
    ASSERT_TRUE(dialog_.CreateIndirect(&kTemplate, nullptr));
  }
  void TearDown() override {
    if (dialog_.m_hWnd) dialog_.DestroyWindow();
    CloseGlobalIni();
    DeviceFolderTest::TearDown();
  }
  // Routes as the "Select route" list shows them.
  void FillRoutes(CFDRListCtrl& list) {
    list.InsertColumn(L"Length", 5);
    list.InsertColumn(L"Name", 6);
    const wchar_t* rows[][2] = {{L"9.5 km", L"beta"}, {L"10.0 km", L"Alpha"}, {L"12.0 km", L"gamma"}};
    int id = 1;
    for (auto& row : rows) {
      const int r = list.AddItem(row[0], id++);
      list.SetItemText(r, 1, row[1]);
    }
  }
  std::vector<std::wstring> Column(CFDRListCtrl& list, int column) {
    std::vector<std::wstring> texts;
    for (int r = 0; r < list.GetItemCount(); ++r) texts.push_back(list.GetItemText(r, column).Str());
    return texts;
  }
  static inline const DialogTemplate kTemplate{
      WS_POPUP | WS_VISIBLE,
      0,
      0,
      86,
      100,
      L"Select route",
      {{WC_LISTVIEW, L"", kList, WS_VISIBLE | WS_BORDER | LVS_REPORT, 2, 2, 82, 70},
       {WC_COMBOBOX, L"", kCombo, WS_VISIBLE | CBS_DROPDOWNLIST, 2, 76, 82, 40}}};
  platform::host::HeadlessHost host_;
  CDialog dialog_;
};

TEST_F(FdrListCtrlTest, HeaderTapsSortByTextAndASecondTapReverses) {
  CFDRListCtrl list(0, 2, true);
  ASSERT_TRUE(list.Attach(kList, &dialog_));
  FillRoutes(list);
  ASSERT_TRUE(list.OnColumnClick(0));
  // Texts are compared, not numbers: "10.0 km" comes before "9.5 km".
  EXPECT_EQ(Column(list, 0), (std::vector<std::wstring>{L"10.0 km", L"12.0 km", L"9.5 km"}));
  EXPECT_EQ(list.Header().GetSortColumn(), 0);
  EXPECT_TRUE(list.Header().IsSortAscending());
  list.OnColumnClick(1);
  EXPECT_EQ(Column(list, 1), (std::vector<std::wstring>{L"Alpha", L"beta", L"gamma"}));  // case ignored
  list.OnColumnClick(1);
  EXPECT_EQ(Column(list, 1), (std::vector<std::wstring>{L"gamma", L"beta", L"Alpha"}));
  EXPECT_FALSE(list.Header().IsSortAscending());
  // The item data travel with their rows.
  EXPECT_EQ(list.GetItemData(0), 3u);
  dialog_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  host_.Screenshot("qv_list_sorted.png");
}

TEST_F(FdrListCtrlTest, AListWithoutTheSortHeaderKeepsItsOrder) {
  CFDRListCtrl list(0, 3, false);
  ASSERT_TRUE(list.Attach(kList, &dialog_));
  FillRoutes(list);
  EXPECT_FALSE(list.OnColumnClick(1));
  EXPECT_EQ(Column(list, 1), (std::vector<std::wstring>{L"beta", L"Alpha", L"gamma"}));
}

TEST_F(FdrListCtrlTest, AColumnWidthTheUserGaveComesBackInTheNextDialog) {
  {
    CFDRListCtrl list(0, 2, true);
    ASSERT_TRUE(list.Attach(kList, &dialog_));
    FillRoutes(list);
    list.SetColumnWidth(0, 120);
    dialog_.DestroyWindow();  // the widths are stored as the list goes
  }
  int stored = 0;
  ASSERT_TRUE(GetGlobalIni()->GetInt(L"view_params", L"fview2_colum_0", stored));
  EXPECT_EQ(stored, 120);

  ASSERT_TRUE(dialog_.CreateIndirect(&kTemplate, nullptr));
  CFDRListCtrl again(0, 2, true);
  ASSERT_TRUE(again.Attach(kList, &dialog_));
  FillRoutes(again);
  EXPECT_EQ(again.GetColumnWidth(0), 120);
  EXPECT_EQ(again.GetColumnWidth(1), again.GetStringWidth(L"MMMMMM"));  // never stored: "M" count

  CFDRListCtrl unkept(0, 0, false);  // view number 0: nothing is stored
  unkept.SaveColumnWidths();
  EXPECT_FALSE(GetGlobalIni()->GetInt(L"view_params", L"fview0_colum_0", stored));
}

TEST_F(FdrListCtrlTest, SelectionHelpers) {
  CFDRListCtrl list(0, 0, false);
  ASSERT_TRUE(list.Attach(kList, &dialog_));
  FillRoutes(list);
  EXPECT_EQ(list.GetFirstSelected(), -1);
  EXPECT_EQ(list.GetFirstSelectedData(), -1);
  list.SelectItem(-1, true);
  EXPECT_EQ(list.GetSelectedCount(), 0u);
  list.SelectByData(3, true);
  list.SelectByData(1, true);
  std::vector<int> data;
  EXPECT_EQ(list.GetSelectedData(data), 2);
  EXPECT_EQ(data, (std::vector<int>{1, 3}));  // top to bottom
  EXPECT_EQ(list.FindItemByData(99), -1);
  list.SelectByData(99, true);  // no such row: nothing changes
  EXPECT_EQ(list.GetSelectedCount(), 2u);
}

TEST_F(FdrListCtrlTest, ComboPrefixSearchStartsAfterTheFirstRow) {
  CDataComboBox combo;
  ASSERT_TRUE(combo.SubclassDlgItem(kCombo, &dialog_));
  combo.AddItem(L"Pocket turnpoints", 0);
  combo.AddItem(L"SeeYou", 1);
  combo.AddItem(L"Pocket two", 2);
  EXPECT_EQ(combo.SelectText(L"pocket"), 2);
  EXPECT_EQ(combo.GetSelectedData(), 2);
  EXPECT_EQ(combo.SelectText(L"none"), 0);
  EXPECT_EQ(combo.SelectText(L"see"), 1);
  EXPECT_EQ(combo.GetSelectedText(), CString(L"SeeYou"));
  EXPECT_EQ(combo.FindItemData(7), -1);
  combo.RemoveAll();
  EXPECT_EQ(combo.GetCount(), 0);
  combo.UnsubclassWindow();
}

}  // namespace
