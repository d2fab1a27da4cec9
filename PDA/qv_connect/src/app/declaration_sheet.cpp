#include "PDA/qv_connect/src/app/declaration_sheet.h"

#include "PDA/qv_connect/src/common/debug_log.h"

#include "PDA/qv_connect/src/app/fdr_document.h"
#include "PDA/qv_connect/src/app/main_property_sheet.h"
#include "PDA/qv_connect/src/app/progress_dlg.h"
#include "PDA/qv_connect/src/app/qv_resources.h"
#include "PDA/qv_connect/src/app/route_dialogs.h"
#include "PDA/qv_connect/src/common/units_locale.h"
#include "ui/controls.h"
#include "PDA/qv_connect/src/app/qv_language.h"
#include "ui/dialog.h"
#include "ui/message_box.h"
#include "ui/string_table.h"

namespace {

constexpr UINT_PTR kConnectionTimer = 1;

CString LoadText(UINT id) {
  wchar_t buffer[256] = {};
  ::LoadString(nullptr, id, buffer, 256);
  return buffer;
}

DialogItemTemplate Item(LPCTSTR cls, LPCTSTR text, int id, DWORD style, short x, short y, short cx, short cy) {
  return DialogItemTemplate{cls, QvText(text), id, static_cast<DWORD>(style | WS_VISIBLE), x, y, cx, cy};
}

}  // namespace

void RegisterDeclarationResources() {
  const DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
  const DWORD button = BS_PUSHBUTTON | WS_TABSTOP;
  platform::ui::RegisterDialogTemplate(
      IDD_DECLARATION_PAGE,
      {WS_POPUP | WS_VISIBLE, 0, 0, 86, 80, QvText(L"Declaratiion"),
       {Item(WC_STATIC, L"Pilot:", IDC_STATIC, SS_LEFT, 2, 3, 24, 8),
        Item(WC_EDIT, L"", IDC_DECL_PILOT, edit, 28, 1, 56, 10),
        Item(WC_STATIC, L"Callsign", IDC_STATIC, SS_LEFT, 2, 14, 24, 8),
        Item(WC_EDIT, L"", IDC_DECL_GLIDER_ID, edit, 28, 12, 56, 10),
        Item(WC_STATIC, L"Type:", IDC_STATIC, SS_LEFT, 2, 25, 24, 8),
        Item(WC_EDIT, L"", IDC_DECL_GLIDER_TYPE, edit, 28, 23, 56, 10),
        Item(WC_STATIC, L"Class:", IDC_STATIC, SS_LEFT, 2, 36, 24, 8),
        Item(WC_EDIT, L"", IDC_DECL_CLASS, edit, 28, 34, 30, 10),
        Item(WC_STATIC, L"CID:", IDC_STATIC, SS_LEFT, 60, 36, 10, 8),
        Item(WC_EDIT, L"", IDC_DECL_CID, edit, 70, 34, 14, 10),
        Item(WC_STATIC, L"no route seleted...", IDC_DECL_ROUTE, SS_LEFTNOWORDWRAP, 2, 48, 50, 9),
        Item(WC_STATIC, L"- km", IDC_DECL_LENGTH, SS_RIGHT, 52, 48, 20, 9),
        Item(WC_BUTTON, L"...", IDC_DECL_CHOOSE, button, 73, 47, 11, 10),
        Item(WC_BUTTON, L"Edit", IDC_DECL_EDIT, button, 2, 60, 40, 11),
        Item(WC_BUTTON, L"New", IDC_DECL_NEW, button, 44, 60, 40, 11),
        Item(WC_BUTTON, L"Read", IDC_DECL_READ, button, 2, 73, 40, 11),
        Item(WC_BUTTON, L"Transfer", IDC_DECL_SEND, button | WS_DISABLED, 44, 73, 40, 11)}});
}

CDeclarationSheet::CDeclarationSheet(CFDRDocument* document, CMainPropertySheet* sheet)
    : CFDRPropertyPage(IDD_DECLARATION_PAGE, document, sheet) {}

BOOL CDeclarationSheet::OnInitDialog() {
  CFDRPropertyPage::OnInitDialog();
  m_routeLabel.Attach(IDC_DECL_ROUTE, this);
  m_lengthLabel.Attach(IDC_DECL_LENGTH, this);
  FillFields();
  UpdateRouteDisplay();
  return TRUE;
}

BOOL CDeclarationSheet::OnSetActive() {
  SetTimer(kConnectionTimer, 500);
  return CFDRPropertyPage::OnSetActive();
}

BOOL CDeclarationSheet::OnKillActive() {
  KillTimer(kConnectionTimer);
  return CFDRPropertyPage::OnKillActive();
}

void CDeclarationSheet::OnOK() {
  StoreFields();
  CFDRPropertyPage::OnOK();
}

void CDeclarationSheet::OnCheckFDR(bool) { UpdateRouteDisplay(); }

void CDeclarationSheet::FillFields() {
  if (m_hWnd == nullptr) return;
  const CDeclaration& d = m_document->GetDeclaration();
  SetDlgItemText(IDC_DECL_PILOT, d.GetPilot());
  SetDlgItemText(IDC_DECL_GLIDER_ID, d.GetGliderId());
  SetDlgItemText(IDC_DECL_GLIDER_TYPE, d.GetGliderType());
  SetDlgItemText(IDC_DECL_CLASS, d.GetCompClass());
  SetDlgItemText(IDC_DECL_CID, d.GetCompId());
}

void CDeclarationSheet::StoreFields() {
  if (m_hWnd == nullptr) return;
  CDeclaration& d = m_document->GetDeclaration();
  CString text;
  GetDlgItemText(IDC_DECL_PILOT, text);
  d.SetPilot(text);
  GetDlgItemText(IDC_DECL_GLIDER_ID, text);
  d.SetGliderId(text);
  GetDlgItemText(IDC_DECL_GLIDER_TYPE, text);
  d.SetGliderType(text);
  GetDlgItemText(IDC_DECL_CLASS, text);
  d.SetCompClass(text);
  GetDlgItemText(IDC_DECL_CID, text);
  d.SetCompId(text);
}

void CDeclarationSheet::UpdateRouteDisplay() {
  if (m_hWnd == nullptr) return;
  const RoutePtr route = m_document->GetDeclaration().GetRoute();
  if (route) {
    const CString length = FormatDistance(route->GetLength(), true, kUnitDefault, L"%3.1f");
    m_routeLabel.SetText(route->GetName());
    m_lengthLabel.SetText(length);
    const CString shown = route->GetName() + L", " + length;
    if (shown != m_shownRoute) {
      m_shownRoute = shown;
      QV_LOG_INFO(L"declared route shown: %s", shown.GetString());
    }
  }
  if (CWnd* edit = GetDlgItem(IDC_DECL_EDIT)) edit->EnableWindow(route && m_document->GetDatabase().GetRouteCount() > 0);
  m_routeLabel.SetFontBold(true);
  m_lengthLabel.SetFontBold(true);
}

void CDeclarationSheet::RunRecorder(UINT textId, bool reading) {
  CWnd* sheet = GetParent();
  if (sheet) sheet->EnableWindow(FALSE);
  {
    CFDRInterface& fdr = m_document->GetInterface();
    // The monitor thread must not change the recorder's state between the steps of one
    // operation: the lock is held from the first step to the last message.
    CSingleLock lock(&fdr.GetLock(), TRUE);
    CProgressDlgCallback progress(sheet, LoadText(IDS_APP_TITLE));
    progress.SetText(LoadText(textId));
    progress.Show();
    StoreFields();
    CFDRDatabase& database = m_document->GetDatabase();
    // A route the recorder cannot hold whole is not sent (the pilot is told why): the
    // recorder keeps its declaration.
    const bool refused = !reading && RefuseRoute(fdr);
    SerErrorCode answer = SER_ERR_Ok;
    if (reading) answer = fdr.DownloadDeclaration(database, &progress);
    else if (!refused) answer = fdr.UploadDeclaration(database, &progress);
    if (reading) {
      FillFields();
      UpdateRouteDisplay();
    }
    if (answer != SER_ERR_Ok) {
      ::MessageBox(m_hWnd, GetSerErrorText(answer), LoadText(IDS_APP_TITLE), MB_OK | MB_ICONSTOP);
    } else if (!refused) {
      if (reading) {
        // A second read answered from the recorder interface's cache hands back the route
        // the database already holds: it is not listed twice.
        const RoutePtr route = database.GetDeclaration().GetRoute();
        if (route && database.FindRouteById(route->GetId()).Get() != route.Get()) database.AddRoute(route, true, true);
      }
      if (m_document->IsNotifyLongOperations()) {
        ::MessageBox(m_hWnd, LoadText(reading ? IDS_DECL_TO_PDA : IDS_DECL_TO_LOGGER), LoadText(IDS_APP_TITLE),
                     MB_OK | MB_ICONINFORMATION);
      }
    }
    if (sheet) {
      sheet->EnableWindow(TRUE);
      sheet->SetActiveWindow();
    }
  }
}

bool CDeclarationSheet::RefuseRoute(CFDRInterface& fdr) {
  const RoutePtr route = m_document->GetDeclaration().GetRoute();
  const int points = route ? route->GetPointCount() : 0;
  const CDeclarationRange range = fdr.DeclarationRange();
  if (range.Holds(points)) return false;
  CString text;
  text.Format(LoadText(IDS_DECL_POINTS), range.fewest, range.most, points);
  QV_LOG_ERROR(L"declaration refused: %s", text.GetString());
  ::MessageBox(m_hWnd, text, LoadText(IDS_APP_TITLE), MB_OK | MB_ICONSTOP);
  return true;
}

void CDeclarationSheet::Send() { RunRecorder(IDS_DECL_WRITING, false); }
void CDeclarationSheet::Read() { RunRecorder(IDS_DECL_READING, true); }

void CDeclarationSheet::ChooseRoute() {
  CSelectRouteDlg dialog(m_document, m_document->GetRouteId(), this);
  if (dialog.DoModal() != IDOK) return;
  m_document->SetRouteId(dialog.routeId);
  m_document->GetDatabase().SetDeclaredRoute(dialog.routeId);
  UpdateRouteDisplay();
}

void CDeclarationSheet::EditRoute() {
  CEditRouteDlg dialog(m_document, m_document->GetRouteId(), nullptr);
  dialog.DoModal();
  // The dialog changes the route at once, however it is closed: the page shows it as it is.
  UpdateRouteDisplay();
}

void CDeclarationSheet::NewRoute() {
  CFDRDatabase& database = m_document->GetDatabase();
  RoutePtr route(new CRoute());
  database.AddRoute(route, true, true);
  CString name;
  name.Format(L"Route %d", route->GetId());
  route->SetName(name);
  m_document->SetRouteId(route->GetId());
  database.SetDeclaredRoute(route->GetId());
  EditRoute();
}

BOOL CDeclarationSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_DECL_SEND: Send(); return TRUE;
    case IDC_DECL_READ: Read(); return TRUE;
    case IDC_DECL_CHOOSE: ChooseRoute(); return TRUE;
    case IDC_DECL_EDIT: EditRoute(); return TRUE;
    case IDC_DECL_NEW: NewRoute(); return TRUE;
    default: return CFDRPropertyPage::OnCommand(wParam, lParam);
  }
}

LRESULT CDeclarationSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kConnectionTimer) {
    const bool connected = m_document->GetInterface().IsConnected();
    if (CWnd* w = GetDlgItem(IDC_DECL_SEND)) w->EnableWindow(connected);
    if (CWnd* w = GetDlgItem(IDC_DECL_READ)) w->EnableWindow(connected);
    if (m_recorderButtons != static_cast<int>(connected)) {
      m_recorderButtons = connected;
      QV_LOG_INFO(L"declaration Transfer and Read %s", connected ? L"enabled" : L"disabled");
    }
    return 0;
  }
  return CFDRPropertyPage::WindowProc(message, wParam, lParam);
}
