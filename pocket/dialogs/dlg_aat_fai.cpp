#include "pocket/dialogs/dlg_aat_fai.h"

#include "pocket/flight/fai_area.h"
#include "pocket/flight/optimizations.h"
#include "pocket/position/fixes.h"

namespace {

constexpr int IDC_AAT_START_LABEL = 1156, IDC_AAT_START = 1158, IDC_AAT_WINDOW = 1052, IDC_AAT_ARRIVAL = 1053,
              IDC_AAT_MODE_VALUE = 1232;

const DialogTemplate kAatTemplate{
    kNavPage, 0, 0, 86, 110, L"AAT",
    {
        {WC_STATIC, L"Start line crossing", IDC_AAT_START_LABEL, SS_NOTIFY | WS_VISIBLE, 1, 2, 50, 9},
        {WC_STATIC, L"11:03:54", IDC_AAT_START, kNavValue, 52, 2, 33, 9},
        {WC_BUTTON, L"Time window", IDC_AAT_WINDOW, BS_AUTORADIOBUTTON | WS_GROUP | WS_VISIBLE, 1, 14, 50, 9},
        {WC_BUTTON, L"Target arrival", IDC_AAT_ARRIVAL, BS_AUTORADIOBUTTON | WS_VISIBLE, 1, 24, 50, 9},
        {WC_STATIC, L"4:00:00", IDC_AAT_MODE_VALUE, kNavValue, 52, 19, 33, 9},
        {WC_STATIC, L"Time to finish", 1159, WS_VISIBLE, 1, 36, 50, 9},
        {WC_STATIC, L"1:25:01", 1161, SS_RIGHT | WS_VISIBLE, 52, 36, 33, 9},
        {WC_STATIC, L"Planning diff.", 1167, WS_VISIBLE, 1, 46, 50, 9},
        {WC_STATIC, L"+0:01:20", 1168, SS_RIGHT | WS_VISIBLE, 52, 46, 33, 9},
        {WC_STATIC, L"Min.", 1162, WS_VISIBLE, 1, 58, 14, 9},
        {WC_STATIC, L"83 km", 1164, SS_RIGHT | WS_VISIBLE, 14, 58, 20, 9},
        {WC_STATIC, L"41.2 km/h", 1163, SS_RIGHT | WS_VISIBLE, 14, 67, 34, 9},
        {WC_STATIC, L"Max.", 1165, WS_VISIBLE, 1, 78, 14, 9},
        {WC_STATIC, L"173 km", 1169, SS_RIGHT | WS_VISIBLE, 14, 78, 20, 9},
        {WC_STATIC, L"101.7 km/h", 1166, SS_RIGHT | WS_VISIBLE, 14, 87, 34, 9},
        {WC_BUTTON, L"-", IDC_STEP_MINUS, kNavPush, 50, 58, 18, 18},
        {WC_BUTTON, L"+", IDC_STEP_PLUS, kNavPush, 68, 58, 18, 18},
        {WC_BUTTON, L"- -", IDC_STEP_MINUS2, kNavPush, 50, 76, 18, 18},
        {WC_BUTTON, L"+ +", IDC_STEP_PLUS2, kNavPush, 68, 76, 18, 18},
        {WC_BUTTON, L"Esc", IDCANCEL, kNavPush, 1, 95, 29, 14},
        {WC_BUTTON, L"OK", IDOK, kNavDefault, 29, 95, 57, 14},
    }};

constexpr int IDC_FAI_SHOW = 1007, IDC_FAI_SIDE = 1002, IDC_FAI_REACHED = 1004, IDC_FAI_PREVIOUS = 1005,
              IDC_FAI_NEXT = 1003;

const DialogTemplate kFaiTemplate{
    kNavPage, 0, 0, 86, 110, L"FAI area",
    {
        {WC_BUTTON, L"<X>", IDC_FAI_SHOW, kNavPush, 1, 1, 84, 14},
        {WC_BUTTON, L"Other side", IDC_FAI_SIDE, kNavPush, 1, 17, 84, 14},
        {WC_BUTTON, L"Reached 1. turnpoint", IDC_FAI_REACHED, kNavCheck, 1, 33, 84, 10},
        {WC_BUTTON, L"Previous", IDC_FAI_PREVIOUS, kNavPush, 1, 45, 41, 14},
        {WC_BUTTON, L"Next", IDC_FAI_NEXT, kNavPush, 44, 45, 41, 14},
        {WC_BUTTON, L"Esc", IDCANCEL, kNavPush, 1, 95, 29, 14},
        {WC_BUTTON, L"OK", IDOK, kNavDefault, 29, 95, 57, 14},
    }};

}  // namespace

CDlgAat::CDlgAat() : CNavDialog(&kAatTemplate) {
  AddField(IDC_AAT_START, IDC_AAT_START_LABEL);
  AddField(IDC_AAT_MODE_VALUE, IDC_AAT_WINDOW);
  AddField(IDC_AAT_MODE_VALUE, IDC_AAT_ARRIVAL);
}

BOOL CDlgAat::OnInitDialog() {
  m_plan = AatPlan{};
  CheckDlgButton(IDC_AAT_WINDOW, 1);
  return CNavDialog::OnInitDialog();
}

// Fields 1 and 2 share their value: only the current mode's one can be chosen.
bool CDlgAat::FieldSelectable(int field) {
  if (field == 1 && !m_plan.windowMode) return false;
  if (field == 2 && m_plan.windowMode) return false;
  return CNavDialog::FieldSelectable(field);
}

void CDlgAat::ShowFields() {
  SetDlgItemText(IDC_AAT_START, AatStartText(m_plan));
  SetDlgItemText(IDC_AAT_MODE_VALUE, AatModeText(m_plan));
}

void CDlgAat::OnStep(int field, bool coarse, bool up, int taps) { StepAatField(m_plan, field, coarse, up, taps); }

BOOL CDlgAat::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id == IDC_AAT_WINDOW || id == IDC_AAT_ARRIVAL) {
    m_plan.windowMode = id == IDC_AAT_WINDOW ? 1 : 0;
    SelectField(m_plan.windowMode ? 1 : 2);
    ShowFields();
    return TRUE;
  }
  if (id == IDC_AAT_MODE_VALUE) {
    SelectField(m_plan.windowMode ? 1 : 2);
    return TRUE;
  }
  return CNavDialog::OnCommand(wParam, lParam);
}

CDlgFaiArea::CDlgFaiArea() : CNavDialog(&kFaiTemplate) {}

BOOL CDlgFaiArea::OnInitDialog() {
  CFaiArea defaults;
  m_choice = FaiChoiceOf(pgFaiArea != nullptr ? *pgFaiArea : defaults);
  CheckDlgButton(IDC_FAI_REACHED, m_choice.reached != 0);
  Refresh();
  return CNavDialog::OnInitDialog();
}

void CDlgFaiArea::Refresh() {
  SetDlgItemText(IDC_FAI_SHOW, m_choice.shown ? L"OFF" : L"ON");
  const FaiEnabling e = FaiEnablingOf(m_choice);
  GetDlgItem(IDC_FAI_SIDE)->EnableWindow(e.side);
  GetDlgItem(IDC_FAI_REACHED)->EnableWindow(e.reached);
  GetDlgItem(IDC_FAI_NEXT)->EnableWindow(e.legButtons);
  GetDlgItem(IDC_FAI_PREVIOUS)->EnableWindow(e.legButtons);
  Invalidate();
}

BOOL CDlgFaiArea::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_FAI_SHOW: m_choice.shown = !m_choice.shown; break;
    case IDC_FAI_SIDE: ToggleFaiSide(m_choice); break;
    case IDC_FAI_NEXT: StepFaiLeg(m_choice, +1); break;
    case IDC_FAI_PREVIOUS: StepFaiLeg(m_choice, -1); break;
    case IDC_FAI_REACHED: m_choice.reached = IsDlgButtonChecked(IDC_FAI_REACHED) != 0; break;
    default: return CNavDialog::OnCommand(wParam, lParam);
  }
  Refresh();
  return TRUE;
}

void CDlgFaiArea::OnOK() {
  if (pgFaiArea != nullptr) {
    WriteFaiChoice(m_choice, *pgFaiArea);
    pgFaiArea->Invalidate();  // the map builds its outline again
  }
  Finish(1);
}

void CDlgFaiArea::OnCancel() {
  if (pgFaiArea != nullptr) pgFaiArea->Invalidate();
  Finish(0);
}

RECT CDlgFaiArea::DiagramBox() {
  RECT client{};
  GetClientRect(&client);
  const RECT next = ControlRect(IDC_FAI_NEXT), ok = ControlRect(IDOK);
  const int w = client.right / 4, h = (ok.top - next.bottom) / 3;
  const int cx = client.right / 2, cy = (next.bottom + ok.top) / 2;
  return RECT{cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
}

void CDlgFaiArea::OnPaint() {
  CNavDialog::OnPaint();
  if (pgOptimizations == nullptr) return;
  const RECT box = DiagramBox();
  // The points: the triangle's corners, or the leg the optimisation shows.
  std::vector<FaiMapPoint> points;
  const SOptiRoute& row = pgOptimizations->aRoute[COptimizations::kTriangleRow];
  int fixes[3] = {row.aiPoint[0], row.aiPoint[1], row.aiPoint[2]};
  if (!m_choice.reached) pgOptimizations->GetTriangleLeg(fixes[0], fixes[1]);
  for (int i = 0; i < (m_choice.reached ? 3 : 2); ++i) {
    const int f = fixes[i];
    if (f < 0 || f > gFixes.iLastFix) return;
    points.push_back(FaiMapPoint{gFixes.fMapX[f][0], gFixes.fMapY[f][0]});
  }
  const FaiDiagram d = BuildFaiDiagram(*pgOptimizations, m_choice, box, points);
  if (d.points.empty()) return;
  CClientDC dc(this);
  CPen blue(PS_SOLID, 3, RGB(0, 0, 255)), light(PS_SOLID, 3, RGB(128, 128, 255));
  CPen* old = dc.SelectObject(&blue);
  bool first = true;
  for (const auto& [a, b] : FaiDiagramLegs(int(d.points.size()))) {
    dc.SelectObject(first ? &blue : &light);
    first = false;
    dc.MoveTo(d.points[a]);
    dc.LineTo(d.points[b]);
  }
  if (d.baseA >= 0 && pgFaiArea != nullptr) {
    POINT main[CFaiArea::kMainPoints], second[CFaiArea::kSecondPoints];
    int mainCount = 0, secondCount = 0;
    pgFaiArea->Invalidate();
    const POINT p = d.points[d.baseA], q = d.points[d.baseB];
    pgFaiArea->ComputeDialogOutline(p.x, p.y, q.x, q.y, d.baseKm, m_choice.side ? -1 : 1, main, mainCount, second,
                                    secondCount);
    CPen pen(PS_SOLID, 1, RGB(0, 128, 0));
    CBrush brush(RGB(160, 255, 160));
    dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    if (mainCount > 2) dc.Polygon(main, mainCount);
    if (secondCount > 2) dc.Polygon(second, secondCount);
    dc.SelectObject(oldBrush);
  }
  dc.SelectObject(old);
}
