#include "pocket/dialogs/dlg_nav_lists.h"

#include "pocket/core/core_messages.h"
#include "pocket/core/dialog_helpers.h"
#include "pocket/core/geodesy.h"
#include "pocket/core/main_window.h"
#include "pocket/core/number_helpers.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"
#include "pocket/dialogs/dlg_progress.h"
#include "pocket/dialogs/goal_memory_model.h"
#include "pocket/dialogs/goto_actions.h"
#include "pocket/dialogs/waypoint_kind_icons.h"
#include "pocket/flight/airspace_store.h"
#include "pocket/flight/airspace_warnings.h"
#include "pocket/flight/polar.h"
#include "pocket/flight/task.h"
#include "pocket/flight/task_access.h"
#include "pocket/flight/task_commands.h"
#include "pocket/infobox/thumb.h"
#include "pocket/infobox/thumb_type.h"
#include "pocket/map/display.h"
#include "pocket/position/fixes.h"

namespace {

constexpr int IDC_SEARCH_LIST = 1014;
constexpr int IDC_GLIDES_LIST = 1119, IDC_GLIDES_SORT = 1120;
constexpr int IDC_TAP_AIRSPACES = 1179, IDC_TAP_AIRSPACE_GO = 6, IDC_TAP_POINTS = 1180, IDC_TAP_GOAL = 3;
constexpr DWORD kReport = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kSearchTemplate{
    kNavPage, 0, 0, 86, 110, L"Waypoints",
    {
        {WC_LISTVIEW, L"", IDC_SEARCH_LIST, kReport, 0, 0, 86, 94},
        {WC_BUTTON, L"Esc", IDCANCEL, kNavPush, 0, 95, 29, 14},
        {WC_BUTTON, L"Goto", IDOK, kNavDefault, 29, 95, 57, 14},
    }};

const DialogTemplate kGlidesTemplate{
    kNavPage, 0, 0, 86, 110, L"Best glides",
    {
        {WC_LISTVIEW, L"", IDC_GLIDES_LIST, kReport, 0, 0, 86, 94},
        {WC_BUTTON, L"Esc", IDCANCEL, kNavPush, 0, 95, 16, 14},
        {WC_BUTTON, L"Sort", IDC_GLIDES_SORT, kNavPush, 16, 95, 35, 14},
        {WC_BUTTON, L"Goto", IDOK, kNavDefault, 51, 95, 35, 14},
    }};

const DialogTemplate kTapTemplate{
    kNavPage, 0, 0, 86, 110, L"Here",
    {
        {WC_LISTBOX, L"", IDC_TAP_AIRSPACES, LBS_MULTIPLESEL | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_VISIBLE, 0, 0, 70, 46},
        {WC_BUTTON, L">>>", IDC_TAP_AIRSPACE_GO, kNavPush, 71, 0, 15, 46},
        {WC_LISTBOX, L"", IDC_TAP_POINTS, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_VISIBLE, 0, 47, 70, 47},
        {WC_BUTTON, L">>>", IDC_TAP_GOAL, kNavDefault, 71, 47, 15, 47},
        {WC_BUTTON, L"Esc", IDCANCEL, kNavPush, 0, 95, 86, 14},
    }};

int UnitOf(int choice) {
  const int u = gUnitChoice[choice];
  return u >= 0 && u < kUnitCount ? u : 5;
}

void AddColumn(CListCtrl& list, int index, const CString& title, int width, int format) {
  list.InsertColumn(index, title, format, width);
}

}  // namespace

// ---- waypoint search ----

CDlgWaypointSearch::CDlgWaypointSearch() : CNavDialog(&kSearchTemplate) {}

BOOL CDlgWaypointSearch::OnInitDialog() {
  igWaypointSearchResult = -1;
  CNavDialog::OnInitDialog();
  m_list.SubclassDlgItem(IDC_SEARCH_LIST, this);
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  if (BuildWaypointKindIcons(m_icons)) m_list.SetImageList(&m_icons, LVSIL_SMALL);
  CString height;
  height.Format(L"H [%s]", gUnitName[UnitOf(0)]);
  AddColumn(m_list, 0, L"WP name", 175, LVCFMT_LEFT);
  AddColumn(m_list, 1, height, 70, LVCFMT_RIGHT);
  AddColumn(m_list, 2, L"Latitude [\u00b0]", 140, LVCFMT_RIGHT);
  AddColumn(m_list, 3, L"Longitude [\u00b0]", 140, LVCFMT_RIGHT);

  // The full-text pass shows its progress over the list.
  CDlgProgress* progress = nullptr;
  WaypointSearchHooks hooks;
  hooks.askBackToKeyboard = [] {
    CString text;
    text.Format(L"Found more that %d matching waypoints.\r\n\r\nBack to the keyboard?", kSearchRowLimit);
    return CoreMessageBox(text, kMbYesNo) == kIdYes;
  };
  hooks.progress = [&](int examined, int total) {
    if (progress == nullptr) {
      progress = new CDlgProgress(this);
      if (progress->Create() != 1) {
        delete progress;
        progress = nullptr;
        return;
      }
      CenterOnScreen(progress->m_hWnd);
      progress->SetDlgItemText(1093, L"Searching waypoints...");
    }
    progress->SetPos(total > 0 ? examined * 100 / total : 0);
  };
  m_result = SearchWaypoints(gWaypoint, gKeyboardPreset.text, bogFullTextSearch != 0, gWaypointKindFilter, hooks);
  delete progress;

  const double altitude = gUnitFactor[UnitOf(0)];
  for (int row : m_result.rows) {
    const int n = m_list.GetItemCount();
    if (row < 0) {
      m_list.InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE, n, L"- - - - -", 0, 0, -1, static_cast<LPARAM>(-1));
      for (int c = 1; c <= 3; ++c) m_list.SetItemText(n, c, L"- - -");
      continue;
    }
    const SWaypoint& w = gWaypoint[row];
    m_list.InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE, n, w.name.Left(99), 0, 0, w.kind, row);  // the name is text
    CString h = L"---";
    if (w.elevation != kNoElevation) h.Format(L"%.0f", w.elevation * altitude);
    m_list.SetItemText(n, 1, h);
    m_list.SetItemText(n, 2, FormatLatitude(w.latitude));
    m_list.SetItemText(n, 3, FormatLongitude(w.longitude));
  }
  if (m_result.backToKeyboard) {
    igWaypointSearchResult = -2;
    PostMessage(WM_COMMAND, IDOK);
    return FALSE;
  }
  m_list.SetFocus();
  if (m_list.GetItemCount() > 0) {
    m_list.SetSelectionMark(0);
    m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  return FALSE;
}

void CDlgWaypointSearch::OnOK() {
  if (igWaypointSearchResult != -2) {
    const int mark = m_list.GetSelectionMark();
    if (mark >= 0) igWaypointSearchResult = static_cast<int>(static_cast<LPARAM>(m_list.GetItemData(mark)));
  }
  EndDialog(1);
}

void CDlgWaypointSearch::OnCancel() {
  igWaypointSearchResult = -1;
  EndDialog(0);
}

// ---- best glides ----

CDlgBestGlides::CDlgBestGlides() : CNavDialog(&kGlidesTemplate) {}

BOOL CDlgBestGlides::OnInitDialog() {
  CNavDialog::OnInitDialog();
  m_list.SubclassDlgItem(IDC_GLIDES_LIST, this);
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  if (BuildWaypointKindIcons(m_icons)) m_list.SetImageList(&m_icons, LVSIL_SMALL);
  CString arrival, distance, height;
  arrival.Format(L"A [%s]", gUnitName[UnitOf(1)]);
  distance.Format(L"D [%s]", gUnitName[UnitOf(2)]);
  height.Format(L"H [%s]", gUnitName[UnitOf(0)]);
  AddColumn(m_list, 0, L"Type/Corr./WP-n.", 155, LVCFMT_LEFT);
  AddColumn(m_list, 1, arrival, 70, LVCFMT_RIGHT);
  AddColumn(m_list, 2, L"F [Mhz]", 80, LVCFMT_RIGHT);
  AddColumn(m_list, 3, distance, 80, LVCFMT_RIGHT);
  AddColumn(m_list, 4, L"B [\u00b0]", 50, LVCFMT_RIGHT);
  AddColumn(m_list, 5, height, 70, LVCFMT_RIGHT);

  float lat = 0, lon = 0, course = 0;
  if (gFixes.iLastFix >= 0) {
    lat = float(gFixes.dLat[gFixes.iLastFix]);
    lon = float(gFixes.dLon[gFixes.iLastFix]);
    course = gFixes.GetTrack();
  }
  if (pgTasks != nullptr && pgTasks->tasks[pgTasks->iCurrent].current >= 0 && pgTasks->GetPointCount(pgTasks->iCurrent) > 0) {
    const STurnpointPosition p = GetTurnpointPosition(-1);
    course = GreatCircleCourseF(lat, lon, p.latitude, p.longitude);
  }
  m_savedMcForGoal = bogOptimiseMcForGoal;
  bogOptimiseMcForGoal = TRUE;
  if (pgPolar != nullptr) {
    m_savedMacCready = pgPolar->GetMacCready();
    if (m_updateReachable) pgPolar->UpdateReachable(TRUE);
    BestGlideUnits units;
    units.altitude = gUnitFactor[UnitOf(0)];
    units.arrival = gUnitFactor[UnitOf(1)];
    units.distance = gUnitFactor[UnitOf(2)];
    m_rows = BuildBestGlideRows(*pgPolar, gWaypoint, lat, lon, course, igBestGlideAlt, units);
  }
  SortBestGlideRows(m_rows, igBestGlideSort);
  FillList();
  m_list.SetFocus();
  return FALSE;
}

void CDlgBestGlides::FillList() {
  m_list.DeleteAllItems();
  for (int i = 0; i < int(m_rows.size()); ++i) {
    m_list.InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE, i, m_rows[i].texts[0], 0, 0, m_rows[i].kind, i);
    for (int c = 1; c < 6; ++c) m_list.SetItemText(i, c, m_rows[i].texts[c]);
  }
  if (!m_rows.empty()) {
    m_list.SetSelectionMark(0);
    m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
}

BOOL CDlgBestGlides::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_GLIDES_SORT) {
    ToggleBestGlideSort();
    SortBestGlideRows(m_rows, igBestGlideSort);
    FillList();
    return TRUE;
  }
  return CNavDialog::OnCommand(wParam, lParam);
}

void CDlgBestGlides::OnOK() {
  if (pgDisplay != nullptr && pgPolar != nullptr)
    if (CThumb* box = pgDisplay->GetThumb(ThumbMC)) box->SetValue(pgPolar->GetMacCready());
  const int mark = m_list.GetSelectionMark();
  if (mark >= 0 && mark < int(m_rows.size())) ActivateGoal(&gWaypoint[m_rows[mark].waypoint], 5);
  Finish(1);
}

void CDlgBestGlides::OnCancel() {
  bogOptimiseMcForGoal = m_savedMcForGoal;
  // While the list was open the final glide optimised MacCready for the goal; giving up
  // the list gives up that MacCready too (the box shows the pilot's own again).
  if (pgPolar != nullptr) {
    pgPolar->SetMacCready(m_savedMacCready);
    if (pgDisplay != nullptr)
      if (CThumb* box = pgDisplay->GetThumb(ThumbMC)) box->SetValue(m_savedMacCready);
  }
  Finish(0);
}

// ---- map tap candidates ----

CDlgTurnpointCandidates::CDlgTurnpointCandidates() : CNavDialog(&kTapTemplate) {}

BOOL CDlgTurnpointCandidates::OnInitDialog() {
  CNavDialog::OnInitDialog();
  // Rows a finger can pick: both lists in the 20-pixel font.
  if (gMenuFonts[2].GetSafeHandle() != nullptr)
    for (int id : {IDC_TAP_AIRSPACES, IDC_TAP_POINTS})
      if (CWnd* list = GetDlgItem(id)) list->SetFont(&gMenuFonts[2]);
  m_candidates = FindTapCandidates(gAirspace, pgWatchedAirspaces, gWaypoint, m_tap, gAirspaceClassMask, bogShowAllAirspaces);
  for (int index : m_candidates.airspaces) {
    const SAirspace& a = gAirspace[index];
    SendDlgItemMessage(IDC_TAP_AIRSPACES, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>((LPCTSTR)a.name));
    const CString limits = L"   " + a.limits;
    SendDlgItemMessage(IDC_TAP_AIRSPACES, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>((LPCTSTR)limits));
  }
  m_selectedPair = -1;
  if (!m_candidates.airspaces.empty()) SelectAirspacePair(0);
  for (const TapWaypoint& w : m_candidates.waypoints) {
    const CString name = w.waypoint < 0 ? CString(L"FREE") : gWaypoint[w.waypoint].name;
    SendDlgItemMessage(IDC_TAP_POINTS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>((LPCTSTR)name));
  }
  SendDlgItemMessage(IDC_TAP_POINTS, LB_SETCURSEL, m_candidates.waypoints.size() > 1 ? 1 : 0);
  return TRUE;
}

void CDlgTurnpointCandidates::SelectAirspacePair(int pair) {
  if (m_selectedPair >= 0) {
    SendDlgItemMessage(IDC_TAP_AIRSPACES, LB_SETSEL, FALSE, 2 * m_selectedPair);
    SendDlgItemMessage(IDC_TAP_AIRSPACES, LB_SETSEL, FALSE, 2 * m_selectedPair + 1);
  }
  m_selectedPair = pair;
  SendDlgItemMessage(IDC_TAP_AIRSPACES, LB_SETSEL, TRUE, 2 * pair);
  SendDlgItemMessage(IDC_TAP_AIRSPACES, LB_SETSEL, TRUE, 2 * pair + 1);
}

void CDlgTurnpointCandidates::ChooseGoal() {
  const int row = static_cast<int>(SendDlgItemMessage(IDC_TAP_POINTS, LB_GETCURSEL));
  if (row < 0 || row >= int(m_candidates.waypoints.size())) return;
  const int w = m_candidates.waypoints[row].waypoint;
  SWaypoint record;
  ClearWaypoint(record);
  if (w < 0) {
    STaskPoint point{};
    const float position[2] = {m_tap.lat, m_tap.lon};
    CTasks::SetPointPosition(point, position);
    record = point.waypoint;
    record.name = L"qv";
  } else {
    record = gWaypoint[w];
  }
  ActivateGoal(&record, -1);
  EnterGoalDialogMode(kGoalAssign);
  if (GoToDialogHooks().goalMemory) GoToDialogHooks().goalMemory(m_hWnd);
}

BOOL CDlgTurnpointCandidates::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_TAP_AIRSPACES:
      if (HIWORD(wParam) == LBN_SELCHANGE) {
        const int count = static_cast<int>(SendDlgItemMessage(IDC_TAP_AIRSPACES, LB_GETCOUNT));
        for (int line = 0; line < count; ++line)
          if (SendDlgItemMessage(IDC_TAP_AIRSPACES, LB_GETSEL, line) > 0 && line / 2 != m_selectedPair) {
            SelectAirspacePair(line / 2);
            break;
          }
        if (m_selectedPair >= 0) SelectAirspacePair(m_selectedPair);  // a pair stays selected as a whole
      }
      return TRUE;
    case IDC_TAP_AIRSPACE_GO:
      if (m_selectedPair >= 0 && m_selectedPair < int(m_candidates.airspaces.size())) {
        igAlarmAirspace = static_cast<int16_t>(m_candidates.airspaces[m_selectedPair] + 1);
        if (pgMainWnd != nullptr) ::PostMessage(pgMainWnd, WM_COMMAND, kCommandAirspaceAlarm, 0);
      }
      Finish(1);
      return TRUE;
    case IDC_TAP_GOAL:
      ChooseGoal();
      Finish(1);
      return TRUE;
    default:
      return CNavDialog::OnCommand(wParam, lParam);
  }
}
