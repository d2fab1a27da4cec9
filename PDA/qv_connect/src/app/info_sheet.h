// The device-info page, always first: the recorder type to use and the identity of the
// recorder that answers. Choosing another type, or coming back to this page, sets the
// sheet's pages to what the chosen driver can do.
#pragma once

#include "PDA/qv_connect/src/app/fdr_property_page.h"

class CInfoSheet : public CFDRPropertyPage {
 public:
  CInfoSheet(CFDRDocument* document, CMainPropertySheet* sheet);
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  void OnCheckFDR(bool connected) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowDevice();
};
