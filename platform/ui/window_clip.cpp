// The visible region of a window, and the clipping of every window DC to it. A window's
// drawing never reaches the parts of the screen that top-level windows in front of it
// cover (dialogs, message boxes, popup menus): however it draws (in its paint handler,
// through a DC it got for a moment, or through a DC a drawing thread keeps), each drawing
// call works the region out anew while it holds the window tree still. So a thread that
// paints a map every 200 ms goes on around a box that opens over it, and the box stays seen.
#include <algorithm>
#include <mutex>

#include "gdi/surface.h"
#include "ui/window_impl.h"
#include "ui/window_sight.h"

namespace platform::ui {
namespace {

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The drawing layer's side: each drawing call through a window DC holds the tree lock from
// the moment its region is worked out until it has drawn, so that no window opens, moves or
// paints itself in between (a box that opened a moment after the region was worked out
// would be painted over). The lock is never held while a window procedure runs, so a
// drawing thread waits for it at most as long as one change of the tree or one drawing
// call of another thread takes.
class WindowScreen final : public platform::gdi::ScreenWindows {
 public:
  bool DrawingBegins(HWND window, const RECT& limit, std::vector<RECT>& visible) override {
    TreeLock().lock();
    try {
      return VisiblePartsLocked(window, limit, visible);
    } catch (...) {
      TreeLock().unlock();
      throw;
    }
  }
  void DrawingEnded(HWND window, const RECT& touched, const std::vector<RECT>* visible, bool ground) override {
    NoteWindowDrewLocked(window, touched, visible, ground);
    TreeLock().unlock();
  }
};

}  // namespace

void SubtractRect(const RECT& area, const RECT& hole, std::vector<RECT>& out) {
  RECT cut;
  if (!IntersectRect(&cut, &area, &hole)) {
    out.push_back(area);
    return;
  }
  if (area.top < cut.top) out.push_back(RECT{area.left, area.top, area.right, cut.top});
  if (cut.bottom < area.bottom) out.push_back(RECT{area.left, cut.bottom, area.right, area.bottom});
  if (area.left < cut.left) out.push_back(RECT{area.left, cut.top, cut.left, cut.bottom});
  if (cut.right < area.right) out.push_back(RECT{cut.right, cut.top, area.right, cut.bottom});
}

bool VisiblePartsLocked(HWND window, const RECT& limit, std::vector<RECT>& parts) {
  if (!IsVisibleLocked(window)) {
    parts.clear();
    return true;
  }
  const HWND top = TopLevelOf(window);
  thread_local std::vector<HWND> order;
  thread_local std::vector<RECT> rest;
  TopLevelPaintOrderLocked(order);
  auto it = std::find(order.begin(), order.end(), top);
  if (it == order.end()) {
    parts.clear();
    return true;
  }
  bool cut = false;
  for (++it; it != order.end(); ++it) {
    const RECT front = ScreenRectOf(*it);
    if (!Overlap(front, limit)) continue;
    if (!cut) parts.assign(1, limit);
    cut = true;
    rest.clear();
    for (const RECT& part : parts) SubtractRect(part, front, rest);
    parts.swap(rest);
  }
  return cut;
}

void ClipWindowDrawing() {
  static std::once_flag once;
  // Never destroyed: threads may still draw while the program ends.
  std::call_once(once, [] { platform::gdi::SetScreenWindows(new WindowScreen); });
}

std::vector<RECT> VisibleParts(HWND window, const RECT& screen) {
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  std::vector<RECT> parts;
  if (!VisiblePartsLocked(window, screen, parts)) parts.assign(1, screen);
  return parts;
}

}  // namespace platform::ui
