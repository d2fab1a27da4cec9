// CMainPropertySheet: the program's only main window. A property sheet with a command bar
// (menu 128: File - Options, Exit; Extras - Info...), the device-info page first and one page
// per thing the chosen recorder can do, in this order:
//   0x0004 Flights, 0x0010 Declaratiion, 0x0002 TP, 0x2000 Airspace, 0x4000 Airports,
//   0x8000 Firmware.
// It is the window the monitor thread notifies (WM_CHECK_FDR) and passes that notice on to
// the page in front; a lost connection also empties the flights page's list when another
// page is in front. Once up, it tells the pilot of a missing flight folder and of a turnpoint
// file that did not load whole at start.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "PDA/qv_connect/src/app/fdr_property_page.h"

class CFDRDocument;

class CMainPropertySheet : public CPropertySheet {
 public:
  CMainPropertySheet(CFDRDocument* document, LPCTSTR title);
  ~CMainPropertySheet() override;

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  // Sets the pages after the device-info page to the current driver's capability bits.
  void RebuildPages();
  LRESULT OnCheckFDR(WPARAM wParam, LPARAM lParam);
  LRESULT OnOptChanged(WPARAM wParam, LPARAM lParam);
  HWND CommandBar() const { return m_commandBar; }

  // The options and about dialogs belong to their own pages' work; the program installs
  // them here. Without one, the command logs and does nothing. The options runner answers
  // IDOK or IDCANCEL.
  static std::function<INT_PTR(CFDRDocument*, CWnd*)> sRunOptions;
  static std::function<void(CFDRDocument*, CWnd*)> sRunAbout;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void RunOptions(bool reportResult);
  void StartMonitor();

  CFDRDocument* m_document;
  std::map<int, std::unique_ptr<CFDRPropertyPage>> m_pages;
  HWND m_commandBar = nullptr;
};
