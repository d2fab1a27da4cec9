#include "pocket/app/view_commands.h"

#include "pocket/core/app_commands.h"
#include "pocket/core/log_file.h"

BOOL HandlePostedCommand(UINT id) {
  switch (id) {
    case kCommandAirspaceAlarmDialog:
    case kCommandRestartSerial:
    case kCommandChecklist:
      WriteLogLine(L"I: Command %u is not available in this version.\r\n", id);
      return TRUE;
    default:
      return FALSE;
  }
}

void RecoverInterruptedFlight(void* /*startupWindow*/) {}

void OfferStartupChecklist() {}

void CloseLogFiles() {
  CSingleLock lock(&gLogLock, TRUE);
  for (CLogFile** file : {&pgNmeaLogFile, &pgLogFile}) {
    if (*file == nullptr) continue;
    (*file)->Close();
    delete *file;
    *file = nullptr;
  }
}
