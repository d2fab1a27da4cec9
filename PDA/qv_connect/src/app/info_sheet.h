// The device-info page, always first: the recorder type to use and the identity of the
// recorder that answers (red "Searching for logger..." while none does, its id and firmware
// in bold green once one does). Choosing another type, or coming back to this page, sets the
// sheet's pages to what the chosen driver can do.
#pragma once

#include "PDA/qv_connect/src/app/fdr_list_ctrl.h"
#include "PDA/qv_connect/src/app/fdr_property_page.h"
#include "PDA/qv_connect/src/app/text_label.h"

class CInfoSheet : public CFDRPropertyPage {
 public:
  static constexpr COLORREF kNoDevice = RGB(255, 0, 0);
  static constexpr COLORREF kDevice = RGB(0, 255, 0);

  CInfoSheet(CFDRDocument* document, CMainPropertySheet* sheet);
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  void OnCheckFDR(bool connected) override;
  CTextLabel& IdLabel() { return m_idLabel; }
  CTextLabel& VersionLabel() { return m_versionLabel; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CDataComboBox m_drivers;
  CTextLabel m_idLabel;
  CTextLabel m_versionLabel;
};
