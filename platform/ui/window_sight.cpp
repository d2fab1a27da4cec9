#include "ui/window_sight.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

#include "gdi/surface.h"
#include "ui/window_impl.h"

namespace platform::ui {
namespace {

// A pixel value no 24-bit pixel has: the window has not drawn there.
constexpr std::uint32_t kNotDrawn = 0xFF000000u;

struct DrawnCopy {
  RECT area{};  // screen rectangle of the window when the copy was started
  std::vector<std::uint32_t> pixels;  // row by row from the top of `area`
};

struct Copies {
  std::mutex lock;  // taken after TreeLock, never before it
  std::map<HWND, DrawnCopy> windows;
};

Copies& TheCopies() {
  static Copies* copies = new Copies;  // windows may still draw from threads at exit
  return *copies;
}

std::atomic<bool> gKeeping{false};

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r;
  if (!IntersectRect(&r, &a, &b)) return RECT{};
  return r;
}

bool Overlap(const RECT& a, const RECT& b) {
  RECT r = Intersect(a, b);
  return r.right > r.left && r.bottom > r.top;
}

std::uint32_t PixelAt(const DibPixels& picture, int x, int y) {
  const BYTE* p = picture.Pixel(x, y);
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
}

// Where a window's pixels can lie on the screen: its rectangle inside every ancestor's
// client area. Call with TreeLock held.
RECT ShownAreaLocked(HWND hwnd) {
  RECT area = ScreenRectOf(hwnd);
  for (Window* w = FindLocked(hwnd); w != nullptr && w->parent != nullptr; w = FindLocked(w->parent))
    area = Intersect(area, ClientScreenRectOf(w->parent));
  return area;
}

}  // namespace

std::vector<HWND> WindowsInFrontOf(HWND window) {
  std::lock_guard<std::recursive_mutex> tree(TreeLock());
  if (FindLocked(window) == nullptr) return {};
  const HWND top = TopLevelOf(window);
  const RECT area = ShownAreaLocked(window);
  std::vector<HWND> order;
  PaintOrderLocked(order);
  std::vector<HWND> front;
  bool above = false;
  for (HWND h : order) {
    if (h == top) {
      above = true;
      continue;
    }
    const Window* w = FindLocked(h);
    if (!above || w == nullptr || w->parent != nullptr) continue;
    if (Overlap(ScreenRectOf(h), area)) front.push_back(h);
  }
  std::reverse(front.begin(), front.end());
  return front;
}

void KeepWhatWindowsDraw(bool on) {
  gKeeping = on;
  if (on) return;
  Copies& copies = TheCopies();
  std::lock_guard<std::mutex> hold(copies.lock);
  copies.windows.clear();
}

bool KeepingWhatWindowsDraw() { return gKeeping; }

void NoteWindowDrawn(HWND window, HDC hdc) {
  if (!gKeeping || window == nullptr || hdc == nullptr) return;
  RECT area;
  {
    std::lock_guard<std::recursive_mutex> tree(TreeLock());
    if (FindLocked(window) == nullptr) return;
    area = ScreenRectOf(window);
  }
  const DibPixels screen = platform::gdi::PixelsOf(hdc);
  const RECT drawn = Intersect(Intersect(platform::gdi::DeviceClipOf(hdc), area),
                               RECT{0, 0, screen.width, screen.height});
  if (screen.bits == nullptr || drawn.right <= drawn.left || drawn.bottom <= drawn.top) return;
  Copies& copies = TheCopies();
  std::lock_guard<std::mutex> hold(copies.lock);
  DrawnCopy& copy = copies.windows[window];
  if (!EqualRect(&copy.area, &area)) {
    // A moved or resized window starts a new copy: what it drew elsewhere is gone.
    copy.area = area;
    copy.pixels.assign(size_t(area.right - area.left) * size_t(area.bottom - area.top), kNotDrawn);
  }
  const int width = area.right - area.left;
  for (int y = drawn.top; y < drawn.bottom; ++y)
    for (int x = drawn.left; x < drawn.right; ++x)
      copy.pixels[size_t(y - area.top) * size_t(width) + size_t(x - area.left)] = PixelAt(screen, x, y);
}

void NoteDrawnBeforeRelease(HWND window, HDC hdc) { NoteWindowDrawn(window, hdc); }

void ForgetWhatWindowDrew(HWND window) {
  Copies& copies = TheCopies();
  std::lock_guard<std::mutex> hold(copies.lock);
  copies.windows.erase(window);
}

std::vector<WindowSight> SightOfWindows(const DibPixels& picture) {
  if (picture.bits == nullptr || picture.width <= 0 || picture.height <= 0) return {};
  std::lock_guard<std::recursive_mutex> tree(TreeLock());
  std::vector<HWND> order;
  PaintOrderLocked(order);
  // Which window lies on top at each pixel (an index into `order`, -1 for none), and the
  // top-level window each of them belongs to.
  std::vector<int> onTop(size_t(picture.width) * size_t(picture.height), -1);
  std::vector<size_t> treeOf(order.size());
  std::vector<WindowSight> sights;
  const RECT screen{0, 0, picture.width, picture.height};
  for (size_t i = 0; i < order.size(); ++i) {
    const Window* w = FindLocked(order[i]);
    if (w->parent == nullptr) {
      WindowSight sight;
      sight.window = order[i];
      sight.className = w->className;
      sight.caption = w->text;
      sights.push_back(sight);
    }
    treeOf[i] = sights.size() - 1;
    const RECT area = Intersect(ShownAreaLocked(order[i]), screen);
    for (int y = area.top; y < area.bottom; ++y)
      std::fill_n(onTop.begin() + std::ptrdiff_t(y) * picture.width + area.left, area.right - area.left, int(i));
  }
  Copies& copies = TheCopies();
  std::lock_guard<std::mutex> hold(copies.lock);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const int i = onTop[size_t(y) * size_t(picture.width) + size_t(x)];
      if (i < 0) continue;
      WindowSight& sight = sights[treeOf[size_t(i)]];
      ++sight.shownPixels;
      const auto found = copies.windows.find(order[size_t(i)]);
      const DrawnCopy* copy = found != copies.windows.end() ? &found->second : nullptr;
      const bool inside = copy != nullptr && x >= copy->area.left && x < copy->area.right && y >= copy->area.top &&
                          y < copy->area.bottom;
      const std::uint32_t drawn =
          inside ? copy->pixels[size_t(y - copy->area.top) * size_t(copy->area.right - copy->area.left) +
                                size_t(x - copy->area.left)]
                 : kNotDrawn;
      if (drawn != PixelAt(picture, x, y)) ++sight.differingPixels;
    }
  std::reverse(sights.begin(), sights.end());
  return sights;
}

}  // namespace platform::ui
