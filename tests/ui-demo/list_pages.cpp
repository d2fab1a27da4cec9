// Demo pages: a report list view with masked images, right-aligned columns, full-row
// selection and a header whose first item is owner-drawn with a sort mark; a tree view with
// images, children given on demand and one branch opened.
#include "list_pages.h"

#include <memory>

namespace {

// The ids also tell the two pages apart: InitListPage looks up both in the dialog and fills the
// control it finds, so a page needs one of them in its template to be filled at all.
enum { IDC_LIST = 1700, IDC_TREE = 1800 };

DialogItemTemplate Control(LPCTSTR cls, int id, DWORD style, short x, short y, short cx, short cy) {
  return DialogItemTemplate{cls, L"", id, static_cast<DWORD>(style | WS_VISIBLE | WS_TABSTOP), x, y, cx, cy};
}

// Centred below the control: on the pages 86 units wide, (86 - 36) / 2 = 25 is left on each side,
// and y 95 clears the list or tree, which ends at 90.
DialogItemTemplate Ok() {
  return DialogItemTemplate{WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 25, 95, 36, 12};
}

// The owner-drawn header item: title and an upward triangle for the ascending sort.
class CSortMarkHeader : public CHeaderCtrl {
 public:
  // Reached only for header items that carry HDF_OWNERDRAW, which FillList sets on column 0; the
  // other two titles are left to the control's own drawing.
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    CDC* dc = CDC::FromHandle(dis->hDC);
    CRect r(dis->rcItem);
    dc->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
    // Starts out empty so that a failed GetItem draws no text rather than stray memory; the 64
    // passed in `hi` has to stay the size of this buffer.
    wchar_t text[64] = L"";
    HDITEM hi{HDI_TEXT, 0, text, nullptr, 64, 0, 0, 0, 0};
    GetItem(static_cast<int>(dis->itemID), &hi);
    // The title gives up 14 pixels on the right. The mark runs from right - 11 to right - 5, so
    // even a long title ends 3 pixels before it.
    CRect t(r.left + 4, r.top, r.right - 14, r.bottom);
    dc->SetBkMode(TRANSPARENT);
    dc->DrawText(text, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    const int x = r.right - 11, y = r.top + 4, b = r.bottom - 5;
    CPen light(PS_SOLID, 1, GetSysColor(COLOR_3DHILIGHT)), dark(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
    // LineTo goes on from where the last line ended, so the pen can change halfway: dark up the
    // left side, then light down the right side and back along the base. With x = 81, y = 4 and b
    // = 15 the corners are (81,15), (84,4) and (87,15).
    CPen* old = dc->SelectObject(&dark);
    dc->MoveTo(x, b);
    dc->LineTo(x + 3, y);
    dc->SelectObject(&light);
    dc->LineTo(x + 6, b);
    dc->LineTo(x, b);
    // The pens are destroyed when the method returns, and a GDI object must not be selected in a
    // device context by then.
    dc->SelectObject(old);
  }
};

// 12 x 12 pictures side by side: a runway circle, a green field, a mountain; light grey is
// transparent.
void PaintImages(CBitmap& bitmap, CDC& screen) {
  // Made from the screen, not from `mem`: a new memory context holds a monochrome bitmap, and one
  // compatible with that would lose the colours.
  bitmap.CreateCompatibleBitmap(&screen, 36, 12);
  CDC mem;
  mem.CreateCompatibleDC(&screen);
  CBitmap* old = mem.SelectObject(&bitmap);
  // This grey must stay the same as the mask colour InitListPage hands to the image list, or the
  // ground around the shapes becomes visible.
  mem.FillSolidRect(0, 0, 36, 12, RGB(192, 192, 192));
  CBrush blue(RGB(0, 0, 200)), green(RGB(0, 160, 0)), brown(RGB(140, 90, 40));
  CBrush* oldBrush = mem.SelectObject(&blue);
  mem.Ellipse(1, 1, 11, 11);
  mem.FillSolidRect(5, 0, 2, 12, RGB(255, 255, 255));
  mem.SelectObject(&green);
  mem.Rectangle(13, 3, 23, 10);
  mem.SelectObject(&brown);
  POINT hill[] = {{24, 11}, {29, 2}, {35, 11}};
  mem.Polygon(hill, 3);
  mem.SelectObject(oldBrush);
  // Frees the bitmap from `mem` before InitListPage adds it to the image list; a bitmap can be
  // selected in only one context at a time.
  mem.SelectObject(old);
}

// Has to outlive the functions that fill it: the subclassed windows send their messages to these
// objects, and the controls draw from `images` without a copy of their own.
struct PageState {
  CImageList images;
  CBitmap bitmap;
  CListCtrl list;
  CTreeCtrl tree;
  CSortMarkHeader header;
};

void FillList(CDialog* dialog, PageState& st) {
  st.list.SubclassWindow(::GetDlgItem(dialog->m_hWnd, IDC_LIST));
  st.list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  st.list.SetImageList(&st.images, LVSIL_SMALL);
  st.list.InsertColumn(0, L"Name", LVCFMT_LEFT, 92);
  st.list.InsertColumn(1, L"km", LVCFMT_RIGHT, 50);
  st.list.InsertColumn(2, L"H [m]", LVCFMT_RIGHT, 60);
  struct Row {
    const wchar_t* name;
    const wchar_t* km;
    const wchar_t* h;
    int image;
  } rows[] = {{L"Ammerbach", L"12.4", L"612", 0}, {L"Brandwiese", L"18.0", L"540", 1}, {L"Hochgrat", L"25.7", L"1834", 2},
              {L"Kempten", L"31.2", L"695", 0},   {L"Lechfeld", L"40.9", L"556", 1},   {L"Zugspitze", L"55.3", L"2962", 2}};
  int n = 0;
  for (const Row& r : rows) {
    // The row number that comes back, not `n`, addresses the other columns, so the texts would
    // still land in the right row if the list placed the item elsewhere.
    int row = st.list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, n, r.name, 0, 0, r.image, n);
    st.list.SetItemText(row, 1, r.km);
    st.list.SetItemText(row, 2, r.h);
    ++n;
  }
  st.list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // The header can be changed only now that the columns exist. Its own object takes over the
  // window, so that the DrawItem override is the one called.
  if (CHeaderCtrl* h = st.list.GetHeaderCtrl()) {
    st.header.SubclassWindow(h->m_hWnd);
    HDITEM hi{HDI_FORMAT, 0, nullptr, nullptr, 0, 0, 0, 0, 0};
    // Reads the format first and adds one flag to it, so the alignment and text flags set by
    // InsertColumn are kept.
    st.header.GetItem(0, &hi);
    hi.fmt |= HDF_OWNERDRAW;
    st.header.SetItem(0, &hi);
  }
}

void FillTree(CDialog* dialog, PageState& st) {
  st.tree.SubclassWindow(::GetDlgItem(dialog->m_hWnd, IDC_TREE));
  st.tree.SetImageList(&st.images, TVSIL_NORMAL);
  HTREEITEM root = st.tree.InsertItem(L"\\", 0, 0);
  HTREEITEM data = st.tree.InsertItem(L"qv_Data", 1, 1, root);
  st.tree.InsertItem(L"Maps", 2, 2, data);
  st.tree.InsertItem(L"Tasks", 1, 1, data);
  st.tree.InsertItem(L"qv_Prog", 1, 1, root);
  // With I_CHILDRENCALLBACK the tree stores no child count for this item but asks its parent
  // window through TVN_GETDISPINFO when it needs to know whether to show a button.
  TVINSERTSTRUCT card{root, TVI_LAST, TVITEM{TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN, nullptr, 0, 0,
                                             const_cast<LPTSTR>(L"Storage Card"), 0, 2, 2, I_CHILDRENCALLBACK, 0}};
  st.tree.InsertItem(&card);
  // Expanding comes after the inserts, because an item without children has nothing to open.
  st.tree.Expand(root, TVE_EXPAND);
  st.tree.Expand(data, TVE_EXPAND);
  st.tree.SelectItem(data);
}

}  // namespace

std::vector<std::pair<const char*, DialogTemplate>> ListPages() {
  const DWORD page = WS_POPUP | WS_VISIBLE;
  return {{"listview", {page, 0, 0, 86, 110, L"List view", {
               Control(WC_LISTVIEW, IDC_LIST, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER, 0, 0, 86, 90),
               Ok()}}},
          {"treeview", {page, 0, 0, 86, 110, L"Tree view", {
               Control(WC_TREEVIEW, IDC_TREE, TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER, 0, 0, 86, 90),
               Ok()}}}};
}

void InitListPage(CDialog* dialog) {
  HWND list = ::GetDlgItem(dialog->m_hWnd, IDC_LIST);
  HWND tree = ::GetDlgItem(dialog->m_hWnd, IDC_TREE);
  if (!list && !tree) return;
  // One set of controls per page run; the page's own objects die with the run.
  static std::unique_ptr<PageState> st;
  // Held in a static because the dialog goes on using the controls after this function returns;
  // the next list or tree page replaces the set.
  st = std::make_unique<PageState>();
  CClientDC screen(dialog);
  PaintImages(st->bitmap, screen);
  st->images.Create(12, 12, ILC_MASK | ILC_COLOR24, 3, 1);
  // The 36 pixel strip is cut into three images of 12, numbered 0 to 2 from the left; these are
  // the image numbers the rows and tree items use.
  st->images.Add(&st->bitmap, RGB(192, 192, 192));
  if (list) FillList(dialog, *st);
  if (tree) FillTree(dialog, *st);
}
