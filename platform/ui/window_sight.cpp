/*
 * Keeps a copy of the pixels windows leave on the screen and measures a picture of the screen
 * against it. NoteWindowDrewLocked feeds the copies as a drawing call ends, once
 * KeepWhatWindowsDraw has switched recording on. SightOfWindows then fills a map with window
 * indices in painting order, so that the last one written at a pixel is the window on top there,
 * and compares the picture with that window's copy. The copies have a mutex of their own, taken
 * inside the tree lock where both are held.
 */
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
// Marks a pixel the window drew as its ground (its erase).
constexpr std::uint32_t kGround = 0x01000000u;
// The low three bytes are the colour: white drawn as ground is kept as 0x01FFFFFF, white drawn as
// content as 0x00FFFFFF, and under this mask both match a white pixel of a picture.
constexpr std::uint32_t kColour = 0x00FFFFFFu;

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

// Disjoint rectangles give an all-zero one, over which the row and column loops below run no
// times.
RECT Intersect(const RECT& a, const RECT& b) {
  RECT r;
  if (!IntersectRect(&r, &a, &b)) return RECT{};
  return r;
}

bool Overlap(const RECT& a, const RECT& b) {
  RECT r = Intersect(a, b);
  return r.right > r.left && r.bottom > r.top;
}

// Leaves the top byte zero, which the marks above need. Copies and pictures are both read through
// here, so the byte order does not matter to the comparison.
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

bool HoldsContent(const DrawnCopy& copy) {
  return std::any_of(copy.pixels.begin(), copy.pixels.end(),
                     [](std::uint32_t p) { return p != kNotDrawn && (p & kGround) == 0; });
}

}  // namespace

// The order of the tests matters: a window with no pixel on top is Covered even if it drew
// nothing, and a single differing pixel is enough to make one with content Covered.
WindowSight::Look WindowSight::Sight() const {
  if (shownPixels == 0) return Look::Covered;
  if (!content) return Look::Blank;
  return differingPixels > 0 ? Look::Covered : Look::Seen;
}

std::vector<HWND> WindowsInFrontOf(HWND window) {
  std::lock_guard<std::recursive_mutex> tree(TreeLock());
  if (FindLocked(window) == nullptr) return {};
  const HWND top = TopLevelOf(window);
  // The area of the window itself, not of its top-level: a box over another corner of a dialog is
  // not in front of this control.
  const RECT area = ShownAreaLocked(window);
  std::vector<HWND> order;
  TopLevelPaintOrderLocked(order);
  std::vector<HWND> front;
  bool above = false;
  for (HWND h : order) {
    if (h == top) {
      above = true;
      continue;
    }
    if (above && Overlap(ScreenRectOf(h), area)) front.push_back(h);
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

// Reads the pixels back from the screen surface, so it has to run after the drawing and before the
// tree lock is released; otherwise another window's pixels could be taken for this one's.
void NoteWindowDrewLocked(HWND window, const RECT& touched, const std::vector<RECT>* visible, bool ground) {
  if (!gKeeping || window == nullptr || touched.right <= touched.left || touched.bottom <= touched.top) return;
  if (FindLocked(window) == nullptr) return;
  const RECT area = ScreenRectOf(window);
  const DibPixels screen = platform::gdi::PixelsOf(platform::gdi::ScreenSurface());
  if (screen.bits == nullptr) return;
  const RECT drawn = Intersect(Intersect(touched, area), RECT{0, 0, screen.width, screen.height});
  if (drawn.right <= drawn.left || drawn.bottom <= drawn.top) return;
  Copies& copies = TheCopies();
  std::lock_guard<std::mutex> hold(copies.lock);
  DrawnCopy& copy = copies.windows[window];
  // A new entry has an all-zero area, which differs from the non-empty one here, so the first
  // drawing call also allocates the pixels through this branch.
  if (!EqualRect(&copy.area, &area)) {
    // A moved or resized window starts a new copy: what it drew elsewhere is gone.
    copy.area = area;
    copy.pixels.assign(size_t(area.right - area.left) * size_t(area.bottom - area.top), kNotDrawn);
  }
  const int width = area.right - area.left;
  const std::uint32_t mark = ground ? kGround : 0;
  // Indices count from the window's corner: with the area at (10, 20) and 100 wide, screen pixel
  // (12, 21) is entry 1 * 100 + 2 = 102. The clipping of `drawn` keeps them in range.
  const auto take = [&](const RECT& r) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        copy.pixels[size_t(y - area.top) * size_t(width) + size_t(x - area.left)] = PixelAt(screen, x, y) | mark;
  };
  if (visible == nullptr) {
    take(drawn);
    return;
  }
  for (const RECT& part : *visible) take(Intersect(drawn, part));
}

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
  // Relies on a top-level window coming before its children in the order: it adds a sight, and the
  // children that follow are counted to the last one added.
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
  // These point into the map, so the copies' lock stays held until the comparison is done.
  std::vector<const DrawnCopy*> copyOf(order.size(), nullptr);
  for (size_t i = 0; i < order.size(); ++i) {
    const auto found = copies.windows.find(order[i]);
    if (found == copies.windows.end()) continue;
    copyOf[i] = &found->second;
    if (HoldsContent(found->second)) sights[treeOf[i]].content = true;
  }
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const int i = onTop[size_t(y) * size_t(picture.width) + size_t(x)];
      if (i < 0) continue;
      WindowSight& sight = sights[treeOf[size_t(i)]];
      ++sight.shownPixels;
      const DrawnCopy* copy = copyOf[size_t(i)];
      // The copy may date from before the window moved; pixels outside its old area count as not
      // drawn, and so as differing.
      const bool inside = copy != nullptr && x >= copy->area.left && x < copy->area.right && y >= copy->area.top &&
                          y < copy->area.bottom;
      const std::uint32_t drawn =
          inside ? copy->pixels[size_t(y - copy->area.top) * size_t(copy->area.right - copy->area.left) +
                                size_t(x - copy->area.left)]
                 : kNotDrawn;
      if (drawn == kNotDrawn || (drawn & kColour) != PixelAt(picture, x, y)) ++sight.differingPixels;
    }
  std::reverse(sights.begin(), sights.end());
  return sights;
}

ScreenSight SightOfScreen() {
  ScreenSight sight;
  std::lock_guard<std::recursive_mutex> tree(TreeLock());
  const DibPixels screen = platform::gdi::PixelsOf(platform::gdi::ScreenSurface());
  if (screen.bits == nullptr) return sight;
  sight.bytes.assign(screen.bits, screen.bits + size_t(screen.stride) * size_t(screen.height));
  sight.picture = screen;
  // Points the picture at the bytes just copied instead of the live screen. Moving the result
  // keeps that buffer, while a copied ScreenSight would still point into the bytes of the one it
  // was copied from.
  sight.picture.bits = sight.bytes.data();
  sight.windows = SightOfWindows(sight.picture);
  return sight;
}

}  // namespace platform::ui
