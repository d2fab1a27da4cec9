#include "pocket/app/utility_menu_entries.h"

#include "pocket/dialogs/dlg_climb_maximizer.h"
#include "pocket/dialogs/dlg_flarm.h"
#include "pocket/dialogs/dlg_igc_files.h"
#include "pocket/dialogs/dlg_info.h"
#include "pocket/dialogs/dlg_mac_cready.h"
#include "pocket/dialogs/dlg_polar.h"
#include "pocket/dialogs/dlg_quennet.h"
#include "pocket/dialogs/dlg_wind.h"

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
int MenuPolar() { return RunDialog<CDlgPolar>(); }
int MenuIgcFiles() { return RunDialog<CDlgIgcFiles>(); }
int MenuQuennet() { return RunDialog<CDlgQuennet>(); }
int MenuFlarm() { return RunDialog<CDlgFlarm>(); }
int MenuClimbMaximizer() { return RunDialog<CDlgClimbMaximizer>(); }
