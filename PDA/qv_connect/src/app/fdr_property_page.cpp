#include "PDA/qv_connect/src/app/fdr_property_page.h"

#include "PDA/qv_connect/src/app/qv_resources.h"

CFlightSheet::CFlightSheet(CFDRDocument* d, CMainPropertySheet* s) : CFDRPropertyPage(IDD_FLIGHT_PAGE, d, s) {}
CDeclarationSheet::CDeclarationSheet(CFDRDocument* d, CMainPropertySheet* s)
    : CFDRPropertyPage(IDD_DECLARATION_PAGE, d, s) {}
CTPSheet::CTPSheet(CFDRDocument* d, CMainPropertySheet* s) : CFDRPropertyPage(IDD_TP_PAGE, d, s) {}
CAirspaceSheet::CAirspaceSheet(CFDRDocument* d, CMainPropertySheet* s) : CFDRPropertyPage(IDD_AIRSPACE_PAGE, d, s) {}
CAirportSheet::CAirportSheet(CFDRDocument* d, CMainPropertySheet* s) : CFDRPropertyPage(IDD_AIRPORT_PAGE, d, s) {}
CFirmwareSheet::CFirmwareSheet(CFDRDocument* d, CMainPropertySheet* s) : CFDRPropertyPage(IDD_FIRMWARE_PAGE, d, s) {}
