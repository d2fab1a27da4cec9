// The list view, its header and image lists, driven through their messages and the stylus.
#include <gtest/gtest.h>

#include <algorithm>

#include "gdi/gdi_api.h"
#include "host/headless.h"
#include "recording_window.h"
#include "ui/list_view.h"

namespace {

using platform::host::HeadlessHost;

class ListView : public ::testing::Test {
 protected:
  void SetUp() override {
    windows.hook = [this](HWND, UINT message, WPARAM, LPARAM lParam, bool& handled) -> LRESULT {
      if (message != WM_NOTIFY) return 0;
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      codes.push_back(hdr->code);
      if (hdr->code == LVN_ITEMCHANGING) {
        handled = true;
        return reinterpret_cast<NMLISTVIEW*>(lParam)->iItem == vetoRow;
      }
      if (hdr->code == LVN_COLUMNCLICK) clickedColumn = reinterpret_cast<NMLISTVIEW*>(lParam)->iSubItem;
      if (hdr->code == LVN_GETDISPINFO) {
        auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
        if (info->item.mask & LVIF_TEXT)
          swprintf(info->item.pszText, static_cast<size_t>(info->item.cchTextMax), L"TP%03d/%d", info->item.iItem, info->item.iSubItem);
      }
      if (hdr->code == LVN_ODFINDITEM) {
        handled = true;
        auto* find = reinterpret_cast<NMLVFINDITEM*>(lParam);
        lastFindStart = find->iStart;
        return find->lvfi.psz && std::wstring(find->lvfi.psz) == L"TP04" ? 42 : -1;
      }
      if (hdr->code == NM_CUSTOMDRAW) {
        handled = true;
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) return CDRF_NOTIFYSUBITEMDRAW;
        if (cd->nmcd.dwDrawStage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM) && cd->iSubItem == 1) cd->clrTextBk = RGB(224, 224, 255);
        return CDRF_DODEFAULT;
      }
      return 0;
    };
  }
  HWND Make(DWORD style, int w = 200, int h = 150) {
    HWND list = CreateWindow(WC_LISTVIEW, L"", style | LVS_REPORT | WS_CHILD | WS_VISIBLE, 0, 0, w, h, parent,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(100)), nullptr, nullptr);
    AddColumn(list, 0, L"Name", 80, LVCFMT_LEFT);
    AddColumn(list, 1, L"Dist", 60, LVCFMT_RIGHT);
    return list;
  }
  static void AddColumn(HWND list, int index, LPCTSTR title, int width, int fmt) {
    LVCOLUMN c{LVCF_TEXT | LVCF_WIDTH | LVCF_FMT, fmt, width, const_cast<LPTSTR>(title), 0, 0, 0, 0};
    SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&c));
  }
  static int AddRow(HWND list, LPCTSTR text, LPARAM data, LPCTSTR sub = nullptr, int image = -1) {
    LVITEM item{LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE, 1 << 20, 0, 0, 0, const_cast<LPTSTR>(text), 0, image, data, 0};
    int row = static_cast<int>(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
    if (sub) {
      LVITEM s{LVIF_TEXT, row, 1, 0, 0, const_cast<LPTSTR>(sub), 0, 0, 0, 0};
      SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&s));
    }
    return row;
  }
  static std::wstring Text(HWND list, int row, int sub) {
    wchar_t buffer[64] = L"?";
    LVITEM item{LVIF_TEXT, row, sub, 0, 0, buffer, 64, 0, 0, 0};
    SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return buffer;
  }
  static LPARAM Data(HWND list, int row) {
    LVITEM item{LVIF_PARAM, row, 0, 0, 0, nullptr, 0, 0, -7, 0};
    return SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)) ? item.lParam : -7;
  }
  static int Selected(HWND list) { return static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)); }
  // Client point of the middle of a row's cell in column 0.
  POINT RowPoint(HWND list, int row) {
    RECT r{LVIR_LABEL, 0, 0, 0};
    SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    return POINT{r.left + 5, (r.top + r.bottom) / 2};
  }

  // What the hook records outlives the windows, which notify as they go.
  std::vector<UINT> codes;
  int vetoRow = -2;
  int clickedColumn = -1;
  int lastFindStart = -9;
  HeadlessHost host;
  RecordingWindows windows;
  HWND parent = windows.Top(0, 0, 240, 320);
};

TEST_F(ListView, RowsKeepTextsDataAndOrderThroughSortInsertAndDelete) {
  HWND list = Make(0);
  AddRow(list, L"Charlie", 3, L"30");
  AddRow(list, L"alpha", 1, L"10");
  AddRow(list, L"Bravo", 2, L"20");
  EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 3);
  SendMessage(list, LVM_SETSELECTIONMARK, 0, 0);  // on Charlie
  auto byData = [](LPARAM a, LPARAM b, LPARAM descending) -> int {
    return static_cast<int>(descending ? b - a : a - b);
  };
  ASSERT_TRUE(SendMessage(list, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(+byData)));
  EXPECT_EQ(Text(list, 0, 0), L"alpha");
  EXPECT_EQ(Text(list, 2, 1), L"30");
  EXPECT_EQ(SendMessage(list, LVM_GETSELECTIONMARK, 0, 0), 2) << "the mark travels with its row";
  SendMessage(list, LVM_SORTITEMS, 1, reinterpret_cast<LPARAM>(+byData));
  EXPECT_EQ(Data(list, 0), 3);
  EXPECT_TRUE(SendMessage(list, LVM_DELETEITEM, 1, 0));
  EXPECT_EQ(Text(list, 1, 0), L"alpha");
  LVFINDINFO find{LVFI_PARAM, nullptr, 1, {}, 0};
  EXPECT_EQ(SendMessage(list, LVM_FINDITEM, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 1);
  LVFINDINFO prefix{LVFI_PARTIAL | LVFI_STRING, L"ALP", 0, {}, 0};
  EXPECT_EQ(SendMessage(list, LVM_FINDITEM, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&prefix)), 1);
}

TEST_F(ListView, BadRowColumnAndImageListAreRefusedWithTheErrorValue) {
  HWND list = Make(0);
  AddRow(list, L"Only", 5);
  EXPECT_EQ(Data(list, 1), -7);
  EXPECT_EQ(Data(list, -1), -7);
  LVITEM item{LVIF_TEXT, 3, 0, 0, 0, const_cast<LPTSTR>(L"x"), 0, 0, 0, 0};
  EXPECT_FALSE(SendMessage(list, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_FALSE(SendMessage(list, LVM_SETITEMTEXT, 3, reinterpret_cast<LPARAM>(&item)));
  EXPECT_FALSE(SendMessage(list, LVM_DELETEITEM, 7, 0));
  EXPECT_FALSE(SendMessage(list, LVM_ENSUREVISIBLE, 9, 0));
  LVITEM state{LVIF_STATE, 0, 0, LVIS_SELECTED, LVIS_SELECTED, nullptr, 0, 0, 0, 0};
  EXPECT_FALSE(SendMessage(list, LVM_SETITEMSTATE, 4, reinterpret_cast<LPARAM>(&state)));
  RECT r{LVIR_BOUNDS, 0, 0, 0};
  EXPECT_FALSE(SendMessage(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r)));
  EXPECT_EQ(Text(list, 5, 0), L"?");
  LVITEM negative{LVIF_TEXT, -1, 0, 0, 0, const_cast<LPTSTR>(L"x"), 0, 0, 0, 0};
  EXPECT_EQ(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&negative)), -1);
  LVCOLUMN c{LVCF_WIDTH, 0, 10, nullptr, 0, 0, 0, 0};
  EXPECT_FALSE(SendMessage(list, LVM_SETCOLUMN, 5, reinterpret_cast<LPARAM>(&c)));
  EXPECT_FALSE(SendMessage(list, LVM_DELETECOLUMN, 2, 0));
  // A handle that names no image list leaves the rows without images, and they still draw.
  SendMessage(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(reinterpret_cast<HIMAGELIST>(0x1234)));
  EXPECT_EQ(SendMessage(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0), 0);
  UpdateWindow(list);
  EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 1);
}

TEST_F(ListView, TapSelectsTheRowAndAVetoedChangeKeepsTheOldSelection) {
  HWND list = Make(LVS_SINGLESEL | LVS_SHOWSELALWAYS);
  SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
  for (int i = 0; i < 4; ++i) AddRow(list, L"Row", i);
  POINT p = RowPoint(list, 2);
  host.Tap(p.x, p.y);
  host.RunPending();
  EXPECT_EQ(Selected(list), 2);
  EXPECT_EQ(SendMessage(list, LVM_GETSELECTIONMARK, 0, 0), 2);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), LVN_ITEMCHANGED), 1);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), NM_CLICK), 1);
  vetoRow = 2;  // the selected row refuses to let go
  p = RowPoint(list, 0);
  host.Tap(p.x, p.y);
  host.RunPending();
  EXPECT_EQ(Selected(list), 2);
  EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
  vetoRow = -2;
  host.Key(VK_DOWN);
  host.RunPending();
  EXPECT_EQ(Selected(list), 3);
  codes.clear();
  host.Tap(p.x, p.y);
  host.Tap(p.x, p.y);  // the second tap at once is a double tap
  host.RunPending();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), NM_DBLCLK), 1);
}

TEST_F(ListView, HeaderTapBecomesAColumnClick) {
  HWND list = Make(0);
  HWND header = reinterpret_cast<HWND>(SendMessage(list, LVM_GETHEADER, 0, 0));
  ASSERT_NE(header, nullptr);
  RECT r{};
  ASSERT_TRUE(SendMessage(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)));
  EXPECT_EQ(r.right - r.left, 60);
  host.Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  host.RunPending();
  EXPECT_EQ(clickedColumn, 1);
  EXPECT_FALSE(SendMessage(header, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r)));
}

TEST_F(ListView, OwnerDataAsksForTextsAndFinds) {
  HWND list = Make(LVS_OWNERDATA);
  EXPECT_TRUE(SendMessage(list, LVM_SETITEMCOUNT, 5000, 0));
  EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 5000);
  EXPECT_EQ(Text(list, 4321, 0), L"TP4321/0");
  EXPECT_EQ(Text(list, 5000, 0), L"?");
  LVFINDINFO find{LVFI_STRING | LVFI_PARTIAL, L"TP04", 0, {}, 0};
  EXPECT_EQ(SendMessage(list, LVM_FINDITEM, 9, reinterpret_cast<LPARAM>(&find)), 42);
  EXPECT_EQ(lastFindStart, 10);
  LVITEM state{LVIF_STATE, 0, 0, LVIS_SELECTED, LVIS_SELECTED, nullptr, 0, 0, 0, 0};
  SendMessage(list, LVM_SETITEMSTATE, 4999, reinterpret_cast<LPARAM>(&state));
  EXPECT_EQ(Selected(list), 4999);
  EXPECT_TRUE(SendMessage(list, LVM_ENSUREVISIBLE, 4999, FALSE));
  EXPECT_GT(SendMessage(list, LVM_GETTOPINDEX, 0, 0), 4900);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), LVN_ITEMCHANGING), 0) << "owner data does not ask";
  SendMessage(list, LVM_SETITEMCOUNT, 10, 0);
  EXPECT_EQ(Selected(list), -1);
}

TEST_F(ListView, CustomDrawTintsOneColumnAndImagesKeepTheirMask) {
  HWND list = Make(LVS_SHOWSELALWAYS);
  // Two 4 x 4 images: red with a magenta (transparent) corner, then blue.
  HDC screen = GetDC(nullptr);
  HBITMAP bits = CreateCompatibleBitmap(screen, 8, 4);
  HDC mem = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(mem, bits);
  RECT a{0, 0, 4, 4}, b{4, 0, 8, 4};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(mem, &a, red);
  FillRect(mem, &b, blue);
  SetPixel(mem, 0, 0, RGB(255, 0, 255));
  SelectObject(mem, old);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  HIMAGELIST images = ImageList_Create(4, 4, ILC_MASK | ILC_COLOR24, 2, 2);
  EXPECT_EQ(ImageList_AddMasked(images, bits, RGB(255, 0, 255)), 0);
  EXPECT_EQ(ImageList_GetImageCount(images), 2);
  SendMessage(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
  AddRow(list, L"Red", 1, L"x", 0);
  AddRow(list, L"Blue", 2, L"y", 1);
  UpdateWindow(list);
  RECT icon{LVIR_ICON, 0, 0, 0};
  SendMessage(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&icon));
  RECT cell{LVIR_BOUNDS, 1, 0, 0};
  cell.top = 1;
  SendMessage(list, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&cell));
  HDC dc = GetDC(list);
  const int iy = icon.top + (icon.bottom - icon.top - 4) / 2;
  EXPECT_EQ(GetPixel(dc, icon.left + 2, iy + 2), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, icon.left + 1, iy), GetSysColor(COLOR_WINDOW)) << "masked corner shows the background";
  EXPECT_EQ(GetPixel(dc, cell.right - 2, cell.top + 1), RGB(224, 224, 255));
  ReleaseDC(list, dc);
  EXPECT_FALSE(ImageList_Draw(images, 2, dc, 0, 0, ILD_NORMAL));
  DestroyWindow(list);
  ImageList_Destroy(images);
  DeleteObject(bits);
  DeleteObject(red);
  DeleteObject(blue);
}

}  // namespace
