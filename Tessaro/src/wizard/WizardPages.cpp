#include "Tessaro/src/wizard/WizardPages.h"

#include <vector>

#include "Desktop/src/tools/DebugLog.h"
#include "Tessaro/src/FileFinder.h"
#include "Tessaro/src/InstDoc.h"
#include "Tessaro/src/LanguageManager.h"
#include "Tessaro/src/actions/PageProgress.h"
#include "Tessaro/src/actions/PcInstall.h"
#include "Tessaro/src/wizard/DriveHelpers.h"
#include "Tessaro/src/wizard/FolderDialog.h"
#include "Tessaro/src/wizard/WizardResources.h"
#include "base/codepage.h"
#include "kernel/file_ops.h"

// The unit its log records name.
#undef DLOG_UNIT
#define DLOG_UNIT "StepSelectFolder"

namespace {

bool FileExistsPC(const std::string& path) {
  const DWORD attributes = ::GetFileAttributes(platform::AnsiToWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void SetNextText(CPropertySheet& sheet, const std::wstring& text) {
  if (CWnd* next = sheet.GetDlgItem(ID_WIZNEXT)) next->SetWindowText(text.c_str());
}

// ---- welcome

BOOL CStepWelcome::OnInitDialog() {
  CInstallPage::OnInitDialog();
  languages_.Attach(GetDlgItem(1001)->m_hWnd);
  devices_.Attach(GetDlgItem(1015)->m_hWnd);
  if (doc.actionLanguages.size() >= 2) {
    for (int32_t id : doc.actionLanguages)
      languages_.AddItem(platform::AnsiToWide(GetLocaleLanguageName(id)), static_cast<DWORD_PTR>(id));
    languages_.SelectData(doc.language);
  } else {
    for (int id : {1001, 1012, 1013}) GetDlgItem(id)->ShowWindow(SW_HIDE);
  }
  if (doc.targetDevices.size() >= 2) {
    for (const auto& [name, _] : doc.targetDevices) devices_.AddItem(platform::AnsiToWide(name), 0);
    devices_.SetCurSel(0);
    GetDlgItem(1015)->ShowWindow(SW_SHOW);
    GetDlgItem(1016)->ShowWindow(SW_SHOW);
  } else {
    GetDlgItem(1015)->ShowWindow(SW_HIDE);
    GetDlgItem(1016)->ShowWindow(SW_HIDE);
  }
  StyleHeadline();
  return TRUE;
}

BOOL CStepWelcome::OnSetActive() {
  sheet.SetWizardButtons(PSWIZB_NEXT);
  return CInstallPage::OnSetActive();
}

BOOL CStepWelcome::OnKillActive() {
  // Without a selection the document keeps the language it read.
  if (doc.actionLanguages.size() >= 2 && languages_.GetCurSel() >= 0)
    doc.language = static_cast<uint16_t>(languages_.GetCurrentData());
  if (doc.targetDevices.size() >= 2) doc.SetTargetDevice(platform::WideToAnsi(devices_.GetCurrentText()));
  return CInstallPage::OnKillActive();
}

// ---- agreement

BOOL CStepAgreement::OnInitDialog() {
  CInstallPage::OnInitDialog();
  StyleHeadline();
  text_.Attach(GetDlgItem(1006)->m_hWnd);
  text_.SetWordWrap(true, 0);
  text_.LoadRtfResource(IDR_LICENCE_RTF);
  text_.SetReadOnly(TRUE);
  CheckRadioButton(1002, 1003, 1002);
  return TRUE;
}

void CStepAgreement::UpdateNext() {
  sheet.SetWizardButtons(PSWIZB_BACK | (IsDlgButtonChecked(1003) ? PSWIZB_NEXT : 0));
}

BOOL CStepAgreement::OnSetActive() {
  UpdateNext();
  return CInstallPage::OnSetActive();
}

BOOL CStepAgreement::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == 1002 || LOWORD(wParam) == 1003) {
    const BOOL handled = CInstallPage::OnCommand(wParam, lParam);
    UpdateNext();
    return handled;
  }
  return CInstallPage::OnCommand(wParam, lParam);
}

// ---- target folder

CStepSelectFolder::CStepSelectFolder(CInstallSheet& sheet, CInstDoc& doc) : CInstallPage(131, sheet, doc) {
  folder = doc.GetDefPath(true);
  doc.SetAppDir(folder);
}

CStepSelectFolder::~CStepSelectFolder() { StopSearch(); }

void CStepSelectFolder::SetFolder(const std::string& value, bool show) {
  folder = value;
  doc.SetAppDir(folder);
  if (show) SetDlgItemText(1000, platform::AnsiToWide(folder).c_str());
  UpdateButtons();
}

BOOL CStepSelectFolder::OnInitDialog() {
  CInstallPage::OnInitDialog();
  StyleHeadline();
  SetDlgItemText(1000, platform::AnsiToWide(folder).c_str());
  if (doc.keyFile.empty()) GetDlgItem(1002)->ShowWindow(SW_HIDE);
  UpdateButtons();
  return TRUE;
}

void CStepSelectFolder::UpdateButtons() {
  const std::string keyFile = doc.GetKeyFile();
  if (keyFile.empty() || !m_hWnd) return;
  const bool present = FileExistsPC(keyFile);
  sheet.SetWizardButtons(PSWIZB_BACK | (present ? PSWIZB_NEXT : 0));
  GetDlgItem(1002)->EnableWindow(!present);
}

BOOL CStepSelectFolder::OnSetActive() {
  sheet.SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  UpdateButtons();
  return CInstallPage::OnSetActive();
}

BOOL CStepSelectFolder::OnKillActive() {
  StopSearch();
  CString text;
  GetDlgItemText(1000, text);
  folder = platform::WideToAnsi(static_cast<LPCTSTR>(text));
  doc.SetAppDir(folder);
  return CInstallPage::OnKillActive();
}

void CStepSelectFolder::StopSearch() {
  searching = false;
  if (searchThread_.joinable()) searchThread_.join();
}

BOOL CStepSelectFolder::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id == 1000 && HIWORD(wParam) == EN_CHANGE) {
    CString text;
    GetDlgItemText(1000, text);
    SetFolder(platform::WideToAnsi(static_cast<LPCTSTR>(text)), false);
    return TRUE;
  }
  if (id == 1001 && HIWORD(wParam) == BN_CLICKED) {
    // A cancelled dialog keeps the folder as it was.
    const std::string chosen = BrowseForFolder(AfxGetMainWnd(), WizardText(102), folder);
    if (!chosen.empty()) SetFolder(chosen, true);
    return TRUE;
  }
  if (id == 1002 && HIWORD(wParam) == BN_CLICKED) {
    if (searching || searchThread_.joinable()) {
      StopSearch();
      SetDlgItemText(1002, InstallerDialogText(IDD_STEP_SELECT_FOLDER, 1002, L"Installation suchen.").c_str());
    } else {
      SetDlgItemText(1002, WizardText(IDS_STOP_SEARCH).c_str());
      searching = true;
      // Below normal: the walk over the drives must not slow the wizard down.
      if (!searchThread_.Start([this] { Search(); }, THREAD_PRIORITY_BELOW_NORMAL)) {
        searching = false;
        DLOG_INFO("creating worker thread failed.");
      }
    }
    return TRUE;
  }
  return CInstallPage::OnCommand(wParam, lParam);
}

// Walks the fixed drives for the key file; the first folder that holds it wins.
void CStepSelectFolder::Search() {
  foundFolder.clear();
  const std::string wanted = FileNameOf(doc.GetKeyFile());
  std::vector<std::string> roots;
  ListFixedDrives(roots);
  for (const std::string& root : roots) {
    if (!searching) break;
    CFileFinder folders;
    folders.recursive = true;
    folders.SetRoot(root);
    for (const std::string& folder : folders.folders) {
      if (!searching) break;
      CFileFinder here;
      here.SetRoot(folder);
      here.FindFiles(wanted);
      for (const FileFinderEntry& hit : here.entries) {
        if (hit.IsFolder()) continue;
        foundFolder = hit.path.substr(0, hit.path.find_last_of('\\'));
        searching = false;
        PostMessage(UM_SEARCH_FOUND);
        return;
      }
    }
  }
  if (searching) PostMessage(UM_SEARCH_NOT_FOUND);
  searching = false;
}

LRESULT CStepSelectFolder::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == UM_SEARCH_NOT_FOUND || message == UM_SEARCH_FOUND) {
    if (searchThread_.joinable()) searchThread_.join();
    if (message == UM_SEARCH_FOUND) {
      SetFolder(foundFolder, true);
    } else {
      AfxMessageBox(WizardText(113, platform::AnsiToWide(doc.productName)).c_str(), MB_OK);
    }
    SetDlgItemText(1002, InstallerDialogText(IDD_STEP_SELECT_FOLDER, 1002, L"Installation suchen.").c_str());
    return 0;
  }
  return CInstallPage::WindowProc(message, wParam, lParam);
}

// ---- PC install

BOOL CStepInstallPC::OnInitDialog() {
  CInstallPage::OnInitDialog();
  StyleHeadline();
  return TRUE;
}

BOOL CStepInstallPC::OnSetActive() {
  sheet.SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  SetNextText(sheet, WizardText(103));
  return CInstallPage::OnSetActive();
}

BOOL CStepInstallPC::OnKillActive() {
  sheet.SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  SetNextText(sheet, WizardText(108));
  return CInstallPage::OnKillActive();
}

LRESULT CStepInstallPC::OnWizardNext() {
  CProgressCtrl bar;
  bar.Attach(GetDlgItem(1004)->m_hWnd);
  PageProgress progress(&bar, GetDlgItem(1007), nullptr);
  const bool done = PcInstall(doc).InstallPC(progress);
  bar.Detach();
  doc.installFailed = !done;
  if (!done) return -1;
  doc.pcInstalled = true;
  return 0;
}

// ---- finish

BOOL CStepFinish::OnInitDialog() {
  CInstallPage::OnInitDialog();
  StyleHeadline();
  CString headline;
  GetDlgItemText(1005, headline);
  successHeadline_ = static_cast<LPCTSTR>(headline);
  GetDlgItem(1008)->ShowWindow(SW_HIDE);
  GetDlgItem(1010)->ShowWindow(SW_HIDE);
  return TRUE;
}

BOOL CStepFinish::OnSetActive() {
  sheet.SetWizardButtons(PSWIZB_FINISH);
  const CInstDoc::Outcome outcome = doc.InstallOutcome();
  const std::wstring headline = outcome == CInstDoc::Outcome::Complete ? successHeadline_
                                : outcome == CInstDoc::Outcome::Partial ? WizardText(IDS_PARTLY_INSTALLED)
                                                                        : WizardText(IDS_NOT_INSTALLED);
  SetDlgItemText(1005, headline.c_str());
  std::wstring parts;
  if (doc.HasPCActions()) parts += WizardText(doc.pcInstalled ? IDS_PC_PART_INSTALLED : IDS_PC_PART_NOT_INSTALLED);
  if (doc.HasPDAActions()) {
    if (!parts.empty()) parts += L"\n";
    parts += WizardText(doc.pdaInstalled ? IDS_PDA_PART_INSTALLED : IDS_PDA_PART_NOT_INSTALLED);
  }
  SetDlgItemText(1007, parts.c_str());
  // The product goes into the texts just set.
  return CInstallPage::OnSetActive();
}
