#include "PDA/qv_connect/src/app/options_dlg.h"

#include <cwctype>

#include "PDA/qv_connect/src/app/database_guard.h"
#include "PDA/qv_connect/src/app/fdr_document.h"
#include "PDA/qv_connect/src/app/file_choosers.h"
#include "PDA/qv_connect/src/app/qv_resources.h"
#include "PDA/qv_connect/src/common/debug_log.h"
#include "PDA/qv_connect/src/common/ser_error.h"
#include "ui/command_bar.h"
#include "ui/controls.h"
#include "PDA/qv_connect/src/app/qv_language.h"
#include "ui/dialog.h"

namespace {

constexpr int kMaxTimeout = 30;
// The baud codes in the order the list offers them: 2400 first, then 4800 up to 115200.
constexpr int kBaudOrder[] = {64, 1, 2, 4, 8, 16, 32};

DialogItemTemplate Item(LPCTSTR cls, LPCTSTR text, int id, DWORD style, short x, short y, short cx, short cy) {
  return DialogItemTemplate{cls, QvText(text), id, static_cast<DWORD>(style | WS_VISIBLE), x, y, cx, cy};
}
CString LoadText(UINT id) {
  wchar_t buffer[256] = {};
  ::LoadString(nullptr, id, buffer, 256);
  return buffer;
}

DialogItemTemplate Hidden(LPCTSTR cls, LPCTSTR text, int id, DWORD style, short x, short y, short cx, short cy) {
  return DialogItemTemplate{cls, QvText(text), id, style, x, y, cx, cy};
}

}  // namespace

bool ParseTimeout(const CString& text, int& seconds) {
  CString t = text;
  t.Trim();
  if (t.IsEmpty() || t.GetLength() > 4) return false;
  int value = 0;
  for (int i = 0; i < t.GetLength(); ++i) {
    if (!std::iswdigit(t[i])) return false;
    value = value * 10 + (t[i] - L'0');
  }
  if (value > kMaxTimeout) return false;
  seconds = value;
  return true;
}

void RegisterOptionsResources() {
  platform::ui::RegisterDialogTemplate(
      IDD_FOLDERS_PAGE,
      {WS_POPUP | WS_VISIBLE, 0, 0, 86, 80, QvText(L"Folders/Files"),
       {Item(WC_STATIC, L"Save flight tracks in:", IDC_STATIC, SS_LEFT, 4, 4, 78, 8),
        Item(WC_EDIT, L"", IDC_OPT_FLIGHT_FOLDER, ES_AUTOHSCROLL | WS_BORDER | WS_DISABLED, 4, 13, 64, 11),
        Item(WC_BUTTON, L"...", IDC_OPT_FLIGHT_BROWSE, BS_PUSHBUTTON | WS_TABSTOP, 70, 13, 12, 11),
        Item(WC_STATIC, L"Turn point files:", IDC_STATIC, SS_LEFT, 4, 28, 78, 8),
        Item(WC_EDIT, L"", IDC_OPT_TP_FILE, ES_AUTOHSCROLL | WS_BORDER | WS_DISABLED, 4, 37, 64, 11),
        Item(WC_BUTTON, L"...", IDC_OPT_TP_BROWSE, BS_PUSHBUTTON | WS_TABSTOP, 70, 37, 12, 11),
        // The type of the turnpoint file is chosen with the file, in the chooser: a type
        // chosen on its own would have the loaded file written in another format.
        Hidden(WC_STATIC, L"Type:", IDC_STATIC, SS_LEFT, 4, 52, 20, 8),
        Hidden(WC_COMBOBOX, L"", IDC_OPT_TYPE, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 26, 50, 56, 40),
        Item(WC_BUTTON, L"Save changes automatic", IDC_OPT_AUTOSAVE, BS_AUTOCHECKBOX | WS_TABSTOP, 4, 64, 78, 10)}});
  platform::ui::RegisterDialogTemplate(
      IDD_CONNECTION_PAGE,
      {WS_POPUP | WS_VISIBLE, 0, 0, 86, 80, QvText(L"Logger"),
       {Item(WC_STATIC, L"Type:", IDC_STATIC, SS_LEFT, 4, 4, 30, 8),
        Item(WC_STATIC, L"Volkslogger", IDC_OPT_DRIVER, SS_LEFT, 36, 4, 46, 8),
        Item(WC_STATIC, L"Baudrate:", IDC_STATIC, SS_LEFT, 4, 18, 30, 8),
        Item(WC_COMBOBOX, L"", IDC_OPT_BAUD, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 36, 16, 46, 60),
        Hidden(WC_STATIC, L"Port:", IDC_STATIC, SS_LEFT, 4, 32, 30, 8),
        Hidden(WC_COMBOBOX, L"", IDC_OPT_PORT, CBS_DROPDOWNLIST | WS_VSCROLL, 36, 30, 46, 60),
        Item(WC_STATIC, L"Timeout:", IDC_STATIC, SS_LEFT, 4, 46, 30, 8),
        Item(WC_EDIT, L"", IDC_OPT_TIMEOUT, ES_NUMBER | WS_BORDER | WS_TABSTOP, 36, 44, 24, 11),
        Item(UPDOWN_CLASS, L"", IDC_OPT_TIMEOUT_SPIN, UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_AUTOBUDDY, 60, 44, 8, 11),
        Item(WC_STATIC, L"[s]", IDC_STATIC, SS_LEFT, 70, 46, 12, 8)}});
  platform::ui::RegisterDialogTemplate(
      IDD_OTHER_PAGE,
      {WS_POPUP | WS_VISIBLE, 0, 0, 86, 80, QvText(L"Other"),
       {Item(WC_BUTTON, L"Confirm finish of long operations", IDC_OPT_NOTIFY, BS_AUTOCHECKBOX | BS_MULTILINE | WS_TABSTOP,
             4, 4, 78, 20)}});
}

// --- Folders/Files ---

CFoldersPage::CFoldersPage(CFDRDocument* document)
    : CFDRPropertyPage(IDD_FOLDERS_PAGE, document, nullptr),
      m_flightFolder(document->GetFlightFolder()),
      m_tpFile(document->GetTpFileName()),
      m_autoSave(document->IsAutoSave()) {}

BOOL CFoldersPage::OnInitDialog() {
  CFDRPropertyPage::OnInitDialog();
  m_typeCombo.SubclassDlgItem(IDC_OPT_TYPE, this);
  CFDRDatabase& database = m_document->GetDatabase();
  for (int i = 0; i < database.GetFilterCount(); ++i) m_typeCombo.AddItem(database.GetFilter(i)->GetName(), i);
  if (auto current = database.GetCurrentFilter()) m_typeCombo.SelectText(current->GetName());
  WriteFields();
  return TRUE;
}

void CFoldersPage::WriteFields() {
  if (m_hWnd == nullptr) return;
  SetDlgItemText(IDC_OPT_FLIGHT_FOLDER, m_flightFolder);
  SetDlgItemText(IDC_OPT_TP_FILE, m_tpFile);
  CheckDlgButton(IDC_OPT_AUTOSAVE, m_autoSave ? BST_CHECKED : BST_UNCHECKED);
}

void CFoldersPage::ReadFields() {
  if (m_hWnd == nullptr) return;
  GetDlgItemText(IDC_OPT_FLIGHT_FOLDER, m_flightFolder);
  GetDlgItemText(IDC_OPT_TP_FILE, m_tpFile);
  m_autoSave = IsDlgButtonChecked(IDC_OPT_AUTOSAVE) == BST_CHECKED;
}

BOOL CFoldersPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_OPT_FLIGHT_BROWSE: {
      ReadFields();
      const CString folder = BrowseForFolder();
      if (!folder.IsEmpty()) {
        m_flightFolder = folder;
        m_document->SetFlightFolder(folder);
      }
      WriteFields();
      return TRUE;
    }
    case IDC_OPT_TP_BROWSE: {
      ReadFields();
      int row = 0;
      const CString path = BrowseForFileOfTypes(m_document->GetDatabase(), row);
      CFDRDatabase& database = m_document->GetDatabase();
      const int filter = row == 0 ? 0 : row - 1;
      if (!path.IsEmpty() && filter < database.GetFilterCount()) {
        // The reader of the chosen type is stored with the file, so the file loads again at
        // the next start; a file that reader refuses changes neither.
        const CString reader = database.GetFilter(filter)->GetName();
        // A question ended unanswered (the program is being stopped) loads nothing over the
        // changes.
        if (!AskToSaveChangedDatabase(*m_document, m_hWnd)) {
          WriteFields();
          return TRUE;
        }
        if (m_document->ChangeTurnpointFile(path, reader)) {
          m_tpFile = path;
          m_typeCombo.SelectText(reader);
        } else {
          CString text;
          text.Format(LoadText(IDS_LOAD_FAILED), path.GetString());
          ::MessageBox(m_hWnd, text, LoadText(IDS_APP_TITLE), MB_OK | MB_ICONSTOP);
        }
      }
      WriteFields();
      return TRUE;
    }
    case IDC_OPT_TYPE:
      if (HIWORD(wParam) == CBN_SELCHANGE) {
        const int index = m_typeCombo.GetSelectedData();
        CFDRDatabase& database = m_document->GetDatabase();
        if (index >= 0 && index < database.GetFilterCount()) m_document->SetTpFilter(database.GetFilter(index)->GetName());
        return TRUE;
      }
      break;
    default: break;
  }
  return CFDRPropertyPage::OnCommand(wParam, lParam);
}

void CFoldersPage::OnOK() {
  ReadFields();
  m_document->SetFlightFolder(m_flightFolder);
  m_document->SetAutoSave(m_autoSave);
  CFDRPropertyPage::OnOK();
}

// --- Logger ---

CConnectionPage::CConnectionPage(CFDRDocument* document) : CFDRPropertyPage(IDD_CONNECTION_PAGE, document, nullptr) {}

BOOL CConnectionPage::OnInitDialog() {
  CFDRPropertyPage::OnInitDialog();
  m_driverLabel.Attach(IDC_OPT_DRIVER, this);
  m_baudCombo.SubclassDlgItem(IDC_OPT_BAUD, this);
  m_portCombo.SubclassDlgItem(IDC_OPT_PORT, this);
  SendDlgItemMessage(IDC_OPT_TIMEOUT_SPIN, UDM_SETRANGE, 0, MAKELPARAM(kMaxTimeout, 0));
  CFDRInterface& fdr = m_document->GetInterface();
  if (fdr.GetCurrentIndex() == -1) fdr.SelectDriver(0);
  FillControls();
  return TRUE;
}

void CConnectionPage::FillControls() {
  m_filling = true;
  CFDRInterface& fdr = m_document->GetInterface();
  CDriverInfo info;
  fdr.GetDriverInfo(info);
  m_driverLabel.SetText(fdr.GetDriverName(-1));
  m_baudCombo.RemoveAll();
  for (int code : kBaudOrder) {
    if (info.baudMask & code) m_baudCombo.AddItem(GetBaudText(code), code);
  }
  int baud = fdr.GetBaud();
  if (baud == kBaudAuto) baud = info.defaultBaud;
  m_baudCombo.SelectByData(baud);
  m_portCombo.RemoveAll();
  for (int port = 1; port <= 8; ++port) {
    if (IsComPortAvailable(port)) m_portCombo.AddItem(GetPortText(port), port);
  }
  m_portCombo.SelectByData(fdr.GetPort());
  SetDlgItemInt(IDC_OPT_TIMEOUT, static_cast<UINT>(fdr.GetTimeout()), FALSE);
  m_filling = false;
}

void CConnectionPage::StoreConnection() {
  if (m_portCombo.m_hWnd == nullptr || m_filling) return;
  CFDRInterface& fdr = m_document->GetInterface();
  CString text;
  GetDlgItemText(IDC_OPT_TIMEOUT, text);
  int timeout = 0;
  if (ParseTimeout(text, timeout)) {
    fdr.SetTimeout(timeout);
  } else {
    QV_LOG_ERROR(L"time-out %s outside 0..30 not stored", text.GetString());
  }
  fdr.SetBaud(m_baudCombo.GetSelectedData());
  fdr.SetPort(m_portCombo.GetSelectedData());
}

BOOL CConnectionPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (((id == IDC_OPT_BAUD || id == IDC_OPT_PORT) && code == CBN_SELCHANGE) || (id == IDC_OPT_TIMEOUT && code == EN_CHANGE)) {
    StoreConnection();
    return TRUE;
  }
  return CFDRPropertyPage::OnCommand(wParam, lParam);
}

// --- Other ---

COtherPage::COtherPage(CFDRDocument* document)
    : CFDRPropertyPage(IDD_OTHER_PAGE, document, nullptr), m_notify(document->IsNotifyLongOperations()) {}

BOOL COtherPage::OnInitDialog() {
  CFDRPropertyPage::OnInitDialog();
  CheckDlgButton(IDC_OPT_NOTIFY, m_notify ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

BOOL COtherPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_OPT_NOTIFY && HIWORD(wParam) == BN_CLICKED) {
    m_notify = IsDlgButtonChecked(IDC_OPT_NOTIFY) == BST_CHECKED;
    m_document->SetNotifyLongOperations(m_notify);
    return TRUE;
  }
  return CFDRPropertyPage::OnCommand(wParam, lParam);
}

void COtherPage::OnOK() {
  CFDRPropertyPage::OnOK();
  m_document->SetNotifyLongOperations(m_notify);
}

// --- Sheet ---

COptionsDlg::COptionsDlg(CFDRDocument* document, LPCTSTR caption, CWnd* parent, UINT startPage)
    : CPropertySheet(caption, parent, startPage), m_document(document) {}

INT_PTR COptionsDlg::Run(UINT startPage) {
  CFoldersPage folders(m_document);
  CConnectionPage connection(m_document);
  COtherPage other(m_document);
  AddPage(&folders);
  AddPage(&connection);
  AddPage(&other);
  m_psh.nStartPage = startPage;
  const INT_PTR result = DoModal();
  while (GetPageCount() > 0) RemovePage(GetPageCount() - 1);
  return result;
}

BOOL COptionsDlg::OnInitDialog() {
  CPropertySheet::OnInitDialog();
  m_commandBar = CommandBar_Create(nullptr, m_hWnd, 0xE800);
  const TBBUTTON kButtons[] = {
      {0, ID_OPTIONS_OK, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, reinterpret_cast<INT_PTR>(QvText(L"OK"))},
      {1, ID_OPTIONS_CANCEL, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, reinterpret_cast<INT_PTR>(QvText(L"Cancel"))},
  };
  if (m_commandBar == nullptr || !CommandBar_AddButtons(m_commandBar, 2, kButtons)) {
    QV_LOG_ERROR(L"failed to create command bar");
    return -1;
  }
  return TRUE;
}

BOOL COptionsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case ID_OPTIONS_OK:
      // Every page, shown or not: a page never shown stores the values it was built with.
      for (int i = 0; i < GetPageCount(); ++i) GetPage(i)->OnOK();
      EndDialog(IDOK);
      return TRUE;
    case ID_OPTIONS_CANCEL: EndDialog(IDCANCEL); return TRUE;
    default: return CPropertySheet::OnCommand(wParam, lParam);
  }
}

INT_PTR RunOptionsSheet(CFDRDocument* document, CWnd* parent) {
  COptionsDlg sheet(document, L"", parent, 0);
  return sheet.Run(0);
}
