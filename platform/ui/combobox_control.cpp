// The drop-down-list combo box: a field showing the selection and an arrow; a tap drops a
// list below it (above when there is no room) that takes the stylus until an item is
// chosen or the tap lands outside, or Enter or Esc closes it (the arrow keys move the
// choice, scrolled into view). Sorted or not, item data, find and select by prefix.
#include <algorithm>
#include <mutex>

#include "ui/item_list.h"

namespace platform::ui {
namespace {

const wchar_t kDropClass[] = L"ComboDropList";
const int kMaxDropRows = 8;

struct ComboState : ControlState {
  ItemList list;
  int current = -1;
  HWND drop = nullptr;
  int dropTop = 0;
  bool pressedSinceOpen = false;  // a tap went down while the list was open
  bool focus = false;
};

ComboState* St(HWND h) { return ControlOf<ComboState>(h); }
bool OwnerDraw(HWND h) { return (StyleOf(h) & CBS_OWNERDRAWFIXED) != 0; }
int RowHeight(HWND h) { return LineHeightOf(h) + 2; }
int DropRows(const ComboState* s) { return std::clamp(static_cast<int>(s->list.items.size()), 1, kMaxDropRows); }

// The dropped list's text: the rows it shows, one a line, the chosen one marked "> ", so
// that whoever reads the window (a screenshot's text twin) reads what the list shows.
void NameDropRows(HWND h) {
  auto* s = St(h);
  if (!s->drop) return;
  std::wstring text;
  const int last = std::min(s->dropTop + DropRows(s), static_cast<int>(s->list.items.size()));
  for (int i = s->dropTop; i < last; ++i) {
    if (!text.empty()) text += L"\n";
    text += (i == s->current ? L"> " : L"") + s->list.items[static_cast<size_t>(i)].text;
  }
  SetWindowText(s->drop, text.c_str());
}

void Select(HWND h, int index) {
  auto* s = St(h);
  for (auto& i : s->list.items) i.selected = false;
  s->current = s->list.Valid(index) ? index : -1;
  if (s->current >= 0) s->list.items[static_cast<size_t>(index)].selected = true;
  InvalidateRect(h, nullptr, TRUE);
  if (s->drop) {
    // The dropped list scrolls the choice into view.
    if (s->current >= 0) s->dropTop = std::clamp(s->dropTop, s->current - DropRows(s) + 1, s->current);
    NameDropRows(h);
    InvalidateRect(s->drop, nullptr, TRUE);
  }
}

void CloseDrop(HWND h, bool chosen) {
  auto* s = St(h);
  if (!s->drop) return;
  HWND drop = s->drop;
  s->drop = nullptr;
  if (GetCapture() == drop) ReleaseCapture();
  DestroyWindow(drop);
  NotifyParent(h, chosen ? CBN_SELENDOK : CBN_SELENDCANCEL);
  NotifyParent(h, CBN_CLOSEUP);
}

void OpenDrop(HWND h) {
  auto* s = St(h);
  if (s->drop || !IsWindowEnabled(h)) return;
  NotifyParent(h, CBN_DROPDOWN);
  RECT r;
  GetWindowRect(h, &r);
  int rows = DropRows(s);
  int height = rows * RowHeight(h) + 2;
  int y = r.bottom;
  if (y + height > GetSystemMetrics(SM_CYSCREEN)) y = std::max(0, static_cast<int>(r.top) - height);
  s->pressedSinceOpen = false;
  s->dropTop = std::clamp(s->current - rows + 1, 0, std::max(0, static_cast<int>(s->list.items.size()) - rows));
  s->drop = CreateWindowEx(WS_EX_TOPMOST, kDropClass, L"", WS_POPUP | WS_BORDER | WS_VISIBLE,
                           r.left, y, r.right - r.left, height, h, nullptr, nullptr, nullptr);
  SetWindowLongPtr(s->drop, GWL_USERDATA, reinterpret_cast<LONG_PTR>(h));
  NameDropRows(h);
  SetCapture(s->drop);
}

LRESULT DropProc(HWND drop, UINT message, WPARAM wParam, LPARAM lParam) {
  auto combo = reinterpret_cast<HWND>(GetWindowLongPtr(drop, GWL_USERDATA));
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(drop, &ps);
      RECT r;
      GetClientRect(drop, &r);
      if (combo && IsWindow(combo)) {
        HBRUSH brush = PrepareColours(combo, dc, WM_CTLCOLORLISTBOX);
        FillRect(dc, &r, brush);
        auto* s = St(combo);
        DrawItemRows(combo, GetParent(combo), dc, r, s->list, s->dropTop, RowHeight(combo),
                     s->current, OwnerDraw(combo), ODT_COMBOBOX);
      }
      EndPaint(drop, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (combo) St(combo)->pressedSinceOpen = true;
      return 0;
    case WM_LBUTTONUP: {
      if (!combo) return 0;
      RECT r;
      GetClientRect(drop, &r);
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      auto* s = St(combo);
      if (!PtInRect(&r, p)) {
        // Lifting the stylus on the field that opened the list leaves the list open; a
        // second tap on the field closes it, as one anywhere else does.
        POINT screen = p;
        ClientToScreen(drop, &screen);
        RECT field;
        GetWindowRect(combo, &field);
        if (!PtInRect(&field, screen) || s->pressedSinceOpen) {
          CloseDrop(combo, false);
          InvalidateRect(combo, nullptr, TRUE);
        }
        return 0;
      }
      int index = s->dropTop + p.y / RowHeight(combo);
      if (!s->list.Valid(index)) return 0;
      bool changed = index != s->current;
      Select(combo, index);
      CloseDrop(combo, true);
      if (changed) NotifyParent(combo, CBN_SELCHANGE);
      return 0;
    }
  }
  return DefWindowProc(drop, message, wParam, lParam);
}

void Paint(HWND h) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT r;
  GetClientRect(h, &r);
  auto* s = St(h);
  HBRUSH brush = PrepareColours(h, dc, WM_CTLCOLOREDIT);
  FillRect(dc, &r, brush);
  FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  int arrowW = std::min<int>(13, r.right / 2);
  RECT arrow{r.right - arrowW, r.top, r.right, r.bottom};
  DrawFrameControl(dc, &arrow, DFC_BUTTON, DFCS_BUTTONPUSH | (s->drop ? DFCS_PUSHED : 0));
  // The arrow: a small filled triangle.
  int cx = (arrow.left + arrow.right) / 2, cy = (arrow.top + arrow.bottom) / 2;
  POINT tri[3] = {{cx - 3, cy - 1}, {cx + 3, cy - 1}, {cx, cy + 2}};
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  Polygon(dc, tri, 3);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  RECT field{r.left + 1, r.top + 1, arrow.left, r.bottom - 1};
  if (s->current >= 0) {
    const ListItem& item = s->list.items[static_cast<size_t>(s->current)];
    if (OwnerDraw(h)) {
      UINT state = (s->focus ? ODS_SELECTED | ODS_FOCUS : 0) | (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
      DRAWITEMSTRUCT dis{ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(h)), static_cast<UINT>(s->current),
                         ODA_DRAWENTIRE, state, h, dc, field, item.data};
      SendMessage(GetParent(h), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    } else {
      COLORREF colour = IsWindowEnabled(h) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
      if (s->focus) {
        FillRect(dc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
        colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
      }
      RECT tr = field;
      tr.left += 2;
      DrawControlText(h, dc, item.text, tr, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, colour);
    }
  }
  EndPaint(h, &ps);
}

}  // namespace

LRESULT ComboBoxProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = &DropProc;
    wc.lpszClassName = kDropClass;
    RegisterClass(&wc);
  });
  auto* s = St(h);
  auto text = [&] { return std::wstring(lParam ? reinterpret_cast<LPCTSTR>(lParam) : L""); };
  int index = static_cast<int>(wParam);
  switch (message) {
    case WM_CREATE: {
      s->list.sorted = (StyleOf(h) & CBS_SORT) != 0;
      // The height in a template includes the dropped list; the field is one row.
      RECT r;
      GetClientRect(h, &r);
      int field = RowHeight(h) + 4;
      if (r.bottom > field) SetWindowPos(h, nullptr, 0, 0, r.right, field, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_PAINT:
      Paint(h);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_DESTROY:
      CloseDrop(h, false);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      s->focus = message == WM_SETFOCUS;
      InvalidateRect(h, nullptr, TRUE);
      NotifyParent(h, message == WM_SETFOCUS ? CBN_SETFOCUS : CBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetFocus(h);
      if (s->drop) CloseDrop(h, false); else OpenDrop(h);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_KEYDOWN: {
      if (s->drop && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        // Enter takes the choice, Esc leaves it as the arrows made it: either closes the
        // list, not the dialog.
        CloseDrop(h, wParam == VK_RETURN);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
      }
      if (wParam != VK_UP && wParam != VK_DOWN) break;
      int n = static_cast<int>(s->list.items.size());
      if (n == 0) return 0;
      int next = std::clamp(s->current + (wParam == VK_UP ? -1 : 1), 0, n - 1);
      if (next != s->current) {
        Select(h, next);
        NotifyParent(h, CBN_SELCHANGE);
      }
      return 0;
    }
    case WM_GETDLGCODE:
      // The arrow keys always; Enter and Esc too while the list is dropped (they close it).
      return s->drop && (wParam == VK_RETURN || wParam == VK_ESCAPE) ? 0x0001 | 0x0004 : 0x0001;
    case CB_SHOWDROPDOWN:
      if (wParam) OpenDrop(h); else CloseDrop(h, false);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return s->drop != nullptr;
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      int at = s->list.InsertKeeping(message == CB_ADDSTRING ? -1 : index, text(), s->current);
      if (at < 0) return CB_ERR;
      InvalidateRect(h, nullptr, TRUE);
      return at;
    }
    case CB_DELETESTRING:
      if (!s->list.RemoveKeeping(index, s->current)) return CB_ERR;
      InvalidateRect(h, nullptr, TRUE);
      return static_cast<LRESULT>(s->list.items.size());
    case CB_RESETCONTENT:
      s->list.items.clear();
      s->current = -1;
      InvalidateRect(h, nullptr, TRUE);
      return 0;  // CB_OKAY
    case CB_GETCOUNT:
      return static_cast<LRESULT>(s->list.items.size());
    case CB_SETCURSEL:
      Select(h, index);
      return s->list.Valid(index) ? index : CB_ERR;
    case CB_GETCURSEL:
      return s->current;
    case CB_GETLBTEXT:
      return s->list.TextOf(index, reinterpret_cast<LPTSTR>(lParam), CB_ERR);
    case CB_GETLBTEXTLEN:
      return s->list.TextLength(index, CB_ERR);
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
      return s->list.Find(index, text(), message == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
      int found = s->list.Find(index, text(), false);
      if (found < 0) return CB_ERR;
      Select(h, found);
      return found;
    }
    case CB_GETITEMDATA:
      return s->list.DataOf(index, CB_ERR);
    case CB_SETITEMDATA:
      return s->list.SetData(index, lParam, CB_ERR);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      std::wstring t = s->current >= 0 ? s->list.items[static_cast<size_t>(s->current)].text : L"";
      if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(t.size());
      auto* out = reinterpret_cast<LPTSTR>(lParam);
      int max = static_cast<int>(wParam);
      if (!out || max <= 0) return 0;
      int n = std::min<int>(static_cast<int>(t.size()), max - 1);
      std::copy_n(t.c_str(), n, out);
      out[n] = 0;
      return n;
    }
  }
  return DefWindowProc(h, message, wParam, lParam);
}

}  // namespace platform::ui
