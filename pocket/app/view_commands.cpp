#include "pocket/app/view_commands.h"

#include <deque>

#include "kernel/sync_classes.h"

#include "pocket/app/flight_marks.h"
#include "pocket/app/menu_entries.h"
#include "pocket/app/nav_menu_entries.h"
#include "pocket/app/serial_handover.h"
#include "pocket/app/task_context_commands.h"
#include "pocket/app/view_links.h"
#include "pocket/app/veltar_view.h"
#include "pocket/core/app_commands.h"
#include "pocket/core/checklist.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/log_file.h"
#include "pocket/core/main_window.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/thread_gdi.h"
#include "pocket/dialogs/dlg_checklist.h"
#include "pocket/flight/airspace_warnings.h"
#include "pocket/flight/task_completion.h"
#include "pocket/map/display.h"

namespace {

// The texts posted for the pilot and not yet shown.
CCriticalSection gPilotTextsLock;
std::deque<CString> gPilotTexts;

void ShowPilotTexts() {
  for (;;) {
    CString text;
    {
      CSingleLock lock(&gPilotTextsLock, TRUE);
      if (gPilotTexts.empty()) return;
      text = gPilotTexts.front();
      gPilotTexts.pop_front();
    }
    CPauseWorkers pause;
    CoreMessageBox(text, kMbOk);
  }
}

// The fix at the profile column of the long press, -1 for none.
int FixAtLongPress(const CVeltarview* view) {
  return view != nullptr ? ProfileFixAt(ViewLinks().ProfileTimeAt(view->LongPressPoint().x)) : -1;
}

// The profile's commands change the flight marks (flight_marks.h takes their locks).
BOOL RunProfileCommand(UINT id, const CVeltarview* view) {
  switch (id) {
    case 32807:
      ProfileSoaringBegins(FixAtLongPress(view));
      return TRUE;
    case 32810:
      ProfileSoaringEnds(FixAtLongPress(view));
      return TRUE;
    case 32838:
      ProfileSprintStart(FixAtLongPress(view));
      return TRUE;
    case 32826:
      ProfileMarksReset();
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

BOOL HandlePostedCommand(UINT id, LPARAM lParam) {
  switch (id) {
    case kCommandOptiInternalError: {
      // The optimisation thread cannot show it: it holds the optimisation lock.
      CPauseWorkers pause;
      CoreMessageBox(MinOptimizationErrorText(static_cast<int>(lParam)), kMbOk);
      return TRUE;
    }
    case kCommandAirspaceAlarmDialog: {
      CPauseWorkers pause;
      RunAirspaceAlarmCommand();
      return TRUE;
    }
    case kCommandRestartSerial: {
      auto* view = dynamic_cast<CVeltarview*>(CWnd::FromHandlePermanent(pgMainWnd));
      CDC* dc = view != nullptr ? view->ClientDC() : nullptr;
      OnRestartThreadSerial(view, dc != nullptr ? dc->GetSafeHdc() : nullptr);
      return TRUE;
    }
    case kCommandChecklist: {
      CPauseWorkers pause;
      MenuChecklist();
      return TRUE;
    }
    case kCommandTellPilot:
      ShowPilotTexts();
      return TRUE;
    case kCommandAppExit:
      if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_CLOSE);
      return TRUE;
    default: {
      // The context menus' commands.
      const auto* view = dynamic_cast<CVeltarview*>(CWnd::FromHandlePermanent(pgMainWnd));
      const POINT longPress = view != nullptr ? view->LongPressPoint() : POINT{0, 0};
      return RunProfileCommand(id, view) || RunTaskContextCommand(id, longPress);
    }
  }
}

void TellPilotLater(const CString& text) {
  {
    CSingleLock lock(&gPilotTextsLock, TRUE);
    gPilotTexts.push_back(text);
  }
  if (pgMainWnd != nullptr) PostMessage(pgMainWnd, WM_COMMAND, kCommandTellPilot, 0);
}

void OfferStartupChecklist() {
  if (bogChecklistAfterLogger || pgChecklist == nullptr) return;
  if (pgChecklist->iPending != -2 || igChecklistAuto < -1) return;
  pgChecklist->iPending = igChecklistAuto;
  if (!bogChecklistOpen && pgMainWnd != nullptr) PostMessage(pgMainWnd, WM_COMMAND, kCommandChecklist, 0);
}

void CloseLogFiles() {
  CSingleLock lock(&gLogLock, TRUE);
  for (CLogFile** file : {&pgNmeaLogFile, &pgLogFile}) {
    if (*file == nullptr) continue;
    (*file)->Close();
    delete *file;
    *file = nullptr;
  }
}

int MenuLastAirspaceWarning() {
  const int screen = ScreenIndex();
  const bool taskEditing = pgDisplay != nullptr && pgDisplay->cTaskEditMode != 0;
  if (taskEditing || screen == 2 || screen == 3) return 1;
  // A negative number names the last alarm's airspace while its dialog is closed.
  const int alarm = igAlarmAirspace;
  if (alarm < 0) {
    igAlarmAirspace = static_cast<int16_t>(-alarm);
    if (pgMainWnd != nullptr) PostMessage(pgMainWnd, WM_COMMAND, kCommandAirspaceAlarmDialog, 0);
  }
  return 1;
}
