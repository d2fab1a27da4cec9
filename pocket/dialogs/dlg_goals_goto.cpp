#include "pocket/dialogs/dlg_goals_goto.h"

#include "base/ticks_time.h"
#include "pocket/core/geodesy.h"
#include "pocket/core/number_helpers.h"
#include "pocket/core/position_code.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"
#include "pocket/dialogs/dlg_nav_lists.h"
#include "pocket/dialogs/goto_actions.h"
#include "pocket/flight/task.h"
#include "pocket/flight/task_commands.h"
#include "pocket/flight/task_links.h"
#include "pocket/position/fixes.h"

namespace {

constexpr int IDC_GOAL0 = 1002;
constexpr UINT_PTR kDetailsTimer = 100;

const DialogTemplate kGoalsTemplate{
    kNavPage, 0, 0, 86, 110, L"Goals",
    {
        {WC_BUTTON, L"Goal0", IDC_GOAL0 + 0, kNavPush, 1, 1, 84, 11},
        {WC_BUTTON, L"Goal1", IDC_GOAL0 + 1, kNavPush, 1, 12, 84, 11},
        {WC_BUTTON, L"Goal2", IDC_GOAL0 + 2, kNavPush, 1, 23, 84, 11},
        {WC_BUTTON, L"Goal3", IDC_GOAL0 + 3, kNavPush, 1, 34, 84, 11},
        {WC_BUTTON, L"Goal4", IDC_GOAL0 + 4, kNavPush, 1, 45, 84, 11},
        {WC_BUTTON, L"Goal5", IDC_GOAL0 + 5, kNavPush, 1, 56, 84, 11},
        {WC_BUTTON, L"Esc", IDCANCEL, kNavPush, 56, 95, 29, 14},
    }};

constexpr int IDC_GOTO_FIXED = 1005, IDC_GOTO_VISIBLE = 1004, IDC_GOTO_CLEAR = 1048, IDC_GOTO_PARTNER = 1010,
              IDC_GOTO_LIST = 1050, IDC_GOTO_OPTIMAL = 1009, IDC_GOTO_PREVIOUS = 1007, IDC_GOTO_NEXT = 1106,
              IDC_GOTO_FULL_TEXT = 1006;

const DialogTemplate kGoToTemplate{
    kNavPage, 0, 0, 86, 110, L"GoTo",
    {
        {WC_STATIC, L"Track line", 0xFFFF, kNavText, 1, 1, 84, 8},
        {WC_BUTTON, L"Fixed", IDC_GOTO_FIXED, kNavCheck, 4, 10, 38, 10},
        {WC_BUTTON, L"Visible", IDC_GOTO_VISIBLE, kNavCheck, 44, 10, 40, 10},
        {WC_STATIC, L"GoTo goal", 0xFFFF, kNavText, 1, 23, 84, 8},
        {WC_BUTTON, L"X", IDC_GOTO_CLEAR, kNavPush, 1, 32, 20, 16},
        {WC_BUTTON, L"Partner", IDC_GOTO_PARTNER, kNavPush, 22, 32, 31, 16},
        {WC_BUTTON, L"List", IDC_GOTO_LIST, kNavPush, 54, 32, 31, 16},
        {WC_BUTTON, L"Optimal", IDC_GOTO_OPTIMAL, kNavPush, 1, 49, 84, 14},
        {WC_STATIC, L"Turnpoint", 0xFFFF, kNavText, 1, 65, 84, 8},
        {WC_BUTTON, L"Previous", IDC_GOTO_PREVIOUS, kNavPush, 1, 74, 41, 14},
        {WC_BUTTON, L"Next", IDC_GOTO_NEXT, kNavPush, 44, 74, 41, 14},
        {WC_BUTTON, L"Full-text search", IDC_GOTO_FULL_TEXT, kNavCheck, 1, 89, 84, 6},
        {WC_BUTTON, L"Esc", IDCANCEL, kNavPush, 1, 96, 29, 13},
        {WC_BUTTON, L"OK", IDOK, kNavDefault, 31, 96, 54, 13},
    }};

int UnitOf(int choice) {
  const int u = gUnitChoice[choice];
  return u >= 0 && u < kUnitCount ? u : 5;
}

}  // namespace

// ---- goal memory ----

CDlgGoals::CDlgGoals(CTasks& tasks) : CNavDialog(&kGoalsTemplate), m_model(tasks) {}

BOOL CDlgGoals::OnInitDialog() {
  m_model.Open();
  CNavDialog::OnInitDialog();
  SetTimer(kDetailsTimer, 100, nullptr);
  Fill();
  return TRUE;
}

RECT CDlgGoals::DetailsRect() {
  RECT client{};
  GetClientRect(&client);
  const RECT last = ControlRect(IDC_GOAL0 + 5);
  return RECT{client.left + 3, last.bottom + 3, client.right - 3, client.bottom - 3};
}

void CDlgGoals::Fill() {
  const int infoSlot = TaskLinks().GoalShown();
  for (int i = 0; i < kGoalSlots; ++i) SetDlgItemText(IDC_GOAL0 + i, GoalButtonText(i, infoSlot));
  if (m_model.CloseReadsOk()) SetDlgItemText(IDCANCEL, L"OK");
  m_lastDetails = GetTickCount();
  Invalidate();
}

void CDlgGoals::OnTimer(UINT_PTR id) {
  if (id == kDetailsTimer && GetTickCount() - m_lastDetails > 10000) {
    m_lastDetails = GetTickCount();
    Invalidate();
    return;
  }
  CNavDialog::OnTimer(id);
}

BOOL CDlgGoals::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id >= IDC_GOAL0 && id < IDC_GOAL0 + kGoalSlots) {
    m_model.PressSlot(id - IDC_GOAL0);
    Fill();
    return TRUE;
  }
  return CNavDialog::OnCommand(wParam, lParam);
}

void CDlgGoals::OnCancel() {
  m_model.Close();
  KillTimer(kDetailsTimer);
  Finish(0);
}

void CDlgGoals::OnPaint() {
  CNavDialog::OnPaint();
  CClientDC dc(this);
  DrawDetails(dc, DetailsRect());
}

void CDlgGoals::DrawDetails(CDC& dc, const RECT& area) {
  dc.FillSolidRect(&area, RGB(255, 255, 255));
  dc.SetBkMode(TRANSPARENT);
  int y = area.top;
  const CString title = GoalTitle(m_model.Selection());
  if (!title.IsEmpty()) {
    dc.SetTextColor(RGB(255, 0, 0));
    RECT r{area.left, y, area.right, area.bottom};
    dc.DrawText(title, &r, DT_CENTER | DT_WORDBREAK);
    y += 30;
  }
  dc.SetTextColor(RGB(0, 0, 0));
  auto line = [&](const wchar_t* label, const CString& value) {
    dc.TextOut(area.left, y, label);
    dc.TextOut(area.left + 50, y, L": " + value);  // values are text, never formats
    y += 14;
  };
  if (pgTasks == nullptr) return;
  const STask& task = pgTasks->tasks[pgTasks->iCurrent];
  if (task.count <= 0) return;
  const int current = task.current >= 0 && task.current < task.count ? task.current : 0;
  const SWaypoint& p = task.points[current].waypoint;
  line(L"Goal", p.name);
  CString text;
  if (p.frequency != 0) {
    text.Format(L"%.3f MHz", 100 + p.frequency / 1000.0);
    line(L"Freq.", text);
  }
  if (p.runwayDirection >= 0) {
    text = FormatRunway(p.runwayDirection, p.runwayCodes);
    text.Replace(L"/", L" / ");
    line(L"Runway", text);
  }
  if (p.elevation == kNoElevation)
    text = L"- - -";
  else
    text.Format(L"%d %s", int(p.elevation * gUnitFactor[UnitOf(0)]), gUnitName[UnitOf(0)]);
  line(L"Height", text);
  if (!p.comment.IsEmpty()) {
    // The remark, one piece per "<br>".
    CString rest = p.comment;
    const wchar_t* label = L"Info";
    for (;;) {
      const int br = rest.Find(L"<br>");
      line(label, br >= 0 ? rest.Left(br) : rest);
      label = L"";
      if (br < 0) break;
      rest = rest.Mid(br + 4);
    }
  }
  if (!p.code.IsEmpty()) line(L"ICAO", p.code);
  if (gFixes.iLastFix >= 0) {
    const double lat = gFixes.dLat[gFixes.iLastFix], lon = gFixes.dLon[gFixes.iLastFix];
    // The pilot's own position as a code relative to a landable goal, for a partner.
    if (IsGoalLandable(-1)) line(L"Code", EncodePositionCode(p.latitude, p.longitude, lat, lon));
    text.Format(L"%.2f %s", GreatCircleDistance(lat, lon, p.latitude, p.longitude) * gUnitFactor[UnitOf(2)],
                gUnitName[UnitOf(2)]);
    line(L"Dist.", text);
    text.Format(L"%d \u00b0", int(GreatCircleCourse(lat, lon, p.latitude, p.longitude) * kRadToDeg));
    line(L"Bear.", text);
  }
  line(L"Coord.", FormatLongitude(p.longitude));
  line(L"", FormatLatitude(p.latitude));
}

int RunGoalMemory(HWND) {
  if (pgTasks == nullptr) return 0;
  static CDlgGoals* dialog = new CDlgGoals(*pgTasks);  // one for the program's run
  dialog->DoModal();
  return 0;
}

// ---- GoTo ----

CDlgGoTo::CDlgGoTo() : CNavDialog(&kGoToTemplate) {}

BOOL CDlgGoTo::OnInitDialog() {
  CNavDialog::OnInitDialog();
  CheckDlgButton(IDC_GOTO_FIXED, bogTrackLineFixed != 0);
  CheckDlgButton(IDC_GOTO_VISIBLE, bogTrackLineVisible != 0);
  CheckDlgButton(IDC_GOTO_FULL_TEXT, bogFullTextSearch != 0);
  const GoToEnabling e = GoToEnablingNow();
  GetDlgItem(IDC_GOTO_NEXT)->EnableWindow(e.stepButtons);
  GetDlgItem(IDC_GOTO_PREVIOUS)->EnableWindow(e.stepButtons);
  GetDlgItem(IDC_GOTO_PARTNER)->EnableWindow(e.partner);
  GetDlgItem(IDC_GOTO_OPTIMAL)->EnableWindow(e.optimal);
  return TRUE;
}

void CDlgGoTo::Close(bool takeOver, bool refresh) {
  if (takeOver)
    TakeOverGoToChecks(IsDlgButtonChecked(IDC_GOTO_FIXED), IsDlgButtonChecked(IDC_GOTO_VISIBLE),
                       IsDlgButtonChecked(IDC_GOTO_FULL_TEXT), refresh);
  Finish(1);
}

BOOL CDlgGoTo::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_GOTO_CLEAR:
      GoToClearGoal(m_hWnd);
      Close(true, true);
      return TRUE;
    case IDC_GOTO_LIST:
      if (!GoToFromList(m_hWnd, IsDlgButtonChecked(IDC_GOTO_FULL_TEXT))) {
        Finish(1);
        return TRUE;
      }
      Close(true, true);
      return TRUE;
    case IDC_GOTO_PARTNER:
      GoToPartner(m_hWnd);
      Close(true, true);
      return TRUE;
    case IDC_GOTO_OPTIMAL:
      GoToOptimal(m_hWnd);
      Close(true, true);
      return TRUE;
    case IDC_GOTO_NEXT:
    case IDC_GOTO_PREVIOUS:
      if (GoToDialogHooks().stepTaskPoint) GoToDialogHooks().stepTaskPoint(LOWORD(wParam) == IDC_GOTO_NEXT ? +1 : -1);
      Close(true, false);
      return TRUE;
    default:
      return CNavDialog::OnCommand(wParam, lParam);
  }
}

void CDlgGoTo::OnOK() {
  TakeOverGoToChecks(IsDlgButtonChecked(IDC_GOTO_FIXED), IsDlgButtonChecked(IDC_GOTO_VISIBLE),
                     IsDlgButtonChecked(IDC_GOTO_FULL_TEXT), true);
  gFixes.UpdateNavigation();
  Finish(1);
}

void CDlgGoTo::OnCancel() {
  gFixes.UpdateNavigation();
  Finish(0);
}

void InstallNavigationDialogHooks() {
  GoToHooks& hooks = GoToDialogHooks();
  hooks.waypointSearch = [](HWND) {
    CDlgWaypointSearch search;
    search.DoModal();
  };
  hooks.goalMemory = [](HWND parent) { RunGoalMemory(parent); };
}
