#include "thumbs.h"

#include <mutex>

#include <algorithm>
#include <cstdlib>

#include "gdi/gdi_api.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/log_file.h"
#include "pocket/core/settings_vars.h"
#include "pocket/map/display.h"

CThumbs gThumbs[kThumbLayoutCount];

namespace {

constexpr int kScreenW = 240;
constexpr int kRowPitch = 52;        // rows of boxes are 50 high with a 2-pixel gap
constexpr int kTopLastRowY = 75;     // a top row starting below this would be the third
constexpr int kBottomLastRowY = 195; // a bottom row starting above this would be the third
constexpr int kBottomStartY = 268;
constexpr int kNoSeparatorTop = 23;
constexpr int kNoSeparatorBottom = 293;

int GroupOf(int flags) { return flags & 0xF; }
bool IsPlaced(const ThumbPlacement& p) { return p.iFlags >= 0 && p.iFlags < 3 && p.pThumb; }

}  // namespace

void CThumbs::PlaceOne(ThumbPlacement& p, int cursorX[3], int cursorY[3]) {
  const int w = p.pThumb->Width(), h = p.pThumb->Height();
  int group = GroupOf(p.iFlags);
  if (group == 0) {
    int& x = cursorX[0];
    int& y = cursorY[0];
    if (x + w + 2 < kScreenW) {
      p.rc = RECT{x, y, x + w, y + h};
      x += w + 2;
    } else if (y + kRowPitch > kTopLastRowY) {
      group = 1;  // the top area is full: the box joins the middle column
    } else {
      x = 2;
      y += kRowPitch;
      p.rc = RECT{2, y, 2 + w, y + h};
      x = w + 4;
    }
  } else if (group == 2) {
    int& x = cursorX[2];
    int& y = cursorY[2];
    if (x - w >= 2) {
      p.rc = RECT{x - w, y, x, y + h};
      x -= w + 2;
    } else if (y - kRowPitch < kBottomLastRowY) {
      group = 1;
    } else {
      x = kScreenW - 2;
      y -= kRowPitch;
      p.rc = RECT{kScreenW - 2 - w, y, kScreenW - 2, y + h};
      x = kScreenW - 2 - w - 2;
    }
  }
  if (group == 1) {
    // The row number stands in for the top edge until the column's base is known.
    int& x = cursorX[1];
    int& row = cursorY[1];
    if (x + w + 2 < kScreenW) {
      p.rc = RECT{x, row, x + w, row + h};
      x += w + 2;
    } else {
      ++row;
      p.rc = RECT{2, row, 2 + w, row + h};
      x = w + 4;
    }
    p.iFlags = 1;
  }
  ++aiGroupCount[group];
  if (group != 1) {
    if (p.iType == ThumbGoal || p.iType == ThumbGoal2) iGoalPlaced = 1;
    if (p.iType == ThumbQuennet) iQuennetPlaced = 1;
  }
}

int CThumbs::Layout() {
  const int n = std::clamp<int>(iCount, 0, kThumbPlacements);
  // Group order (hidden placements travel with their group bits); the middle column by kind.
  std::stable_sort(aPlacement, aPlacement + n, [](const ThumbPlacement& a, const ThumbPlacement& b) {
    const int ga = std::min(GroupOf(a.iFlags), 3), gb = std::min(GroupOf(b.iFlags), 3);
    if (ga != gb) return ga < gb;
    return ga == 1 && a.iType < b.iType;
  });

  int cursorX[3] = {2, 2, kScreenW - 2};
  int cursorY[3] = {2, 0, kBottomStartY};
  std::fill(aiGroupCount, aiGroupCount + 3, 0);
  iGoalPlaced = iQuennetPlaced = 0;
  for (int i = 0; i < n; ++i)
    if (IsPlaced(aPlacement[i])) PlaceOne(aPlacement[i], cursorX, cursorY);

  iUpperSeparator = aiGroupCount[0] ? cursorY[0] + 54 : kNoSeparatorTop;
  iLowerSeparator = aiGroupCount[2] ? cursorY[2] - 4 : kNoSeparatorBottom;

  const int free = iLowerSeparator - iUpperSeparator - 50;
  const int lastRow = cursorY[1];
  int base = iUpperSeparator;
  if (lastRow == 0)
    base = iUpperSeparator + free / 2;
  else if (free / lastRow >= 50)
    base = iUpperSeparator + (free - 50 * lastRow) / 2;

  iMiddleBottom = iUpperSeparator;
  for (int i = 0; i < n; ++i) {
    ThumbPlacement& p = aPlacement[i];
    if (p.iFlags != 1 || !p.pThumb) continue;
    p.rc.top = p.rc.top * kRowPitch + iScrollOffset + base;
    p.rc.bottom = p.rc.top + 50;
    iMiddleBottom = std::max<int32_t>(iMiddleBottom, p.rc.bottom);
  }
  return n;
}

namespace {
std::mutex gPaintedLock;
std::vector<PaintedThumb> gPainted;

void SetPainted(std::vector<PaintedThumb> painted) {
  std::lock_guard<std::mutex> hold(gPaintedLock);
  gPainted = std::move(painted);
}
}  // namespace

void ForgetPaintedThumbs() { SetPainted({}); }

std::vector<PaintedThumb> PaintedThumbs() {
  std::lock_guard<std::mutex> hold(gPaintedLock);
  return gPainted;
}

void CThumbs::Paint(CDC* dc, BOOL middleShown, int dragged) {
  const int n = std::clamp<int>(iCount, 0, kThumbPlacements);
  for (int i = 0; i < n; ++i)
    if (aPlacement[i].pThumb) aPlacement[i].pThumb->iShown = 0;
  std::vector<PaintedThumb> painted;
  if (!dc || !dc->m_hDC) {
    SetPainted({});
    return;
  }
  for (int i = 0; i < n; ++i) {
    ThumbPlacement& p = aPlacement[i];
    if (i == dragged || !IsPlaced(p)) continue;
    CThumb& box = *p.pThumb;
    int top = p.rc.top, sourceY = 0, rows = p.rc.bottom - p.rc.top;
    if (GroupOf(p.iFlags) == 1) {
      if (!middleShown) continue;
      // The middle column shows only between the separators.
      if (top < iUpperSeparator) {
        sourceY = iUpperSeparator - top;
        rows = 50 - sourceY;
        top = iUpperSeparator;
      } else {
        rows = std::min<int>(p.rc.bottom - p.rc.top, iLowerSeparator - top);
      }
    }
    if (rows <= 2) continue;
    box.iShown = 1;
    box.CopyTo(*dc, p.rc.left, top, rows, sourceY);
    painted.push_back({&box, RECT{p.rc.left, top, p.rc.left + box.Width(), top + rows}});
  }
  if (dragged >= 0 && dragged < n && aPlacement[dragged].pThumb) {
    ThumbPlacement& p = aPlacement[dragged];
    p.pThumb->iShown = 1;
    p.pThumb->CopyTo(*dc, p.rc.left, p.rc.top, p.pThumb->Height(), 0);
    painted.push_back({p.pThumb, RECT{p.rc.left, p.rc.top, p.rc.left + p.pThumb->Width(), p.rc.top + p.pThumb->Height()}});
  }
  SetPainted(std::move(painted));
}

void CThumbs::DrawSeparators(CDC* dc) {
  if (!dc || !dc->m_hDC) return;
  // The shared pen when start-up made it; else one of the same kind for this call.
  CPen local;
  CPen* pen = &gPenYellow11;
  if (!pen->m_hObject) {
    local.CreatePen(PS_SOLID, 11, RGB(255, 255, 0));
    pen = &local;
  }
  CPen* old = dc->SelectObject(pen);
  dc->SetBkColor(kThumbBackground);
  dc->SetBkMode(OPAQUE);
  dc->MoveTo(0, iUpperSeparator);
  dc->LineTo(239, iUpperSeparator);
  dc->MoveTo(0, iLowerSeparator);
  dc->LineTo(239, iLowerSeparator);
  dc->SelectObject(old);
}

void CThumbs::HideThumb(int type, BOOL hide) {
  const int n = std::clamp<int>(iCount, 0, kThumbPlacements);
  for (int i = 0; i < n; ++i) {
    ThumbPlacement& p = aPlacement[i];
    if (p.iType != type) continue;
    p.iFlags = hide ? (p.iFlags | kThumbHidden) : (p.iFlags & ~kThumbHidden);
  }
}

int CThumbs::HitTest(int x, int y) {
  const int n = std::clamp<int>(iCount, 0, kThumbPlacements);
  int hit = -1;
  for (int i = 0; i < n; ++i) {
    const ThumbPlacement& p = aPlacement[i];
    if (!p.pThumb || !p.pThumb->iShown || !IsPlaced(p)) continue;
    if (x < p.rc.left || x >= p.rc.right || y < p.rc.top || y >= p.rc.bottom) continue;
    if (GroupOf(p.iFlags) == 1 && !(iUpperSeparator < y && y < iLowerSeparator)) continue;
    hit = i;
  }
  if (hit >= 0) ptGrab = POINT{x - aPlacement[hit].rc.left, y - aPlacement[hit].rc.top};
  return hit;
}

void CThumbs::MoveTo(int index, int x, int y) {
  if (index < 0 || index >= std::min<int>(iCount, kThumbPlacements)) return;
  ThumbPlacement& p = aPlacement[index];
  if (!p.pThumb) return;
  p.rc.left = x - ptGrab.x;
  p.rc.top = y - ptGrab.y;
  p.rc.right = p.rc.left + p.pThumb->Width();
  p.rc.bottom = p.rc.top + p.pThumb->Height();
}

void CThumbs::Drop(int index) {
  const int n = std::clamp<int>(iCount, 0, kThumbPlacements);
  if (index < 0 || index >= n) return;
  const ThumbPlacement dragged = aPlacement[index];
  const int c = dragged.rc.top + 25;
  const bool inBand = iUpperSeparator < c && c < iLowerSeparator;

  int nearest = -1;
  long best = 99999;
  for (int i = 0; i < n; ++i) {
    const ThumbPlacement& p = aPlacement[i];
    if (i == index || !IsPlaced(p)) continue;
    long cost = std::labs(long(p.rc.left) - dragged.rc.left) + 64 * std::labs(long(p.rc.top) - dragged.rc.top);
    if (GroupOf(p.iFlags) == 1 && !inBand) cost += 5000;
    if (cost < best) {
      best = cost;
      nearest = i;
    }
  }
  if (nearest < 0) {
    Layout();
    return;
  }

  int group = GroupOf(aPlacement[nearest].iFlags);
  if (aiGroupCount[0] <= 1 && c <= iUpperSeparator)
    group = 0;
  else if (aiGroupCount[2] <= 1 && c >= iLowerSeparator)
    group = 2;
  else if (aiGroupCount[1] <= 1 && inBand)
    group = 1;

  // Bottom rows read right to left, so "after" there means to the left.
  const ThumbPlacement& near = aPlacement[nearest];
  const bool after = group == 2 ? dragged.rc.left < near.rc.left : dragged.rc.left > near.rc.left;
  ThumbPlacement moved = dragged;
  moved.iFlags = (moved.iFlags & ~0xF) | group;
  std::copy(aPlacement + index + 1, aPlacement + n, aPlacement + index);  // remove
  const int at = (nearest > index ? nearest - 1 : nearest) + (after ? 1 : 0);
  std::copy_backward(aPlacement + at, aPlacement + n - 1, aPlacement + n);  // open a gap
  aPlacement[at] = moved;
  Layout();
}

namespace {

CThumb* BoxOf(int type) {
  return pgDisplay && type >= 0 && type < kThumbTypeCount ? pgDisplay->apThumbs[type] : nullptr;
}

// Flags of placement `type` in layout `layout` by default: the middle column, except the
// boxes each layout shows elsewhere or not at all.
int DefaultFlags(int layout, int type) {
  if (type == ThumbOptiAAT) return 32;
  if (type == ThumbPlanTask) return layout == 4 ? 2 : 32;
  if (layout == 4 && (type == ThumbGoal || type == ThumbGoal2)) return 0;
  if (layout == 0 && (type == ThumbGoal || type == ThumbNextWP)) return 2;
  if (layout == 0 && type == ThumbNearestAS) return 0;
  if (layout == 1 && (type == ThumbOptiTriangle || type == ThumbOptiOLCjojo || type == ThumbOptiDMStJojo ||
                      type == ThumbAltBaro))
    return 2;
  return 1;
}

}  // namespace

void SetDefaultThumbLayout(CThumb* const boxes[kThumbTypeCount]) {
  for (int l = 0; l < kThumbLayoutCount; ++l) {
    CThumbs& layout = gThumbs[l];
    for (int t = 0; t < kThumbTypeCount; ++t) {
      ThumbPlacement& p = layout.aPlacement[t];
      p.pThumb = boxes ? boxes[t] : BoxOf(t);
      p.iType = t;
      p.iFlags = DefaultFlags(l, t);
    }
    layout.iCount = kThumbTypeCount;
  }
}

void ApplyThumbSettings() {
  for (int l = 0; l < 4; ++l) {
    CThumbs& layout = gThumbs[l];
    for (int p = 0; p < kThumbPlacements; ++p) {
      const int flags = gThumbFlags[l][p], kind = gThumbKinds[l][p];
      if (flags < 0) continue;
      if (kind < 0 || kind >= kThumbTypeCount) {
        // A foreign or damaged file: the placement keeps its default box.
        WriteLogLine(L"I: Info-box layout %d, place %d names the unknown box kind %d; the default is kept.\r\n", l, p,
                     kind);
        continue;
      }
      layout.aPlacement[p].pThumb = BoxOf(kind);
      layout.aPlacement[p].iType = kind;
      layout.aPlacement[p].iFlags = flags;
      layout.iCount = std::max<int32_t>(layout.iCount, p + 1);
    }
  }
}

void StoreThumbSettings() {
  for (int l = 0; l < 4; ++l) {
    const CThumbs& layout = gThumbs[l];
    const int count = std::clamp<int>(layout.iCount, 0, kThumbPlacements);
    for (int p = 0; p < kThumbPlaces; ++p) {
      const bool placed = p < count && layout.aPlacement[p].iType >= 0;
      gThumbFlags[l][p] = placed ? layout.aPlacement[p].iFlags : -1;
      gThumbKinds[l][p] = placed ? layout.aPlacement[p].iType : -1;
    }
  }
}

void LayoutAllThumbs() {
  for (CThumbs& layout : gThumbs) layout.Layout();
}
