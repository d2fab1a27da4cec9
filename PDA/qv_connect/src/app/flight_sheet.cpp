/*
 * Lists the recorder's flight directory and downloads the selected flights to the flight folder.
 * Activating the page posts WM_CHECK_FDR, whose handler reads the directory only if the document's
 * flight list is empty; a reported connection reads it at once, and a lost one empties it. That
 * flight list is the shared state: each row carries its index there, and the download uses the
 * index to find the entry again. The directory read and the download both hold the recorder's lock
 * and keep the main sheet disabled while they run.
 */
#include "PDA/qv_connect/src/app/flight_sheet.h"

#include "PDA/qv_connect/src/app/fdr_document.h"
#include "PDA/qv_connect/src/app/main_property_sheet.h"
#include "PDA/qv_connect/src/app/progress_dlg.h"
#include "PDA/qv_connect/src/app/qv_resources.h"
#include "PDA/qv_connect/src/common/date_time_formatter.h"
#include "PDA/qv_connect/src/common/debug_log.h"
#include "PDA/qv_connect/src/common/file_path_parts.h"
#include "PDA/qv_connect/src/common/units_locale.h"
#include "ui/message_box.h"
#include "ui/string_table.h"

namespace {

CString LoadText(UINT id) {
  // The buffer starts zeroed, so an id that cannot be loaded gives an empty text; longer texts are
  // cut to 511 characters.
  wchar_t buffer[512] = {};
  ::LoadString(nullptr, id, buffer, 512);
  return buffer;
}

// For "\Flights\a.igc" the last backslash is at 8, so this gives "a.igc"; a path without a
// backslash comes back whole.
CString FileNameOf(const CString& path) {
  const int slash = path.ReverseFind(L'\\');
  return slash < 0 ? path : path.Mid(slash + 1);
}

// Keeps the closing backslash: "\Flights\a.igc" gives "\Flights\", and a bare file name gives an
// empty text.
CString FolderOf(const CString& path) {
  const int slash = path.ReverseFind(L'\\');
  return slash < 0 ? CString() : path.Left(slash + 1);
}

}  // namespace

CFlightSheet::CFlightSheet(CFDRDocument* document, CMainPropertySheet* sheet)
    : CFDRPropertyPage(IDD_FLIGHT_PAGE, document, sheet), m_list(0, 1, true) {}

BOOL CFlightSheet::OnInitDialog() {
  CFDRPropertyPage::OnInitDialog();
  m_list.Attach(IDC_FLIGHT_LIST, this);
  FillList();
  UpdateDownloadButton();
  return TRUE;
}

BOOL CFlightSheet::OnSetActive() {
  // Posted rather than called, so the long read with its progress window starts only after the
  // activation has finished.
  PostMessage(WM_CHECK_FDR, 0, 0);
  return CFDRPropertyPage::OnSetActive();
}

void CFlightSheet::OnCheckFDR(bool connected) {
  if (connected) {
    ReadFlightList();
  } else {
    // Emptying the document's list, not just the rows, is what makes the next visit read the
    // directory again.
    m_document->GetFlightList().Clear();
    FillList();
    UpdateDownloadButton();
  }
}

void CFlightSheet::FillList() {
  // The main sheet can report a lost connection before this page was ever opened; there is no list
  // window then, and OnInitDialog fills it later.
  if (m_list.m_hWnd == nullptr) return;
  m_list.DeleteAllColumns();
  m_list.InsertColumn(IDS_COLUMN_DATE, 8);
  m_list.InsertColumn(IDS_COLUMN_START, 7);
  m_list.InsertColumn(IDS_COLUMN_FINISH, 7);
  m_list.InsertColumn(IDS_COLUMN_PILOT, 5);
  const CFlightDirList& flights = m_document->GetFlightList();
  const CString dateFormat = GetDateFormatText();
  const CString timeFormat = GetTimeFormatText(true, true);
  for (int i = 0; i < flights.GetCount(); ++i) {
    const CFlightDirEntry& entry = flights[i];
    // The loop index goes in as the row's data, while the other cells are set through the row
    // number AddItem answers, which need not equal i.
    const int row = m_list.AddItem(FormatTime(entry.GetDate().ToTm(), dateFormat), i);
    m_list.SetItemText(row, 1, FormatTime(entry.GetStartTime().ToTm(), timeFormat));
    m_list.SetItemText(row, 2, FormatTime(entry.GetEndTime().ToTm(), timeFormat));
    m_list.SetItemText(row, 3, entry.GetPilot());
  }
  // The date and the times are read whole, "PM" included.
  for (int column = 0; column < 3; ++column) m_list.FitColumnToTexts(column);
}

void CFlightSheet::UpdateDownloadButton() {
  if (CWnd* button = GetDlgItem(IDC_FLIGHT_DOWNLOAD)) button->EnableWindow(m_list.GetSelectedCount() > 0);
}

void CFlightSheet::EnableSheet(bool enable) {
  if (m_mainSheet == nullptr || m_mainSheet->m_hWnd == nullptr) return;
  m_mainSheet->EnableWindow(enable ? TRUE : FALSE);
  if (enable) m_mainSheet->SetForegroundWindow();
}

void CFlightSheet::ReadFlightList() {
  QV_LOG_INFO(L"reading flightdirectory...");
  CFDRInterface& fdr = m_document->GetInterface();
  // Taken here and held until the function returns, message boxes included, so other holders of
  // this lock must wait.
  CSingleLock lock(&fdr.GetLock(), TRUE);
  EnableSheet(false);
  SerErrorCode answer;
  {
    CProgressDlgCallback progress(m_mainSheet, LoadText(IDS_APP_TITLE));
    progress.SetText(LoadText(IDS_READING_FLIGHTS));
    progress.Show();
    answer = fdr.DownloadFlightList(m_document->GetFlightList(), &progress);
    if (answer != SER_ERR_Ok) {
      ::MessageBox(m_hWnd, GetSerErrorText(answer), LoadText(IDS_APP_TITLE), MB_OK | MB_ICONINFORMATION);
    } else {
      FillList();
      if (m_document->GetFlightList().GetCount() == 0) {
        ::MessageBox(m_hWnd, LoadText(IDS_NO_FLIGHTS), LoadText(IDS_APP_TITLE), MB_OK | MB_ICONINFORMATION);
      }
    }
    // The sheet is enabled while the progress window still exists. If that window closed first,
    // its owner would still be disabled and Windows could bring another program to the front.
    EnableSheet(true);
  }
}

// Shows a progress window of its own for one flight and answers true only for SER_ERR_Ok, with the
// written file in `path`. On any other answer the error has already been shown, so the caller need
// not report it.
bool CFlightSheet::DownloadOne(const CFlightDirEntry& entry, CString& path) {
  CProgressDlgCallback progress(m_mainSheet, LoadText(IDS_APP_TITLE));
  CString text;
  text.Format(LoadText(IDS_READING_FLIGHT), entry.GetIndex());
  progress.SetText(text);
  progress.Show();
  const SerErrorCode answer =
      m_document->GetInterface().DownloadFlight(entry, m_document->GetFlightFolder(), path, &progress);
  if (answer != SER_ERR_Ok) {
    ::MessageBox(m_hWnd, GetSerErrorText(answer), LoadText(IDS_APP_TITLE), MB_OK | MB_ICONERROR);
    return false;
  }
  return true;
}

void CFlightSheet::DownloadSelected() {
  std::vector<int> rows;
  // With nothing selected it leaves before the lock is taken or the sheet disabled; a double click
  // can get here without the button being enabled.
  if (m_list.GetSelectedData(rows) == 0) return;
  CFDRInterface& fdr = m_document->GetInterface();
  CSingleLock lock(&fdr.GetLock(), TRUE);
  EnableSheet(false);
  QV_LOG_INFO(L"get selected flight tracks ...");
  std::vector<CString> written;
  const CFlightDirList& flights = m_document->GetFlightList();
  for (int index : rows) {
    // The values are indexes into the flight list, not row numbers; one outside the list is
    // skipped and the rest go on.
    if (index < 0 || index >= flights.GetCount()) continue;
    CString path;
    // The first failure ends the whole run, but flights finished before it are still reported
    // below. If the third of three fails, the message names the first two.
    if (!DownloadOne(flights[index], path)) break;
    // With notices switched off `written` stays empty, so neither message below appears.
    if (m_document->IsNotifyLongOperations()) written.push_back(path);
  }
  if (written.size() == 1) {
    CString text;
    text.Format(LoadText(IDS_FLIGHT_SAVED), FileNameOf(written[0]).GetString(), FolderOf(written[0]).GetString());
    QV_LOG_INFO(L"%s", text.GetString());
    ::MessageBox(m_hWnd, text, LoadText(IDS_APP_TITLE), MB_OK | MB_ICONINFORMATION);
  } else if (written.size() > 1) {
    CString names;
    for (const CString& path : written) {
      if (!names.IsEmpty()) names += L", ";
      names += FileNameOf(path);
    }
    CString text;
    // Every flight was sent to the same flight folder, so the first path is enough to name it for
    // all.
    text.Format(LoadText(IDS_FLIGHTS_SAVED), names.GetString(), FolderOf(written[0]).GetString());
    QV_LOG_INFO(L"%s", text.GetString());
    ::MessageBox(m_hWnd, text, LoadText(IDS_APP_TITLE), MB_OK | MB_ICONINFORMATION);
  }
  EnableSheet(true);
}

BOOL CFlightSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_FLIGHT_DOWNLOAD) {
    DownloadSelected();
    return TRUE;
  }
  return CFDRPropertyPage::OnCommand(wParam, lParam);
}

LRESULT CFlightSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHECK_FDR) {
    QV_LOG_INFO(L"CFlightSheet::OnCheckFDR");
    // Coming back to a filled list costs no new transfer; a recorder without flights leaves the
    // count at 0 and is asked again at each visit.
    if (m_document->GetFlightList().GetCount() == 0) ReadFlightList();
    UpdateDownloadButton();
    return 0;
  }
  if (message == WM_NOTIFY) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    // Only this list's notices are acted on, and they still go on to the base class afterwards.
    if (hdr != nullptr && hdr->idFrom == IDC_FLIGHT_LIST) {
      if (hdr->code == LVN_ITEMCHANGED) UpdateDownloadButton();
      if (hdr->code == NM_DBLCLK) DownloadSelected();
      if (hdr->code == LVN_COLUMNCLICK) m_list.OnColumnClick(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
    }
  }
  return CFDRPropertyPage::WindowProc(message, wParam, lParam);
}
