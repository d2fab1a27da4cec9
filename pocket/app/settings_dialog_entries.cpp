#include "pocket/app/settings_dialog_entries.h"

#include "pocket/app/global_objects.h"
#include "pocket/dialogs/dlg_about.h"
#include "pocket/dialogs/dlg_date_time.h"
#include "pocket/dialogs/dlg_display_options.h"
#include "pocket/dialogs/dlg_map_orientation.h"
#include "pocket/dialogs/dlg_statistics.h"
#include "pocket/dialogs/dlg_waypoint_view.h"

namespace {

template <class Dialog>
int RunOnce() {
  Dialog dialog;
  return static_cast<int>(dialog.DoModal());
}

}  // namespace

int RunDisplayOptionsDialog() { return RunOnce<CDlgDisplayOptions>(); }
int RunOptimizationsDialog() { return RunOnce<CDlgOptimizations>(); }
int RunMapOrientationDialog() { return RunOnce<CDlgMapOrientation>(); }
int RunHotspotsDialog() { return RunOnce<CDlgHotspots>(); }
int RunDateAndTimeDialog() { return RunOnce<CDlgDateAndTime>(); }
int RunStatisticsDialog() { return RunOnce<CDlgStatistics>(); }
int RunAboutDialog() { return RunOnce<CDlgAbout>(); }

int RunWaypointViewDialog() {
  CDlgWaypointView dialog(&CreateScreenFont);
  return static_cast<int>(dialog.DoModal());
}
