// CFlightSheet: the "Flights" page. Lists the recorder's flight directory (read when the page
// opens with an empty list and on every new connection; the recorder interface caches it) and
// downloads the selected flights as IGC files into the flight folder, each with the progress
// window and its Cancel.
#pragma once

#include "PDA/qv_connect/src/app/fdr_list_ctrl.h"
#include "PDA/qv_connect/src/app/fdr_property_page.h"

class CFlightDirEntry;

class CFlightSheet : public CFDRPropertyPage {
 public:
  CFlightSheet(CFDRDocument* document, CMainPropertySheet* sheet);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  void OnCheckFDR(bool connected) override;
  void ReadFlightList();
  void DownloadSelected();
  CFDRListCtrl& List() { return m_list; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void FillList();
  void UpdateDownloadButton();
  bool DownloadOne(const CFlightDirEntry& entry, CString& path);
  void EnableSheet(bool enable);

  CFDRListCtrl m_list;
};
