#include "pocket/app/utility_menu_entries.h"

#include "pocket/core/settings_vars.h"
#include "pocket/dialogs/dlg_climb_maximizer.h"
#include "pocket/dialogs/dlg_flarm.h"
#include "pocket/dialogs/dlg_igc_files.h"
#include "pocket/dialogs/dlg_info.h"
#include "pocket/dialogs/dlg_mac_cready.h"
#include "pocket/dialogs/dlg_polar.h"
#include "pocket/dialogs/dlg_polar_graph.h"
#include "pocket/dialogs/dlg_quennet.h"
#include "pocket/dialogs/dlg_wind.h"
#include "pocket/position/thread_pos.h"

namespace {
template <class Dialog>
int RunDialog() {
  Dialog dialog;
  return static_cast<int>(dialog.DoModal());
}
}  // namespace

int MenuWind() { return RunDialog<CDlgWind>(); }
int MenuMacCready() { return RunDialog<CDlgMacCready>(); }
int MenuInfo() { return RunDialog<CDlgInfo>(); }
// A polar that the instrument sends is not edited here: the pilot sees it drawn, with its age.
int MenuPolar() {
  return (igInputFlags & kInputPolar) != 0 ? RunDialog<CDlgPolarGraph>() : RunDialog<CDlgPolar>();
}
int MenuIgcFiles() { return RunDialog<CDlgIgcFiles>(); }
int MenuQuennet() { return RunDialog<CDlgQuennet>(); }
int MenuFlarm() { return RunDialog<CDlgFlarm>(); }
int MenuClimbMaximizer() { return RunDialog<CDlgClimbMaximizer>(); }
