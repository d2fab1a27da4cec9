#include "PDA/qv_connect/src/app/about_dlg.h"

#include "PDA/qv_connect/src/app/qv_resources.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/string_table.h"

void RegisterAboutResources() {
  platform::ui::RegisterDialogTemplate(
      IDD_ABOUT, {WS_POPUP | WS_VISIBLE | WS_BORDER | DS_CENTER, 0, 0, 80, 98, nullptr,
                  {{WC_STATIC, L"#144", IDC_ABOUT_PICTURE, SS_BITMAP | SS_CENTERIMAGE | WS_VISIBLE, 4, 4, 72, 72},
                   {WC_STATIC, L"Version 1.0", IDC_ABOUT_VERSION, SS_CENTER | WS_VISIBLE, 4, 80, 72, 12}}});
}

CAboutDlg::CAboutDlg(CFDRDocument* document, CWnd* parent) : CDialog(IDD_ABOUT, parent), m_document(document) {}

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_versionLabel.Attach(IDC_ABOUT_VERSION, this);
  wchar_t version[64] = {};
  ::LoadString(nullptr, IDS_APP_VERSION, version, 64);
  m_versionLabel.SetText(CString(L"Version ") + version)
      .SetFontSize(10)
      .SetFontBold(true)
      .SetTextColor(kTextColour)
      .SetBkColor(kBackColour);
  return TRUE;
}

void RunAboutWindow(CFDRDocument* document, CWnd*) {
  CAboutDlg about(document);
  about.DoModal();
}
