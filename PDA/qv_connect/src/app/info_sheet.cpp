#include "PDA/qv_connect/src/app/info_sheet.h"

#include "PDA/qv_connect/src/app/fdr_document.h"
#include "PDA/qv_connect/src/app/main_property_sheet.h"
#include "PDA/qv_connect/src/app/qv_resources.h"
#include "ui/controls.h"

CInfoSheet::CInfoSheet(CFDRDocument* document, CMainPropertySheet* sheet)
    : CFDRPropertyPage(IDD_INFO_PAGE, document, sheet) {}

BOOL CInfoSheet::OnInitDialog() {
  CFDRPropertyPage::OnInitDialog();
  CFDRInterface& fdr = m_document->GetInterface();
  for (int i = 0; i < fdr.GetDriverCount(); ++i) {
    const CString name = fdr.GetDriverName(i);
    SendDlgItemMessage(IDC_DRIVER_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
  }
  SendDlgItemMessage(IDC_DRIVER_COMBO, CB_SETCURSEL, static_cast<WPARAM>(fdr.GetCurrentIndex()));
  ShowDevice();
  return TRUE;
}

BOOL CInfoSheet::OnSetActive() {
  m_mainSheet->RebuildPages();
  return CFDRPropertyPage::OnSetActive();
}

void CInfoSheet::OnCheckFDR(bool) { ShowDevice(); }

BOOL CInfoSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_DRIVER_COMBO && HIWORD(wParam) == CBN_SELCHANGE) {
    const int index = static_cast<int>(SendDlgItemMessage(IDC_DRIVER_COMBO, CB_GETCURSEL));
    m_document->GetInterface().SelectDriver(index);
    m_mainSheet->RebuildPages();
    ShowDevice();
    return TRUE;
  }
  return CFDRPropertyPage::OnCommand(wParam, lParam);
}

void CInfoSheet::ShowDevice() {
  if (m_hWnd == nullptr) return;
  CDeviceInfo info;
  if (m_document->GetInterface().GetDeviceInfo(info) == SER_ERR_Ok) {
    SetDlgItemText(IDC_DEVICE_STATE, L"Logger connected");
    SetDlgItemText(IDC_DEVICE_ID, L"Logger ID: " + info.idText);
    SetDlgItemText(IDC_DEVICE_VERSION, L"Version: " + info.firmware);
  } else {
    SetDlgItemText(IDC_DEVICE_STATE, L"Searching for logger...");
    SetDlgItemText(IDC_DEVICE_ID, L"Logger ID: -");
    SetDlgItemText(IDC_DEVICE_VERSION, L"Version: -");
  }
}
