// Which screen element lies under the stylus: a corner, an edge centre, an info-box scroll
// area, a task-point marker of the task editor, a replay button. All in unrotated pixels
// of the 240 x 320 screen; none changes the screen except the scroll areas, which scroll.
#include "display.h"
#include "pocket/flight/task.h"

namespace {

bool InRect(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The three replay buttons' squares, bounds included.
bool InButton(int left, int x, int y) { return x >= left && x <= left + 20 && y >= 192 && y <= 212; }

}  // namespace

int CDisplay::HitCorner(int x, int y) {
  if (x < 64) return y < 64 ? 1 : y > 256 ? 3 : 0;
  if (x > 176) return y < 64 ? 2 : y > 256 ? 4 : 0;
  return 0;
}

int CDisplay::HitEdgeCentre(int x, int y) {
  if (y < 64 && x > 88 && x < 152) return 1;
  if (x < 64 && y > 128 && y < 192) return 3;
  if (x > 176 && y > 128 && y < 192) return 5;
  if (y > 256 && x > 88 && x < 152) return 7;
  return 0;
}

int CDisplay::HitThumbScrollArrows(int x, int y) {
  const RECT upper = {iWidth - 64, iHeight / 2 - 64, iWidth, iHeight / 2};
  const RECT lower = {iWidth - 64, iHeight / 2, iWidth, iHeight / 2 + 64};
  if (InRect(upper, x, y)) {
    ScrollThumbs(1);
    return 1;
  }
  if (InRect(lower, x, y)) {
    ScrollThumbs(0);
    return 1;
  }
  return 0;
}

void CDisplay::ScrollThumbs(int direction) { DisplayLinks().ScrollThumbs(igThumbLayoutInUse, direction); }

int CDisplay::HitTestLabels(int x, int y) {
  const int count = iTaskLabelCount < 20 ? iTaskLabelCount : 20;
  for (int i = 0; i < count; ++i) {
    if (!InRect(arcTaskLabels[i], x, y)) continue;
    if ((cTaskEditMode & 2) != 0) {
      // While AAT targets are edited only the AAT areas can be taken.
      const int t = pgTasks != nullptr && CTasks::Valid(pgTasks->iCurrent) ? pgTasks->iCurrent : 0;
      if (pgTasks == nullptr || i >= pgTasks->tasks[t].count || pgTasks->tasks[t].points[i].zoneKind != kZoneAat)
        continue;
    }
    iSelectedTaskPoint = i;
    ptLabelGrab = {x - arcTaskLabels[i].left, y - arcTaskLabels[i].top};
    return i;
  }
  return -1;
}

POINT CDisplay::GetDragPosition(int x, int y) const { return {x - ptLabelGrab.x + 10, y - ptLabelGrab.y + 10}; }

int CDisplay::HitReplaySlower(int x, int y) { return InButton(169, x, y) ? 1 : 0; }
int CDisplay::HitReplayStop(int x, int y) { return InButton(193, x, y) ? 1 : 0; }
int CDisplay::HitReplayFaster(int x, int y) { return InButton(217, x, y) ? 1 : 0; }
