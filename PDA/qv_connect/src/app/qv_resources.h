// The recorder-link program's resources: its string table, menu 128 and the dialog templates
// of the main sheet's pages, registered once at start.
#pragma once

#include "base/wintypes.h"

enum : UINT {
  IDS_APP_TITLE = 32781,    // "pocketSorvane-Connect"
  IDS_APP_VERSION = 32782,  // "1.80"
  IDS_FOLDER_INVALID = 32812,
  IDR_MAINMENU = 128,
  IDD_INFO_PAGE = 129,
  IDD_FLIGHT_PAGE = 130,
  IDD_DECLARATION_PAGE = 133,
  IDD_TP_PAGE = 148,
  IDD_AIRPORT_PAGE = 149,
  IDD_AIRSPACE_PAGE = 150,
  IDD_FIRMWARE_PAGE = 151,
  ID_FILE_OPTIONS = 32771,
  ID_FILE_EXIT = 32779,
  ID_APP_ABOUT = 57664,
  // Controls of the device-info page.
  IDC_DRIVER_COMBO = 1001,
  IDC_DEVICE_STATE = 1002,
  IDC_DEVICE_ID = 1003,
  IDC_DEVICE_VERSION = 1004,
  IDC_PAGE_NOTE = 1010,
};

void RegisterQvResources();
