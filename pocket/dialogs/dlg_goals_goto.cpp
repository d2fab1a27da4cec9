#include "pocket/dialogs/dlg_goals_goto.h"

#include <algorithm>
#include <cmath>

#include "base/ticks_time.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/number_helpers.h"
#include "pocket/core/settings_vars.h"
#include "pocket/dialogs/dlg_nav_lists.h"
#include "pocket/dialogs/goal_details.h"
#include "pocket/dialogs/goto_actions.h"
#include "pocket/flight/task.h"
#include "pocket/flight/task_commands.h"
#include "pocket/flight/task_links.h"
#include "pocket/position/fixes.h"

namespace {

constexpr int IDC_GOAL0 = 1002;
constexpr UINT_PTR kDetailsTimer = 100;

constexpr DWORD kGoalButton = BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kGoalsTemplate{
    kNavPage, 0, 0, 86, 110, L"Goals",
    {
        {WC_BUTTON, L"Goal0", IDC_GOAL0 + 0, kGoalButton, 1, 1, 84, 11},
        {WC_BUTTON, L"Goal1", IDC_GOAL0 + 1, kGoalButton, 1, 12, 84, 11},
        {WC_BUTTON, L"Goal2", IDC_GOAL0 + 2, kGoalButton, 1, 23, 84, 11},
        {WC_BUTTON, L"Goal3", IDC_GOAL0 + 3, kGoalButton, 1, 34, 84, 11},
        {WC_BUTTON, L"Goal4", IDC_GOAL0 + 4, kGoalButton, 1, 45, 84, 11},
        {WC_BUTTON, L"Goal5", IDC_GOAL0 + 5, kGoalButton, 1, 56, 84, 11},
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


}  // namespace

// ---- goal memory ----

namespace {

constexpr DWORD kDetailsRedrawMs = 10000;
constexpr DWORD kCloseButtonMs = 6000;
// A tap on the close button's place may wander this far (pixels) and still close.
constexpr double kCloseTapSlop = 18;

}  // namespace

CDlgGoals* pgGoalMemory = nullptr;

CDlgGoals::CDlgGoals(CTasks& tasks) : CNavDialog(&kGoalsTemplate), m_model(tasks) {}

CDlgGoals::~CDlgGoals() {
  if (m_surfaceOld != nullptr) m_surfaceDc.SelectObject(m_surfaceOld);
}

BOOL CDlgGoals::OnInitDialog() {
  m_model.Open();
  CNavDialog::OnInitDialog();
  for (int i = 0; i < kGoalSlots; ++i) {
    COwnerDrawButton& button = m_buttons[i];
    if (button.GetSafeHwnd() == nullptr) button.SubclassDlgItem(IDC_GOAL0 + i, this);
    button.m_format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
  }
  if (m_surfaceDc.GetSafeHdc() == nullptr) {
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    m_surfaceDc.CreateCompatibleDC(&screen);
    m_surface.CreateCompatibleBitmap(&screen, kGoalDetailsWidth, kGoalDetailsHeight);
    m_surfaceOld = m_surfaceDc.SelectObject(&m_surface);
    ::ReleaseDC(nullptr, screen.Detach());
  }
  RECT client{};
  GetClientRect(&client);
  const RECT last = ControlRect(IDC_GOAL0 + 5);
  m_details = RECT{client.left + 3, last.bottom + 3, client.right - 3, client.bottom - 3};
  SetTimer(kDetailsTimer, 100, nullptr);
  m_stylusDown = m_stylusOnClose = false;
  Fill();
  m_lastDetails = GetTickCount() - kDetailsRedrawMs - 1;  // the first tick draws the details again
  m_touched = false;
  return TRUE;
}

void CDlgGoals::Fill() {
  const int infoSlot = TaskLinks().GoalShown();
  CClientDC dc(this);
  for (int i = 0; i < kGoalSlots; ++i) {
    COwnerDrawButton& button = m_buttons[i];
    const CString text = GoalButtonText(i, infoSlot);
    RECT r{};
    button.GetClientRect(&r);
    // The 20-pixel font when the name fits between the margins, else the 16-pixel one.
    CFont* font = &gMenuFonts[2];
    if (font->GetSafeHandle() != nullptr) {
      CFont* old = dc.SelectObject(font);
      if (dc.GetTextExtent(text).cx > r.right - r.left - 2 * button.m_margin) font = &gMenuFonts[1];
      dc.SelectObject(old);
    }
    if (font->GetSafeHandle() != nullptr) button.SetFont(font, FALSE);
    button.SetWindowText(text);
    button.Invalidate();
  }
  if (m_model.CloseReadsOk()) SetDlgItemText(IDCANCEL, L"OK");
  m_scroll = POINT{0, 0};
  DrawDetails();
  ShowCloseButton(true);
  CopyDetails();
  m_lastDetails = GetTickCount();
}

void CDlgGoals::DrawDetails() {
  const int width = std::min<int>(m_details.right - m_details.left, kGoalDetailsWidth);
  m_extent = DrawGoalDetails(m_surfaceDc, width, kGoalDetailsHeight, GoalTitle(m_model.Selection()));
}

void CDlgGoals::CopyDetails() {
  CClientDC dc(this);
  dc.BitBlt(m_details.left, m_details.top, m_details.right - m_details.left, m_details.bottom - m_details.top,
            &m_surfaceDc, m_scroll.x, m_scroll.y, SRCCOPY);
  if (m_closeShown)
    if (CWnd* close = GetDlgItem(IDCANCEL)) close->Invalidate();
}

void CDlgGoals::ShowCloseButton(bool shown) {
  m_closeShown = shown;
  if (CWnd* close = GetDlgItem(IDCANCEL)) close->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

RECT CDlgGoals::CloseButtonRect() { return ControlRect(IDCANCEL); }

void CDlgGoals::OnTimer(UINT_PTR id) {
  if (id != kDetailsTimer) {
    CNavDialog::OnTimer(id);
    return;
  }
  const DWORD now = GetTickCount();
  if (now - m_lastDetails > kDetailsRedrawMs) {
    DrawDetails();
    CopyDetails();
    m_lastDetails = now;
  }
  if (m_closeShown && (now - m_lastDetails > kCloseButtonMs || m_touched)) {
    ShowCloseButton(false);
    m_touched = false;
    CopyDetails();
  }
  // Dragging: the picture follows the stylus, within what the details used.
  auto follow = [](LONG offset, LONG delta, LONG extent, LONG room) {
    LONG next = offset + delta;
    if (extent - next < room) next = extent - room + 1;
    return std::max<LONG>(next, 0);
  };
  const POINT next{follow(m_scroll.x, m_previous.x - m_current.x, m_extent.cx, m_details.right - m_details.left),
                   follow(m_scroll.y, m_previous.y - m_current.y, m_extent.cy, m_details.bottom - m_details.top)};
  m_previous = m_current;
  if (next.x != m_scroll.x || next.y != m_scroll.y) {
    m_scroll = next;
    CopyDetails();
  }
}

void CDlgGoals::OnLButtonDown(UINT flags, CPoint point) {
  m_down = m_previous = m_current = POINT{point.x, point.y};
  m_stylusDown = true;
  const RECT close = CloseButtonRect();
  m_stylusOnClose = PtInRect(&close, m_down) != FALSE;  // shown or hidden
  m_touched = true;
  CNavDialog::OnLButtonDown(flags, point);
}

void CDlgGoals::OnMouseMove(UINT flags, CPoint point) {
  if (m_stylusDown) m_current = POINT{point.x, point.y};
  CNavDialog::OnMouseMove(flags, point);
}

void CDlgGoals::OnLButtonUp(UINT flags, CPoint point) {
  const bool wasDown = m_stylusDown;
  m_stylusDown = false;
  CNavDialog::OnLButtonUp(flags, point);
  if (wasDown && m_stylusOnClose && std::hypot(point.x - m_down.x, point.y - m_down.y) < kCloseTapSlop) {
    m_stylusOnClose = false;
    OnCancel();
  }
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
  CPaintDC dc(this);
  RECT band{};
  GetClientRect(&band);
  band.bottom = m_details.top - 3;
  dc.FillSolidRect(&band, crDialogBackground);
  RECT below = band;
  below.top = band.bottom;
  GetClientRect(&band);
  below.bottom = band.bottom;
  dc.FillSolidRect(&below, RGB(255, 255, 255));
  dc.BitBlt(m_details.left, m_details.top, m_details.right - m_details.left, m_details.bottom - m_details.top,
            &m_surfaceDc, m_scroll.x, m_scroll.y, SRCCOPY);
}

int GoalMemoryReference(int slot) { return pgGoalMemory != nullptr ? pgGoalMemory->Model().Reference(slot) : -1; }

void GoalMemoryListTaskDeleted(int task) {
  if (pgGoalMemory != nullptr) pgGoalMemory->Model().ListTaskDeleted(task);
}

int RunGoalMemory(HWND) {
  if (pgGoalMemory == nullptr) return 0;
  pgGoalMemory->DoModal();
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
