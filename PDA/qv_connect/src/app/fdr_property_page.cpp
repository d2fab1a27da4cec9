#include "PDA/qv_connect/src/app/fdr_property_page.h"

#include "PDA/qv_connect/src/app/qv_resources.h"

CDeclarationSheet::CDeclarationSheet(CFDRDocument* d, CMainPropertySheet* s)
    : CFDRPropertyPage(IDD_DECLARATION_PAGE, d, s) {}
