#include "PDA/qv_connect/src/app/transfer_sheets.h"

#include "PDA/qv_connect/src/app/database_guard.h"
#include "PDA/qv_connect/src/app/fdr_document.h"
#include "PDA/qv_connect/src/app/file_choosers.h"
#include "PDA/qv_connect/src/app/main_property_sheet.h"
#include "PDA/qv_connect/src/app/progress_dlg.h"
#include "PDA/qv_connect/src/app/qv_resources.h"
#include "PDA/qv_connect/src/common/debug_log.h"
#include "PDA/qv_connect/src/common/file_path_parts.h"
#include "PDA/qv_connect/src/data/airspace_manager.h"
#include "mfc/tooltip_ctrl.h"
#include "ui/message_box.h"
#include "ui/string_table.h"


namespace {

CString LoadText(UINT id) {
  wchar_t buffer[512] = {};
  ::LoadString(nullptr, id, buffer, 512);
  return buffer;
}

}  // namespace

CTransferSheet::CTransferSheet(UINT templateId, CFDRDocument* document, CMainPropertySheet* sheet, const CString& fileName,
                               Bits bits)
    : CFDRPropertyPage(templateId, document, sheet), m_fileName(fileName), m_bits(bits) {}

BOOL CTransferSheet::OnInitDialog() {
  CFDRPropertyPage::OnInitDialog();
  m_note.Attach(IDC_TRANSFER_NOTE, this);
  ShowFileName();
  return TRUE;
}

BOOL CTransferSheet::OnSetActive() {
  UpdateControls(m_document->GetInterface().IsConnected());
  return CFDRPropertyPage::OnSetActive();
}

void CTransferSheet::OnCheckFDR(bool connected) { UpdateControls(connected); }

void CTransferSheet::ShowFileName() {
  if (m_hWnd) SetDlgItemText(IDC_TRANSFER_FILE, m_fileName);
}

void CTransferSheet::UpdateControls(bool connected) {
  if (m_hWnd == nullptr) return;
  CDriverInfo info;
  m_document->GetInterface().GetDriverInfo(info);
  const bool canSend = (info.capabilities & m_bits.transfer) != 0;
  const bool canRead = m_bits.read != 0 && (info.capabilities & m_bits.read) != 0;
  m_note.SetText(canSend || canRead ? CString() : LoadText(IDS_NOT_AVAILABLE));
  if (CWnd* read = GetDlgItem(IDC_TRANSFER_READ)) read->EnableWindow(connected && canRead);
  if (CWnd* send = GetDlgItem(IDC_TRANSFER_SEND)) {
    send->EnableWindow(!m_fileName.IsEmpty() && FileExists(m_fileName) && connected && canSend);
  }
  if (CWnd* browse = GetDlgItem(IDC_TRANSFER_BROWSE)) browse->EnableWindow(canSend);
}

void CTransferSheet::RunOperation(const wchar_t* logText, UINT textId,
                                  const std::function<SerErrorCode(IDriverProgress*)>& operation) {
  QV_LOG_INFO(L"%s", logText);
  CSingleLock lock(&m_document->GetInterface().GetLock(), TRUE);
  CProgressDlgCallback progress(m_mainSheet, LoadText(IDS_APP_TITLE));
  CString text;
  text.Format(LoadText(textId), m_fileName.GetString());
  progress.SetText(text);
  progress.Show();
  const SerErrorCode answer = operation(&progress);
  if (answer != SER_ERR_Ok) ::MessageBox(m_hWnd, GetSerErrorText(answer), LoadText(IDS_APP_TITLE), MB_OK | MB_ICONERROR);
}

void CTransferSheet::ChooseTurnpointFile() {
  const CString path = BrowseForFileOfTypes(m_document->GetDatabase(), m_filterIndex);
  CWaitCursor wait;
  // Loading throws the database away, with whatever Read or the route dialogs changed in it;
  // a question ended unanswered (the program is being stopped) loads nothing over them.
  if (!AskToSaveChangedDatabase(*m_document, m_hWnd)) return;
  if (m_document->LoadDatabase(path, false)) {
    m_fileName = path;
    ShowFileName();
  } else {
    CString text;
    text.Format(LoadText(IDS_LOAD_FAILED), path.GetString());
    QV_LOG_ERROR(L"%s", text.GetString());
    ::MessageBox(m_hWnd, text, LoadText(IDS_APP_TITLE), MB_OK);
  }
  UpdateControls(m_document->GetInterface().IsConnected());
}

bool CTransferSheet::RefuseEmptyTransfer() {
  if (m_document->GetDatabase().GetTurnpointCount() > 0) return false;
  const CString text = LoadText(IDS_NOTHING_TO_TRANSFER);
  QV_LOG_ERROR(L"%s", text.GetString());
  ::MessageBox(m_hWnd, text, LoadText(IDS_APP_TITLE), MB_OK | MB_ICONSTOP);
  return true;
}

BOOL CTransferSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_TRANSFER_BROWSE: ChooseFile(); return TRUE;
    case IDC_TRANSFER_SEND: Send(); return TRUE;
    case IDC_TRANSFER_READ: Read(); return TRUE;
    default: return CFDRPropertyPage::OnCommand(wParam, lParam);
  }
}

CTPSheet::CTPSheet(CFDRDocument* document, CMainPropertySheet* sheet)
    : CTransferSheet(IDD_TP_PAGE, document, sheet, document->GetTurnpointFile(), {SIO_DEVICE_DataUpload, SIO_DEVICE_DataDownload}) {}

void CTPSheet::Send() {
  if (RefuseEmptyTransfer()) return;
  RunOperation(L"upload turn points and routes ...", IDS_COPY_FILE, [this](IDriverProgress* progress) {
    return m_document->GetInterface().UploadTpAndRte(m_document->GetDatabase(), progress);
  });
}

void CTPSheet::Read() {
  RunOperation(L"download turn points and routes ...", IDS_COPY_TO_PDA, [this](IDriverProgress* progress) {
    return m_document->GetInterface().DownloadTpAndRte(m_document->GetDatabase(), progress);
  });
}

CAirportSheet::CAirportSheet(CFDRDocument* document, CMainPropertySheet* sheet)
    : CTransferSheet(IDD_AIRPORT_PAGE, document, sheet, document->GetTurnpointFile(), {SIO_DEVICE_UploadAirports, 0}) {}

BOOL CAirportSheet::OnInitDialog() {
  CTransferSheet::OnInitDialog();
  if (CWnd* read = GetDlgItem(IDC_TRANSFER_READ)) read->ShowWindow(SW_HIDE);
  return TRUE;
}

void CAirportSheet::Send() {
  if (RefuseEmptyTransfer()) return;
  RunOperation(L"upload airports ...", IDS_COPY_FILE, [this](IDriverProgress* progress) {
    return m_document->GetInterface().UploadAirports(m_document->GetDatabase(), progress);
  });
}

CAirspaceSheet::CAirspaceSheet(CFDRDocument* document, CMainPropertySheet* sheet)
    : CTransferSheet(IDD_AIRSPACE_PAGE, document, sheet, document->GetAirspaceFileName(), {SIO_DEVICE_UploadAirspace, 0}) {}

void CAirspaceSheet::ChooseFile() {
  const CString path = BrowseForFile(L"Open Airspace", L"txt");
  if (!path.IsEmpty() && FileExists(path)) {
    m_fileName = path;
    m_document->SetAirspaceFileName(path);
    ShowFileName();
  }
  UpdateControls(m_document->GetInterface().IsConnected());
}

void CAirspaceSheet::Send() {
  RunOperation(L"upload airspace ...", IDS_COPY_FILE, [this](IDriverProgress* progress) {
    CWaitCursor wait;
    SerErrorCode answer = SER_ERR_Ok;
    CAirspaceSet airspaces;
    const bool imported = ImportAirspaceFile(airspaces, m_fileName, progress);
    if (imported && !airspaces.m_airspaces.empty()) {
      answer = m_document->GetInterface().UploadAirspace(airspaces, progress);
    } else {
      // Nothing goes to the recorder, whose airspace stays as it was; the pilot is told.
      QV_LOG_ERROR(L"loading airspace %s", m_fileName.GetString());
      CString text;
      text.Format(LoadText(IDS_LOAD_FAILED), m_fileName.GetString());
      QV_LOG_ERROR(L"%s", text.GetString());
      ::MessageBox(m_hWnd, text, LoadText(IDS_APP_TITLE), MB_OK | MB_ICONERROR);
    }
    return answer;
  });
}

CFirmwareSheet::CFirmwareSheet(CFDRDocument* document, CMainPropertySheet* sheet)
    : CTransferSheet(IDD_FIRMWARE_PAGE, document, sheet, document->GetFirmwareFileName(), {SIO_DEVICE_UploadFirmware, 0}) {}

BOOL CFirmwareSheet::OnInitDialog() {
  CTransferSheet::OnInitDialog();
  m_language.SubclassDlgItem(IDC_TRANSFER_LANGUAGE, this);
  m_language.AddItem(L"Deutsch", 7);
  m_language.AddItem(L"English", 9);
  m_language.SelectByData(7);
  return TRUE;
}

void CFirmwareSheet::ChooseFile() {
  CDriverInfo info;
  m_document->GetInterface().GetDriverInfo(info);
  m_fileName = BrowseForFile(L"Firmware", info.firmwareExtension);
  m_document->SetFirmwareFileName(m_fileName);
  ShowFileName();
  UpdateControls(m_document->GetInterface().IsConnected());
}

void CFirmwareSheet::Send() {
  const int language = m_language.GetSelectedData();
  RunOperation(L"upload firmware...", IDS_COPY_FILE, [this, language](IDriverProgress* progress) {
    return m_document->GetInterface().UploadFirmware(m_fileName, language, progress);
  });
}
