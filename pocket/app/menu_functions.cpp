#include "pocket/app/menu_functions.h"
#include "pocket/app/nav_menu_entries.h"

#include "pocket/app/settings_dialog_entries.h"
#include "pocket/app/utility_menu_entries.h"
#include "pocket/app/view_links.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/log_file.h"
#include "pocket/core/ini_file.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/startup_state.h"
#include "pocket/flight/waypoint_store.h"
#include "pocket/map/display.h"
#include "pocket/map/tiles.h"
#include "pocket/map/tiles_lock.h"
#include "pocket/position/fixes.h"
#include "pocket/position/pos_source.h"

namespace {

constexpr DWORD kDisplayLockMs = 300;

bool InTaskEditing() { return pgDisplay != nullptr && pgDisplay->cTaskEditMode != 0; }

bool InEditMode() { return pgDisplay != nullptr && (pgDisplay->boThumbEditMode || pgDisplay->cTaskEditMode != 0); }

// Stores the current screen's info-box group and makes it the layout in use.
void SetThumbGroup(int group) {
  const int screen = ScreenIndex();
  if (screen >= 0 && screen < kScreens) igThumbLayout[screen] = group;
  igThumbLayoutInUse = group;
}

int CurrentThumbGroup() {
  const int screen = ScreenIndex();
  return screen >= 0 && screen < kScreens ? igThumbLayout[screen] : 0;
}

// Steps the screen by `step` (wrapping within 0..3) under the display lock; nothing when
// the lock is not had within 300 ms.
void StepScreen(int step) {
  CSingleLock lock(pgDisplay != nullptr ? &pgDisplay->mtxDisplay : nullptr);
  if (pgDisplay != nullptr && !lock.Lock(kDisplayLockMs)) return;
  const int screen = ((ScreenIndex() + step) % 4 + 4) % 4;
  ScreenIndex() = screen;
  if (igThumbLayoutInUse < 4) igThumbLayoutInUse = igThumbLayout[screen];
}

bool MapScreenOrMessage() {
  const int screen = ScreenIndex();
  if (screen == 2 || screen == 3) {
    CoreMessageBox(L"Only in Map View you can invoke this dialog!", kMbOk);
    return false;
  }
  return true;
}

}  // namespace

int ReportUnavailableEntry(int entry) {
  WriteLogLine(L"I: Menu entry %d '%s' is not available in this version.\r\n", entry,
               (LPCTSTR)gMainMenu[entry].title);
  return 0;
}

int MenuThumbs() {
  if (pgDisplay != nullptr) pgDisplay->boThumbEditMode = TRUE;
  return 1;
}

int MenuThumbGroupBefore() {
  if (!InEditMode()) SetThumbGroup(CurrentThumbGroup() >= 2 ? 0 : CurrentThumbGroup() + 1);
  return 1;
}

int MenuThumbGroupAfter() {
  if (!InEditMode()) SetThumbGroup(CurrentThumbGroup() > 0 ? CurrentThumbGroup() - 1 : 0);
  return 1;
}

// The middle column lies over the map; the pilot puts it away to see the map (and the task
// points while a task is edited) and brings it back for its boxes.
int MenuMiddleThumbs() {
  if (pgDisplay != nullptr) pgDisplay->boMiddleThumbsShown = !pgDisplay->boMiddleThumbsShown;
  return 1;
}

int MenuMapOnOff() {
  const int screen = ScreenIndex();
  if (screen != 0 && screen != 1) return 1;
  CSingleLock lock(&gTilesLock, TRUE);
  const int level = igZoomLevel[screen] >= 0 && igZoomLevel[screen] < kZoomLevels ? igZoomLevel[screen] : 0;
  const bool on = (gLayerFlags[screen][level] & 0x1) == 0;
  for (int z = 0; z < kZoomLevels; ++z) {
    if (on)
      gLayerFlags[screen][z] |= 0x1;
    else
      gLayerFlags[screen][z] &= ~0x1u;
    if (pgTiles != nullptr) pgTiles->InvalidateLayer(0, screen, z);
  }
  return 1;
}

int MenuMapPanMode() {
  const int screen = ScreenIndex();
  if (screen >= 0 && screen <= 2) igCenterMode[screen] = igCenterMode[screen] == 1 ? 2 : 1;
  return 1;
}

namespace {

// The zoom keys scroll the middle info-box column while the boxes are being arranged:
// zooming in scrolls towards the column's end, zooming out towards its beginning.
int ZoomBy(int step, int /*entry*/) {
  if (pgDisplay == nullptr) return 1;
  if (pgDisplay->boThumbEditMode) {
    pgDisplay->ScrollThumbs(step > 0 ? 0 : 1);
    return 1;
  }
  // The paint thread reads the zoom level and origin together.
  CSingleLock lock(&pgDisplay->mtxDisplay);
  if (lock.Lock(300)) pgDisplay->ChangeZoom(step);
  return 1;
}

}  // namespace

int MenuZoomOut() { return ZoomBy(-1, 40); }
int MenuZoomIn() { return ZoomBy(+1, 41); }

int MenuCenter() {
  const int screen = ScreenIndex();
  if (screen == 0 || screen == 1) {
    if (igCenterMode[screen] == 0) {
      // Centred already: the automatic orientation resumes after a manual turn.
      gMapOrientation[screen] &= ~0x10;
      if (pgDisplay != nullptr && pgDisplay->cTaskEditMode == 0) pgDisplay->ApplyFixedOrientation(screen);
    } else {
      igCenterMode[screen] = 0;
    }
  } else if (screen == 2) {
    igCenterMode[2] = 0;
  }
  return 1;
}

int MenuViewBefore() {
  StepScreen(+1);
  return 1;
}

int MenuViewAfter() {
  StepScreen(-1);
  return 1;
}

int MenuMapOrientation() {
  if (!MapScreenOrMessage()) return 0;
  return RunMapOrientationDialog();
}

int MenuZooms() {
  if (!MapScreenOrMessage()) return 0;
  return RunDisplayOptionsDialog();
}

int MenuGoTo() {
  const int screen = ScreenIndex();
  if (InTaskEditing() || screen == 2 || screen == 3) return 0;
  return ViewLinks().RunNavigationDialog(5, &RunGoToDialog);
}

int MenuHotspots() {
  const int screen = ScreenIndex();
  if (!bogStartupDataLoaded || screen == 2 || screen == 3) return 0;
  return RunHotspotsDialog();
}

int MenuBestGlides() {
  if (gFixes.iLastFix <= 0 || gWaypoint.GetCount() <= 0) return 0;
  return ViewLinks().RunNavigationDialog(26, &RunBestGlidesDialog);
}

int MenuIgcStart() {
  if (!bogReplayActive) return MenuIgcFiles();
  if (pgPosSource != nullptr) {
    CSingleLock lock(&pgPosSource->m_lock, TRUE);
    pgPosSource->SelectSource(kSourceSerial, 1);
  }
  // The position thread ends the replay at its next step.
  for (int i = 0; i < 5 && bogReplayActive; ++i) ViewLinks().Wait(200);
  return 1;
}

int MenuBaseConfig() {
  if (pgIniFile != nullptr) pgIniFile->Load(1);
  {
    CSingleLock lock(&gTilesLock, TRUE);
    if (pgTiles != nullptr)
      for (int screen = 0; screen < 3; ++screen)
        for (int level = 0; level < kZoomLevels; ++level) pgTiles->InvalidateLayer(1, screen, level);
  }
  if (pgDisplay != nullptr) pgDisplay->ApplyThumbVisibility();
  return 1;
}
