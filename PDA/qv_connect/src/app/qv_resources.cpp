#include "PDA/qv_connect/src/app/qv_resources.h"

#include "PDA/qv_connect/src/app/fdr_document.h"
#include "PDA/qv_connect/src/app/fdr_interface.h"
#include "PDA/qv_connect/src/common/ser_error.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/menu.h"
#include "ui/string_table.h"

namespace {

DialogItemTemplate Item(LPCTSTR cls, LPCTSTR text, int id, DWORD style, short x, short y, short cx, short cy) {
  return DialogItemTemplate{cls, text, id, static_cast<DWORD>(style | WS_VISIBLE), x, y, cx, cy};
}

// A page whose own controls come with its page's work: it names what it will offer.
DialogTemplate NotePage(LPCTSTR caption, LPCTSTR note) {
  return {WS_POPUP | WS_VISIBLE, 0, 0, 86, 80, caption, {Item(WC_STATIC, note, IDC_PAGE_NOTE, SS_LEFT, 4, 4, 78, 40)}};
}

}  // namespace

void RegisterQvResources() {
  RegisterSerErrorTexts();
  platform::ui::RegisterStrings({
      {IDS_APP_TITLE, L"pocketSorvane-Connect"},
      {IDS_APP_VERSION, L"1.80"},
      {IDS_FOLDER_INVALID, L"The folder %s does not exist. Please select a valid folder."},
      {IDS_DATABASE_CHANGED_SAVE, L"The turnpoint database was changed. Save changes?"},
      {IDS_FILE_EXISTS_OVERWRITE, L"The file %s does exist. Overwrite?"},
      {IDS_TOO_MANY_TURNPOINTS,
       L"This device supports only %d turnpoints, but your file contains %d. The additional turnpoints are ignored."},
      {IDS_TOO_MANY_ROUTES,
       L"This device supports only %d routes, but your file contains %d. The additional routes are ignored."},
  });
  platform::ui::RegisterMenuTemplate(
      IDR_MAINMENU, {{L"File", 0, MF_POPUP, {{L"Options", ID_FILE_OPTIONS}, {L"Exit", ID_FILE_EXIT}}},
                     {L"Extras", 0, MF_POPUP, {{L"Info...", ID_APP_ABOUT}}}});
  platform::ui::RegisterDialogTemplate(
      IDD_INFO_PAGE,
      {WS_POPUP | WS_VISIBLE, 0, 0, 86, 80, L"Info",
       {Item(WC_STATIC, L"Recorder type:", IDC_STATIC, SS_LEFT, 4, 4, 78, 8),
        Item(WC_COMBOBOX, L"", IDC_DRIVER_COMBO, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 4, 14, 78, 60),
        Item(WC_STATIC, L"", IDC_DEVICE_STATE, SS_LEFT, 4, 32, 78, 8),
        Item(WC_STATIC, L"", IDC_DEVICE_ID, SS_LEFT, 4, 44, 78, 8),
        Item(WC_STATIC, L"", IDC_DEVICE_VERSION, SS_LEFT, 4, 54, 78, 8)}});
  platform::ui::RegisterDialogTemplate(IDD_FLIGHT_PAGE, NotePage(L"Flights", L"Flights of the recorder"));
  platform::ui::RegisterDialogTemplate(IDD_DECLARATION_PAGE, NotePage(L"Declaratiion", L"Flight declaration"));
  platform::ui::RegisterDialogTemplate(IDD_TP_PAGE, NotePage(L"TP", L"Turnpoints and routes"));
  platform::ui::RegisterDialogTemplate(IDD_AIRSPACE_PAGE, NotePage(L"Airspace", L"Airspace for the recorder"));
  platform::ui::RegisterDialogTemplate(IDD_AIRPORT_PAGE, NotePage(L"Airports", L"Airports for the recorder"));
  platform::ui::RegisterDialogTemplate(IDD_FIRMWARE_PAGE, NotePage(L"Firmware", L"Firmware of the recorder"));
}
