// What the task store and the task commands reach above them: the display's editing state,
// its info boxes and tiles, the task checker and the map projections.
#include "pocket/app/task_links_app.h"

#include "mfc/object.h"
#include "pocket/app/flight_state_lock.h"
#include "pocket/core/layer_flags.h"
#include "pocket/core/log_file.h"
#include "pocket/core/settings_vars.h"
#include "pocket/dialogs/dlg_goals_goto.h"
#include "pocket/flight/task.h"
#include "pocket/flight/sector_geometry.h"
#include "pocket/flight/task_completion.h"
#include "pocket/flight/task_links.h"
#include "pocket/infobox/thumb.h"
#include "pocket/infobox/thumb_type.h"
#include "pocket/map/display.h"
#include "pocket/map/projections.h"
#include "pocket/map/tiles.h"
#include "pocket/map/tiles_lock.h"
#include "pocket/map/zoom_table.h"
#include "pocket/position/fixes.h"

namespace {

bool MapScreen(int s) { return s >= 0 && s < kMapScreens; }

int LevelOf(int screen) {
  const int level = igZoomLevel[screen];
  return level >= 0 && level < kZoomLevels ? level : 0;
}

class CAppTaskLinks final : public CTaskLinks {
 public:
  int GoalReference(int slot) override { return GoalMemoryReference(slot); }
  void ListTaskDeleted(int task) override { GoalMemoryListTaskDeleted(task); }
  int TaskEditMode() override { return pgDisplay != nullptr ? pgDisplay->cTaskEditMode : 0; }
  // The task points lie under the middle info-box column: the editing starts with it put
  // away (the pilot may bring it back) and ends with it as the pilot had it.
  void SetTaskEditMode(int mode) override {
    if (pgDisplay == nullptr) return;
    if (pgDisplay->cTaskEditMode == 0 && mode != 0) {
      pgDisplay->boMiddleShownBeforeEdit = pgDisplay->boMiddleThumbsShown;
      pgDisplay->boMiddleThumbsShown = FALSE;
    } else if (pgDisplay->cTaskEditMode != 0 && mode == 0) {
      pgDisplay->boMiddleThumbsShown = pgDisplay->boMiddleShownBeforeEdit;
    }
    pgDisplay->cTaskEditMode = char(mode);
  }
  void SetTargetCaptions(int task) override {
    if (pgDisplay != nullptr) pgDisplay->SetTargetCaptions(task);
  }
  void ShowTaskFigures(bool invalidate, float total, float triangle, float fai, float longTask,
                       float turns) override {
    CThumb* box = pgDisplay != nullptr ? pgDisplay->GetThumb(ThumbPlanTask) : nullptr;
    if (box == nullptr) return;
    if (invalidate) box->Refresh();
    const float fields[5] = {total, triangle, fai, longTask, turns};
    for (int f = 0; f < 5; ++f) box->SetField(f, fields[f]);
  }
  // The task is drawn into the map tiles: every level of both map screens draws it again,
  // and the levels on show switch the task layer on.
  // A point made afresh: the arrival computation writes its required altitude and time
  // again; until then it has none.
  void ClearPointCompletion(int point) override {
    if (pgTaskCompletion == nullptr || point < 0 || point >= CTaskCompletion::kMaxPoints) return;
    pgTaskCompletion->aPoints[point].iRequiredAltitude = 0;
    pgTaskCompletion->aPoints[point].iTimeToFinish = 0;
  }
  int GoalShown() override { return pgDisplay != nullptr ? pgDisplay->iGoalShown : -1; }
  void SetGoalShown(int slot) override {
    if (pgDisplay != nullptr) pgDisplay->iGoalShown = slot;
  }
  void ShowTaskLayer(bool redraw) override {
    for (int s = 0; s < kMapScreens; ++s) gLayerFlags[s][LevelOf(s)] |= kLayerTask;
    if (redraw) InvalidateTaskLayer(1);
  }
  void InvalidateTaskLayer(int m) override {
    if (pgTiles == nullptr) return;
    CSingleLock lock(&gTilesLock, TRUE);
    for (int s = 0; s < kMapScreens; ++s) pgTiles->InvalidateLayer(m, s, -1);
  }
  int ScreenIndex() override { return ::ScreenIndex(); }
  bool ThumbEditMode() override { return pgDisplay != nullptr && pgDisplay->boThumbEditMode; }
  void ClearThumbEditMode() override {
    if (pgDisplay != nullptr) pgDisplay->boThumbEditMode = FALSE;
  }
  int ThumbLayout() override { return igThumbLayoutInUse; }
  void SetThumbLayout(int layout) override { igThumbLayoutInUse = layout; }
  int SavedThumbLayout() override { return pgDisplay != nullptr ? pgDisplay->iSavedThumbLayout : 0; }
  void SetSavedThumbLayout(int layout) override {
    if (pgDisplay != nullptr) pgDisplay->iSavedThumbLayout = layout;
  }
  void SuspendRotation() override {
    if (pgDisplay != nullptr) pgDisplay->SuspendRotation();
  }
  void ResumeRotation() override {
    if (pgDisplay != nullptr) pgDisplay->ResumeRotation();
  }
  void SetSelectedTaskPoint(int point) override {
    if (pgDisplay != nullptr) pgDisplay->iSelectedTaskPoint = point;
  }
  // The task box shows the edited task's figures from the start, not only after a change:
  // the editing layout shows it from the next frame on, so it takes them now.
  void StartPlanTaskEdit() override {
    CThumb* box = pgDisplay != nullptr ? pgDisplay->GetThumb(ThumbPlanTask) : nullptr;
    if (box != nullptr) box->iShown = 1;
    if (pgTasks != nullptr) pgTasks->Recalculate(0, TRUE);
  }
  void ResetTaskCompletion() override {
    if (pgTaskCompletion != nullptr) pgTaskCompletion->Reset();
  }

  // The map is north-up while a task is edited: a screen pixel is the origin plus the
  // pixel, scaled back by the zoom factor.
  bool ScreenToLatLon(int x, int y, int zoomLevel, float& lat, float& lon) override {
    const int s = ::ScreenIndex();
    if (!MapScreen(s) || zoomLevel < 0 || zoomLevel >= kZoomLevels) return false;
    const double f = GetZoomFactor(s, zoomLevel);
    if (!(f > 0)) return false;
    return MapToLatLon(zoomLevel, float((gMapOriginX[s] + x) / f), float((gMapOriginY[s] - y) / f), lat, lon);
  }
  // A point off the map file (a drag beyond its edge) has no position: refused and logged.
  bool MapToLatLon(int zoomLevel, float x, float y, float& lat, float& lon) override {
    if (zoomLevel < 0 || zoomLevel >= kZoomLevels) return false;
    const int file = zoomLevel < 4 ? zoomLevel : 3;
    const CProjection& projection = gProjections.Get(file);
    if (x < 0 || x > projection.iWidth || y > 0 || y < -projection.iHeight) {
      WriteLogLine(L"I: A task point dropped outside the map (%.0f, %.0f) is not moved there.\r\n", double(x), double(y));
      return false;
    }
    gProjections.PixelToLatLonF(file, x, y, lat, lon);
    return true;
  }
  int ScreenPixelsForKm(float km) override {
    const int s = ::ScreenIndex();
    if (!MapScreen(s)) return 1 << 30;
    const int level = LevelOf(s);
    const CProjection& projection = gProjections.Get(level < 4 ? level : 3);
    return int(projection.fPixelsPerKm * km * GetZoomFactor(s, level));
  }
  bool LabelsShown() override {
    const int s = ::ScreenIndex();
    return MapScreen(s) && GetZoomLabelSize(s, LevelOf(s)) > 0;
  }
  void EndLabelDrag() override {
    if (pgDisplay != nullptr) pgDisplay->iGrabbedLabel = -1;
  }
  void ClampToAatArea(const STaskPoint& point, float& lat, float& lon) override { KeepInsideAatArea(point, lat, lon); }
  void WaitCursor(bool on) override { AfxDoWaitCursor(on ? 1 : -1); }

  // A new target: distance, bearing, final glide and arrival again, at once rather than
  // with the next fix.
  void UpdateNavigation() override {
    CFlightStateLock lock;
    gFixes.UpdateNavigation();
  }
  // Activating the planned task: the slot shown so far is kept as the previous one.
  void ClearGoalSlot() override {
    if (pgDisplay == nullptr) return;
    pgDisplay->iPrevGoalSlot = pgDisplay->iGoalSlot;
    pgDisplay->iGoalSlot = -1;
  }
};

CAppTaskLinks gAppTaskLinks;

}  // namespace

void InstallTaskLinks() { SetTaskLinks(&gAppTaskLinks); }
