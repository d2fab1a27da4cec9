/*
 * Runs the main window: the info page first, then one tab for each page the chosen driver
 * supports. The sheet owns those pages in m_pages for its whole life and lends them to the tabs,
 * so they can be taken out and put back without being rebuilt. The recorder monitor is started
 * with this window's handle, and WM_CHECK_FDR is passed on to the page in front. The options
 * dialog runs with the monitor stopped, and the monitor is started again afterwards.
 */
#include "PDA/qv_connect/src/app/main_property_sheet.h"

#include "PDA/qv_connect/src/app/program_icon.h"
#include "ui/icons.h"

#include "PDA/qv_connect/src/app/declaration_sheet.h"
#include "PDA/qv_connect/src/app/fdr_document.h"
#include "PDA/qv_connect/src/app/flight_sheet.h"
#include "PDA/qv_connect/src/app/transfer_sheets.h"
#include "PDA/qv_connect/src/app/info_sheet.h"
#include "PDA/qv_connect/src/app/qv_resources.h"
#include "PDA/qv_connect/src/common/debug_log.h"
#include "PDA/qv_connect/src/common/file_path_parts.h"
#include "ui/command_bar.h"
#include "ui/message_box.h"
#include "ui/string_table.h"

// Both dialogs are plugged in from outside. Without the first, RunOptions acts as if the pilot had
// cancelled; without the second, the About command does nothing.
std::function<INT_PTR(CFDRDocument*, CWnd*)> CMainPropertySheet::sRunOptions;
std::function<void(CFDRDocument*, CWnd*)> CMainPropertySheet::sRunAbout;

namespace {

// The bit serves twice: as the flag tested in the driver's capabilities and as the key into
// m_pages. An entry added to the table therefore needs a page made under the same key in the
// constructor, or a null page would be added.
struct PageBit {
  int bit;
  const wchar_t* log;
};
// The order of the tabs.
const PageBit kPageBits[] = {
    {SIO_DEVICE_FlightDownload, L"adding SIO_DEVICE_FlightDownload"},
    {SIO_DEVICE_DeclarationUpload, L"adding SIO_DEVICE_DeclarationUpload"},
    {SIO_DEVICE_DataUpload, L"adding SIO_DEVICE_DataUpload"},
    {SIO_DEVICE_UploadAirspace, L"adding SIO_DEVICE_UploadAirspace"},
    {SIO_DEVICE_UploadAirports, L"adding SIO_DEVICE_UploadAirports"},
    {SIO_DEVICE_UploadFirmware, L"adding SIO_DEVICE_UploadFirmware"},
};

// Posted at start when the turnpoint file did not load whole, so the pilot is told over the sheet.
constexpr UINT kTellFileNotReadWhole = WM_APP + 0x64;

CString LoadText(UINT id) {
  wchar_t buffer[512] = {};
  LoadString(nullptr, id, buffer, 512);
  return buffer;
}

}  // namespace

CMainPropertySheet::CMainPropertySheet(CFDRDocument* document, LPCTSTR title)
    : CPropertySheet(title, nullptr, 0), m_document(document) {
  m_pages[SIO_DEVICE_FlightDownload] = std::make_unique<CFlightSheet>(m_document, this);
  m_pages[SIO_DEVICE_DeclarationUpload] = std::make_unique<CDeclarationSheet>(m_document, this);
  m_pages[SIO_DEVICE_DataUpload] = std::make_unique<CTPSheet>(m_document, this);
  m_pages[SIO_DEVICE_UploadAirspace] = std::make_unique<CAirspaceSheet>(m_document, this);
  m_pages[SIO_DEVICE_UploadAirports] = std::make_unique<CAirportSheet>(m_document, this);
  m_pages[SIO_DEVICE_UploadFirmware] = std::make_unique<CFirmwareSheet>(m_document, this);
}

CMainPropertySheet::~CMainPropertySheet() = default;

INT_PTR CMainPropertySheet::DoModal() {
  // The info page lives only for this call, so the tabs are all removed before returning;
  // otherwise the sheet would keep a pointer to a page that is gone.
  CInfoSheet info(m_document, this);
  AddPage(&info);
  // All pages go in at first; when the info page becomes active it calls RebuildPages, which cuts
  // them down to what the driver can do.
  for (const PageBit& page : kPageBits) AddPage(m_pages[page.bit].get());
  const INT_PTR result = CPropertySheet::DoModal();
  while (GetPageCount() > 0) RemovePage(GetPageCount() - 1);
  return result;
}

BOOL CMainPropertySheet::OnInitDialog() {
  CPropertySheet::OnInitDialog();
  // The program's icon stands for the window wherever the system shows one.
  const HICON icon = ::LoadIcon(nullptr, MAKEINTRESOURCE(kQvProgramIcon));
  SetIcon(icon, TRUE);
  SetIcon(icon, FALSE);
  m_commandBar = CommandBar_Create(nullptr, m_hWnd, 0xE800);
  // Without its menu the sheet cannot be used, so it ends as cancelled before any notice is posted
  // or the monitor started.
  if (m_commandBar == nullptr || !CommandBar_InsertMenubar(m_commandBar, nullptr, IDR_MAINMENU, 0)) {
    QV_LOG_ERROR(L"failed to create command bar");
    EndDialog(IDCANCEL);
    return FALSE;
  }
  // Both notices are posted, so their message boxes open over the finished sheet and not in the
  // middle of its setup.
  if (!FolderExists(m_document->GetFlightFolder())) PostMessage(WM_FOLDER_INVALID, 0, 0);
  if (m_document->DidNotLoadWhole(m_document->GetTurnpointFile())) PostMessage(kTellFileNotReadWhole, 0, 0);
  StartMonitor();
  return TRUE;
}

void CMainPropertySheet::StartMonitor() {
  if (!m_document->GetInterface().StartFDRMonitor(m_hWnd)) QV_LOG_ERROR(L"Can't start montoring thread...");
}

// Removes tabs from the end down to the info page at index 0, then adds those the driver supports
// in table order. A driver with only the FlightDownload and DataUpload bits ends with three pages.
// The info page calls this itself, so it must never be among those removed.
void CMainPropertySheet::RebuildPages() {
  CDriverInfo info;
  m_document->GetInterface().GetDriverInfo(info);
  while (GetPageCount() > 1) RemovePage(GetPageCount() - 1);
  for (const PageBit& page : kPageBits) {
    if ((info.capabilities & page.bit) == 0) continue;
    AddPage(m_pages[page.bit].get());
    QV_LOG_INFO(L"%s", page.log);
  }
  QV_LOG_INFO(L"numPages %d", GetPageCount());
}

LRESULT CMainPropertySheet::OnCheckFDR(WPARAM wParam, LPARAM) {
  QV_LOG_INFO(L"CMainPropertySheet::OnCheckFDR");
  SetTitle(LoadText(IDS_APP_TITLE));
  // Null when no page is active or the page is of another kind, hence the test before it is used.
  auto* active = dynamic_cast<CFDRPropertyPage*>(GetActivePage());
  // A lost connection takes the recorder's flight list with it whichever page is in front:
  // the recorder forgets its directory, and the flights page reads it again on its next visit.
  CFDRPropertyPage* flights = m_pages[SIO_DEVICE_FlightDownload].get();
  // Only 1 means connected. The flights page is skipped here when it is in front, because the next
  // line tells it and it would otherwise hear of the loss twice.
  if (wParam != 1 && flights != active) flights->OnCheckFDR(false);
  if (active) active->OnCheckFDR(wParam == 1);
  return 0;
}

LRESULT CMainPropertySheet::OnOptChanged(WPARAM, LPARAM) {
  QV_LOG_INFO(L"CMainPropertySheet::OnOptChanged");
  if (auto* page = dynamic_cast<CFDRPropertyPage*>(GetActivePage())) page->OnOptChanged();
  return 0;
}

// `reportResult` is true from the menu and false after the invalid-folder notice, where the pages
// are told nothing. The monitor is started again in either case, even after a cancel.
void CMainPropertySheet::RunOptions(bool reportResult) {
  m_document->GetInterface().StopFDRMonitor();
  const INT_PTR result = sRunOptions ? sRunOptions(m_document, this) : IDCANCEL;
  if (!sRunOptions) QV_LOG_INFO(L"the options dialog is not in this build");
  if (reportResult) {
    // Posted, so the active page hears of the new options only after the lost connection below has
    // been handled and the monitor restarted.
    if (result == IDOK) PostMessage(WM_OPT_CHANGED, 0, 0);
    // Stopping the monitor counts as a lost connection, even on a cancel: the flight list is
    // emptied and the page in front is told.
    OnCheckFDR(0, 0);
  }
  StartMonitor();
}

BOOL CMainPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case ID_FILE_OPTIONS:
      QV_LOG_INFO(L"calling settings dialog");
      RunOptions(true);
      return TRUE;
    case ID_FILE_EXIT:
      // The close goes to the program's main window if there is one, otherwise to this sheet.
      if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_CLOSE);
      else SendMessage(WM_CLOSE);
      return TRUE;
    case ID_APP_ABOUT:
      if (sRunAbout) sRunAbout(m_document, this);
      return TRUE;
    default: return CPropertySheet::OnCommand(wParam, lParam);
  }
}

LRESULT CMainPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CHECK_FDR: return OnCheckFDR(wParam, lParam);
    case WM_OPT_CHANGED: return OnOptChanged(wParam, lParam);
    case WM_FOLDER_INVALID: {
      QV_LOG_INFO(L"optiopns not valid, open options dialog");
      // Stopped before the message box opens, not only in RunOptions, so the monitor is not
      // running while the pilot reads it. RunOptions starts it again at the end.
      m_document->GetInterface().StopFDRMonitor();
      CString text;
      text.Format(LoadText(IDS_FOLDER_INVALID), m_document->GetFlightFolder().GetString());
      ::MessageBox(m_hWnd, text, LoadText(IDS_APP_TITLE), MB_OK | MB_ICONEXCLAMATION);
      RunOptions(false);
      return 0;
    }
    case kTellFileNotReadWhole:
      m_document->ReportFileNotReadWhole(m_document->GetTurnpointFile(), m_hWnd);
      return 0;
    case WM_DESTROY:
      // The window goes: no notice may be posted to it any more, and the port is given back.
      m_document->GetInterface().StopFDRMonitor();
      // Leaves the switch rather than returning, so the base class still sees the message and does
      // its own clean-up.
      break;
    default: break;
  }
  return CPropertySheet::WindowProc(message, wParam, lParam);
}
