// Stylus and key input from the host, and hot keys.
#include <algorithm>
#include <atomic>
#include <bitset>

#include "ui/message_loop.h"
#include "ui/window_impl.h"

namespace platform::ui {
namespace {

struct HotKey {
  HWND hwnd;
  int id;
  UINT modifiers;
  UINT key;
};

std::mutex gInputLock;
std::vector<HotKey> gHotKeys;
std::bitset<256> gKeysDown;
HWND gStylusWindow = nullptr;  // where the stylus went down
DWORD gLastDownTick = 0;
POINT gLastDownPoint{-100, -100};
HWND gLastDownWindow = nullptr;
POINT gPointer{0, 0};          // last position of stylus or mouse
HWND gLeaveWindow = nullptr;   // wants WM_MOUSELEAVE when the pointer leaves it

// The deepest visible window under a screen point, and whether it (and every ancestor)
// takes input.
HWND TargetAt(POINT pt) {
  HWND top = WindowFromPoint(pt);
  return top;
}

void PostStylus(HWND hwnd, UINT message, POINT screen) {
  if (!hwnd) return;
  POINT client = screen;
  ScreenToClient(hwnd, &client);
  PostMessage(hwnd, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON,
              MAKELPARAM(client.x, client.y));
}

bool TakesInput(HWND hwnd) {
  for (HWND h = hwnd; h; h = GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD ? GetParent(h) : nullptr)
    if (!IsWindowEnabled(h)) return false;
  return hwnd != nullptr;
}

HWND KeyTarget() {
  if (HWND f = GetFocus(); f && IsWindow(f)) return f;
  if (HWND a = GetActiveWindow(); a && IsWindow(a)) return a;
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  auto& tops = TopLevelLocked();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it)
    if (IsVisibleLocked(*it)) return *it;
  return nullptr;
}

// A hot key goes to the window that registered it while that window takes input; while a
// modal window (a dialog, a question) lies in front of it and has disabled it, the key goes
// where the keyboard goes, as any other key: nothing beneath the window in front takes it.
bool PostHotKey(UINT key, bool up) {
  HotKey hot{};
  {
    std::lock_guard<std::mutex> lock(gInputLock);
    auto it = std::find_if(gHotKeys.begin(), gHotKeys.end(), [&](const HotKey& h) { return h.key == key; });
    if (it == gHotKeys.end()) return false;
    hot = *it;
  }
  if (!TakesInput(hot.hwnd)) return false;
  if (((hot.modifiers & MOD_KEYUP) != 0) != up) return true;  // registered for the other edge
  PostMessage(hot.hwnd, WM_HOTKEY, static_cast<WPARAM>(hot.id), MAKELPARAM(hot.modifiers, key));
  return true;
}

wchar_t CharOf(UINT key) {
  if (key == VK_RETURN) return L'\r';
  if (key == VK_BACK) return L'\b';
  if (key == VK_ESCAPE) return 0x1B;
  if (key == VK_SPACE) return L' ';
  if (key >= '0' && key <= '9') return static_cast<wchar_t>(key);
  if (key >= 'A' && key <= 'Z') return static_cast<wchar_t>(key - 'A' + 'a');
  return 0;
}

// Records the pointer at `pt` over `under`, and tells a tracked window the pointer left.
void PointerAt(POINT pt, HWND under) {
  HWND left = nullptr;
  {
    std::lock_guard<std::mutex> lock(gInputLock);
    gPointer = pt;
    if (gLeaveWindow && gLeaveWindow != under) {
      left = gLeaveWindow;
      gLeaveWindow = nullptr;
    }
  }
  if (left && IsWindow(left)) PostMessage(left, WM_MOUSELEAVE, 0, 0);
}

}  // namespace

void PointerMove(int x, int y) {
  bool dragging = false;
  {
    std::lock_guard<std::mutex> lock(gInputLock);
    dragging = gKeysDown.test(VK_LBUTTON);
  }
  if (dragging) {
    StylusMove(x, y);
    return;
  }
  POINT pt{x, y};
  HWND under = TargetAt(pt);
  PointerAt(pt, under);
  HWND target = GetCapture();
  if (!target) target = under;
  if (!target || !TakesInput(target)) return;
  POINT client = pt;
  ScreenToClient(target, &client);
  PostMessage(target, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
}

void ForgetMouseTracking(HWND hwnd) {
  std::lock_guard<std::mutex> lock(gInputLock);
  if (gLeaveWindow == hwnd) gLeaveWindow = nullptr;
}

void StylusDown(int x, int y) {
  POINT pt{x, y};
  PointerAt(pt, TargetAt(pt));
  HWND target = GetCapture();
  if (!target) target = TargetAt(pt);
  if (!target || !TakesInput(target)) return;
  DWORD now = GetTickCount();
  UINT message = WM_LBUTTONDOWN;
  {
    std::lock_guard<std::mutex> lock(gInputLock);
    gStylusWindow = target;
    LONG_PTR classStyle = 0;
    {
      std::lock_guard<std::recursive_mutex> tree(TreeLock());
      if (Window* w = FindLocked(target)) classStyle = w->classStyle;
    }
    if ((classStyle & 0x0008 /* CS_DBLCLKS */) && target == gLastDownWindow &&
        now - gLastDownTick <= 500 && std::abs(x - gLastDownPoint.x) <= 4 &&
        std::abs(y - gLastDownPoint.y) <= 4) {
      message = WM_LBUTTONDBLCLK;
      gLastDownWindow = nullptr;
    } else {
      gLastDownWindow = target;
      gLastDownTick = now;
      gLastDownPoint = pt;
    }
    gKeysDown.set(VK_LBUTTON);
  }
  PostStylus(target, message, pt);
}

void StylusMove(int x, int y) {
  POINT pt{x, y};
  PointerAt(pt, TargetAt(pt));
  HWND target = GetCapture();
  if (!target) target = TargetAt(pt);
  if (target && TakesInput(target)) PostStylus(target, WM_MOUSEMOVE, pt);
}

void StylusUp(int x, int y) {
  POINT pt{x, y};
  PointerAt(pt, TargetAt(pt));
  HWND target = GetCapture();
  if (!target) target = TargetAt(pt);
  {
    std::lock_guard<std::mutex> lock(gInputLock);
    gKeysDown.reset(VK_LBUTTON);
    gStylusWindow = nullptr;
  }
  if (target && TakesInput(target)) PostStylus(target, WM_LBUTTONUP, pt);
}

void KeyDown(UINT key) {
  {
    std::lock_guard<std::mutex> lock(gInputLock);
    gKeysDown.set(key & 0xFF);
  }
  if (PostHotKey(key, false)) return;
  if (HWND t = KeyTarget()) PostMessage(t, WM_KEYDOWN, key, 1);
}

void KeyUp(UINT key) {
  {
    std::lock_guard<std::mutex> lock(gInputLock);
    gKeysDown.reset(key & 0xFF);
  }
  if (PostHotKey(key, true)) return;
  if (HWND t = KeyTarget()) PostMessage(t, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

void CharInput(wchar_t ch) {
  if (HWND t = KeyTarget()) PostMessage(t, WM_CHAR, ch, 1);
}

void KeyPress(UINT key) {
  KeyDown(key);
  if (wchar_t c = CharOf(key)) CharInput(c);
  KeyUp(key);
}

void ForgetHotKeys(HWND hwnd) {
  std::lock_guard<std::mutex> lock(gInputLock);
  std::erase_if(gHotKeys, [&](const HotKey& h) { return h.hwnd == hwnd; });
}

}  // namespace platform::ui

using namespace platform::ui;

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT key) {
  std::lock_guard<std::mutex> lock(gInputLock);
  for (auto& h : gHotKeys)
    if (h.key == key && (h.modifiers & MOD_KEYUP) == (modifiers & MOD_KEYUP)) return FALSE;
  gHotKeys.push_back(HotKey{hwnd, id, modifiers, key});
  return TRUE;
}

BOOL UnregisterHotKey(HWND hwnd, int id) {
  std::lock_guard<std::mutex> lock(gInputLock);
  return std::erase_if(gHotKeys, [&](const HotKey& h) { return h.hwnd == hwnd && h.id == id; })
             ? TRUE
             : FALSE;
}

SHORT GetAsyncKeyState(int key) {
  std::lock_guard<std::mutex> lock(gInputLock);
  return gKeysDown.test(key & 0xFF) ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetKeyState(int key) { return GetAsyncKeyState(key); }

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  std::lock_guard<std::mutex> lock(gInputLock);
  *point = gPointer;
  return TRUE;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
  if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT) || !(track->dwFlags & TME_LEAVE)) return FALSE;
  HWND hwnd = track->hwndTrack;
  if (track->dwFlags & TME_CANCEL) {
    ForgetMouseTracking(hwnd);
    return TRUE;
  }
  if (!IsWindow(hwnd)) return FALSE;
  POINT pt;
  GetCursorPos(&pt);
  if (WindowFromPoint(pt) != hwnd) {
    // Already outside: the notice comes at once, as natively.
    PostMessage(hwnd, WM_MOUSELEAVE, 0, 0);
    return TRUE;
  }
  std::lock_guard<std::mutex> lock(gInputLock);
  gLeaveWindow = hwnd;
  return TRUE;
}

DWORD GetMessagePos() { return 0; }
DWORD GetMessageTime() { return GetTickCount(); }
BOOL TranslateMessage(const MSG*) { return FALSE; }
