#include "PDA/qv_connect/src/app/qv_resources.h"

#include "PDA/qv_connect/src/app/about_dlg.h"
#include "PDA/qv_connect/src/app/qv_artwork.h"
#include "PDA/qv_connect/src/app/declaration_sheet.h"
#include "PDA/qv_connect/src/app/route_dialogs.h"
#include "PDA/qv_connect/src/app/fdr_document.h"
#include "PDA/qv_connect/src/app/file_browser_dlg.h"
#include "PDA/qv_connect/src/app/options_dlg.h"
#include "PDA/qv_connect/src/app/fdr_interface.h"
#include "PDA/qv_connect/src/app/program_icon.h"
#include "PDA/qv_connect/src/app/progress_dlg.h"
#include "PDA/qv_connect/src/common/ser_error.h"
#include "ui/controls.h"
#include "PDA/qv_connect/src/app/qv_language.h"
#include "ui/dialog.h"
#include "ui/list_view.h"
#include "ui/menu.h"
#include "ui/string_table.h"

namespace {

DialogItemTemplate Item(LPCTSTR cls, LPCTSTR text, int id, DWORD style, short x, short y, short cx, short cy) {
  return DialogItemTemplate{cls, QvText(text), id, static_cast<DWORD>(style | WS_VISIBLE), x, y, cx, cy};
}

// The shape the four transfer pages share: caption, file field, "...", "Transfer", the note,
// and on some "Read" and the firmware language.
DialogTemplate TransferPage(LPCTSTR tab, LPCTSTR caption, bool withRead, bool withLanguage) {
  DialogTemplate t{WS_POPUP | WS_VISIBLE, 0, 0, 86, 80, QvText(tab), {}};
  t.items.push_back(Item(WC_STATIC, caption, IDC_STATIC, SS_LEFT, 4, 4, 78, 8));
  t.items.push_back(Item(WC_EDIT, L"", IDC_TRANSFER_FILE, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER, 4, 14, 64, 11));
  t.items.push_back(Item(WC_BUTTON, L"...", IDC_TRANSFER_BROWSE, BS_PUSHBUTTON | WS_TABSTOP, 70, 14, 12, 11));
  if (withLanguage) {
    t.items.push_back(Item(WC_STATIC, L"Language:", IDC_STATIC, SS_LEFT, 4, 30, 34, 8));
    t.items.push_back(Item(WC_COMBOBOX, L"", IDC_TRANSFER_LANGUAGE, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 40, 28, 42, 40));
  }
  t.items.push_back(Item(WC_BUTTON, L"Transfer", IDC_TRANSFER_SEND, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 44, 44, 38, 12));
  const DWORD readStyle = BS_PUSHBUTTON | WS_TABSTOP;
  if (withRead) t.items.push_back(Item(WC_BUTTON, L"Read", IDC_TRANSFER_READ, readStyle, 4, 44, 38, 12));
  t.items.push_back(Item(WC_STATIC, L"This funciton is not available for this device", IDC_TRANSFER_NOTE, SS_LEFT, 4, 60, 78, 18));
  return t;
}

}  // namespace

void RegisterQvResources() {
  // The program's language first: the English texts below only fill what it lacks.
  RegisterLanguageStrings();
  RegisterQvArtwork();
  RegisterSerErrorTexts();
  RegisterOptionsResources();
  RegisterAboutResources();
  RegisterDeclarationResources();
  RegisterRouteDialogResources();
  RegisterFileBrowserResources();
  RegisterQvProgramIcon();
  platform::ui::RegisterStrings({
      {IDS_APP_TITLE, L"pocketSorvane-Connect"},
      {IDS_APP_VERSION, L"1.80"},
      {IDS_FOLDER_INVALID, L"The folder %s does not exist. Please select a valid folder."},
      {IDS_DATABASE_CHANGED_SAVE, L"The turnpoint database was changed. Save changes?"},
      {IDS_DATABASE_SAVE_FAILED, L"The turnpoints could not be saved in %s."},
      {IDS_TP_FILE_NOT_READ_WHOLE,
       L"The turnpoint file %s could not be read whole. No turnpoints or routes were loaded from it, and it will not "
       L"be written over."},
      {IDS_SAVED_BESIDE_UNREAD_FILE,
       L"The turnpoint file %s was not read whole and is not written over. The turnpoints and routes were saved in %s."},
      {IDS_NOTHING_TO_TRANSFER, L"There are no turnpoints to transfer. The logger keeps its own."},
      {IDS_FILE_EXISTS_OVERWRITE, L"The file %s does exist. Overwrite?"},
      {IDS_TOO_MANY_TURNPOINTS,
       L"This device supports only %d turnpoints, but your file contains %d. The additional turnpoints are ignored."},
      {IDS_SEARCHING_LOGGER, L"Searching for logger..."},
      {IDS_COLUMN_DATE, L"Date"},
      {IDS_COLUMN_PILOT, L"Pilot"},
      {IDS_COLUMN_START, L"Start"},
      {IDS_COLUMN_FINISH, L"Finish"},
      {IDS_FLIGHT_SAVED, L"The flightlog %s was saved in %s."},
      {IDS_NO_FLIGHTS, L"No flight logs found on the logger."},
      {IDS_READING_FLIGHTS, L"Reading flight tracks..."},
      {IDS_READING_FLIGHT, L"Reading flight track %d..."},
      {IDS_FLIGHTS_SAVED, L"The flight logs %s are saved in %s."},
      {IDS_NOT_AVAILABLE, L"This funciton is not available for this device"},
      {IDS_LOAD_FAILED, L"Could not load file %s"},
      {IDS_COPY_FILE, L"Copy %s"},
      {IDS_COPY_TO_PDA, L"Copy %s to PDA..."},
      {IDS_PROGRESS_CANCEL, L"&Cancel"},
      {IDS_SELECT_FOLDER, L"Selecte folder"},
      {IDS_SELECT_FILE, L"Select file"},
      {IDS_COL_LENGTH, L"Length"},
      {IDS_COL_NAME, L"Name"},
      {IDS_COL_TURNPOINTS, L"Turnpoints"},
      {IDS_COL_TYPE, L"Type"},
      {IDS_COL_COURSE, L"Course"},
      {IDS_ROLE_FIRST, L"Turnpoint"},
      {IDS_ROLE_FIRST + 1, L"Checkpoint"},
      {IDS_ROLE_FIRST + 2, L"Start"},
      {IDS_ROLE_FIRST + 3, L"Finish"},
      {IDS_ROLE_FIRST + 4, L"Takeoff"},
      {IDS_ROLE_FIRST + 5, L"Landing"},
      {IDS_DELETE_TURNPOINT, L"Delete turnpoint %s?"},
      {IDS_DELETE_ROUTE, L"Delete route %s?"},
      {IDS_DECL_TO_PDA, L"The declaration was transferred successful to the PDA."},
      {IDS_DECL_TO_LOGGER, L"The declaration was transferred successful to the Logger."},
      {IDS_DECL_READING, L"Reading declaration..."},
      {IDS_DECL_WRITING, L"Writing declaration ..."},
      {IDS_DECL_POINTS,
       L"This logger takes a declared route of %d to %d points, but the route has %d. The declaration was not sent."},
      {IDS_TOO_MANY_ROUTES,
       L"This device supports only %d routes, but your file contains %d. The additional routes are ignored."},
  });
  platform::ui::RegisterMenuTemplate(
      IDR_MAINMENU, {{QvText(L"File"), 0, MF_POPUP, {{QvText(L"Options"), ID_FILE_OPTIONS}, {QvText(L"Exit"), ID_FILE_EXIT}}},
                     {QvText(L"Extras"), 0, MF_POPUP, {{QvText(L"Info..."), ID_APP_ABOUT}}}});
  platform::ui::RegisterDialogTemplate(
      IDD_INFO_PAGE,
      {WS_POPUP | WS_VISIBLE, 0, 0, 86, 80, QvText(L"Info"),
       {Item(WC_STATIC, L"Recorder type:", IDC_STATIC, SS_LEFT, 4, 4, 78, 8),
        Item(WC_COMBOBOX, L"", IDC_DRIVER_COMBO, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 4, 14, 78, 60),
        Item(WC_STATIC, L"Logger ID:", IDC_STATIC, SS_LEFT, 4, 34, 34, 8),
        Item(WC_STATIC, L"", IDC_DEVICE_ID, SS_LEFT, 38, 34, 46, 8),
        Item(WC_STATIC, L"Version:", IDC_STATIC, SS_LEFT, 4, 46, 34, 8),
        Item(WC_STATIC, L"", IDC_DEVICE_VERSION, SS_LEFT, 38, 46, 46, 8)}});
  platform::ui::RegisterDialogTemplate(
      IDD_FLIGHT_PAGE,
      {WS_POPUP | WS_VISIBLE, 0, 0, 86, 80, QvText(L"Flights"),
       {Item(WC_LISTVIEW, L"", IDC_FLIGHT_LIST, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 2, 2, 82, 60),
        Item(WC_BUTTON, L"Download", IDC_FLIGHT_DOWNLOAD, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 44, 65, 40, 12)}});
  platform::ui::RegisterDialogTemplate(IDD_TP_PAGE, TransferPage(L"TP", L"Turnpoints and routes:", true, false));
  platform::ui::RegisterDialogTemplate(IDD_AIRPORT_PAGE, TransferPage(L"Airports", L"Airports:", true, false));
  platform::ui::RegisterDialogTemplate(IDD_AIRSPACE_PAGE, TransferPage(L"Airspace", L"Airspace file:", false, false));
  platform::ui::RegisterDialogTemplate(IDD_FIRMWARE_PAGE, TransferPage(L"Firmware", L"Firmware file:", false, true));
}
