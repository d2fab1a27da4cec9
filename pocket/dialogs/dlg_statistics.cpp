#include "pocket/dialogs/dlg_statistics.h"

#include <algorithm>
#include <cfloat>
#include <vector>

#include "base/ticks_time.h"
#include "pocket/core/dialog_helpers.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"
#include "pocket/dialogs/dialog_bitmaps.h"
#include "pocket/dialogs/statistics_model.h"
#include "pocket/flight/opti_lock.h"
#include "pocket/flight/optimizations.h"
#include "pocket/flight/task.h"
#include "pocket/flight/task_completion.h"
#include "pocket/flight/thermal_store.h"
#include "pocket/position/fixes.h"

BYTE igThermalWindow = 1;

namespace {

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kStatisticsTemplate{
    WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 0, 0, 86, 110, L"Statistics",
    {
        {WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 57, 96, 28, 14},
        {WC_BUTTON, L"<<<", IDC_STATS_PREVIOUS, kPush, 1, 96, 28, 14},
        {WC_BUTTON, L">>>", IDC_STATS_NEXT, kPush, 28, 96, 28, 14},
        {WC_COMBOBOX, L"", IDC_STATS_PERIOD, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 39, 1, 47, 93},
    }};

// Table columns, right edges from the row's left.
constexpr int kDistanceRight = 75, kTimeRight = 145, kSpeedRight = 224, kFromRight = 168;
constexpr int kChartHeight = 100;

CFont& ValueFont() { return gMenuFonts[2]; }
CFont& TitleFont() { return gMenuFonts[1]; }
CFont& SmallFont() { return gMenuFonts[0]; }

void TextRight(CDC& dc, int right, int y, const CString& text) {
  dc.TextOut(right - dc.GetTextExtent(text).cx, y, text);
}

void Line(CDC& dc, int x1, int y1, int x2, int y2) {
  dc.MoveTo(x1, y1);
  dc.LineTo(x2, y2);
}

std::vector<RoutePoint> RoutePoints(const SOptiRoute& route) {
  std::vector<RoutePoint> points;
  for (int i = 0; i < route.iCount && i < SOptiRoute::kSlots; ++i) {
    const int fix = route.aiPoint[i];
    if (fix < 0 || fix > gFixes.iLastFix) continue;
    double lat = 0, lon = 0;
    gFixes.PositionOf(fix, lat, lon);
    points.push_back({lat, lon, gFixes.TimeOf(fix)});
  }
  return points;
}

}  // namespace

std::vector<LegRow> OptimisationRouteLegs(int row) {
  std::vector<RoutePoint> points;
  if (pgOptimizations != nullptr && row >= 0 && row < COptimizations::kRows)
    points = RoutePoints(pgOptimizations->aRoute[row]);
  return RouteLegRows(points);
}

CDlgStatistics::CDlgStatistics() : CDialog(&kStatisticsTemplate, nullptr) {}

BOOL CDlgStatistics::OnInitDialog() {
  CDialog::OnInitDialog();
  EnterFullScreen(m_hWnd, nullptr);
  CString text;
  text.Format(L"last %d min", 30);
  SendDlgItemMessage(IDC_STATS_PERIOD, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>((LPCTSTR)text));
  for (int hours = 1; hours <= 8; ++hours) {
    text.Format(L"last %d h", hours);
    SendDlgItemMessage(IDC_STATS_PERIOD, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>((LPCTSTR)text));
  }
  if (igThermalWindow > 8) igThermalWindow = 1;
  SendDlgItemMessage(IDC_STATS_PERIOD, CB_SETCURSEL, igThermalWindow);
  m_period = ThermalPeriodSeconds(igThermalWindow);
  if (igStatisticsPage > 2) igStatisticsPage = 0;

  GetClientRect(&m_area);
  RECT button{}, list{};
  if (CWnd* previous = GetDlgItem(IDC_STATS_PREVIOUS)) {
    previous->GetWindowRect(&button);
    ScreenToClient(&button);
    m_area.bottom = button.top - 3;
  }
  if (CWnd* period = GetDlgItem(IDC_STATS_PERIOD)) {
    period->GetWindowRect(&list);
    ScreenToClient(&list);
    m_listBottom = list.bottom;
    period->ShowWindow(igStatisticsPage == 2 ? SW_SHOW : SW_HIDE);
  }
  return FALSE;
}

BOOL CDlgStatistics::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_STATS_PREVIOUS:
      igStatisticsPage = static_cast<BYTE>(TurnStatisticsPage(igStatisticsPage, -1));
      Redraw();
      return TRUE;
    case IDC_STATS_NEXT:
      igStatisticsPage = static_cast<BYTE>(TurnStatisticsPage(igStatisticsPage, 1));
      Redraw();
      return TRUE;
    case IDC_STATS_PERIOD:
      if (HIWORD(wParam) == CBN_SELCHANGE) {
        const int index = static_cast<int>(SendDlgItemMessage(IDC_STATS_PERIOD, CB_GETCURSEL));
        if (index >= 0 && index <= 8) {
          igThermalWindow = static_cast<BYTE>(index);
          m_period = ThermalPeriodSeconds(index);
          Redraw();
        }
      }
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

void CDlgStatistics::Redraw() {
  // Drawn at once, not through a paint request.
  CClientDC dc(this);
  DrawPage(dc);
}

void CDlgStatistics::OnPaint() {
  CPaintDC dc(this);
  RECT client{};
  GetClientRect(&client);
  dc.FillSolidRect(&client, crDialogBackground);
  DrawPage(dc);
}

void CDlgStatistics::DrawPage(CDC& dc) {
  dc.FillSolidRect(&m_area, RGB(255, 255, 255));
  CPen* oldPen = dc.SelectObject(&gPenBlack1);
  CFont* oldFont = dc.SelectObject(&TitleFont());
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetBkMode(TRANSPARENT);
  m_rowHeight = std::max<int>(dc.GetTextExtent(L"8").cy, 12);
  int y = m_area.top + 3;
  {
    CSingleLock lock(&gOptiLock, TRUE);
    if (igStatisticsPage == 0)
      DrawRoutesPage(dc, y);
    else if (igStatisticsPage == 1)
      DrawTaskPage(dc, y);
    else
      DrawThermalsPage(dc);
  }
  if (oldFont != nullptr) dc.SelectObject(oldFont);
  if (oldPen != nullptr) dc.SelectObject(oldPen);
  if (CWnd* period = GetDlgItem(IDC_STATS_PERIOD)) {
    period->ShowWindow(igStatisticsPage == 2 ? SW_SHOW : SW_HIDE);
    if (igStatisticsPage == 2) period->Invalidate();
  }
}

void CDlgStatistics::DrawLegRow(CDC& dc, int& y, int number, double km, int seconds) {
  const int x = m_area.left + 3;
  CString text;
  if (number > 0)
    text.Format(L"%d", number);
  else
    text = L"S";
  dc.TextOut(x, y, text);
  TextRight(dc, x + kDistanceRight, y, LegDistanceText(km, gUnitChoice[2]));
  TextRight(dc, x + kTimeRight, y, LegTimeText(seconds));
  TextRight(dc, x + kSpeedRight, y, LegSpeedText(km, seconds, gUnitChoice[4]));
  y += m_rowHeight;
}

void CDlgStatistics::DrawDoubleLine(CDC& dc, int& y) {
  const int x = m_area.left + 3;
  Line(dc, x, y, x + kSpeedRight, y);
  y += 2;
  Line(dc, x, y, x + kSpeedRight, y);
}

void CDlgStatistics::DrawRoutesPage(CDC& dc, int& y) {
  const int x = m_area.left + 3;
  const struct {
    int row;
    const wchar_t* title;
  } routes[] = {{0, L"Statistic OLC"}, {3, L"Statistic DMSt Yo-yo"}};
  for (const auto& route : routes) {
    dc.SelectObject(&ValueFont());
    dc.TextOut(x, y, route.title);
    y += dc.GetTextExtent(route.title).cy + 3;
    dc.SelectObject(&TitleFont());
    const std::vector<LegRow> rows = OptimisationRouteLegs(route.row);
    for (size_t i = 0; i + 1 < rows.size(); ++i) DrawLegRow(dc, y, rows[i].number, rows[i].km, rows[i].seconds);
    Line(dc, x, y, x + kSpeedRight, y);
    y += 2;
    DrawLegRow(dc, y, 0, rows.back().km, rows.back().seconds);
    DrawDoubleLine(dc, y);
    y += 15;
  }
}

void CDlgStatistics::DrawTaskPage(CDC& dc, int& y) {
  const int x = m_area.left + 3;
  dc.SelectObject(&ValueFont());
  dc.TextOut(x, y, L"Current task");
  y += dc.GetTextExtent(L"Current task").cy + 3;
  dc.SelectObject(&TitleFont());
  const CTaskCompletion* check = pgTaskCompletion;
  const bool started = check != nullptr && check->iState != CTaskCompletion::kWaitingForStart;
  dc.TextOut(x, y, L"Start gate crossing (UTC)");
  // Fix times count from the flight's first fix; the gate time is shown as a time of day.
  TextRight(dc, x + kSpeedRight, y,
            started ? FormatSeconds(gFixes.lTimeFirst + check->lStartTime, TRUE) : CString(L"--:--:--"));
  y += m_rowHeight;
  dc.TextOut(x, y, L"Altitude above gate (MSL)");
  CString altitude = L"---";
  if (started) {
    const SPointCompletion& start = check->aPoints[0];
    const float a = std::max(gFixes.GetAltitude(0, start.iFixBefore, TRUE), gFixes.GetAltitude(0, start.iCrossingFix, TRUE));
    const int unit = gUnitChoice[0] >= 0 && gUnitChoice[0] < kUnitCount ? gUnitChoice[0] : 5;
    if (a != -FLT_MAX) altitude.Format(L"%.0f %s", a * gUnitFactor[unit], gUnitName[unit]);  // else neither is known
  }
  TextRight(dc, x + kSpeedRight, y, altitude);
  y += m_rowHeight + 8;

  const STask* task = check != nullptr ? check->pTask : nullptr;
  const int count = task != nullptr ? std::min<int>(task->count, CTaskCompletion::kMaxPoints) : 0;
  if (count <= 1) return;
  Line(dc, x, y, x + kSpeedRight, y);
  y += 2;
  const int reached = started ? std::min(check->iCurrentPoint, count) : 0;
  const bool finished = started && check->iFinishPoint >= 0 && reached > check->iFinishPoint;
  double flown = 0;
  if (reached >= 1) {
    int32_t flownTime = 0;
    for (int k = 1; k < reached; ++k) {
      const SPointCompletion& a = check->aPoints[k - 1];
      const SPointCompletion& b = check->aPoints[k];
      const std::vector<RoutePoint> leg = {{a.dReached[0], a.dReached[1], a.lReachedTime},
                                           {b.dReached[0], b.dReached[1], b.lReachedTime}};
      const LegRow row = RouteLegRows(leg).front();
      if (k < reached - 1 || !finished) DrawLegRow(dc, y, k, row.km, row.seconds);
      flown += row.km;
      flownTime += row.seconds;
    }
    if (!finished) {
      // The leg in progress: what the task check has achieved on it, timed to the latest fix.
      const SPointCompletion& last = check->aPoints[reached - 1];
      const double km = reached < count ? check->aPoints[reached].dBestLeg : 0.0;
      const int32_t seconds = gFixes.lTimeLast - last.lReachedTime;
      DrawLegRow(dc, y, reached, km, seconds);
      flown += km;
      flownTime += seconds;
    } else {
      const SPointCompletion& a = check->aPoints[reached - 2];
      const SPointCompletion& b = check->aPoints[reached - 1];
      const std::vector<RoutePoint> leg = {{a.dReached[0], a.dReached[1], a.lReachedTime},
                                           {b.dReached[0], b.dReached[1], b.lReachedTime}};
      const LegRow row = RouteLegRows(leg).front();
      DrawLegRow(dc, y, reached - 1, row.km, row.seconds);
    }
    Line(dc, x, y, x + kSpeedRight, y);
    y += 2;
    DrawLegRow(dc, y, 0, flown, flownTime);
    DrawDoubleLine(dc, y);
    y += 4;
  }
  if (finished) return;
  // The remaining legs: the two distances the task check keeps for each point.
  double nearSum = flown, farSum = flown;
  for (int k = std::max(reached, 1); k < count; ++k) {
    const SPointCompletion& p = check->aPoints[k];
    CString number;
    number.Format(L"%d", k);
    dc.TextOut(x, y, number);
    TextRight(dc, x + kDistanceRight, y, LegDistanceText(p.dNearestDist, gUnitChoice[2]));
    dc.TextOut(x + 85, y, L"-");
    TextRight(dc, x + kFromRight, y, LegDistanceText(p.dFarthestDist, gUnitChoice[2]));
    nearSum += p.dNearestDist;
    farSum += p.dFarthestDist;
    y += m_rowHeight;
  }
  Line(dc, x, y, x + kSpeedRight, y);
  y += 2;
  dc.TextOut(x, y, L"S");
  TextRight(dc, x + kDistanceRight, y, LegDistanceText(nearSum, gUnitChoice[2]));
  dc.TextOut(x + 85, y, L"-");
  TextRight(dc, x + kFromRight, y, LegDistanceText(farSum, gUnitChoice[2]));
  y += m_rowHeight;
  DrawDoubleLine(dc, y);
}

void CDlgStatistics::DrawThermalsPage(CDC& dc) {
  const int left = m_area.left + 3;
  const int right = m_area.right;
  dc.SelectObject(&ValueFont());
  const SIZE titleSize = dc.GetTextExtent(L"Thermals");
  dc.TextOut(left, m_listBottom - 4 - titleSize.cy, L"Thermals");

  float lowest = 0, highest = 0, average = 0;
  int32_t timeLeft = 0, timeRight = 0, timeBoth = 0;
  int n = 0;
  struct Bar {
    float start, end, climb;
    int32_t timeStart;
  };
  std::vector<Bar> bars;
  if (pgThermal != nullptr) {
    CSingleLock lock(&gThermalLock, TRUE);
    n = pgThermal->GetStatistics(m_period, lowest, highest, average, timeLeft, timeRight, timeBoth);
    int index = pgThermal->GetLatestIndex();
    for (int i = 0; i < std::min(n, 8) && index >= 0 && index < CThermal::kRing; ++i) {
      const SThermal& t = pgThermal->aThermals[index];
      bars.push_back({t.fAltStart, t.fAltEnd, t.fClimbAvg, t.lTimeStart});
      CThermal::PrevIndex(index);
    }
  }
  if (n <= 0) average = 0;
  const int vsUnit = gUnitChoice[3] >= 0 && gUnitChoice[3] < kUnitCount ? gUnitChoice[3] : 4;
  const int altUnit = gUnitChoice[0] >= 0 && gUnitChoice[0] < kUnitCount ? gUnitChoice[0] : 5;
  CString averageText;
  averageText.Format(L"%.1f", average * gUnitFactor[vsUnit]);

  dc.SelectObject(&TitleFont());
  const int top = m_listBottom + dc.GetTextExtent(L"8.8").cy + 32;
  const int averageWidth = dc.SelectObject(&ValueFont()) != nullptr ? dc.GetTextExtent(averageText).cx : 0;
  dc.SelectObject(&SmallFont());
  const int labelWidth = std::max(averageWidth, static_cast<int>(dc.GetTextExtent(L"88888 ft").cx));
  const int limit = right - labelWidth - 9;
  CPen* old = dc.SelectObject(&gPenSilver1);
  Line(dc, left, top, right - 3, top);
  Line(dc, left, top + kChartHeight, right - 3, top + kChartHeight);
  dc.SelectObject(old);

  const double scale = ThermalChartScale(lowest, highest, kChartHeight);
  const int slot = (limit - left) / 8, barWidth = slot - 3;
  const int shown = static_cast<int>(bars.size());
  dc.SelectObject(&SmallFont());
  for (int i = 0; i < shown; ++i) {
    const Bar& bar = bars[shown - 1 - i];  // the oldest at the left
    const int x = left + i * slot;
    const int barTop = top + static_cast<int>((highest - bar.end) * scale);
    const int height = static_cast<int>((bar.end - bar.start) * scale);
    const RECT r{x, barTop, x + barWidth, barTop + std::max(height, 1)};
    dc.FillSolidRect(&r, ThermalBarColour(bar.climb, average));
    CString climb;
    climb.Format(L"%.1f", bar.climb * gUnitFactor[vsUnit]);
    const SIZE size = dc.GetTextExtent(climb);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(255, 255, 255));
    dc.TextOut(x + (barWidth - size.cx) / 2, barTop - 1 - size.cy, climb);
    dc.SetBkMode(TRANSPARENT);
  }
  // The average at the right, the unit under it.
  dc.SelectObject(&ValueFont());
  const SIZE averageSize = dc.GetTextExtent(averageText);
  const int middle = top + kChartHeight / 2;
  TextRight(dc, right - 3, middle - averageSize.cy, averageText);
  dc.SelectObject(&SmallFont());
  TextRight(dc, right - 3, middle + 3, gUnitName[vsUnit]);
  if (n > 0 && shown > 0) {
    const int32_t ago = gFixes.lTimeLast - bars.back().timeStart;
    const CString text = gLanguageName == L"English" ? AgoText(ago) + L" ago" : L"ago " + AgoText(ago) + L" h";
    const SIZE size = dc.GetTextExtent(text);
    // An arrow pointing back to the oldest bar.
    const int ay = top - 22 - size.cy;
    DrawBitmapResource(dc, IDB_THERMAL_AGO_ARROW, left + 3, ay);
    dc.TextOut(left + 18, ay, text);
    CString label;
    label.Format(L"%.0f %s", highest * gUnitFactor[altUnit], gUnitName[altUnit]);
    TextRight(dc, right - 3, top - dc.GetTextExtent(label).cy, label);
    label.Format(L"%.0f %s", lowest * gUnitFactor[altUnit], gUnitName[altUnit]);
    TextRight(dc, right - 3, top + kChartHeight - dc.GetTextExtent(label).cy, label);
  }

  // Circling block.
  int y = top + kChartHeight + 16;
  dc.SelectObject(&ValueFont());
  const SIZE circling = dc.GetTextExtent(L"Circling");
  dc.TextOut(3, y, L"Circling");
  dc.SelectObject(&TitleFont());
  const SIZE direction = dc.GetTextExtent(L"Direction");
  const int columnsLeft = std::max(circling.cx, direction.cx) + 6;
  const int column = (right - 3 - columnsLeft) / 3;
  const int32_t sinceStart =
      gFixes.iSoaringStart >= 0 && gFixes.iSoaringStart <= gFixes.iLastFix ? gFixes.lTimeLast - gFixes.TimeOf(gFixes.iSoaringStart) : 0;
  const CirclingShares shares = ComputeCirclingShares(timeLeft, timeRight, timeBoth, sinceStart, m_period);
  CString value;
  value.Format(L"%.0f %%", shares.circling);
  dc.TextOut(columnsLeft + (right - 3 - columnsLeft - dc.GetTextExtent(value).cx) / 2, y + (circling.cy - direction.cy) / 2,
             value);
  y += circling.cy + 3;
  dc.TextOut(3, y, L"Direction");
  const double parts[3] = {shares.left, shares.mixed, shares.right};
  const wchar_t* names[3] = {L"left", L"le./ri.", L"right"};
  for (int c = 0; c < 3; ++c) {
    value.Format(L"%.0f %%", parts[c]);
    TextRight(dc, columnsLeft + (c + 1) * column, y, value);
    TextRight(dc, columnsLeft + (c + 1) * column, y + direction.cy, names[c]);
  }
}

void CDlgStatistics::OnOK() {
  Sleep(100);
  EndDialog(1);
}
