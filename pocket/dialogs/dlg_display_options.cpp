#include "pocket/dialogs/dlg_display_options.h"

#include "base/ticks_time.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/dialog_helpers.h"
#include "pocket/core/global_tools.h"
#include "pocket/dialogs/page_ground.h"
#include "pocket/core/layer_flags.h"
#include "pocket/core/settings_vars.h"
#include "pocket/flight/fai_area.h"
#include "pocket/map/display.h"
#include "pocket/map/tiles.h"
#include "pocket/map/tiles_lock.h"

namespace {

constexpr DWORD kBox = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kDisplayOptionsTemplate{
    WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 0, 0, 86, 110, L"Disp. Opt.",
    {
        {WC_STATIC, L"Disp. Opt.", IDC_LAYER_TITLE, SS_LEFT | WS_VISIBLE, 1, 3, 34, 9},
        {WC_COMBOBOX, L"", IDC_LAYER_ZOOM_LIST, kList, 36, 1, 49, 100},
        {WC_BUTTON, L"Map", 1060, kBox, 1, 14, 30, 9},
        {WC_BUTTON, L"Track", 1066, kBox, 44, 14, 40, 9},
        {WC_BUTTON, L"Cross hairs", 1059, kBox, 1, 23, 42, 9},
        {WC_BUTTON, L"FAI area", 1076, kBox, 44, 23, 40, 9},
        {WC_COMBOBOX, L"", IDC_LAYER_ROUTE_LIST, kList, 1, 33, 84, 80},
        {WC_BUTTON, L"Task", 1065, kBox, 1, 49, 42, 9},
        {WC_BUTTON, L"fill areas", 1068, kBox, 44, 49, 40, 9},
        {WC_BUTTON, L"Airspaces", 1062, kBox, 1, 58, 42, 9},
        {WC_BUTTON, L"fill areas", 1075, kBox, 44, 58, 40, 9},
        {WC_BUTTON, L"WPs", 1063, kBox, 1, 71, 30, 9},
        {WC_BUTTON, L"Arr.height", 1067, kBox, 44, 71, 40, 9},
        {WC_BUTTON, L"Airports", 1061, kBox, 5, 80, 44, 8},
        {WC_BUTTON, L"", 1064, kBox, 50, 80, 9, 8},
        {WC_BUTTON, L"Emergency fields", 1069, kBox, 5, 88, 44, 8},
        {WC_BUTTON, L"", 1070, kBox, 50, 88, 9, 8},
        {WC_BUTTON, L"Waypoints", 1071, kBox, 5, 96, 44, 8},
        {WC_BUTTON, L"", 1072, BS_AUTOCHECKBOX | WS_TABSTOP, 50, 96, 9, 8},
        {WC_BUTTON, L"Mountain passes", 1073, kBox, 5, 104, 44, 8},
        {WC_BUTTON, L"", 1074, kBox, 50, 104, 9, 8},
        {WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 62, 80, 23, 13},
        {WC_BUTTON, L"Esc", IDCANCEL, kPush, 62, 96, 23, 13},
    }};

const wchar_t* const kRouteNames[kRoutePositions] = {L"None", L"OLC Yo-yo", L"OLC Liga", L"Triangle", L"DMST Yo-yo"};

constexpr int kIdFaiArea = 1076, kIdWaypoints = 1063, kIdArrival = 1067;
constexpr int kKindBoxes[4] = {1061, 1069, 1071, 1073};
constexpr int kArrivalBoxes[4] = {1064, 1070, 1072, 1074};

RECT ChildRect(CWnd& dialog, int id) {
  RECT r{};
  if (CWnd* child = dialog.GetDlgItem(id)) {
    child->GetWindowRect(&r);
    dialog.ScreenToClient(&r);
  }
  return r;
}

void Enable(CWnd& dialog, int id, bool on) {
  if (CWnd* child = dialog.GetDlgItem(id)) child->EnableWindow(on);
}

bool Checked(CWnd& dialog, int id) { return dialog.SendDlgItemMessage(id, BM_GETCHECK) == BST_CHECKED; }

}  // namespace

CDlgDisplayOptions::CDlgDisplayOptions() : CDialog(&kDisplayOptionsTemplate, nullptr) {}

BOOL CDlgDisplayOptions::OnInitDialog() {
  CDialog::OnInitDialog();
  EnterFullScreen(m_hWnd, nullptr);
  // The menu entry opens this on a map screen only; anything else edits screen 0.
  m_screen = ScreenIndex() == 1 ? 1 : 0;
  m_currentLevel = igZoomLevel[m_screen];
  m_choice.Load(gLayerFlags[m_screen]);

  CString text;
  for (int level = 0; level < 8; ++level) {
    text.Format(L"Zoom%d", level);
    SendDlgItemMessage(IDC_LAYER_ZOOM_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>((LPCTSTR)text));
  }
  SendDlgItemMessage(IDC_LAYER_ZOOM_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"all zooms"));
  text.Format(L"current (%d)", m_currentLevel);
  SendDlgItemMessage(IDC_LAYER_ZOOM_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>((LPCTSTR)text));
  SendDlgItemMessage(IDC_LAYER_ZOOM_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"RESET"));
  m_listPosition = kChoiceAllZooms;
  SendDlgItemMessage(IDC_LAYER_ZOOM_LIST, CB_SETCURSEL, m_listPosition);
  for (const wchar_t* name : kRouteNames)
    SendDlgItemMessage(IDC_LAYER_ROUTE_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));

  ShowChoice();
  ApplyEnabling();
  const RECT route = ChildRect(*this, IDC_LAYER_ROUTE_LIST), task = ChildRect(*this, 1065);
  const RECT airspaces = ChildRect(*this, 1062), waypoints = ChildRect(*this, kIdWaypoints);
  m_separators[0] = (route.bottom + task.top) / 2;
  m_separators[1] = (airspaces.bottom + waypoints.top) / 2;
  return TRUE;
}

void CDlgDisplayOptions::ShowChoice() {
  const bool all = m_choice.Choice() == kChoiceAllZooms;
  for (const LayerBox& box : kLayerBoxes) {
    SendDlgItemMessage(box.id, BM_SETSTYLE, all ? BS_AUTO3STATE : BS_AUTOCHECKBOX, TRUE);
    const int state = m_choice.BoxState(box.bit);
    SendDlgItemMessage(box.id, BM_SETCHECK,
                       state == kBoxChecked ? BST_CHECKED : state == kBoxGrey ? BST_INDETERMINATE : BST_UNCHECKED);
  }
  SendDlgItemMessage(IDC_LAYER_ROUTE_LIST, CB_SETCURSEL, static_cast<WPARAM>(m_choice.RoutePosition()));
}

void CDlgDisplayOptions::ApplyEnabling() {
  const bool all = m_choice.Choice() == kChoiceAllZooms;
  const bool kinds = all || Checked(*this, kIdWaypoints);
  const bool arrivals = all || Checked(*this, kIdArrival);
  for (int kind = 0; kind < 4; ++kind) {
    Enable(*this, kKindBoxes[kind], kinds);
    Enable(*this, kArrivalBoxes[kind], arrivals);
  }
  // The area exists once a leg has been given to it.
  Enable(*this, kIdFaiArea, pgFaiArea != nullptr && pgFaiArea->fLegLength > 0);
}

void CDlgDisplayOptions::ReadBoxes() {
  int states[kLayerBoxCount] = {};
  for (int i = 0; i < kLayerBoxCount; ++i) {
    const LRESULT check = SendDlgItemMessage(kLayerBoxes[i].id, BM_GETCHECK);
    states[i] = check == BST_CHECKED ? kBoxChecked : check == BST_INDETERMINATE ? kBoxGrey : kBoxClear;
  }
  const int route = static_cast<int>(SendDlgItemMessage(IDC_LAYER_ROUTE_LIST, CB_GETCURSEL));
  // A route is only drawn when its optimisation runs: offer to switch it on, once.
  const int optimisation = OptimisationOfRoute(route);
  if (optimisation >= 0 && !gOptimisationActive[optimisation] &&
      CoreMessageBox(L"You have selected an optimization that is currently switched OFF.\r\n\r\n"
                     L"Would you like to switch it ON now?",
                     kMbYesNo) == kIdYes)
    gOptimisationActive[optimisation] = TRUE;
  m_choice.Read(states, route);
}

void CDlgDisplayOptions::ZoomListChanged() {
  const int position = static_cast<int>(SendDlgItemMessage(IDC_LAYER_ZOOM_LIST, CB_GETCURSEL));
  if (position < 0 || position == m_listPosition) return;
  ReadBoxes();
  m_listPosition = m_choice.ChangeChoice(position, m_currentLevel);
  if (m_listPosition != position) SendDlgItemMessage(IDC_LAYER_ZOOM_LIST, CB_SETCURSEL, m_listPosition);
  ShowChoice();
  ApplyEnabling();
  Invalidate();
}

BOOL CDlgDisplayOptions::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == IDC_LAYER_ZOOM_LIST && code == CBN_SELCHANGE) {
    ZoomListChanged();
    return TRUE;
  }
  if (code == BN_CLICKED && id == kIdFaiArea && Checked(*this, kIdFaiArea)) {
    m_choice.ChooseTriangleRoute();
    SendDlgItemMessage(IDC_LAYER_ROUTE_LIST, CB_SETCURSEL, 3);
  }
  if (code == BN_CLICKED && (id == kIdWaypoints || id == kIdArrival)) ApplyEnabling();
  return CDialog::OnCommand(wParam, lParam);
}

void CDlgDisplayOptions::OnPaint() {
  CPaintDC dc(this);
  RECT client{};
  GetClientRect(&client);
  FillPageGround(*this, dc);
  CPen* old = dc.SelectObject(&gPenBlack1);
  for (int y : m_separators) {
    dc.MoveTo(client.left, y);
    dc.LineTo(client.right, y);
  }
  if (old != nullptr) dc.SelectObject(old);
}

HBRUSH CDlgDisplayOptions::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (const HBRUSH ground = PageGroundBrush(dc, ctlColor, m_ground)) return ground;
  return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CDlgDisplayOptions::OnOK() {
  ReadBoxes();
  for (int level = 0; level < 8; ++level) gLayerFlags[m_screen][level] = m_choice.Set(level);
  if (pgTiles != nullptr) {
    CSingleLock lock(&gTilesLock, TRUE);
    for (int level = 0; level < 8; ++level)
      if (m_choice.Changed(level)) {
        pgTiles->InvalidateLayer(1, 0, level);
        pgTiles->InvalidateLayer(1, 1, level);
      }
  }
  if (m_listPosition >= 0 && m_listPosition < 8 && pgDisplay != nullptr) pgDisplay->SetZoomLevel(m_listPosition);
  Sleep(100);
  EndDialog(1);
}

void CDlgDisplayOptions::OnCancel() {
  Sleep(100);
  EndDialog(0);
}

namespace {

const DialogTemplate kOptimizationsTemplate{
    WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 0, 0, 86, 110, L"Optimizations",
    {
        {WC_STATIC, L"active optimizations", 1293, SS_LEFT | WS_VISIBLE, 2, 2, 82, 9},
        {WC_BUTTON, L"OLC Yo-yo (\"Classic\")", IDC_OPTI_FIRST, kBox, 4, 13, 80, 10},
        {WC_BUTTON, L"OLC Liga (2.5h window)", IDC_OPTI_FIRST + 1, kBox, 4, 24, 80, 10},
        {WC_BUTTON, L"Triangle (OLC && DMSt)", IDC_OPTI_FIRST + 2, kBox, 4, 35, 80, 10},
        {WC_BUTTON, L"DMSt Yo-yo (\"Vieleck\")", IDC_OPTI_FIRST + 3, kBox, 4, 46, 80, 10},
        {WC_BUTTON, L"AAT", IDC_OPTI_FIRST + 4, BS_AUTOCHECKBOX | WS_DISABLED, 4, 57, 80, 10},
        {WC_STATIC, L"IMPORTANT: Reduce the number of optimizations to make pocket*Sorvane run faster!", IDC_OPTI_NOTE,
         SS_LEFT | WS_VISIBLE, 2, 58, 82, 30},
        {WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 48, 92, 36, 15},
        {WC_BUTTON, L"Esc", IDCANCEL, kPush, 2, 92, 36, 15},
    }};

}  // namespace

CDlgOptimizations::CDlgOptimizations() : CGroundDialog(&kOptimizationsTemplate, nullptr) {}

BOOL CDlgOptimizations::OnInitDialog() {
  CDialog::OnInitDialog();
  EnterFullScreen(m_hWnd, nullptr);
  for (int i = 0; i < 5; ++i)
    SendDlgItemMessage(IDC_OPTI_FIRST + i, BM_SETCHECK, gOptimisationActive[i] ? BST_CHECKED : BST_UNCHECKED);
  if (CWnd* note = GetDlgItem(IDC_OPTI_NOTE); note != nullptr && gBoldFont12.GetSafeHandle() != nullptr)
    note->SetFont(&gBoldFont12);
  return TRUE;
}

void CDlgOptimizations::OnOK() {
  // The AAT box is never shown, but its state is stored like the others'.
  for (int i = 0; i < 5; ++i)
    gOptimisationActive[i] = SendDlgItemMessage(IDC_OPTI_FIRST + i, BM_GETCHECK) == BST_CHECKED ? TRUE : FALSE;
  Sleep(100);
  EndDialog(1);
}

void CDlgOptimizations::OnCancel() {
  Sleep(100);
  EndDialog(0);
}
