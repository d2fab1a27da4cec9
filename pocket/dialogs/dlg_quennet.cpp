#include "pocket/dialogs/dlg_quennet.h"

#include <cfloat>

#include "pocket/core/atmosphere.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/number_helpers.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"
#include "pocket/flight/final_glide.h"
#include "pocket/flight/polar.h"
#include "pocket/position/fixes.h"

namespace {

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kLabel = SS_NOTIFY | WS_VISIBLE;
constexpr int kCaptions[kQuennetFields] = {1253, 1181, 1256, 1257};
constexpr int kValues[kQuennetFields] = {1258, 1243, 1244, 1245};

const DialogTemplate kQuennetTemplate{
    WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 0, 0, 86, 110, L"Quennet",
    {
        {WC_STATIC, L"Relativ ground", 1254, WS_VISIBLE, 1, 1, 45, 8},
        {WC_STATIC, L"", IDC_QUENNET_GROUND, SS_RIGHT | WS_VISIBLE, 52, 1, 32, 8},
        {WC_STATIC, L"- IAS", 1253, kLabel, 1, 11, 30, 8},
        {WC_STATIC, L"", 1258, kLabel | SS_RIGHT, 40, 11, 44, 8},
        {WC_STATIC, L"= Wind", 1181, kLabel, 1, 21, 30, 8},
        {WC_STATIC, L"", 1243, kLabel | SS_RIGHT, 40, 21, 44, 8},
        {WC_STATIC, L"Bug-LD", 1256, kLabel, 1, 32, 30, 8},
        {WC_BUTTON, L"", IDC_QUENNET_BEST, kPush, 42, 31, 21, 9},
        {WC_STATIC, L"", 1244, kLabel | SS_RIGHT, 64, 32, 20, 8},
        {WC_STATIC, L"Ballast", 1257, kLabel, 1, 43, 30, 8},
        {WC_STATIC, L"", 1245, kLabel | SS_RIGHT, 40, 43, 44, 8},
        {WC_BUTTON, L"-", IDC_STEP_MINUS, kPush, 50, 57, 18, 18},
        {WC_BUTTON, L"+", IDC_STEP_PLUS, kPush, 68, 57, 18, 18},
        {WC_BUTTON, L"- -", IDC_STEP_MINUS2, kPush, 50, 74, 18, 18},
        {WC_BUTTON, L"+ +", IDC_STEP_PLUS2, kPush, 68, 74, 18, 18},
        {WC_BUTTON, L"Esc", IDCANCEL, kPush, 1, 95, 29, 14},
        {WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 29, 95, 57, 14},
    }};

int SpeedUnit() { return gUnitChoice[4]; }
int MassUnit() { return gUnitChoice[5]; }
float SpeedFactor() { return float(gUnitFactor[SpeedUnit()]); }
float MassFactor() { return float(gUnitFactor[MassUnit()]); }

}  // namespace

CDlgQuennet::CDlgQuennet(CWnd* parent) : CFieldDialog(&kQuennetTemplate, parent) {}

BOOL CDlgQuennet::OnInitDialog() {
  CFieldDialog::OnInitDialog();
  for (int f = 0; f < kQuennetFields; ++f) AddField(kCaptions[f], kValues[f]);
  m_calc.value[kQuennetIas] = 0;
  m_calc.value[kQuennetWind] = pgQuennet != nullptr ? pgQuennet->fAlongWind * SpeedFactor() : 0;
  m_calc.value[kQuennetBugLd] = pgQuennet != nullptr ? float(RoundDecimalsF(pgQuennet->fReferenceGlide, 0)) : 0;
  m_calc.value[kQuennetBallast] = 0;
  const RECT esc = ControlRect(IDCANCEL), minus2 = ControlRect(IDC_STEP_MINUS2), ballast = ControlRect(1245);
  m_figuresRect = RECT{esc.left, ballast.bottom + 5, minus2.left - 5, esc.top - 5};
  for (int f = 0; f < kQuennetFields; ++f) RefreshText(f);
  SetTimer(kQuennetTimer, 500);
  if (pgPolar != nullptr) m_savedMass = pgPolar->fTakeOffMass;
  CString best;
  best.Format(L"%.0f", pgQuennet != nullptr ? pgQuennet->BestGlideRatio() : 0.0f);
  SetDlgItemText(IDC_QUENNET_BEST, best);
  return TRUE;
}

void CDlgQuennet::RefreshText(int field) {
  CString text;
  const float v = m_calc.value[field];
  if (field == kQuennetBugLd)
    text.Format(L"%.0f", v);
  else if (field == kQuennetBallast)
    text.Format(L"%.0f %s", v, gUnitName[MassUnit()]);
  else
    text.Format(L"%.0f %s", v, gUnitName[SpeedUnit()]);
  SetDlgItemText(kValues[field], text);
}

void CDlgQuennet::OnStepButton(int button) {
  m_calc.selected = m_selected;
  m_calc.Step(button);
  if (m_selected >= 0) RefreshText(m_selected);
}

BOOL CDlgQuennet::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_QUENNET_BEST) {
    if (pgQuennet != nullptr) m_calc.value[kQuennetBugLd] = float(RoundDecimalsF(pgQuennet->BestGlideRatio(), 0));
    RefreshText(kQuennetBugLd);
    return TRUE;
  }
  return CFieldDialog::OnCommand(wParam, lParam);
}

void CDlgQuennet::OnTimer(UINT_PTR id) {
  if (id != kQuennetTimer || pgPolar == nullptr) return;
  m_calc.selected = m_selected;
  m_figures = m_calc.Tick(gFixes.GetDensityCorrectedSpeed(), SpeedFactor(), MassFactor(), *pgPolar);
  CString ground;
  ground.Format(L"%.0f %s", m_figures.ground, gUnitName[SpeedUnit()]);
  SetDlgItemText(IDC_QUENNET_GROUND, ground);
  RefreshText(m_selected == kQuennetIas ? kQuennetWind : kQuennetIas);
  CClientDC dc(this);
  DrawFigures(dc);
}

void CDlgQuennet::DrawFigures(CDC& dc) {
  dc.FillSolidRect(&m_figuresRect, RGB(255, 255, 255));
  if (pgPolar == nullptr) return;
  dc.IntersectClipRect(&m_figuresRect);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  const float f = SpeedFactor();
  const float vf = float(gUnitFactor[gUnitChoice[3]]);
  const float V = m_figures.bestSpeed;
  // Before the first altitude the true speeds are those of sea level, not of no air at all.
  const float altitude = gFixes.GetAltitude(4, -1, TRUE);
  const float D = DensityAltitude(altitude == -FLT_MAX ? 0.0f : altitude, kNoTemperature);
  CString values[4];
  values[0].Format(L"%.0f", m_figures.glideRatio);
  values[1].Format(L"@ %.0f %s", V * f, gUnitName[SpeedUnit()]);
  values[2].Format(L"%.0f %s", IasToTas(D, V) * f, gUnitName[SpeedUnit()]);
  values[3].Format(L"%.2f %s", IasToTas(D, pgPolar->SinkAt(V) * 0.2777778f) * vf, gUnitName[gUnitChoice[3]]);
  int y = m_figuresRect.top;
  CFont* old = dc.SelectObject(&gTextFont);
  auto label = [&](const wchar_t* text, int gap) {
    y += gap;
    dc.SelectObject(&gTextFont);
    dc.TextOut(m_figuresRect.left + 5, y, text);
    y += dc.GetTextExtent(text).cy;
  };
  auto value = [&](const CString& text) {
    dc.SelectObject(&gButtonFont);
    const SIZE size = dc.GetTextExtent(text);
    dc.TextOut(m_figuresRect.right - size.cx, y, text);
    y += size.cy;
  };
  label(L"Best LD with wind", 0);
  value(values[0]);
  value(values[1]);
  label(L"True speeds", 5);
  value(values[2]);
  value(values[3]);
  dc.SelectObject(old);
}

void CDlgQuennet::OnPaint() {
  CPaintDC dc(this);
  DrawFigures(dc);
}

void CDlgQuennet::OnOK() {
  KillTimer(kQuennetTimer);
  if (pgQuennet != nullptr && pgPolar != nullptr) {
    pgQuennet->fAlongWind = m_calc.value[kQuennetWind] / SpeedFactor();
    pgPolar->fTakeOffMass = m_calc.value[kQuennetBallast] / MassFactor() + pgPolar->sDesc.mass;
    pgQuennet->fReferenceGlide = m_calc.value[kQuennetBugLd];
    pgPolar->ScaleToGlideRatio(pgQuennet->fReferenceGlide);
    pgPolar->Recalculate();
  }
  PauseAndEnd(IDOK);
}

void CDlgQuennet::OnCancel() {
  KillTimer(kQuennetTimer);
  if (pgPolar != nullptr) {
    pgPolar->fTakeOffMass = m_savedMass;
    pgPolar->Recalculate();
    if (pgQuennet != nullptr) pgPolar->ScaleToGlideRatio(pgQuennet->fReferenceGlide);
  }
  PauseAndEnd(kPageEsc);
}
