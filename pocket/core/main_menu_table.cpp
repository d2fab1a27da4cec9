#include "pocket/core/main_menu_table.h"

#include "pocket/core/settings_vars.h"
#include "pocket/core/thread_gdi.h"

MainMenuEntry gMainMenu[kMenuEntries];
BOOL bogPauseDeferred = FALSE;

int gMenuEntryEnabled[kMenuEntries][kOperationModes] = {};

namespace {
// Every entry runs in every mode but the FAI area (1) in "Base" and "Hiking & Cycling".
const bool kEnabledFilled = [] {
  for (auto& row : gMenuEntryEnabled)
    for (int& cell : row) cell = 1;
  gMenuEntryEnabled[1][0] = 0;
  gMenuEntryEnabled[1][3] = 0;
  return true;
}();
}  // namespace

BOOL IsMenuEntryRunnable(int e) {
  if (e < 0 || e >= kMenuEntries || gMainMenu[e].callback == nullptr) return FALSE;
  const int mode = igOperationMode >= 0 && igOperationMode < kOperationModes ? igOperationMode : 2;
  return gMenuEntryEnabled[e][mode] != 0;
}

void ExecuteMenuEntry(int e) {
  if (!IsMenuEntryRunnable(e)) return;
  if ((gMainMenu[e].flags & kMenuDialog) != 0) {
    CPauseWorkers pause;
    gMainMenu[e].callback();
  } else {
    gMainMenu[e].callback();
  }
}
