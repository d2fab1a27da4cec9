// The options sheet: "Folders/Files" (flight folder, turnpoint file, automatic saving),
// "Logger" (baud rate, port and time-out of the current driver) and "Other" (confirm long
// operations). Most choices reach the settings the moment they are made; only automatic saving
// waits for OK, and Cancel undoes nothing.
#pragma once

#include "PDA/qv_connect/src/app/fdr_list_ctrl.h"
#include "PDA/qv_connect/src/app/fdr_property_page.h"
#include "PDA/qv_connect/src/app/text_label.h"

enum : UINT {
  IDD_FOLDERS_PAGE = 101,
  IDD_CONNECTION_PAGE = 103,
  IDD_OTHER_PAGE = 134,
  IDR_OPTIONS_TOOLBAR = 138,
  ID_OPTIONS_OK = 32779,
  ID_OPTIONS_CANCEL = 32780,
  IDC_OPT_TYPE = 1001,
  IDC_OPT_PORT = 1004,
  IDC_OPT_BAUD = 1005,
  IDC_OPT_FLIGHT_BROWSE = 1007,
  IDC_OPT_TP_BROWSE = 1008,
  IDC_OPT_FLIGHT_FOLDER = 1011,
  IDC_OPT_TP_FILE = 1012,
  IDC_OPT_TIMEOUT = 1016,
  IDC_OPT_TIMEOUT_SPIN = 1017,
  IDC_OPT_AUTOSAVE = 1025,
  IDC_OPT_NOTIFY = 1027,
  IDC_OPT_DRIVER = 1029,
};

// The time-out field's text as seconds; false for anything but a whole number from 0 to 30,
// which is then not stored.
bool ParseTimeout(const CString& text, int& seconds);

class CFoldersPage : public CFDRPropertyPage {
 public:
  CFoldersPage(CFDRDocument* document);
  BOOL OnInitDialog() override;
  void OnOK() override;
  const CString& FlightFolder() const { return m_flightFolder; }
  const CString& TpFile() const { return m_tpFile; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void WriteFields();
  void ReadFields();

  CString m_flightFolder;
  CString m_tpFile;
  bool m_autoSave;
  CDataComboBox m_typeCombo;
};

class CConnectionPage : public CFDRPropertyPage {
 public:
  CConnectionPage(CFDRDocument* document);
  BOOL OnInitDialog() override;
  void FillControls();
  void StoreConnection();
  CDataComboBox& BaudCombo() { return m_baudCombo; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CTextLabel m_driverLabel;
  CDataComboBox m_baudCombo;
  CDataComboBox m_portCombo;
  bool m_filling = false;
};

class COtherPage : public CFDRPropertyPage {
 public:
  COtherPage(CFDRDocument* document);
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  bool m_notify;
};

class COptionsDlg : public CPropertySheet {
 public:
  COptionsDlg(CFDRDocument* document, LPCTSTR caption, CWnd* parent, UINT startPage);
  // Runs the sheet with fresh pages; IDOK or IDCANCEL.
  INT_PTR Run(UINT startPage);
  BOOL OnInitDialog() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CFDRDocument* m_document;
  HWND m_commandBar = nullptr;
};

void RegisterOptionsResources();
// The options runner the main sheet calls.
INT_PTR RunOptionsSheet(CFDRDocument* document, CWnd* parent);
