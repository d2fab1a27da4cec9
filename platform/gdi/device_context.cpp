/*
 * Keeps the table of live DCs and the state of the drawing calls that run on them. A DC is built
 * with its tools selected, entered in the table to become a handle, and found there again by each
 * lookup until it is destroyed. On a window DC the outermost drawing call fetches the visible
 * parts, the clip functions narrow drawing to them, Touch gathers what was drawn, and the end of
 * that call reports it. The mutex guards the table only, not the fields of a DC.
 */
#include "gdi/device_context.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_set>

#include "base/last_error.h"

namespace platform::gdi {

namespace {

struct DcTable {
  std::mutex lock;
  std::unordered_set<DeviceContext*> live;
};

DcTable& Dcs() {
  static DcTable* table = new DcTable;  // never destroyed: DCs may outlive static destructors
  return *table;
}

std::atomic<ScreenWindows*> gScreenWindows{nullptr};

}  // namespace

void SetScreenWindows(ScreenWindows* windows) { gScreenWindows = windows; }

RECT IntersectRects(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (EmptyRect(r)) r = RECT{0, 0, 0, 0};
  return r;
}

RECT UnionRects(const RECT& a, const RECT& b) {
  if (EmptyRect(a)) return b;
  if (EmptyRect(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

RECT DeviceContext::AreaClip() const {
  if (!bitmap) return RECT{0, 0, 0, 0};
  RECT r{0, 0, bitmap->width, bitmap->height};
  if (!memory) r = IntersectRects(r, area);
  return r;
}

RECT DeviceContext::DeviceClip() const {
  RECT r = AreaClip();
  if (hasClip) r = IntersectRects(r, clip);
  if (cut) r = IntersectRects(r, visibleBox);
  return r;
}

bool DeviceContext::Drawable(int x, int y) const {
  const RECT c = DeviceClip();
  return x >= c.left && x < c.right && y >= c.top && y < c.bottom && Seen(x, y);
}


// Outside a drawing call there is nobody to report to, so nothing is gathered.
void DeviceContext::Touch(const RECT& r) {
  if (calls > 0) touched = UnionRects(touched, r);
}

void BeginDrawingCall(DeviceContext* dc) {
  // Null DCs and DCs without a window are not counted, and EndDrawingCall skips the same ones, so
  // the depth stays balanced. A Rectangle inside a batch takes it from 1 to 2 and back.
  if (dc == nullptr || dc->window == nullptr || dc->calls++ > 0) return;
  // Remembered in the DC so that the end goes to the same layer as the begin, even if
  // SetScreenWindows is called in between.
  dc->windows = gScreenWindows.load();
  dc->touched = RECT{0, 0, 0, 0};
  dc->cut = false;
  if (dc->windows == nullptr) return;
  // The parts are worked out for the window's whole area, so that a clip the caller
  // changes within a batch of calls still meets them.
  dc->cut = dc->windows->DrawingBegins(dc->window, dc->AreaClip(), dc->visible);
  if (!dc->cut) return;
  dc->visibleBox = RECT{0, 0, 0, 0};
  for (const RECT& part : dc->visible) dc->visibleBox = UnionRects(dc->visibleBox, part);
}

void EndDrawingCall(DeviceContext* dc) {
  if (dc == nullptr || dc->window == nullptr || dc->calls == 0 || --dc->calls > 0) return;
  ScreenWindows* windows = dc->windows;
  const bool wasCut = dc->cut;
  dc->cut = false;
  dc->windows = nullptr;
  if (windows != nullptr)
    windows->DrawingEnded(dc->window, IntersectRects(dc->touched, dc->AreaClip()), wasCut ? &dc->visible : nullptr,
                          dc->ground);
}

DrawingCall::DrawingCall(DeviceContext* dc) : dc_(dc) { BeginDrawingCall(dc_); }
DrawingCall::~DrawingCall() { EndDrawingCall(dc_); }

DeviceContext* NewDeviceContext(bool memory, BitmapObject* surface, const RECT* area) {
  auto* dc = new DeviceContext;
  dc->memory = memory;
  if (memory) {
    GdiObject* slot = nullptr;
    // Falls back to the stock bitmap when no surface is given or the given one cannot be claimed.
    if (!surface || !SwapSelection(slot, surface)) SwapSelection(slot, StockBitmap());
    dc->bitmap = static_cast<BitmapObject*>(slot);
  } else {
    // Window DCs share the screen surface, so they do not claim it the way a memory DC
    // claims its bitmap.
    dc->bitmap = surface;
    AddSelection(surface);
  }
  dc->pen = static_cast<PenObject*>(Stock(BLACK_PEN));
  dc->brush = static_cast<BrushObject*>(Stock(WHITE_BRUSH));
  dc->font = static_cast<FontObject*>(Stock(SYSTEM_FONT));
  AddSelection(dc->pen);
  AddSelection(dc->brush);
  AddSelection(dc->font);
  if (area) {
    dc->area = *area;
    dc->origin = POINT{area->left, area->top};
  }
  return dc;
}

HDC RegisterDc(DeviceContext* dc) {
  if (!dc) return nullptr;
  DcTable& t = Dcs();
  std::lock_guard<std::mutex> g(t.lock);
  t.live.insert(dc);
  return reinterpret_cast<HDC>(dc);
}

DeviceContext* LookupDc(HDC hdc) {
  auto* dc = reinterpret_cast<DeviceContext*>(hdc);
  DcTable& t = Dcs();
  {
    // The pointer is only compared with the live set, not followed, so a stale handle can be
    // rejected. The lock ends with the lookup: callers must not destroy a DC that another thread
    // is using.
    std::lock_guard<std::mutex> g(t.lock);
    if (hdc && t.live.count(dc)) return dc;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

BOOL DestroyDc(HDC hdc) {
  auto* dc = reinterpret_cast<DeviceContext*>(hdc);
  DcTable& t = Dcs();
  {
    std::lock_guard<std::mutex> g(t.lock);
    // Erasing under the lock lets just one of two competing calls go on to delete the DC.
    if (!hdc || !t.live.erase(dc)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
  }
  ReleaseSelection(dc->bitmap);
  ReleaseSelection(dc->pen);
  ReleaseSelection(dc->brush);
  ReleaseSelection(dc->font);
  delete dc;
  return TRUE;
}

}  // namespace platform::gdi
