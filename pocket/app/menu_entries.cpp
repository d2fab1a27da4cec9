/*
 * Defines the main-menu entries and runs the menu. BuildMainMenu copies the constant table into
 * gMainMenu, where an entry's number is its row. ShowMainMenu shows one dialog again and again
 * until no next page is given. The remaining functions are callbacks in that table: quitting saves
 * the files before it asks for the exit, pausing minimises the window or notes the wish for later,
 * and the checklist entry goes from choosing a list to showing it.
 */
#include "pocket/app/menu_entries.h"

#include "pocket/app/flight_marks.h"
#include "pocket/app/menu_functions.h"
#include "pocket/app/nav_menu_entries.h"
#include "pocket/app/serial_handover.h"
#include "pocket/app/settings_dialog_entries.h"
#include "pocket/app/settings_entries.h"
#include "pocket/app/startup_links.h"
#include "pocket/app/target_point.h"
#include "pocket/app/utility_menu_entries.h"
#include "pocket/app/view_commands.h"
#include "pocket/app/view_links.h"
#include "pocket/core/app_commands.h"
#include "pocket/core/checklist.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/ini_file.h"
#include "pocket/core/log_file.h"
#include "pocket/core/main_menu_table.h"
#include "pocket/core/main_window.h"
#include "pocket/core/program_end.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/startup_state.h"
#include "pocket/core/thread_gdi.h"
#include "pocket/dialogs/dlg_checklist.h"
#include "pocket/dialogs/dlg_main_menu.h"
#include "pocket/flight/task_commands.h"
#include "pocket/flight/waypoint_store.h"
#include "pocket/map/thread_2d.h"

namespace {

// Entries that do nothing on purpose (their buttons are never shown).
int Nothing() { return 0; }

// Main-menu entries 23, 24, 25 and 50: an active edit mode is ended instead.
template <int Page>
int MainMenuPage() {
  // The callbacks take no arguments, so the page number is a template parameter and each page gets
  // a function of its own for the table.
  if (LeaveTaskEditMode() != 0) return 0;
  ShowMainMenu(Page);
  return 0;
}

// The comma operator runs the mode change first and then yields 1 as the callback's result.
int EnterTaskEdit() { return EnterTaskEditMode(FALSE), 1; }
int EnterAatEdit() { return EnterTaskEditMode(TRUE), 1; }

struct EntryRow {
  MenuCallback callback;
  const wchar_t* title;
  int flags;
};

// The row position is the entry number, counted from 0: MenuQuit is 19, MenuOlcLigaStart 31 and
// MenuSoaringEnd 54. A row added or removed in the middle renumbers the ones after it. With fewer
// rows than kMenuEntries, the rest would be zero-filled and have null callbacks.
const EntryRow kEntries[kMenuEntries] = {
    {&MenuAltitudes, L"Al-- ti-- tudes", 0xC1},
    {&MenuFaiArea, L"FAI area", 0xC1},
    {&MenuUnits, L"Units", 0xC1},
    {&MenuSettings, L"Set-- tings", 0xC1},
    {&MenuWind, L"Wind", 0xC1},
    {&MenuGoTo, L"GoTo", 0x81},
    {&MenuMacCready, L"MC", 0xC1},
    {&MenuThumbs, L"Thumbs", 0x02},
    {&MenuInfo, L"Info", 0xC1},
    {&MenuPolar, L"Polar curves", 0xC1},
    {&MenuHotspots, L"Hot-- spots", 0xC1},
    {&RunAboutDialog, L"Copy-- right", 0x41},
    {&MenuIgcStart, L"IGC Start", 0x41},
    {&MenuTasks, L"Tasks", 0xC1},
    {&MenuMapOrientation, L"Map", 0xC1},
    {&MenuAirspaceDistances, L"Air-- space dis-- tan-- ces", 0xC1},
    {&MenuAirspaceClasses, L"Air-- space war-- nings", 0xC1},
    {&RunWaypointViewDialog, L"Way-- point view", 0xC1},
    {&MenuMenusAndKeys, L"Menus and keys", 0x41},
    {&MenuQuit, L"QUIT", 0x02},
    {&MenuInterfaces, L"In-- ter-- faces", 0xC1},
    {&MenuRunConnect, L"q*V-- connect", 0x42},
    {&MenuGoals, L"Goals", 0xC1},
    {&MainMenuPage<0>, L"Main menu #1", 0x01},
    {&MainMenuPage<1>, L"Main menu #2", 0x01},
    {&MainMenuPage<2>, L"Main menu #3", 0x01},
    {&MenuBestGlides, L"Best gli-- des", 0xC1},
    {&MenuThumbGroupBefore, L"Thumb group be-- fore", 0x02},
    {&MenuThumbGroupAfter, L"Thumb group af-- ter", 0x02},
    {&MenuMiddleThumbs, L"Middle thumbs on/off", 0x42},
    {&Nothing, L"Data- bases", 0xC1},
    {&MenuOlcLigaStart, L"OLC Liga start", 0x42},
    {&MenuLastAirspaceWarning, L"Last air-- space war-- ning", 0xC2},
    {&EnterTaskEdit, L"Task cur-- rent", 0x42},
    {&EnterAatEdit, L"Task AAT", 0x42},
    {&RunDateAndTimeDialog, L"Date and Time", 0xC1},
    {&Nothing, L"Pro-- files", 0xC1},
    {&MenuChecklist, L"Check-- list", 0xC1},
    {&MenuMapOnOff, L"Map on/off", 0x42},
    {&MenuMapPanMode, L"Map pan mode", 0x42},
    {&MenuZoomOut, L"Zoom out", 0x42},
    {&MenuZoomIn, L"Zoom in", 0x42},
    {&MenuCenter, L"Center", 0x42},
    {&MenuViewBefore, L"View before", 0x42},
    {&MenuViewAfter, L"View after", 0x42},
    {&MenuDeclaration, L"q*V logger", 0xC1},
    {&RunStatisticsDialog, L"Sta-- tis-- tics", 0xC1},
    {&MenuSoaringStart, L"Soaring start", 0x42},
    {&MenuNextTaskPoint, L"WP next", 0x42},
    {&MenuPreviousTaskPoint, L"WP pre-- vious", 0x42},
    {&MainMenuPage<3>, L"Main menu #4", 0x01},
    {&MenuAat, L"AAT", 0xC1},
    {&MenuPause, L"Pause", 0x02},
    {&MenuZooms, L"Zooms", 0xC1},
    {&MenuSoaringEnd, L"Soaring end", 0x42},
    {&MenuQuennet, L"Quennet final glide", 0xC1},
    {&MenuFlarm, L"Flarm", 0xC1},
    {&RunOptimizationsDialog, L"Opti-- mi-- za-- tions", 0xC1},
    {&MenuClimbMaximizer, L"Climb Maxi-- mizer", 0xC1},
    {&MenuBaseConfig, L"Base Kon-- fig", 0x42},
};

}  // namespace

void BuildMainMenu() {
  for (int e = 0; e < kMenuEntries; ++e) {
    gMainMenu[e].callback = kEntries[e].callback;
    gMainMenu[e].title = kEntries[e].title;
    gMainMenu[e].flags = kEntries[e].flags;
  }
}

void ShowMainMenu(int page) {
  if (bogMainMenuOpen || igPauseCount > 1) return;
  // Set before the dialog runs, because the dialog is a single static object: a nested call has to
  // return at the check above instead of starting DoModal on it a second time.
  bogMainMenuOpen = TRUE;
  static CDlgMainMenu menu;
  while (page >= 0 && !ProgramEnding()) {
    menu.m_page = page;
    const INT_PTR next = menu.DoModal();
    // The dialog's result counts as the next page only when m_ended is set: a result of 2 then
    // opens page 2. Otherwise -1 ends the loop.
    page = menu.m_ended ? static_cast<int>(next) : -1;
  }
  bogMainMenuOpen = FALSE;
}

int MenuQuit() {
  // Any answer but Yes returns before something is saved or changed.
  if (CoreMessageBox(L"Quit pocket*Sorvane?", kMbYesNo) != kIdYes) return 1;
  ViewLinks().SaveIgcFile();
  const BOOL settingsSaved = SaveSettingsFile();
  // With no waypoints in the store the file is not written and counts as saved, so an empty store
  // cannot replace an existing turnpoint file.
  const BOOL turnpointsSaved = gWaypoint.GetCount() == 0 || WriteTurnpointFile();
  if (!turnpointsSaved) WriteLogLine(L"E: The turnpoint file could not be saved.\r\n");
  // The saved flags are negated because the call takes what failed. A failure is reported but does
  // not stop the exit.
  TellFilesNotSaved(!settingsSaved, !turnpointsSaved);
  // Set before the exit command is posted, so it is already in place when that command is handled.
  bogQuitSaved = TRUE;
  if (pgMainWnd != nullptr) PostMessage(pgMainWnd, WM_COMMAND, kCommandAppExit, 0);
  return 1;
}

int MenuPause() {
  if (bogWorkersPaused) {
    bogPauseDeferred = TRUE;
    return 1;
  }
  // An older deferred request is dropped, since the window is minimised now.
  bogPauseDeferred = FALSE;
  if (CWnd* main = AfxGetMainWnd()) main->ShowWindow(SW_MINIMIZE);
  return 1;
}

int MenuChecklist() {
  // A checklist object that was never created and one without any names get the same message.
  if (pgChecklist == nullptr || pgChecklist->iNameCount == 0) {
    CoreMessageBox(L"pocket*Sorvane was unable to locate checklists!\r\n\r\nDoes the file "
                   L"'\\qv_Prog\\checklists.txt' exist?",
                   kMbOk);
    return 0;
  }
  if (pgChecklist->iPending < 0) {
    // Brings every negative value to -1, because the test after loading compares with exactly -1.
    // If the selection dialog leaves it there, no list was chosen and the entry returns 0.
    pgChecklist->iPending = -1;
    CDlgSelectChecklist select;
    select.DoModal();
  }
  pgChecklist->LoadForDialog();
  if (pgChecklist->iPending == -1) return 0;
  if (pgChecklist->iItemCount > 0) {
    CDlgChecklist dialog;
    return static_cast<int>(dialog.DoModal());
  }
  // Reached only when a checklist is selected but has no items; the message names it so that the
  // pilot can find it in the file.
  CString text;
  text.Format(L"Empty checklist '%s'!\r\n\r\nCheck the contents of the file '\\qv_Prog\\checklists.txt'.",
              (LPCTSTR)pgChecklist->Name(pgChecklist->iPending));
  CoreMessageBox(text, kMbOk);
  return 0;
}
