#include "pocket/dialogs/dlg_polar_graph.h"

#include <cmath>

#include "pocket/core/global_tools.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"
#include "pocket/dialogs/polar_edit.h"
#include "pocket/flight/polar.h"
#include "pocket/position/fixes.h"

namespace {

const DialogTemplate kGraphTemplate{
    WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 0, 0, 86, 110, L"Polar",
    {
        {WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 1, 95, 85, 14},
    }};

constexpr float kKmhToMs = 0.2777778f;

// The polar from a pen's point of view: sink (vertical unit, downwards) at each speed step.
void DrawCurve(CDC& dc, const CPolar& polar, const PolarGraphAxes& axes, float hf, float vf) {
  bool first = true;
  for (float v = axes.vmin; v <= axes.vmax; v += 1) {
    const float sink = polar.SinkAt(v / hf) * vf * kKmhToMs;
    if (first)
      dc.MoveTo(axes.X(v), axes.Y(sink));
    else
      dc.LineTo(axes.X(v), axes.Y(sink));
    first = false;
  }
}

}  // namespace

CDlgPolarGraph::CDlgPolarGraph(CWnd* parent) : CFieldDialog(&kGraphTemplate, parent) {}

void CDlgPolarGraph::OnPaint() {
  CPaintDC dc(this);
  if (pgPolar == nullptr) return;
  CPolar& polar = *pgPolar;
  RECT client{};
  GetClientRect(&client);
  const int L = client.left, T = client.top, R = client.right, B = client.bottom;
  const int speedUnit = gUnitChoice[4], verticalUnit = gUnitChoice[3];
  const float hf = float(gUnitFactor[speedUnit]), vf = float(gUnitFactor[verticalUnit]);
  const PolarGraphAxes axes = ComputePolarGraphAxes(polar, R - L, B - T, speedUnit, verticalUnit);
  const bool instrument = (igInputFlags & 0x4) != 0;

  for (int k = 0; k < axes.units; ++k) {
    const RECT band{L, T + int(k * axes.yScale), R, T + int(k * axes.yScale) + int(axes.yScale)};
    dc.FillSolidRect(&band, k % 2 == 0 ? crDialogBackground : kPolarGraphBand);
  }
  CPen* oldPen = dc.SelectObject(&gPenSilver1);
  const int E = axes.gridStep;
  std::vector<float> grid;
  for (float v = float((int(axes.vmin / E) + 1) * E); v <= axes.vmax; v += float(E)) {
    grid.push_back(v);
    dc.MoveTo(axes.X(v), 0);
    dc.LineTo(axes.X(v), B);
  }

  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(RGB(255, 255, 255));
  dc.SetTextColor(RGB(0, 0, 0));
  CFont* oldFont = dc.SelectObject(&gButtonFont);
  const int fc = igFlightComputer & 0x7F;
  const CString title = instrument && fc >= 0 && fc < 3 ? gFlightComputerNames[fc] : polar.GetIniText(TRUE);
  dc.TextOut(L + 5, 5, title);
  dc.SelectObject(&gTextFont);
  const int h = dc.GetTextExtent(L"0").cy;
  if (instrument) {
    CString age = L"??:??";
    if (polar.lInstrumentPolarTime != -1 && gFixes.iLastFix >= 0) {
      const int seconds = gFixes.lTime[gFixes.iLastFix] - polar.lInstrumentPolarTime;
      age = seconds < 3600 ? FormatSeconds(seconds < 0 ? 0 : seconds, FALSE).Right(5) : CString(L"**:**");
    }
    const CString line = L"Age = " + age + L" min";
    dc.TextOut(R - 5 - dc.GetTextExtent(line).cx, 5, line);
  }
  for (int s = 1; s < axes.units; ++s) {
    const int y = T + int(s * axes.yScale);
    if (y < B - 97) dc.TextOut(5, y, PolarSinkLabel(s, verticalUnit));
  }
  for (size_t g = 0; g < grid.size(); ++g) {
    CString label;
    label.Format(L"%.0f", grid[g]);
    const int x = axes.X(grid[g]) - dc.GetTextExtent(label).cx / 2;
    if (x > 1) dc.TextOut(x, g % 2 == 0 ? B - 85 : B - 65, label);
  }
  const CString unitName = gUnitName[speedUnit];
  dc.TextOut(R - 5 - dc.GetTextExtent(unitName).cx, B - 105, unitName);

  // The best-glide tangent from the origin.
  const int i = polar.MacCreadyIndex(0);
  const float S = polar.afSpeedToFly[i] * hf;
  const float W = polar.SinkAt(S / hf) * vf * kKmhToMs;
  const float x0 = (0 - axes.vmin) * axes.xScale;
  const float xt = (S - axes.vmin) * axes.xScale, yt = W * axes.yScale;
  float x1 = xt, y1 = yt;
  const float dx = xt - x0;
  if (dx != 0 && yt / dx != 0) {
    const float slope = yt / dx;
    x1 = (axes.vmax - axes.vmin) * 0.7f * axes.xScale;
    y1 = (x1 - x0) * slope;
    const float limit = float(B - h / 2 - h - 90);
    if (y1 > limit) {
      y1 = limit;
      x1 = y1 / slope + x0;
    }
  }
  dc.SelectObject(&gPenBlack1);
  dc.MoveTo(int(std::lround(x0)), 0);
  dc.LineTo(int(std::lround(x1)), int(std::lround(y1)));

  if (!instrument) {
    const float mass = polar.fTakeOffMass;
    const int bugs = polar.iBugs;
    polar.ResetBugs();
    polar.ResetMass();
    polar.Recalculate();
    dc.SelectObject(&gPenGrey3);
    DrawCurve(dc, polar, axes, hf, vf);
    polar.fTakeOffMass = mass;
    polar.iBugs = bugs;
    polar.Recalculate();
  }
  dc.SelectObject(&gPenLightBlue3);
  DrawCurve(dc, polar, axes, hf, vf);

  dc.SelectObject(&gPenBlack1);
  CBrush* oldBrush = dc.SelectObject(&gBrushBlack);
  for (int p = 0; p < polar.iPointCount && p < CPolar::kMaxPoints; ++p) {
    if (polar.adSpeed[p] == 0) continue;
    const int x = axes.X(float(polar.adSpeed[p] * hf));
    const int y = axes.Y(float(-polar.adSink[p] * vf));
    dc.Ellipse(x - 4, y - 4, x + 5, y + 5);
  }
  dc.SelectObject(oldBrush);

  CString ratio, speed;
  ratio.Format(L"%.1f", polar.afGlideRatio[i]);
  speed.Format(L"@ %.0f %s", S, gUnitName[speedUnit]);
  const int rx = int(x1) + 4, ry = int(y1) - h / 2;
  const int ratioWidth = dc.GetTextExtent(ratio).cx;
  dc.TextOut(rx, ry, ratio);
  dc.TextOut(rx + ratioWidth - dc.GetTextExtent(speed).cx, ry + h + 2, speed);
  dc.SelectObject(oldFont);
  dc.SelectObject(oldPen);
}
