#include "info_box_links.h"

#include "pocket/flight/polar.h"
#include "pocket/flight/task.h"
#include "pocket/map/display.h"
#include "pocket/map/paint_lock.h"
#include "pocket/position/fixes.h"
#include "thumb_kinds.h"
#include "thumb_texts.h"
#include "thumbs.h"

const int gThumbVisibility[30][4] = {
    {1, 1, 1, 1}, {0, 0, 1, 0},  // the true airspeed only in competition mode
    {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1},
    {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1},
    {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1},
    {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1},
};

namespace {

CThumb* Box(int type) { return pgDisplay ? pgDisplay->apThumbs[type] : nullptr; }

class CInfoBoxLinks final : public CDisplayLinks {
 public:
  void CreateThumbs(HDC screen, CThumb* boxes[kDisplayThumbs]) override {
    for (int t = 0; t < kThumbTypeCount; ++t) boxes[t] = CreateThumb(t, screen);
  }

  void DeleteThumbs(CThumb* boxes[kDisplayThumbs]) override {
    // A screenshot's text twin reads the painted boxes under the paint lock.
    CSingleLock paint(&gPaintLock, TRUE);
    ForgetPaintedThumbs();
    for (int t = 0; t < kThumbTypeCount; ++t) {
      delete boxes[t];
      boxes[t] = nullptr;
    }
    // The layouts must not keep pointers to the deleted boxes.
    for (CThumbs& layout : gThumbs)
      for (ThumbPlacement& p : layout.aPlacement) p.pThumb = nullptr;
  }

  void SetDefaultThumbLayout(CThumb* const boxes[kDisplayThumbs]) override { ::SetDefaultThumbLayout(boxes); }

  void ApplyThumbVisibility(int mode) override {
    const int m = mode >= 0 && mode < 4 ? mode : 0;
    for (CThumbs& layout : gThumbs) {
      for (int t = 0; t < kThumbTypeCount; ++t) layout.HideThumb(t, gThumbVisibility[t][m] == 0);
      layout.Layout();
    }
  }

  void HideThumbAllLayouts(int type) override {
    for (CThumbs& layout : gThumbs) layout.HideThumb(type, TRUE);
  }

  void SetThumbsMode(int state) override {
    static const ThumbType kBefore[] = {ThumbTimeGPS, ThumbAlt, ThumbGS, ThumbTrack, ThumbTC};
    static const ThumbType kAfter[] = {ThumbAverager, ThumbLD,       ThumbTAS,       ThumbQNH,     ThumbWindGraphic,
                                       ThumbWindNumeric, ThumbGoal,  ThumbGoal2,     ThumbNextWP,  ThumbAltRadar,
                                       ThumbAltBaro,  ThumbAltGPS,   ThumbStartGate, ThumbQuennet, ThumbFlarm,
                                       ThumbVOR,      ThumbETA};
    for (ThumbType t : kBefore)
      if (CThumb* box = Box(t)) box->SetState(state);
    // The course the polar's reachability uses is stale as well.
    if (pgPolar) pgPolar->fCurrentCourse = -1;
    for (ThumbType t : kAfter)
      if (CThumb* box = Box(t)) box->SetState(state);
  }

  void RedrawThumbs() override {
    static const ThumbType kOrder[] = {
        ThumbAlt,     ThumbTimeGPS,     ThumbGS,          ThumbTrack,     ThumbOptiTriangle, ThumbOptiOLCjojo,
        ThumbOptiDMStJojo, ThumbOptiOLCliga, ThumbAverager, ThumbLD,      ThumbTAS,          ThumbQNH,
        ThumbWindGraphic, ThumbWindNumeric, ThumbGoal,    ThumbGoal2,     ThumbNextWP,       ThumbMC,
        ThumbNearestAS, ThumbAltRadar,  ThumbAltBaro,     ThumbAltGPS,    ThumbStartGate,    ThumbQuennet,
        ThumbFlarm,   ThumbVOR,         ThumbETA};
    for (ThumbType t : kOrder)
      if (CThumb* box = Box(t)) box->Update();
  }

  void SetTargetCaptions(int task) override {
    // -1: the active task (the current one, of which task 0 holds the working copy).
    const int n = task >= 0 ? task : pgTasks != nullptr ? pgTasks->iCurrent : 0;
    CString taskName, pointName;
    if (pgTasks && CTasks::Valid(n)) {
      const STask& t = pgTasks->tasks[n];
      taskName = t.name;
      if (t.current >= 0 && t.current < t.count && t.current < STask::kMaxPoints)
        pointName = t.points[t.current].waypoint.name;
    }
    const bool named = !taskName.IsEmpty();
    const CString bear = named ? pointName : ThumbText(kTextBear, L"Bear");
    const CString next = named ? pointName : ThumbText(kTextNextWp, L"Next WP");
    const CString goal = named ? taskName : ThumbText(kTextFinalGlide, L"Final glide");
    if (CThumb* box = Box(ThumbNextWP)) box->SetTitle(next.GetString());
    if (CThumb* box = Box(ThumbTC)) box->SetTitle(bear.GetString());
    if (CThumb* box = Box(ThumbGoal)) box->SetTitle(goal.GetString());
    if (CThumb* box = Box(ThumbGoal2)) box->SetTitle(goal.GetString());
  }

  void PaintThumbs(CDC& dc, int layout, BOOL middleShown, int dragged) override {
    if (layout < 0 || layout >= kThumbLayoutCount) return;
    CThumbs& thumbs = gThumbs[layout];
    // While the boxes are arranged the separators show where the rows end.
    if (pgDisplay != nullptr && pgDisplay->boThumbEditMode) thumbs.DrawSeparators(&dc);
    thumbs.Paint(&dc, middleShown, dragged);
  }

  bool NewestFix(double& lat, double& lon) override { return gFixes.NewestPosition(lat, lon); }
  void ScrollThumbs(int layout, int direction) override {
    if (layout < 0 || layout >= kThumbLayoutCount) return;
    CThumbs& thumbs = gThumbs[layout];
    const int32_t before = thumbs.iScrollOffset;
    if (direction == 1 && thumbs.iScrollOffset < 0) thumbs.iScrollOffset += 25;
    if (direction == 0 && thumbs.iLowerSeparator < thumbs.iMiddleBottom) thumbs.iScrollOffset -= 25;
    if (thumbs.iScrollOffset != before) thumbs.Layout();
  }
};

}  // namespace

void InstallInfoBoxLinks() {
  static CInfoBoxLinks links;
  SetDisplayLinks(&links);
}
