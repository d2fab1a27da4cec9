/*
 * Opens the navigation dialogs as modal pages and hands their results back to the menu. Menu
 * entries pass a runner function to the view links, while the view commands and the map tap run
 * their dialogs directly. Either way InstallNavigationDialogs runs before a dialog opens, because
 * the dialogs reach one another through hooks. The task commands then change pgTasks under the
 * flight state lock, taken only after the modal dialog has closed.
 */
#include "pocket/app/nav_menu_entries.h"


#include "pocket/app/flight_state_lock.h"
#include "pocket/app/target_point.h"
#include "pocket/app/view_links.h"
#include "pocket/core/settings_vars.h"
#include "pocket/dialogs/dlg_aat_fai.h"
#include "pocket/dialogs/dlg_airspace_alarm.h"
#include "pocket/dialogs/dlg_airspace_settings.h"
#include "pocket/dialogs/dlg_goals_goto.h"
#include "pocket/dialogs/dlg_nav_lists.h"
#include "pocket/dialogs/dlg_task_point_zone.h"
#include "pocket/dialogs/dlg_tasks.h"
#include "pocket/dialogs/goto_actions.h"
#include "pocket/flight/task.h"
#include "pocket/map/display.h"
#include "pocket/map/projections.h"

void InstallNavigationDialogs() {
  static bool installed = false;
  if (installed) return;
  // Set before the hooks are installed, so a nested call returns at once.
  installed = true;
  InstallNavigationDialogHooks();
  // Only the sign of delta counts: +3 moves one point forward, just as +1 does.
  GoToDialogHooks().stepTaskPoint = [](int delta) { delta > 0 ? MenuNextTaskPoint() : MenuPreviousTaskPoint(); };
}

namespace {

template <class Dialog>
int RunPage() {
  InstallNavigationDialogs();
  Dialog dialog;
  return static_cast<int>(dialog.DoModal());
}

int RunTasks() {
  // The dialog takes the task list by reference, so without one there is nothing to open and the
  // menu gets 0.
  if (pgTasks == nullptr) return 0;
  InstallNavigationDialogs();
  CDlgTasks dialog(*pgTasks);
  return static_cast<int>(dialog.DoModal());
}

int RunGoals() {
  InstallNavigationDialogs();
  return RunGoalMemory(nullptr);
}

}  // namespace

// Each entry opens its dialog through the view links, so that tests see which one opens.
int MenuFaiArea() { return ViewLinks().RunNavigationDialog(1, &RunPage<CDlgFaiArea>); }
int MenuTasks() { return ViewLinks().RunNavigationDialog(13, &RunTasks); }
int MenuAirspaceDistances() { return ViewLinks().RunNavigationDialog(15, &RunPage<CDlgAirspaceDistances>); }
int MenuAirspaceClasses() { return ViewLinks().RunNavigationDialog(16, &RunPage<CDlgAirspaceClasses>); }
int MenuGoals() { return ViewLinks().RunNavigationDialog(22, &RunGoals); }
int MenuAat() { return ViewLinks().RunNavigationDialog(51, &RunPage<CDlgAat>); }

int RunGoToDialog() {
  InstallNavigationDialogs();
  static CDlgGoTo dialog;  // one for the program's run
  return static_cast<int>(dialog.DoModal());
}

int RunBestGlidesDialog() { return RunPage<CDlgBestGlides>(); }

void RunAirspaceAlarmCommand() {
  InstallNavigationDialogs();
  RunAirspaceAlarm();
}

void RunZoneEditorCommand() {
  // Task 0 needs at least one point, otherwise there is no zone to edit.
  if (pgTasks == nullptr || pgTasks->GetPointCount(0) <= 0) return;
  InstallNavigationDialogs();
  CViewLinks& links = ViewLinks();
  int point = links.SelectedTaskPoint();
  if (RunTaskPointZoneDialog(point) == 1) links.SetSelectedTaskPoint(point);
  // Taken after the dialog, so the lock is not held while the pilot edits. The recalculation runs
  // whatever the dialog returned.
  CFlightStateLock lock;
  pgTasks->Recalculate(0, 0);
}

void RunPointFromListCommand(int zoneKind) {
  if (pgTasks == nullptr) return;
  InstallNavigationDialogs();
  const int chosen = SearchWaypointByKeyboard(nullptr);
  // A negative index means that no waypoint was chosen; the task stays as it was.
  if (chosen < 0) return;
  CViewLinks& links = ViewLinks();
  CFlightStateLock lock;
  pgTasks->InsertWaypoint(zoneKind, chosen, links.SelectedTaskPoint(), 0);
  // Moves the selection on to the inserted point, so that a further insertion follows it. With
  // point 1 selected and four points after the insertion, 1 < 3 selects point 2; a selection
  // already on the last point stays.
  if (links.SelectedTaskPoint() < pgTasks->GetPointCount(0) - 1) links.SetSelectedTaskPoint(links.SelectedTaskPoint() + 1);
}

namespace {

// Replaces a zero or negative factor with 1.0, so the caller gets a positive scale.
double ZoomFactor(int screen, int level) {
  const double factor = GetZoomFactor(screen, level);
  return factor > 0 ? factor : 1.0;
}

}  // namespace

void RunMapTapCandidates(int x, int y) {
  if (pgDisplay == nullptr) return;  // no map drawn, nothing tapped on it
  InstallNavigationDialogs();
  // A screen or zoom level outside its table falls back to 0 before it is used as an index.
  const int screen = ScreenIndex() >= 0 && ScreenIndex() < kMapScreens ? ScreenIndex() : 0;
  const int level = igZoomLevel[screen] >= 0 && igZoomLevel[screen] < kZoomLevels ? igZoomLevel[screen] : 0;
  static CDlgTurnpointCandidates dialog;  // one for the program's run
  TapPosition& tap = dialog.m_tap;
  // Levels above 3 share projection 3: level 5 uses projection 3, but still the zoom factor of
  // level 5.
  tap.projection = level > 3 ? 3 : level;
  const float f = static_cast<float>(ZoomFactor(screen, level));
  // The map may be turned (a fixed orientation, track-up, a turn by hand): the display turns
  // the tapped point back the way it drew the map.
  pgDisplay->ScreenToMap(tap.mapX, tap.mapY, x, y, f);
  gProjections.PixelToLatLonF(tap.projection, tap.mapX, tap.mapY, tap.lat, tap.lon);
  dialog.DoModal();
}
