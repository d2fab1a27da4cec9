// The window table behind the C-style window API. Windows live in one process-wide table
// guarded by one lock; the lock is never held while a window procedure runs, so a procedure
// may call back into the API freely.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/ticks_time.h"
#include "ui/window_api.h"

namespace platform::ui {

// Per-window state of a built-in control class; each class derives its own.
struct ControlState {
  virtual ~ControlState() = default;
};

struct Window {
  HWND hwnd = nullptr;
  std::wstring className;
  WNDPROC proc = nullptr;
  HBRUSH background = nullptr;
  UINT classStyle = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  int id = 0;
  HWND parent = nullptr;  // null for a top-level window
  HWND owner = nullptr;   // top-level windows: the window they belong to
  std::vector<HWND> children;  // bottom to top
  RECT rect{};  // in the parent's client coordinates; top-level: screen coordinates
  std::wstring text;
  std::map<int, LONG_PTR> longs;  // GWL_USERDATA, DWL_MSGRESULT, DWL_USER...
  HFONT font = nullptr;
  HICON icons[2] = {nullptr, nullptr};  // WM_SETICON: ICON_SMALL, ICON_BIG; the caller's to destroy
  std::thread::id thread;
  bool invalid = false;
  bool erase = false;
  RECT update{};  // client coordinates
  bool topmost = false;
  bool desktop = false;  // made by a desktop program (see CaptionHeightOf)
  bool destroying = false;
  std::unique_ptr<ControlState> control;
};

std::recursive_mutex& TreeLock();
// The window, or null when the handle names no (live) window. Call with TreeLock held.
Window* FindLocked(HWND hwnd);
// Top-level windows, bottom to top. Call with TreeLock held.
std::vector<HWND>& TopLevelLocked();

// The top-level window that holds `hwnd` (itself when it is one).
HWND TopLevelOf(HWND hwnd);

// Screen rectangle of the window and of its client area.
RECT ScreenRectOf(HWND hwnd);
RECT ClientScreenRectOf(HWND hwnd);
// Border width in pixels.
int BorderOf(DWORD style, DWORD exStyle);
// Height of the caption bar inside the border: desktop programs' top-level windows with
// WS_CAPTION show their title in one; on the pocket the title belongs to the navigation
// bar, which the program draws itself, so its windows have none.
int CaptionHeightOf(DWORD style, bool topLevel, bool desktop);
// The same for a window about to be made by the calling thread.
int CaptionHeightFor(DWORD style, bool topLevel);

// All visible windows in painting order: top-level windows bottom to top, each followed by
// its children (which lie above it). Call with TreeLock held.
void PaintOrderLocked(std::vector<HWND>& out);
// The visible top-level windows alone, in the same order. Call with TreeLock held.
void TopLevelPaintOrderLocked(std::vector<HWND>& out);
// Whether any window of the thread waits for painting: a cheap look before the painting
// order is worked out. Call with TreeLock held.
bool AnyInvalidLocked(std::thread::id thread);
bool IsVisibleLocked(HWND hwnd);

// The control state of a built-in control (created on first use by the caller).
template <class T>
T* ControlOf(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  Window* w = FindLocked(hwnd);
  if (!w) return nullptr;
  if (!w->control) w->control = std::make_unique<T>();
  return dynamic_cast<T*>(w->control.get());
}

// Invalidates every visible window that covers part of a screen rectangle (after a window
// there moved, hid or went away) and paints the desktop background where none does.
void InvalidateScreenArea(const RECT& screen);

// A DC over the client area of `hwnd` (the whole window with `whole`; the screen for null),
// clipped to what the window's ancestors show and, at each drawing, to the window's
// visible region (see window_clip.cpp).
HDC MakeWindowDC(HWND hwnd, bool whole);

// The parts of the screen rectangle `limit` where no visible top-level window in front of
// the one holding `window` lies (its own children and owned windows' order as painted).
// False when nothing in front covers any of it (`parts` then untouched); true with no parts
// at all for a window that is hidden or gone. Call with TreeLock held.
bool VisiblePartsLocked(HWND window, const RECT& limit, std::vector<RECT>& parts);
// Makes every window DC draw only where its window is seen (once; MakeWindowDC calls it).
void ClipWindowDrawing();
// The parts of `area` outside `hole` (at most four rectangles), appended to `out`.
void SubtractRect(const RECT& area, const RECT& hole, std::vector<RECT>& out);

// Wakes the message loop of the thread that owns the window (for paint and timers).
void WakeOwner(HWND hwnd);
// Forgets queued messages, timers and hot keys of a destroyed window.
void ForgetWindowMessages(HWND hwnd);

// Forgets the hot keys a destroyed window registered.
void ForgetHotKeys(HWND hwnd);
// Drops a destroyed window's mouse-leave request.
void ForgetMouseTracking(HWND hwnd);

// Built-in control classes, registered on first window creation.
void RegisterControlClasses();

}  // namespace platform::ui
