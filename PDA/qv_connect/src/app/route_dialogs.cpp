#include "PDA/qv_connect/src/app/route_dialogs.h"

#include "PDA/qv_connect/src/app/fdr_document.h"
#include "PDA/qv_connect/src/app/qv_resources.h"
#include "ui/controls.h"
#include "PDA/qv_connect/src/app/qv_language.h"
#include "ui/dialog.h"
#include "ui/message_box.h"
#include "ui/string_table.h"

CEditRouteDlg::TurnpointPicker CEditRouteDlg::sPickTurnpoint;

namespace {

CString LoadText(UINT id) {
  wchar_t buffer[256] = {};
  ::LoadString(nullptr, id, buffer, 256);
  return buffer;
}

DialogItemTemplate Item(LPCTSTR cls, LPCTSTR text, int id, DWORD style, short x, short y, short cx, short cy) {
  return DialogItemTemplate{cls, QvText(text), id, static_cast<DWORD>(style | WS_VISIBLE), x, y, cx, cy};
}

bool AskYesNo(HWND owner, UINT textId, const CString& name) {
  CString text;
  text.Format(LoadText(textId), name.GetString());
  return ::MessageBox(owner, text, LoadText(IDS_APP_TITLE), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace

void RegisterRouteDialogResources() {
  const DWORD page = WS_POPUP | WS_VISIBLE | WS_CAPTION;
  const DWORD list = LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;
  platform::ui::RegisterDialogTemplate(
      IDD_SELECT_ROUTE,
      {page, 0, 0, 86, 100, QvText(L"Select route"),
       {Item(WC_LISTVIEW, L"", IDC_ROUTE_LIST, list | LVS_SINGLESEL, 2, 2, 82, 78),
        Item(WC_BUTTON, L"Select", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 2, 84, 26, 12),
        Item(WC_BUTTON, L"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 30, 84, 26, 12),
        Item(WC_BUTTON, L"Delete", IDC_ROUTE_DELETE, BS_PUSHBUTTON | WS_TABSTOP, 58, 84, 26, 12)}});
  platform::ui::RegisterDialogTemplate(
      IDD_EDIT_ROUTE,
      {page, 0, 0, 86, 100, QvText(L"Edit route"),
       {Item(WC_LISTVIEW, L"", IDC_POINT_LIST, list | LVS_SINGLESEL, 2, 2, 82, 78),
        Item(WC_BUTTON, L"Change", IDC_POINT_CHANGE, BS_PUSHBUTTON | WS_TABSTOP, 2, 84, 19, 12),
        Item(WC_BUTTON, L"Delete", IDC_POINT_DELETE, BS_PUSHBUTTON | WS_TABSTOP, 23, 84, 19, 12),
        Item(WC_BUTTON, L"Insert", IDC_POINT_INSERT, BS_PUSHBUTTON | WS_TABSTOP, 44, 84, 19, 12),
        // The pocket's Done button is not on this screen: the dialog has its own way out.
        Item(WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 65, 84, 19, 12)}});
  platform::ui::RegisterDialogTemplate(
      IDD_SELECT_TURNPOINT,
      {page, 0, 0, 86, 100, QvText(L"Select turnpoint"),
       {Item(WC_STATIC, L"Filter:", IDC_STATIC, SS_LEFT, 2, 4, 20, 8),
        Item(WC_EDIT, L"", IDC_TP_FILTER, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 24, 2, 60, 11),
        Item(WC_LISTVIEW, L"", IDC_TP_LIST, list | LVS_SINGLESEL | LVS_OWNERDATA, 2, 16, 82, 64),
        Item(WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 2, 84, 40, 12),
        Item(WC_BUTTON, L"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 44, 84, 40, 12)}});
}

// --- Select turnpoint ---

CSelectTurnpointDlg::CSelectTurnpointDlg(CFDRDocument* document, int id, CWnd* parent)
    : CDialog(IDD_SELECT_TURNPOINT, parent), turnpointId(id), m_document(document) {}

BOOL CSelectTurnpointDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.Attach(IDC_TP_LIST, this);
  m_list.Fill(m_document->GetDatabase());
  m_list.SelectByData(turnpointId, true);
  return TRUE;
}

BOOL CSelectTurnpointDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_TP_FILTER && HIWORD(wParam) == EN_CHANGE) {
    CString text;
    GetDlgItemText(IDC_TP_FILTER, text);
    m_list.SetFilter(text);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CSelectTurnpointDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header->idFrom == IDC_TP_LIST) {
    if (m_list.HandleNotify(header, result)) return TRUE;
    if (header->code == LVN_ITEMCHANGED) {
      const auto* change = reinterpret_cast<NMLISTVIEW*>(lParam);
      turnpointId = m_list.GetItemId(change->iItem);
      return TRUE;
    }
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

// --- Select route ---

CSelectRouteDlg::CSelectRouteDlg(CFDRDocument* document, int id, CWnd* parent)
    : CDialog(IDD_SELECT_ROUTE, parent), routeId(id), m_document(document) {}

BOOL CSelectRouteDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.Attach(IDC_ROUTE_LIST, this);
  m_list.Fill(m_document->GetDatabase());
  UpdateButtons();
  if (routeId != -1) m_list.SelectByData(routeId, true);
  return TRUE;
}

void CSelectRouteDlg::UpdateButtons() {
  const bool any = m_list.GetSelectedCount() > 0;
  if (CWnd* w = GetDlgItem(IDOK)) w->EnableWindow(any);
  if (CWnd* w = GetDlgItem(IDC_ROUTE_DELETE)) w->EnableWindow(any);
}

void CSelectRouteDlg::DeleteRoute() {
  CFDRDatabase& database = m_document->GetDatabase();
  const RoutePtr route = database.FindRouteById(routeId);
  if (!route) return;
  if (!AskYesNo(m_hWnd, IDS_DELETE_ROUTE, route->GetName())) return;
  if (database.RemoveRoute(routeId)) {
    m_list.DeleteItem(m_list.GetFirstSelected());
    routeId = -1;
  }
}

BOOL CSelectRouteDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_ROUTE_DELETE) {
    DeleteRoute();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CSelectRouteDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header->idFrom == IDC_ROUTE_LIST) {
    if (header->code == LVN_ITEMCHANGED) {
      routeId = m_list.GetFirstSelectedData();
      UpdateButtons();
      return TRUE;
    }
    if (header->code == LVN_COLUMNCLICK) {
      m_list.OnColumnClick(reinterpret_cast<NMLISTVIEW*>(lParam)->iSubItem);
      return TRUE;
    }
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

// --- Edit route ---

CEditRouteDlg::CEditRouteDlg(CFDRDocument* document, int id, CWnd* parent)
    : CDialog(IDD_EDIT_ROUTE, parent), routeId(id), m_document(document) {}

BOOL CEditRouteDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.Attach(IDC_POINT_LIST, this);
  Refill();
  UpdateButtons();
  return TRUE;
}

void CEditRouteDlg::Refill() {
  const RoutePtr route = m_document->GetDatabase().FindRouteById(routeId);
  m_list.Fill(route ? route.Get() : nullptr);
}

void CEditRouteDlg::UpdateButtons() {
  const bool one = m_list.GetSelectedCount() == 1;
  if (CWnd* w = GetDlgItem(IDC_POINT_CHANGE)) w->EnableWindow(one);
  if (CWnd* w = GetDlgItem(IDC_POINT_DELETE)) w->EnableWindow(one);
}

bool CEditRouteDlg::PickTurnpoint(int& turnpointId) {
  if (sPickTurnpoint) return sPickTurnpoint(m_document, turnpointId, this);
  CSelectTurnpointDlg dialog(m_document, turnpointId, this);
  if (dialog.DoModal() != IDOK) return false;
  turnpointId = dialog.turnpointId;
  return true;
}

void CEditRouteDlg::Insert() {
  const int selected = m_list.GetFirstSelected();
  int id = selected < 0 ? -1 : static_cast<int>(m_list.GetItemData(selected));
  if (!PickTurnpoint(id)) return;
  CFDRDatabase& database = m_document->GetDatabase();
  const RoutePtr route = database.FindRouteById(routeId);
  const TurnpointPtr turnpoint = database.FindTurnpointById(id);
  if (!route || !turnpoint) return;
  const int c = selected;
  if (c == -1) {
    route->AddPoint(turnpoint);
    // A new route starts with four points: takeoff, start, finish, landing.
    if (route->GetPointCount() == 1) {
      for (int i = 0; i < 3; ++i) route->AddPoint(turnpoint);
    }
  } else {
    route->InsertPoint(turnpoint, c + 1);
  }
  database.SetModified();
  Refill();
  UpdateButtons();
  const int count = route->GetPointCount();
  m_list.SelectItem(count == 4 ? 1 : c == -1 ? count - 1 : c + 1, true);
  UpdateButtons();
}

void CEditRouteDlg::Change() {
  const int c = m_list.GetFirstSelected();
  if (c < 0) return;
  int id = static_cast<int>(m_list.GetItemData(c));
  if (!PickTurnpoint(id)) return;
  CFDRDatabase& database = m_document->GetDatabase();
  const RoutePtr route = database.FindRouteById(routeId);
  const TurnpointPtr turnpoint = database.FindTurnpointById(id);
  if (!route || !turnpoint) return;
  route->SetPoint(turnpoint, c);
  database.SetModified();
  Refill();
  UpdateButtons();
  m_list.SelectItem(c, true);
  UpdateButtons();
}

void CEditRouteDlg::Delete() {
  const int a = m_list.GetFirstSelected();
  if (a < 0) return;
  CFDRDatabase& database = m_document->GetDatabase();
  const TurnpointPtr turnpoint = database.FindTurnpointById(static_cast<int>(m_list.GetItemData(a)));
  if (!AskYesNo(m_hWnd, IDS_DELETE_TURNPOINT, turnpoint ? turnpoint->m_name : CString())) return;
  const RoutePtr route = database.FindRouteById(routeId);
  if (!route) return;
  route->RemovePoint(a);
  database.SetModified();
  Refill();
  UpdateButtons();
  m_list.SelectItem(a, true);  // the following point; the total row refuses
  UpdateButtons();
}

BOOL CEditRouteDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_POINT_INSERT: Insert(); return TRUE;
    case IDC_POINT_CHANGE: Change(); return TRUE;
    case IDC_POINT_DELETE: Delete(); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

BOOL CEditRouteDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header->idFrom == IDC_POINT_LIST) {
    const auto* change = reinterpret_cast<NMLISTVIEW*>(lParam);
    if (header->code == LVN_ITEMCHANGING && change->iItem == m_list.GetItemCount() - 1) {
      *result = TRUE;  // the total row is never selected
      return TRUE;
    }
    if (header->code == LVN_ITEMCHANGED) {
      UpdateButtons();
      return TRUE;
    }
  }
  return CDialog::OnNotify(wParam, lParam, result);
}
