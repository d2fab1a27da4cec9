#include "Tessaro/src/app/InstallerApp.h"

#include <cstdio>

#include "Desktop/src/tools/DebugLog.h"
#include "Desktop/src/tools/FilePathParts.h"
#include "Tessaro/src/InstDoc.h"
#include "Tessaro/src/wizard/StepInstallPDA.h"
#include "Tessaro/src/wizard/WizardPages.h"
#include "Tessaro/src/wizard/WizardResources.h"
#include "base/codepage.h"
#include "base/locale_info.h"
#include "mfc/rich_edit_ctrl.h"

// The unit its log records name.
#undef DLOG_UNIT
#define DLOG_UNIT "Tessaro"

BOOL CInstallerApp::InitInstance() {
  AfxInitRichEdit2();
  OpenDebugLog(FileSpec(FileSpec::kTemp).GetFullPath() + "Tessaro.log", kLogInfo);
  DLOG_INFO("Tessaro start installation");

  const int primary = ::GetSystemDefaultLangID() & 0x3FF;
  if (primary != CLanguageManager::kBuiltInId) languages.Select(primary);
  SetInstallerLanguages(&languages);
  RegisterWizardResources();

  const std::string path = FileSpec(FileSpec::kProgramFolder).GetFullPath() + "installer.xml";
  CInstDoc doc;
  if (!doc.Load(path)) {
    wchar_t text[1200];
    std::swprintf(text, 1200, L"Failed to load cofiguration file %ls", platform::AnsiToWide(path).c_str());
    AfxMessageBox(text, MB_OK);
    CloseDebugLog();
    SetInstallerLanguages(nullptr);
    return FALSE;
  }
  DLOG_INFO("Installset %s (%s)", doc.productName.c_str(), doc.version.c_str());

  CInstallSheet sheet(doc);
  CStepWelcome welcome(sheet, doc);
  CStepAgreement agreement(sheet, doc);
  CStepSelectFolder folder(sheet, doc);
  CStepInstallPC installPC(sheet, doc);
  CStepInstallPDA installPDA(sheet, doc);
  CStepFinish finish(sheet, doc);
  sheet.AddPage(&welcome);
  sheet.AddPage(&agreement);
  if (doc.HasPCActions()) {
    sheet.AddPage(&folder);
    sheet.AddPage(&installPC);
  }
  if (doc.HasPDAActions()) sheet.AddPage(&installPDA);
  sheet.AddPage(&finish);

  m_pMainWnd = &sheet;
  sheet.SetWizardMode();
  sheet.m_psh.dwFlags &= ~PSH_HASHELP;
  result_ = static_cast<int>(sheet.DoModal());
  m_pMainWnd = nullptr;
  installFailed_ = doc.installFailed;
  outcome_ = doc.InstallOutcome();
  const auto part = [](bool wanted, bool installed) {
    return !wanted ? "none" : installed ? "installed" : "not installed";
  };
  DLOG_INFO("PC part %s, PDA part %s", part(doc.HasPCActions(), doc.pcInstalled),
            part(doc.HasPDAActions(), doc.pdaInstalled));
  DLOG_INFO("Tessaro finish installation, return code %d", result_);
  CloseDebugLog();
  SetInstallerLanguages(nullptr);
  return FALSE;
}
