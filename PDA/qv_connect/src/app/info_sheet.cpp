/*
 * Keeps the driver box and the two identity labels in step with the recorder interface. Choosing a
 * driver selects it in the interface and has the main sheet rebuild its tabs. Activation and
 * connection notices ask the interface for the device again and redraw the labels from its answer.
 */
#include "PDA/qv_connect/src/app/info_sheet.h"

#include "PDA/qv_connect/src/app/fdr_document.h"
#include "PDA/qv_connect/src/app/main_property_sheet.h"
#include "PDA/qv_connect/src/app/qv_resources.h"
#include "PDA/qv_connect/src/common/debug_log.h"
#include "ui/controls.h"
#include "ui/string_table.h"

namespace {

CString LoadText(UINT id) {
  wchar_t buffer[256] = {};
  ::LoadString(nullptr, id, buffer, 256);
  return buffer;
}

}  // namespace

CInfoSheet::CInfoSheet(CFDRDocument* document, CMainPropertySheet* sheet)
    : CFDRPropertyPage(IDD_INFO_PAGE, document, sheet) {}

BOOL CInfoSheet::OnInitDialog() {
  CFDRPropertyPage::OnInitDialog();
  m_drivers.SubclassDlgItem(IDC_DRIVER_COMBO, this);
  m_idLabel.Attach(IDC_DEVICE_ID, this);
  m_versionLabel.Attach(IDC_DEVICE_VERSION, this);
  CFDRInterface& fdr = m_document->GetInterface();
  for (int i = 0; i < fdr.GetDriverCount(); ++i) m_drivers.AddItem(fdr.GetDriverName(i), i);
  // A negative index means no driver is chosen yet; the first is taken before the box is set, so
  // the box has a current driver to show.
  if (fdr.GetCurrentIndex() < 0) fdr.SelectDriver(0);
  QV_LOG_INFO(L"last used driver %s", fdr.GetDriverName(-1).GetString());
  m_drivers.SelectByData(fdr.GetCurrentIndex());
  m_idLabel.SetText(LoadText(IDS_SEARCHING_LOGGER)).SetTextColor(kNoDevice);
  return TRUE;
}

BOOL CInfoSheet::OnSetActive() {
  OnCheckFDR(m_document->GetInterface().IsConnected());
  m_mainSheet->RebuildPages();
  return CFDRPropertyPage::OnSetActive();
}

// The flag is ignored: the answer of GetDeviceInfo alone decides between the red search text and
// the green id. Without a window there are no labels to set, so it returns at once.
void CInfoSheet::OnCheckFDR(bool) {
  if (m_hWnd == nullptr) return;
  CDeviceInfo info;
  if (m_document->GetInterface().GetDeviceInfo(info) != SER_ERR_Ok) {
    m_idLabel.SetFontBold(false).SetText(LoadText(IDS_SEARCHING_LOGGER)).SetTextColor(kNoDevice);
    m_versionLabel.SetFontBold(false).SetText(L"-");
  } else {
    m_idLabel.SetText(info.idText).SetFontBold(true).SetTextColor(kDevice);
    m_versionLabel.SetFontBold(true).SetText(info.firmware);
  }
}

BOOL CInfoSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_DRIVER_COMBO && HIWORD(wParam) == CBN_SELCHANGE) {
    const CString name = m_drivers.GetSelectedText();
    QV_LOG_INFO(L"new driver %s selected", name.GetString());
    CFDRInterface& fdr = m_document->GetInterface();
    // The driver is found by its name, not by its row in the box, so the order of the rows does
    // not matter.
    fdr.SelectDriver(fdr.FindDriver(name));
    m_mainSheet->RebuildPages();
    return TRUE;
  }
  return CFDRPropertyPage::OnCommand(wParam, lParam);
}
