#include "pocket/app/flight_links.h"

#include <cfloat>

#include "pocket/app/startup_links.h"
#include "pocket/dialogs/checklist_text.h"
#include "pocket/flight/final_glide_links.h"
#include "pocket/flight/task.h"
#include "pocket/flight/task_completion.h"
#include "pocket/flight/thermal_store.h"
#include "pocket/flight/wind_display_link.h"
#include "pocket/flight/wind_store.h"
#include "pocket/infobox/thumb.h"
#include "pocket/infobox/thumb_type.h"
#include "pocket/map/display.h"
#include "pocket/position/fixes.h"
#include "pocket/position/thread_pos.h"

namespace {

constexpr int kWindModeField = 2;
constexpr float kCalmBandHeight = 400;

CThumb* Box(ThumbType type) { return pgDisplay != nullptr ? pgDisplay->GetThumb(type) : nullptr; }

// Final glide, the reachable list and the task checker's arrival heights. The position
// thread calls these for every fix (without gOptiLock).
class CAppFinalGlideLinks final : public CFinalGlideLinks {
 public:
  bool LatestFix(double& lat, double& lon) override { return gFixes.NewestPosition(lat, lon); }
  float AltitudeInUse() override { return gFixes.iLastFix < 0 ? -FLT_MAX : gFixes.GetAltitude(4, -1, TRUE); }
  float WindAt(float altitude, float& direction, float& speed) override {
    if (pgWind != nullptr) return pgWind->GetWindAt(direction, speed, altitude);
    direction = speed = 0;
    return 0;
  }
  // Without the wind store (before start-up made it): calm air in five bands up to 2000 m.
  float WindBandHeight() override { return pgWind != nullptr ? pgWind->fBandHeight : kCalmBandHeight; }
  float WindTopAltitude() override { return pgWind != nullptr ? pgWind->fTopAltitude : 5 * kCalmBandHeight; }
  void SetWindAltitudeRange(int altitude) override {
    if (pgWind != nullptr) pgWind->SetAltitudeRange(altitude);
  }
  void LockWind() override { gWindLock.Lock(); }
  void UnlockWind() override { gWindLock.Unlock(); }
  int ActiveTaskIndex() override {
    if (pgTasks == nullptr) return -1;
    // While the map edits a task, the edited copy is the one to glide to.
    return pgDisplay != nullptr && pgDisplay->cTaskEditMode != 0 ? 0 : pgTasks->iCurrent;
  }
  bool GetRoute(int task, SGlideRoute& route) override { return RouteOfTask(task, route); }
  void SetPointArrival(int point, int32_t altitude, int32_t time) override {
    if (pgTaskCompletion == nullptr || point < 0 || point >= CTaskCompletion::kMaxPoints) return;
    SPointCompletion& record = pgTaskCompletion->aPoints[point];
    record.iRequiredAltitude = altitude;
    record.iTimeToFinish = time;
  }
  void ShowMacCready() override { ShowMacCreadyBox(); }
};

// The automatic switch to the circling screen and the wind boxes' mode.
class CAppWindDisplayLink final : public IWindDisplayLink {
 public:
  BOOL IsTaskEditMode() override { return pgDisplay != nullptr && pgDisplay->cTaskEditMode == 1; }
  BOOL LockDisplay(DWORD milliseconds) override {
    return pgDisplay != nullptr && pgDisplay->mtxDisplay.Lock(milliseconds);
  }
  void UnlockDisplay() override {
    if (pgDisplay != nullptr) pgDisplay->mtxDisplay.Unlock();
  }
  int GetScreenIndex() override { return ScreenIndex(); }
  void SetScreenIndex(int screen) override { ScreenIndex() = screen; }
  void SetZoomLevel(int level) override {
    if (pgDisplay != nullptr) pgDisplay->SetZoomLevel(level);
  }
  void SetWindBoxMode(int mode) override {
    if (CThumb* box = Box(ThumbWindNumeric)) box->SetField(kWindModeField, 0);
    if (CThumb* box = Box(ThumbWindGraphic)) box->SetField(kWindModeField, static_cast<float>(mode));
  }
};

CAppFinalGlideLinks gAppFinalGlideLinks;
CAppWindDisplayLink gAppWindDisplayLink;

bool ChecklistAltitude(double& altitude) {
  if (gFixes.iLastFix < 0) return false;
  const float value = gFixes.GetAltitude(0, -1, TRUE);
  if (value == -FLT_MAX) return false;
  altitude = value;
  return true;
}

}  // namespace

void InstallFlightLinks() {
  SetFinalGlideLinks(&gAppFinalGlideLinks);
  SetChecklistSources({&ChecklistAltitude, [] { return gFixes.fQnh; }});
}

void ConnectWindStores() {
  if (pgWind != nullptr) {
    pgWind->SetFixSource(&gFixes);
    pgWind->SetDisplayLink(&gAppWindDisplayLink);
  }
  if (pgThermal != nullptr) pgThermal->SetFixSource(&gFixes);
}
