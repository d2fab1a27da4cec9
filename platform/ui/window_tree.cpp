// Window classes, creation and destruction, the tree and the window's properties.
#include <algorithm>
#include <atomic>
#include <cwctype>

#include "kernel/path_namespace.h"
#include "kernel/thread_api.h"
#include "ui/window_impl.h"
#include "ui/window_sight.h"

namespace platform::ui {
namespace {

// CreateWindowEx copies these values into the window, so unregistering a class leaves its existing
// windows working.
struct ClassEntry {
  WNDPROC proc = nullptr;
  HBRUSH background = nullptr;
  UINT style = 0;
};

struct Tree {
  std::recursive_mutex lock;
  std::map<HWND, std::unique_ptr<Window>> windows;
  std::vector<HWND> topLevel;
  std::map<std::wstring, ClassEntry> classes;  // upper-cased names
  // Raised by 4 before use, so the first window gets 0x1004. Numbers are not handed out again
  // after a window is destroyed, and they start well above the desktop's 0x10.
  std::uintptr_t nextHandle = 0x1000;
};

Tree& TheTree() {
  static Tree* tree = new Tree;  // outlives static destructors of windows' owners
  return *tree;
}

// Registration and lookup both go through this, which makes class names match whatever their case;
// null becomes the empty name.
std::wstring Upper(LPCTSTR s) {
  std::wstring out = s ? s : L"";
  for (auto& c : out) c = static_cast<wchar_t>(std::towupper(c));
  return out;
}

// Focus, capture and the active window. The native system keeps them per queue; the
// programs here have one UI thread, and the host's input arrives on other threads.
std::atomic<HWND> tFocus{nullptr};
std::atomic<HWND> tActive{nullptr};
std::atomic<HWND> gCapture{nullptr};
std::atomic<HWND> gForeground{nullptr};

// A handle with no entry in the table: FindLocked gives null for it, and CreateWindowEx turns it
// into "no parent".
const HWND kDesktop = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x10));

// Lists a window before its children, and stops at a hidden one, so a visible child of a hidden
// window is left out with it.
void CollectLocked(HWND hwnd, std::vector<HWND>& out) {
  Window* w = FindLocked(hwnd);
  if (!w || !(w->style & WS_VISIBLE)) return;
  out.push_back(hwnd);
  for (HWND c : w->children) CollectLocked(c, out);
}

}  // namespace

// Recursive because functions that hold it call others that take it again, as ScreenRectOf and
// ClientScreenRectOf do with each other.
std::recursive_mutex& TreeLock() { return TheTree().lock; }

// The pointer is good only while the lock is held: DestroyWindow on another thread frees the
// Window. Code that sends messages should keep the handle and look it up again afterwards.
Window* FindLocked(HWND hwnd) {
  auto& t = TheTree();
  auto it = t.windows.find(hwnd);
  return it == t.windows.end() ? nullptr : it->second.get();
}

std::vector<HWND>& TopLevelLocked() { return TheTree().topLevel; }

// Climbs parents, not owners, so an owned dialog is its own top-level window. An unknown handle
// gives null.
HWND TopLevelOf(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  Window* w = FindLocked(hwnd);
  while (w && w->parent) {
    hwnd = w->parent;
    w = FindLocked(hwnd);
  }
  return w ? hwnd : nullptr;
}

int BorderOf(DWORD style, DWORD exStyle) {
  if (exStyle & WS_EX_CLIENTEDGE) return 2;
  if (style & (WS_BORDER | WS_DLGFRAME)) return 1;
  return 0;
}

// WS_CAPTION consists of two bits, and the comparison asks for both: a window with WS_BORDER alone
// has no caption.
int CaptionHeightOf(DWORD style, bool topLevel, bool desktop) {
  constexpr int kDesktopCaptionHeight = 18;
  return topLevel && desktop && (style & WS_CAPTION) == WS_CAPTION ? kDesktopCaptionHeight : 0;
}

int CaptionHeightFor(DWORD style, bool topLevel) {
  return CaptionHeightOf(style, topLevel, platform::ProcessNamespace() == platform::PathNamespace::Desktop);
}

RECT ScreenRectOf(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  Window* w = FindLocked(hwnd);
  if (!w) return RECT{};
  RECT r = w->rect;
  if (w->parent) {
    // A child's rectangle counts from its parent's client area, so the two functions call each
    // other up the tree. A desktop window at (10, 20) with a one-pixel border and a caption has
    // its client area at (11, 39); a child at (5, 5) in it lies at (16, 44) on the screen.
    RECT p = ClientScreenRectOf(w->parent);
    OffsetRect(&r, p.left, p.top);
  }
  return r;
}

RECT ClientScreenRectOf(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  Window* w = FindLocked(hwnd);
  if (!w) return RECT{};
  RECT r = ScreenRectOf(hwnd);
  int b = BorderOf(w->style, w->exStyle);
  InflateRect(&r, -b, -b);
  r.top += CaptionHeightOf(w->style, w->parent == nullptr, w->desktop);
  // A window smaller than its frame would come out inverted: one pixel wide with a border of 1
  // gives a width of -1, which becomes 0 here.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

namespace {

// A top-level window (with its children, unless `topLevelOnly`), then the windows it owns
// of the same layer (and theirs): an owned window always paints above its owner,
// whichever of the two was raised last.
void CollectOwnedLocked(HWND hwnd, bool topmost, bool topLevelOnly, std::vector<HWND>& out, int depth) {
  if (!topLevelOnly) {
    CollectLocked(hwnd, out);
  } else if (Window* w = FindLocked(hwnd); w && (w->style & WS_VISIBLE)) {
    out.push_back(hwnd);
  }
  // Bounds the recursion whatever the owner links look like. A window at the limit is still
  // listed, but the windows it owns are not.
  if (depth > 32) return;
  for (HWND h : TheTree().topLevel) {
    Window* w = FindLocked(h);
    if (w && h != hwnd && w->owner == hwnd && w->topmost == topmost)
      CollectOwnedLocked(h, topmost, topLevelOnly, out, depth + 1);
  }
}

// Walks the layers and starts from windows whose owner does not already bring them in. With D
// owned by M and the list D, X, M (bottom to top), D is passed over, X is listed, then M followed
// by D: the order is X, M, D.
void OrderLocked(bool topLevelOnly, std::vector<HWND>& out) {
  out.clear();
  const auto& top = TheTree().topLevel;
  // Topmost windows paint after (above) the others.
  for (int pass = 0; pass < 2; ++pass)
    for (HWND h : top) {
      Window* w = FindLocked(h);
      if (!w || w->topmost != (pass == 1)) continue;
      Window* owner = w->owner ? FindLocked(w->owner) : nullptr;
      // An owner in the other layer does not count. A topmost box owned by an ordinary window
      // would otherwise be listed by neither pass, since CollectOwnedLocked follows owned windows
      // of the same layer alone.
      const bool ownerInLayer = owner && owner->topmost == w->topmost &&
                                std::find(top.begin(), top.end(), w->owner) != top.end();
      if (!ownerInLayer) CollectOwnedLocked(h, w->topmost, topLevelOnly, out, 0);
    }
}

}  // namespace

void PaintOrderLocked(std::vector<HWND>& out) { OrderLocked(false, out); }

void TopLevelPaintOrderLocked(std::vector<HWND>& out) { OrderLocked(true, out); }

// Does not look at visibility, so a hidden window that is marked invalid also makes this true.
bool AnyInvalidLocked(std::thread::id thread) {
  for (const auto& [hwnd, w] : TheTree().windows)
    if (w->invalid && w->thread == thread) return true;
  return false;
}

// The window and all its ancestors must have WS_VISIBLE. The loop ends because a null parent is
// not in the table.
bool IsVisibleLocked(HWND hwnd) {
  for (Window* w = FindLocked(hwnd); w; w = FindLocked(w->parent))
    if (!(w->style & WS_VISIBLE)) return false;
  // An unknown handle skips the loop altogether and must not pass for visible.
  return FindLocked(hwnd) != nullptr;
}

// A disabled child window takes no stylus input: a point over it (or over a window inside
// it) belongs to what lies below, its parent in the end. A disabled top-level window still
// owns its area (a tap there is refused, not passed through to the window behind).
static bool InsideDisabledChildLocked(HWND hwnd) {
  for (Window* w = FindLocked(hwnd); w && (w->style & WS_CHILD); w = FindLocked(w->parent))
    if (w->style & WS_DISABLED) return true;
  return false;
}

}  // namespace platform::ui

using namespace platform::ui;

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
  auto& t = TheTree();
  std::lock_guard<std::recursive_mutex> lock(t.lock);
  auto name = Upper(wc->lpszClassName);
  // A second registration of a name fails and leaves the first in force.
  if (t.classes.count(name)) return 0;
  t.classes[name] = ClassEntry{wc->lpfnWndProc, wc->hbrBackground, wc->style};
  // The first class gives 0xC001. Window creation looks classes up by name, not by this number,
  // which mainly tells success from the 0 of a failure.
  return static_cast<ATOM>(0xC000 + t.classes.size());
}

BOOL UnregisterClass(LPCTSTR className, HINSTANCE) {
  auto& t = TheTree();
  std::lock_guard<std::recursive_mutex> lock(t.lock);
  return t.classes.erase(Upper(className)) ? TRUE : FALSE;
}

HWND CreateWindowEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x,
                    int y, int width, int height, HWND parent, HMENU menuOrId,
                    HINSTANCE instance, LPVOID param) {
  // Has to come before the class lookup, so that the very first window can already be of a
  // built-in class.
  RegisterControlClasses();
  auto& t = TheTree();
  HWND hwnd;
  {
    std::lock_guard<std::recursive_mutex> lock(t.lock);
    auto cls = t.classes.find(Upper(className));
    if (cls == t.classes.end()) return nullptr;
    // Done before the checks below: the desktop as parent gives a plain top-level window, but
    // together with WS_CHILD it fails for want of a parent.
    if (parent == kDesktop) parent = nullptr;
    if (parent && !FindLocked(parent)) return nullptr;
    if ((style & WS_CHILD) && !parent) return nullptr;
    auto w = std::make_unique<Window>();
    t.nextHandle += 4;
    hwnd = reinterpret_cast<HWND>(t.nextHandle);
    w->hwnd = hwnd;
    w->className = className;
    w->proc = cls->second.proc;
    w->background = cls->second.background;
    w->classStyle = cls->second.style;
    w->style = style;
    w->exStyle = exStyle;
    w->thread = std::this_thread::get_id();
    w->text = windowName ? windowName : L"";
    if (x == CW_USEDEFAULT) x = 0;
    if (y == CW_USEDEFAULT) y = 0;
    if (width == CW_USEDEFAULT) width = GetSystemMetrics(SM_CXSCREEN);
    if (height == CW_USEDEFAULT) height = GetSystemMetrics(SM_CYSCREEN);
    // A negative size becomes zero, so the stored rectangle is not inverted: x 10 with width -5
    // gives left and right both 10.
    w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    w->topmost = (exStyle & WS_EX_TOPMOST) != 0;
    w->desktop = platform::ProcessNamespace() == platform::PathNamespace::Desktop;
    // For a child, the menu argument carries its control id. A new window goes to the end of its
    // list, which is the top among its siblings.
    if (style & WS_CHILD) {
      w->parent = parent;
      w->id = static_cast<int>(reinterpret_cast<std::intptr_t>(menuOrId));
      FindLocked(parent)->children.push_back(hwnd);
    } else {
      // A top-level window belongs to the top-level ancestor of the window given.
      HWND owner = parent;
      while (owner && FindLocked(owner)->parent) owner = FindLocked(owner)->parent;
      w->owner = owner;
      t.topLevel.push_back(hwnd);
    }
    t.windows[hwnd] = std::move(w);
  }
  // The window is in the table and the lock released by now, so the procedure can use the handle
  // and create children during WM_CREATE. CW_USEDEFAULT was replaced in the parameters themselves,
  // so the procedure sees the resolved position and size.
  CREATESTRUCT cs{param, instance, menuOrId, parent, height, width, y, x,
                  static_cast<LONG>(style), windowName, className, exStyle};
  // A procedure that refuses creation still receives WM_DESTROY and WM_NCDESTROY, because the
  // window is taken down the usual way.
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (style & WS_VISIBLE) InvalidateRect(hwnd, nullptr, TRUE);
  return hwnd;
}

HWND CreateWindow(LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId,
                        instance, param);
}

// Goes in a fixed order: owned windows, WM_DESTROY, children, WM_NCDESTROY, then removal from the
// table. The window stays in the table during both messages, so its procedure can still read its
// text, longs and control state.
BOOL DestroyWindow(HWND hwnd) {
  std::vector<HWND> children;
  std::vector<HWND> owned;
  RECT screen;
  bool visible;
  HWND owner;
  {
    std::lock_guard<std::recursive_mutex> lock(TreeLock());
    Window* w = FindLocked(hwnd);
    // The flag stops a procedure that calls DestroyWindow again from within WM_DESTROY from
    // starting the whole sequence anew.
    if (!w || w->destroying) return FALSE;
    w->destroying = true;
    owner = w->owner;
    // A copy, because each child's destruction erases it from the parent's own list while the loop
    // below runs.
    children = w->children;
    for (auto& [h, other] : TheTree().windows)
      if (other->owner == hwnd) owned.push_back(h);
    // Visibility and screen rectangle are taken now; once the window has left the table neither
    // can be worked out, and the area it uncovers could not be repainted.
    visible = IsVisibleLocked(hwnd);
  }
  screen = ScreenRectOf(hwnd);
  for (HWND h : owned) DestroyWindow(h);
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  for (HWND c : children) DestroyWindow(c);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  ForgetWindowMessages(hwnd);
  ForgetHotKeys(hwnd);
  ForgetMouseTracking(hwnd);
  ForgetWhatWindowDrew(hwnd);
  {
    std::lock_guard<std::recursive_mutex> lock(TreeLock());
    Window* w = FindLocked(hwnd);
    if (w) {
      if (w->parent) {
        if (Window* p = FindLocked(w->parent)) std::erase(p->children, hwnd);
      } else {
        std::erase(TheTree().topLevel, hwnd);
      }
      TheTree().windows.erase(hwnd);
    }
  }
  HWND expected = hwnd;
  tFocus.compare_exchange_strong(expected, nullptr);
  // A failed exchange writes the value it found into `expected`, so it is set again before each
  // one. Comparing first leaves focus, activation or capture alone when it has already passed to
  // another window.
  expected = hwnd;
  const bool wasActive = tActive.compare_exchange_strong(expected, nullptr);
  expected = hwnd;
  gCapture.compare_exchange_strong(expected, nullptr);
  expected = hwnd;
  gForeground.compare_exchange_strong(expected, nullptr);
  // After the removal, so that the windows behind are invalidated and not the one that is gone.
  if (visible) platform::ui::InvalidateScreenArea(screen);
  // The owner of a window closed while it was active (a combo box's list the stylus chose
  // from) is active again, as on the handheld: the dialog behind stays the window in front.
  if (wasActive && owner != nullptr && IsWindow(owner) && IsWindowVisible(owner) && IsWindowEnabled(owner))
    SetActiveWindow(owner);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  Window* w = FindLocked(hwnd);
  return w != nullptr ? TRUE : FALSE;
}

// For a top-level window this is its owner, so a dialog finds the window it belongs to; null means
// neither exists.
HWND GetParent(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  Window* w = FindLocked(hwnd);
  if (!w) return nullptr;
  return w->parent ? w->parent : w->owner;
}

HWND SetParent(HWND child, HWND newParent) {
  HWND old;
  {
    std::lock_guard<std::recursive_mutex> lock(TreeLock());
    Window* w = FindLocked(child);
    Window* p = FindLocked(newParent);
    // Works between parents only: a top-level window cannot be made a child this way, nor a child
    // a top-level window.
    if (!w || !w->parent || !p) return nullptr;
    old = w->parent;
    if (Window* o = FindLocked(old)) std::erase(o->children, child);
    // The child arrives on top of its new siblings. Its rectangle is not converted, so it keeps
    // the same client coordinates inside the new parent.
    p->children.push_back(child);
    w->parent = newParent;
  }
  // Outside the tree lock: invalidation wakes the owner's queue.
  InvalidateRect(old, nullptr, TRUE);
  InvalidateRect(newParent, nullptr, TRUE);
  return old;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  Window* w = FindLocked(hwnd);
  if (!w) return nullptr;
  // The front of the list is the bottom window. GW_CHILD followed by GW_HWNDNEXT thus visits
  // children from the bottom up, which is the order of creation until something restacks them.
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (relation == GW_OWNER) return w->owner;
  const std::vector<HWND>& siblings =
      w->parent ? FindLocked(w->parent)->children : TheTree().topLevel;
  // The window is itself among its siblings, which is what lets the cases below use front, back
  // and the neighbours of `it` without checking for an empty list or a failed search.
  auto it = std::find(siblings.begin(), siblings.end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return (it + 1) == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == siblings.begin() ? nullptr : *(it - 1);
  }
  return nullptr;
}

HWND GetDesktopWindow() { return kDesktop; }

HWND GetDlgItem(HWND dialog, int id) {
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  Window* w = FindLocked(dialog);
  if (!w) return nullptr;
  // Looks at direct children alone, from the bottom; when two share an id, the lower one is
  // returned.
  for (HWND c : w->children)
    if (FindLocked(c)->id == id) return c;
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  Window* w = FindLocked(hwnd);
  return w ? w->id : 0;
}

// Holds at any depth below `parent`, but not for the window itself, nor for a window that is
// merely owned.
BOOL IsChild(HWND parent, HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  for (Window* w = FindLocked(hwnd); w && w->parent; w = FindLocked(w->parent))
    if (w->parent == parent) return TRUE;
  return FALSE;
}

HWND FindWindow(LPCTSTR className, LPCTSTR windowName) {
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  // Searches from the bottom up and returns the first match. A null argument matches anything; the
  // class is compared without case, the title exactly.
  for (HWND h : TheTree().topLevel) {
    Window* w = FindLocked(h);
    if (className && Upper(className) != Upper(w->className.c_str())) continue;
    if (windowName && w->text != windowName) continue;
    return h;
  }
  return nullptr;
}

int GetClassName(HWND hwnd, LPTSTR buffer, int maxCount) {
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  Window* w = FindLocked(hwnd);
  if (!w || !buffer || maxCount <= 0) return 0;
  // Leaves room for the terminator: "BUTTON" with a maxCount of 4 gives "BUT" and returns 3.
  int n = std::min<int>(static_cast<int>(w->className.size()), maxCount - 1);
  std::copy_n(w->className.c_str(), n, buffer);
  buffer[n] = 0;
  return n;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  Window* w = FindLocked(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWL_ID: return w->id;
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
  }
  // An index that was not set reads as 0, the same answer as for an unknown window.
  auto it = w->longs.find(index);
  return it == w->longs.end() ? 0 : it->second;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  Window* w = FindLocked(hwnd);
  if (!w) return 0;
  LONG_PTR old = GetWindowLongPtr(hwnd, index);
  switch (index) {
    // Changes the stored bits and nothing else: no repaint, no message. Showing or hiding with its
    // side effects goes through ShowWindow or SetWindowPos.
    case GWL_STYLE: w->style = static_cast<DWORD>(value); break;
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
    case GWL_ID: w->id = static_cast<int>(value); break;
    case GWL_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    default: w->longs[index] = value;
  }
  return old;
}

LONG GetWindowLong(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtr(hwnd, index)); }
LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  if (!rect || !IsWindow(hwnd)) return FALSE;
  // The same rectangle moved to the origin: a window of 100 by 50 with a one-pixel border and no
  // caption gives 98 by 48.
  RECT r = ClientScreenRectOf(hwnd);
  *rect = RECT{0, 0, r.right - r.left, r.bottom - r.top};
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  if (!rect || !IsWindow(hwnd)) return FALSE;
  *rect = ScreenRectOf(hwnd);
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  if (!point || !IsWindow(hwnd)) return FALSE;
  RECT r = ClientScreenRectOf(hwnd);
  point->x -= r.left;
  point->y -= r.top;
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  if (!point || !IsWindow(hwnd)) return FALSE;
  RECT r = ClientScreenRectOf(hwnd);
  point->x += r.left;
  point->y += r.top;
  return TRUE;
}

// Changes rectangle, stacking and visibility in one hold of the lock, then repaints and sends
// messages with it released, since a procedure may call back in or wait for another thread.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  RECT oldScreen;
  bool wasVisible;
  bool sized = false;
  RECT now;
  {
    std::lock_guard<std::recursive_mutex> lock(TreeLock());
    Window* w = FindLocked(hwnd);
    if (!w) return FALSE;
    // Taken before anything changes: the old area is what has to be repainted when the window
    // moves away, shrinks or hides.
    wasVisible = IsVisibleLocked(hwnd);
    oldScreen = ScreenRectOf(hwnd);
    RECT r = w->rect;
    if (!(flags & SWP_NOMOVE)) OffsetRect(&r, x - r.left, y - r.top);
    if (!(flags & SWP_NOSIZE)) {
      sized = (r.right - r.left) != cx || (r.bottom - r.top) != cy;
      r.right = r.left + std::max(cx, 0);
      r.bottom = r.top + std::max(cy, 0);
    }
    w->rect = r;
    now = r;
    if (!(flags & SWP_NOZORDER)) {
      auto& siblings = w->parent ? FindLocked(w->parent)->children : TheTree().topLevel;
      // Taken out first, so that putting it back at any place does not list it twice.
      std::erase(siblings, hwnd);
      if (insertAfter == HWND_BOTTOM) {
        siblings.insert(siblings.begin(), hwnd);
      } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST ||
                 insertAfter == HWND_NOTOPMOST) {
        siblings.push_back(hwnd);
        // HWND_TOP raises the window within its layer and leaves this flag alone; only the two
        // layer values change it.
        if (insertAfter == HWND_TOPMOST) w->topmost = true;
        if (insertAfter == HWND_NOTOPMOST) w->topmost = false;
      } else {
        // With siblings A, B, C from bottom to top, placing C after B gives A, C, B, so C now
        // paints under B. An unknown sibling puts the window on top.
        auto it = std::find(siblings.begin(), siblings.end(), insertAfter);
        // "After" in the native z-order (top first) means just below it here.
        siblings.insert(it == siblings.end() ? siblings.end() : it, hwnd);
      }
    }
    if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
  }
  if (wasVisible) platform::ui::InvalidateScreenArea(oldScreen);
  if (!(flags & SWP_NOREDRAW)) InvalidateRect(hwnd, nullptr, TRUE);
  if (sized) {
    RECT c;
    GetClientRect(hwnd, &c);
    // Reports the client size, without border and caption, and is sent only when the requested
    // size differs from the old one.
    SendMessage(hwnd, WM_SIZE, 0, MAKELPARAM(c.right, c.bottom));
  }
  // Sent whenever a position was given, even an unchanged one. The coordinates are those of the
  // window's own corner in its parent, not of its client area.
  if (!(flags & SWP_NOMOVE)) SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(now.left, now.top));
  if ((flags & SWP_SHOWWINDOW) && !(flags & SWP_NOACTIVATE) && !(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD))
    SetActiveWindow(hwnd);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) {
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  Window* w = FindLocked(parent);
  if (!w) return nullptr;
  // From the top down, so that of overlapping children the upper one wins. The point is in the
  // parent's client coordinates; disabled children count, and with no hit the parent itself is
  // returned.
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    Window* c = FindLocked(*it);
    if ((c->style & WS_VISIBLE) && PtInRect(&c->rect, pt)) return *it;
  }
  return parent;
}

HWND WindowFromPoint(POINT pt) {
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  std::vector<HWND> order;
  PaintOrderLocked(order);
  // The last window in painting order under the point is the one seen there; as natively,
  // a hidden or disabled child is passed over.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    RECT r = ScreenRectOf(*it);
    if (PtInRect(&r, pt) && IsVisibleLocked(*it) && !InsideDisabledChildLocked(*it)) return *it;
  }
  return nullptr;
}

BOOL ShowWindow(HWND hwnd, int command) {
  bool was;
  {
    std::lock_guard<std::recursive_mutex> lock(TreeLock());
    Window* w = FindLocked(hwnd);
    if (!w) return FALSE;
    // The window's own bit, whatever its ancestors show; this is also what the function returns in
    // the end.
    was = (w->style & WS_VISIBLE) != 0;
  }
  bool show = command != SW_HIDE && command != SW_MINIMIZE;
  // Nothing to change, so no WM_SHOWWINDOW and no repaint; showing a visible top-level window
  // still activates it, unless the command asks not to.
  if (show == was) {
    if (show && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
        !(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD))
      SetActiveWindow(hwnd);
    return was ? TRUE : FALSE;
  }
  UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
               (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
  if (command == SW_SHOWNA || command == SW_SHOWNOACTIVATE || !show) flags |= SWP_NOACTIVATE;
  SendMessage(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  // The zeros are ignored because the flags exclude moving, sizing and restacking; what is left is
  // the visibility and, when showing, the activation.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags);
  if (!show) {
    // Focus must not stay in a window that no longer shows, nor in a child of one.
    if (tFocus == hwnd || IsChild(hwnd, tFocus)) SetFocus(nullptr);
    if (tActive == hwnd) tActive = nullptr;
  }
  return was ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & WS_MINIMIZE) != 0 ? TRUE : FALSE; }

BOOL IsWindowVisible(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  return IsVisibleLocked(hwnd) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  bool wasDisabled;
  {
    std::lock_guard<std::recursive_mutex> lock(TreeLock());
    Window* w = FindLocked(hwnd);
    if (!w) return FALSE;
    wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable) w->style &= ~WS_DISABLED; else w->style |= WS_DISABLED;
  }
  // True when the state really changes: a disabled window being enabled compares true with false.
  // Enabling an enabled window sends nothing.
  if (wasDisabled != !enable) {
    SendMessage(hwnd, WM_ENABLE, enable, 0);
    // A control draws itself greyed when disabled; a top-level window looks the same either
    // way (a box disables its owner), and painting it again would erase what its children
    // and drawing threads show until they draw again.
    if (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) InvalidateRect(hwnd, nullptr, TRUE);
  }
  if (!enable && (tFocus == hwnd || IsChild(hwnd, tFocus))) SetFocus(nullptr);
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  Window* w = FindLocked(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

HWND SetFocus(HWND hwnd) {
  HWND old = tFocus.load();
  if (hwnd && !IsWindow(hwnd)) return nullptr;
  if (old == hwnd) return old;
  // Stored before the messages go out, so a procedure that asks during WM_KILLFOCUS already gets
  // the new window.
  tFocus = hwnd;
  if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // The handler of WM_KILLFOCUS may have moved the focus elsewhere; then this window no longer has
  // it and is not told that it does.
  if (hwnd && tFocus == hwnd) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() { return tFocus; }

HWND SetCapture(HWND hwnd) {
  HWND old = gCapture.exchange(hwnd);
  // Capturing again for the same window tells nobody. The message goes to the window that lost the
  // capture and names the one that took it.
  if (old && old != hwnd) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL ReleaseCapture() {
  HWND old = gCapture.exchange(nullptr);
  if (old) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return gCapture.load(); }

HWND GetActiveWindow() { return tActive; }

HWND SetActiveWindow(HWND hwnd) {
  HWND old = tActive.load();
  // The window that is already active is not raised again; a caller that needs it on top calls
  // BringWindowToTop.
  if (old == hwnd) return old;
  if (hwnd && !IsWindow(hwnd)) return nullptr;
  // Both are set before either message, so the procedures see the new state. Null clears them and
  // tells the old window alone.
  tActive = hwnd;
  gForeground = hwnd;
  if (old && IsWindow(old))
    SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
  if (hwnd) {
    SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(old));
    BringWindowToTop(hwnd);
  }
  return old;
}

BOOL SetForegroundWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  SetActiveWindow(hwnd);
  return TRUE;
}

HWND GetForegroundWindow() { return gForeground.load(); }

BOOL BringWindowToTop(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  Window* w = FindLocked(hwnd);
  if (!w) return FALSE;
  auto& siblings = w->parent ? FindLocked(w->parent)->children : TheTree().topLevel;
  // Already the last of its siblings, so the repaint is spared. The end of the top-level list is
  // not always the front of the screen: topmost windows and windows owned by this one still paint
  // above it.
  if (!siblings.empty() && siblings.back() == hwnd) return TRUE;
  std::erase(siblings, hwnd);
  siblings.push_back(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

BOOL SetWindowText(HWND hwnd, LPCTSTR text) {
  if (!IsWindow(hwnd)) return FALSE;
  // Goes through the window's procedure, so a control can react to its new text; null is sent as
  // an empty string.
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")) ? TRUE
                                                                                       : FALSE;
}

int GetWindowText(HWND hwnd, LPTSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  // Leaves the caller with an empty string if the procedure writes nothing.
  buffer[0] = 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, maxCount, reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}
