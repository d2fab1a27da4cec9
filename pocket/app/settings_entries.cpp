#include "pocket/app/settings_entries.h"

#include "pocket/app/serial_handover.h"
#include "pocket/app/startup_links.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/ini_file.h"
#include "pocket/core/log_file.h"
#include "pocket/core/settings_names.h"
#include "pocket/dialogs/dlg_altitudes.h"
#include "pocket/dialogs/dlg_declaration.h"
#include "pocket/dialogs/dlg_flight_computer.h"
#include "pocket/dialogs/dlg_input_pages.h"
#include "pocket/dialogs/dlg_interfaces.h"
#include "pocket/dialogs/dlg_menus_keys.h"
#include "pocket/dialogs/dlg_units.h"

namespace {

// A page of this run applied its changes (OK or the page button).
bool gApplied = false;

template <class Page>
int RunPage() {
  Page page;
  const int result = static_cast<int>(page.DoModal());
  if (result == kPageOk || result == kPageNext) gApplied = true;
  return result;
}

// The instrument page of the chosen flight computer, only while one is switched on.
int RunInstrumentPage() {
  if ((gFlightComputer & kFlightComputerOn) == 0) return -1;
  const int result = RunInputPage(nullptr);
  if (result == kPageOk || result == kPageNext) gApplied = true;
  return result;
}

void SaveSettings() {
  if (!SaveSettingsFile()) TellFilesNotSaved(TRUE, FALSE);
}

int RunCycle(const std::vector<PageRunner>& pages) {
  gApplied = false;
  const int result = RunPageCycle(pages);
  if (gApplied) SaveSettings();
  return result;
}

}  // namespace

int MenuAltitudes() { return RunCycle({&RunPage<CDlgAltitudes>, &RunPage<CDlgAltitudes2>}); }

int MenuUnits() { return RunCycle({&RunPage<CDlgUnits>, &RunPage<CDlgUnits2>}); }

int MenuSettings() {
  return RunCycle({&RunPage<CDlgFlightComputer>, &RunInstrumentPage, &RunPage<CDlgOperationMode>});
}

int MenuInterfaces() {
  gPortStateRequest = &LoopFor;
  return RunCycle({&RunPage<CDlgInterfaces>, &RunPage<CDlgNmea>});
}

int MenuDeclaration() { return RunCycle({&RunPage<CDlgDeclaration>}); }

int MenuMenusAndKeys() {
  CDlgMenusAndKeys editor;
  const int result = static_cast<int>(editor.DoModal());
  if (editor.Accepted()) SaveSettings();
  return result;
}
