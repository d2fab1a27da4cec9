// The tree view. Items live in a table under handles that are never reused, so a stale
// handle is refused rather than taken for another item. Rows are the expanded part of the
// tree, top down; each shows an expand button (when the item has or may have children),
// its image and its text.
#include <algorithm>
#include <map>
#include <vector>

#include "ui/control_common.h"
#include "ui/tree_view.h"

namespace platform::ui {
namespace {

const int kIndent = 14;
const int kScrollWidth = 13;

struct TreeNode {
  HTREEITEM parent = nullptr;  // null for a top-level item
  std::vector<HTREEITEM> children;
  std::wstring text;
  bool textCallback = false;
  int image = 0;
  int selectedImage = 0;
  int cChildren = 0;
  LPARAM param = 0;
  UINT state = 0;
};

struct TreeState : ControlState {
  std::map<HTREEITEM, TreeNode> nodes;
  std::vector<HTREEITEM> roots;
  ULONG_PTR nextHandle = 1;
  HTREEITEM selected = nullptr;
  HIMAGELIST images = nullptr;
  int top = 0;
  int rowHeight = 0;
  bool focus = false;
};

TreeState* St(HWND h) {
  auto* s = ControlOf<TreeState>(h);
  if (s->rowHeight == 0) s->rowHeight = LineHeightOf(h) + 3;
  return s;
}

TreeNode* Node(TreeState* s, HTREEITEM item) {
  auto it = s->nodes.find(item);
  return it == s->nodes.end() ? nullptr : &it->second;
}

std::vector<HTREEITEM>& Siblings(TreeState* s, HTREEITEM parent) {
  return parent ? s->nodes[parent].children : s->roots;
}

LRESULT Notify(HWND h, NMHDR& hdr) {
  HWND parent = GetParent(h);
  return parent ? SendMessage(parent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr)) : 0;
}

TVITEM ItemRecord(TreeState* s, HTREEITEM item) {
  TVITEM r{};
  if (TreeNode* n = Node(s, item)) {
    r.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    r.hItem = item;
    r.state = n->state;
    r.lParam = n->param;
  }
  return r;
}

NMTVDISPINFO AskDisplayInfo(HWND h, HTREEITEM item, UINT mask, wchar_t* buffer, int size) {
  auto* s = St(h);
  NMTVDISPINFO info{};
  info.hdr = NMHDR{h, static_cast<UINT_PTR>(GetDlgCtrlID(h)), TVN_GETDISPINFO};
  info.item = ItemRecord(s, item);
  info.item.mask = mask | TVIF_HANDLE | TVIF_PARAM;
  info.item.pszText = buffer;
  info.item.cchTextMax = size;
  if (size > 0) buffer[0] = L'\0';
  Notify(h, info.hdr);
  return info;
}

std::wstring TextOfItem(HWND h, HTREEITEM item) {
  TreeNode* n = Node(St(h), item);
  if (!n) return std::wstring();
  if (!n->textCallback) return n->text;
  wchar_t buffer[260];
  NMTVDISPINFO info = AskDisplayInfo(h, item, TVIF_TEXT, buffer, 260);
  buffer[259] = L'\0';
  return info.item.pszText && info.item.pszText != LPSTR_TEXTCALLBACK ? std::wstring(info.item.pszText) : std::wstring();
}

int ImageOfItem(HWND h, HTREEITEM item, bool selected) {
  TreeNode* n = Node(St(h), item);
  if (!n) return -1;
  const int image = selected ? n->selectedImage : n->image;
  if (image != I_IMAGECALLBACK) return image;
  wchar_t buffer[4];
  NMTVDISPINFO info = AskDisplayInfo(h, item, selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE, buffer, 4);
  return selected ? info.item.iSelectedImage : info.item.iImage;
}

// Whether the item shows an expand button: it has children, or says it may have some.
bool HasChildren(HWND h, HTREEITEM item) {
  TreeNode* n = Node(St(h), item);
  if (!n) return false;
  if (!n->children.empty()) return true;
  if (n->cChildren != I_CHILDRENCALLBACK) return n->cChildren > 0;
  wchar_t buffer[4];
  return AskDisplayInfo(h, item, TVIF_CHILDREN, buffer, 4).item.cChildren != 0;
}

int Depth(TreeState* s, HTREEITEM item) {
  int d = 0;
  for (TreeNode* n = Node(s, item); n && n->parent; n = Node(s, n->parent)) ++d;
  return d;
}

void VisibleItems(TreeState* s, const std::vector<HTREEITEM>& level, std::vector<HTREEITEM>& out) {
  for (HTREEITEM item : level) {
    out.push_back(item);
    TreeNode& n = s->nodes[item];
    if (n.state & TVIS_EXPANDED) VisibleItems(s, n.children, out);
  }
}

std::vector<HTREEITEM> Rows(HWND h) {
  auto* s = St(h);
  std::vector<HTREEITEM> rows;
  VisibleItems(s, s->roots, rows);
  return rows;
}

int VisibleRows(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  return std::max(1, static_cast<int>(r.bottom) / St(h)->rowHeight);
}

bool HasScrollBar(HWND h) { return static_cast<int>(Rows(h).size()) > VisibleRows(h); }

void ClampTop(HWND h) {
  auto* s = St(h);
  s->top = std::clamp(s->top, 0, std::max(0, static_cast<int>(Rows(h).size()) - VisibleRows(h)));
}

int RowOf(HWND h, HTREEITEM item) {
  auto rows = Rows(h);
  auto it = std::find(rows.begin(), rows.end(), item);
  return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

// x where the item's image (or text, without images) starts.
int ContentLeft(HWND h, HTREEITEM item) {
  auto* s = St(h);
  int levels = Depth(s, item);
  if (StyleOf(h) & (TVS_LINESATROOT)) ++levels;
  return 2 + levels * kIndent;
}

bool ItemRect(HWND h, HTREEITEM item, bool textOnly, RECT& out) {
  auto* s = St(h);
  const int row = RowOf(h, item);
  if (row < 0) return false;
  RECT client;
  GetClientRect(h, &client);
  const int y = (row - s->top) * s->rowHeight;
  if (!textOnly) {
    out = RECT{0, y, client.right, y + s->rowHeight};
    return true;
  }
  int left = ContentLeft(h, item);
  int cx = 0, cy = 0;
  if (ImageList_GetIconSize(s->images, &cx, &cy)) left += cx + 3;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, FontOf(h));
  std::wstring text = TextOfItem(h, item);
  SIZE size{};
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  DeleteDC(dc);
  out = RECT{left, y, left + size.cx + 4, y + s->rowHeight};
  return true;
}

void EnsureVisible(HWND h, HTREEITEM item) {
  auto* s = St(h);
  // Expand the ancestors first.
  for (TreeNode* n = Node(s, item); n && n->parent; n = Node(s, n->parent)) s->nodes[n->parent].state |= TVIS_EXPANDED;
  const int row = RowOf(h, item);
  if (row < 0) return;
  if (row < s->top) s->top = row;
  if (row >= s->top + VisibleRows(h)) s->top = row - VisibleRows(h) + 1;
  ClampTop(h);
  InvalidateRect(h, nullptr, TRUE);
}

BOOL Expand(HWND h, HTREEITEM item, UINT code) {
  auto* s = St(h);
  TreeNode* n = Node(s, item);
  if (!n) return FALSE;
  code &= TVE_TOGGLE;
  if (code == TVE_TOGGLE) code = (n->state & TVIS_EXPANDED) ? TVE_COLLAPSE : TVE_EXPAND;
  if (code != TVE_EXPAND && code != TVE_COLLAPSE) return FALSE;
  const bool expand = code == TVE_EXPAND;
  if (expand == ((n->state & TVIS_EXPANDED) != 0)) return TRUE;
  NMTREEVIEW nm{};
  nm.hdr = NMHDR{h, static_cast<UINT_PTR>(GetDlgCtrlID(h)), TVN_ITEMEXPANDING};
  nm.action = code;
  nm.itemNew = ItemRecord(s, item);
  if (Notify(h, nm.hdr)) return FALSE;
  n = Node(s, item);  // the parent may have added or removed items
  if (!n) return FALSE;
  if (expand) n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  else n->state &= ~TVIS_EXPANDED;
  // A collapsed branch cannot hold the selection.
  if (!expand && s->selected) {
    for (TreeNode* p = Node(s, s->selected); p && p->parent; p = Node(s, p->parent))
      if (p->parent == item) {
        s->nodes[s->selected].state &= ~TVIS_SELECTED;
        s->selected = item;
        n->state |= TVIS_SELECTED;
        break;
      }
  }
  ClampTop(h);
  InvalidateRect(h, nullptr, TRUE);
  nm.hdr.code = TVN_ITEMEXPANDED;
  nm.itemNew = ItemRecord(s, item);
  Notify(h, nm.hdr);
  return TRUE;
}

BOOL Select(HWND h, HTREEITEM item, UINT action) {
  auto* s = St(h);
  if (item && !Node(s, item)) return FALSE;
  if (item == s->selected) return TRUE;
  NMTREEVIEW nm{};
  nm.hdr = NMHDR{h, static_cast<UINT_PTR>(GetDlgCtrlID(h)), TVN_SELCHANGING};
  nm.action = action;
  nm.itemOld = ItemRecord(s, s->selected);
  nm.itemNew = ItemRecord(s, item);
  if (Notify(h, nm.hdr)) return FALSE;
  if (TreeNode* old = Node(s, s->selected)) old->state &= ~TVIS_SELECTED;
  s->selected = Node(s, item) ? item : nullptr;
  if (s->selected) {
    s->nodes[s->selected].state |= TVIS_SELECTED;
    EnsureVisible(h, s->selected);
  }
  InvalidateRect(h, nullptr, TRUE);
  nm.hdr.code = TVN_SELCHANGED;
  nm.itemNew = ItemRecord(s, s->selected);
  Notify(h, nm.hdr);
  return TRUE;
}

void StoreItem(TreeNode& n, const TVITEM& item) {
  if (item.mask & TVIF_TEXT) {
    n.textCallback = item.pszText == LPSTR_TEXTCALLBACK;
    n.text = n.textCallback || !item.pszText ? std::wstring() : std::wstring(item.pszText);
  }
  if (item.mask & TVIF_IMAGE) n.image = item.iImage;
  if (item.mask & TVIF_SELECTEDIMAGE) n.selectedImage = item.iSelectedImage;
  if (item.mask & TVIF_CHILDREN) n.cChildren = item.cChildren;
  if (item.mask & TVIF_PARAM) n.param = item.lParam;
  if (item.mask & TVIF_STATE)
    n.state = (n.state & ~(item.stateMask & ~TVIS_SELECTED)) | (item.state & item.stateMask & ~TVIS_SELECTED);
}

HTREEITEM Insert(HWND h, const TVINSERTSTRUCT* in) {
  auto* s = St(h);
  if (!in) return nullptr;
  HTREEITEM parent = in->hParent == TVI_ROOT || !in->hParent ? nullptr : in->hParent;
  if (parent && !Node(s, parent)) return nullptr;
  TreeNode n;
  n.parent = parent;
  StoreItem(n, in->item);
  auto handle = reinterpret_cast<HTREEITEM>(s->nextHandle++);
  std::wstring text = n.text;
  s->nodes[handle] = std::move(n);
  auto& level = Siblings(s, parent);
  auto at = level.end();
  if (in->hInsertAfter == TVI_FIRST) {
    at = level.begin();
  } else if (in->hInsertAfter == TVI_SORT) {
    at = std::find_if(level.begin(), level.end(), [&](HTREEITEM other) { return s->nodes[other].text > text; });
  } else if (in->hInsertAfter != TVI_LAST && in->hInsertAfter) {
    auto after = std::find(level.begin(), level.end(), in->hInsertAfter);
    if (after != level.end()) at = after + 1;
  }
  level.insert(at, handle);
  InvalidateRect(h, nullptr, TRUE);
  return handle;
}

void DeleteBranch(HWND h, HTREEITEM item) {
  auto* s = St(h);
  TreeNode* n = Node(s, item);
  if (!n) return;
  for (HTREEITEM child : std::vector<HTREEITEM>(n->children)) DeleteBranch(h, child);
  NMTREEVIEW nm{};
  nm.hdr = NMHDR{h, static_cast<UINT_PTR>(GetDlgCtrlID(h)), TVN_DELETEITEM};
  nm.itemOld = ItemRecord(s, item);
  Notify(h, nm.hdr);
  n = Node(s, item);
  if (!n) return;
  auto& level = Siblings(s, n->parent);
  level.erase(std::remove(level.begin(), level.end(), item), level.end());
  s->nodes.erase(item);
}

BOOL Delete(HWND h, HTREEITEM item) {
  auto* s = St(h);
  const bool all = item == TVI_ROOT || !item;
  if (!all && !Node(s, item)) return FALSE;
  // Losing the selected item leaves no selection, which the parent hears of.
  bool lostSelection = false;
  for (HTREEITEM p = s->selected; p && !lostSelection; p = Node(s, p) ? Node(s, p)->parent : nullptr)
    lostSelection = all || p == item;
  if (lostSelection) Select(h, nullptr, TVC_UNKNOWN);
  if (all) {
    for (HTREEITEM root : std::vector<HTREEITEM>(s->roots)) DeleteBranch(h, root);
  } else {
    DeleteBranch(h, item);
  }
  ClampTop(h);
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

HTREEITEM Next(HWND h, UINT code, HTREEITEM item) {
  auto* s = St(h);
  TreeNode* n = Node(s, item);
  switch (code) {
    case TVGN_ROOT: return s->roots.empty() ? nullptr : s->roots.front();
    case TVGN_CARET: return s->selected;
    case TVGN_FIRSTVISIBLE: {
      auto rows = Rows(h);
      return s->top < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(s->top)] : nullptr;
    }
    case TVGN_PARENT: return n ? n->parent : nullptr;
    case TVGN_CHILD:
      if (!item || item == TVI_ROOT) return s->roots.empty() ? nullptr : s->roots.front();
      return n && !n->children.empty() ? n->children.front() : nullptr;
    case TVGN_NEXT:
    case TVGN_PREVIOUS: {
      if (!n) return nullptr;
      auto& level = Siblings(s, n->parent);
      auto it = std::find(level.begin(), level.end(), item);
      if (code == TVGN_NEXT) return it + 1 < level.end() ? *(it + 1) : nullptr;
      return it > level.begin() ? *(it - 1) : nullptr;
    }
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
      auto rows = Rows(h);
      const int row = RowOf(h, item);
      if (row < 0) return nullptr;
      const int other = row + (code == TVGN_NEXTVISIBLE ? 1 : -1);
      return other >= 0 && other < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(other)] : nullptr;
    }
  }
  return nullptr;
}

HTREEITEM HitTest(HWND h, POINT p, UINT& flags) {
  auto* s = St(h);
  flags = TVHT_NOWHERE;
  auto rows = Rows(h);
  const int row = s->top + p.y / s->rowHeight;
  if (p.y < 0 || row >= static_cast<int>(rows.size())) return nullptr;
  HTREEITEM item = rows[static_cast<size_t>(row)];
  const int left = ContentLeft(h, item);
  int cx = 0, cy = 0;
  const bool images = ImageList_GetIconSize(s->images, &cx, &cy);
  RECT text{};
  ItemRect(h, item, true, text);
  if (p.x < left - kIndent) flags = TVHT_ONITEMINDENT;
  else if (p.x < left) flags = HasChildren(h, item) && (StyleOf(h) & TVS_HASBUTTONS) ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
  else if (images && p.x < left + cx + 3) flags = TVHT_ONITEMICON;
  else if (p.x < text.right) flags = TVHT_ONITEMLABEL;
  else flags = TVHT_ONITEMRIGHT;
  return item;
}

void DrawButton(HDC dc, int x, int y, bool expanded) {
  RECT box{x, y, x + 9, y + 9};
  FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
  FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x + 2, y + 4, nullptr);
  LineTo(dc, x + 7, y + 4);
  if (!expanded) {
    MoveToEx(dc, x + 4, y + 2, nullptr);
    LineTo(dc, x + 4, y + 7);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

void Paint(HWND h) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  auto* s = St(h);
  RECT client;
  GetClientRect(h, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  const bool bar = HasScrollBar(h);
  RECT area = client;
  if (bar) area.right -= kScrollWidth;
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  auto rows = Rows(h);
  int cx = 0, cy = 0;
  const bool images = ImageList_GetIconSize(s->images, &cx, &cy);
  const bool showSel = s->focus || (StyleOf(h) & TVS_SHOWSELALWAYS);
  for (int row = s->top, y = 0; row < static_cast<int>(rows.size()) && y < area.bottom; ++row, y += s->rowHeight) {
    HTREEITEM item = rows[static_cast<size_t>(row)];
    TreeNode& n = s->nodes[item];
    int x = ContentLeft(h, item);
    const bool rootButton = Depth(s, item) > 0 || (StyleOf(h) & TVS_LINESATROOT);
    if ((StyleOf(h) & TVS_HASBUTTONS) && rootButton && HasChildren(h, item))
      DrawButton(dc, x - kIndent + 2, y + (s->rowHeight - 9) / 2, (n.state & TVIS_EXPANDED) != 0);
    const bool selected = item == s->selected;
    if (images) {
      const int image = ImageOfItem(h, item, selected);
      if (image >= 0) ImageList_Draw(s->images, image, dc, x, y + (s->rowHeight - cy) / 2, ILD_TRANSPARENT);
    }
    RECT text{};
    ItemRect(h, item, true, text);
    if (selected && showSel) {
      HBRUSH hl = GetSysColorBrush(COLOR_HIGHLIGHT);
      FillRect(dc, &text, hl);
    }
    RECT t{text.left + 2, text.top, text.right, text.bottom};
    DrawControlText(h, dc, TextOfItem(h, item), t, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
                    selected && showSel ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT));
    if (selected && s->focus) DrawFocusRect(dc, &text);
  }
  SelectClipRgn(dc, nullptr);
  if (bar) {
    RECT sb{area.right, 0, client.right, client.bottom};
    FillRect(dc, &sb, GetSysColorBrush(COLOR_SCROLLBAR));
    const int n = static_cast<int>(rows.size());
    const int thumbH = std::max(8, static_cast<int>(client.bottom) * VisibleRows(h) / std::max(n, 1));
    const int span = std::max(1, n - VisibleRows(h));
    const int thumbY = (client.bottom - thumbH) * s->top / span;
    RECT thumb{sb.left + 1, thumbY, sb.right - 1, thumbY + thumbH};
    DrawFrameControl(dc, &thumb, DFC_BUTTON, DFCS_BUTTONPUSH);
  }
  EndPaint(h, &ps);
}

void Tap(HWND h, POINT p, bool dbl) {
  auto* s = St(h);
  RECT client;
  GetClientRect(h, &client);
  if (HasScrollBar(h) && p.x >= client.right - kScrollWidth) {
    s->top += p.y < client.bottom / 2 ? -VisibleRows(h) : VisibleRows(h);
    ClampTop(h);
    InvalidateRect(h, nullptr, TRUE);
    return;
  }
  UINT flags = 0;
  HTREEITEM item = HitTest(h, p, flags);
  NMHDR click{h, static_cast<UINT_PTR>(GetDlgCtrlID(h)), static_cast<UINT>(dbl ? NM_DBLCLK : NM_CLICK)};
  if (Notify(h, click)) return;
  if (!item) return;
  if (flags & TVHT_ONITEMBUTTON) {
    Expand(h, item, TVE_TOGGLE);
    return;
  }
  if (dbl) Expand(h, item, TVE_TOGGLE);
  else if (flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT)) Select(h, item, TVC_BYMOUSE);
}

void Key(HWND h, WPARAM key) {
  auto* s = St(h);
  auto rows = Rows(h);
  if (rows.empty()) return;
  const int row = RowOf(h, s->selected);
  HTREEITEM target = nullptr;
  switch (key) {
    case VK_UP: target = rows[static_cast<size_t>(std::max(0, row - 1))]; break;
    case VK_DOWN: target = rows[static_cast<size_t>(std::min(static_cast<int>(rows.size()) - 1, row + 1))]; break;
    case VK_HOME: target = rows.front(); break;
    case VK_END: target = rows.back(); break;
    case VK_RIGHT:
      if (s->selected) {
        if (!(s->nodes[s->selected].state & TVIS_EXPANDED)) Expand(h, s->selected, TVE_EXPAND);
        else if (!s->nodes[s->selected].children.empty()) target = s->nodes[s->selected].children.front();
      }
      break;
    case VK_LEFT:
      if (s->selected) {
        if (s->nodes[s->selected].state & TVIS_EXPANDED) Expand(h, s->selected, TVE_COLLAPSE);
        else target = s->nodes[s->selected].parent;
      }
      break;
  }
  if (target) Select(h, target, TVC_BYKEYBOARD);
}

}  // namespace

LRESULT TreeViewProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETFONT) return DefWindowProc(h, message, wParam, lParam);
  auto* s = St(h);
  switch (message) {
    case WM_SETFONT:
      DefWindowProc(h, message, wParam, lParam);
      s->rowHeight = 0;
      St(h);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_PAINT:
      Paint(h);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      ClampTop(h);
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      s->focus = message == WM_SETFOCUS;
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(h);
      Tap(h, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, false);
      return 0;
    case WM_LBUTTONDBLCLK:
      Tap(h, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, true);
      return 0;
    case WM_KEYDOWN:
      Key(h, wParam);
      return 0;
    case WM_GETDLGCODE:
      return 0x0001;
    case WM_DESTROY:
      Delete(h, TVI_ROOT);
      break;
    case TVM_INSERTITEM:
      return reinterpret_cast<LRESULT>(Insert(h, reinterpret_cast<const TVINSERTSTRUCT*>(lParam)));
    case TVM_DELETEITEM:
      return Delete(h, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_EXPAND:
      return Expand(h, reinterpret_cast<HTREEITEM>(lParam), static_cast<UINT>(wParam));
    case TVM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return FALSE;
      HTREEITEM item = *reinterpret_cast<HTREEITEM*>(r);
      if (!Node(s, item)) return FALSE;
      return ItemRect(h, item, wParam != 0, *r);
    }
    case TVM_GETCOUNT:
      return static_cast<LRESULT>(s->nodes.size());
    case TVM_GETVISIBLECOUNT:
      return VisibleRows(h);
    case TVM_SETIMAGELIST: {
      if (wParam != TVSIL_NORMAL) return 0;
      HIMAGELIST old = s->images;
      auto list = reinterpret_cast<HIMAGELIST>(lParam);
      s->images = IsImageList(list) ? list : nullptr;
      int cx = 0, cy = 0;
      s->rowHeight = std::max(LineHeightOf(h) + 3, ImageList_GetIconSize(s->images, &cx, &cy) ? cy + 1 : 0);
      InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETIMAGELIST:
      return wParam == TVSIL_NORMAL ? reinterpret_cast<LRESULT>(s->images) : 0;
    case TVM_GETNEXTITEM:
      return reinterpret_cast<LRESULT>(Next(h, static_cast<UINT>(wParam), reinterpret_cast<HTREEITEM>(lParam)));
    case TVM_SELECTITEM:
      if (wParam != TVGN_CARET) return FALSE;
      return Select(h, reinterpret_cast<HTREEITEM>(lParam), TVC_UNKNOWN);
    case TVM_ENSUREVISIBLE:
      if (!Node(s, reinterpret_cast<HTREEITEM>(lParam))) return FALSE;
      EnsureVisible(h, reinterpret_cast<HTREEITEM>(lParam));
      return TRUE;
    case TVM_HITTEST: {
      auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
      if (!info) return 0;
      info->hItem = HitTest(h, info->pt, info->flags);
      return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_GETITEM: {
      auto* item = reinterpret_cast<TVITEM*>(lParam);
      TreeNode* n = item ? Node(s, item->hItem) : nullptr;
      if (!n) return FALSE;
      if ((item->mask & TVIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        std::wstring text = TextOfItem(h, item->hItem);
        const size_t k = std::min(text.size(), static_cast<size_t>(item->cchTextMax - 1));
        std::copy_n(text.begin(), k, item->pszText);
        item->pszText[k] = L'\0';
      }
      if (item->mask & TVIF_IMAGE) item->iImage = n->image;
      if (item->mask & TVIF_SELECTEDIMAGE) item->iSelectedImage = n->selectedImage;
      if (item->mask & TVIF_CHILDREN) item->cChildren = n->cChildren;
      if (item->mask & TVIF_PARAM) item->lParam = n->param;
      if (item->mask & TVIF_STATE) item->state = n->state & item->stateMask;
      return TRUE;
    }
    case TVM_SETITEM: {
      auto* item = reinterpret_cast<const TVITEM*>(lParam);
      TreeNode* n = item ? Node(s, item->hItem) : nullptr;
      if (!n) return FALSE;
      StoreItem(*n, *item);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
  }
  return DefWindowProc(h, message, wParam, lParam);
}

}  // namespace platform::ui
