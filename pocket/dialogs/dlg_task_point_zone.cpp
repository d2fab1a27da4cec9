#include "pocket/dialogs/dlg_task_point_zone.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"

namespace {

constexpr int IDC_ZONE_POINT = 1125, IDC_ZONE_KIND = 1124;
constexpr int IDC_ZONE_OPEN = 1005, IDC_ZONE_CURVED = 1004;
constexpr int kValueIds[kZoneFields] = {1123, 1103, 1109, 1105, 1107};
constexpr int kLabelIds[kZoneFields] = {1122, 1104, 1110, 1106, 1108};
const wchar_t* const kKindNames[kZoneKinds] = {L"Sym. sector", L"Cylinder", L"AAT", L"Sym. line", L"Free line", L"Check point"};
constexpr float kPiF = 3.14159265f;

const DialogTemplate kZoneTemplate{
    kNavPage, 0, 0, 86, 110, L"Zone",
    {
        {WC_COMBOBOX, L"", IDC_ZONE_POINT, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 1, 1, 34, 80},
        {WC_COMBOBOX, L"", IDC_ZONE_KIND, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 37, 1, 48, 80},
        {WC_STATIC, L"inner", 1122, SS_NOTIFY | WS_VISIBLE, 1, 16, 18, 9},
        {WC_STATIC, L"", 1123, kNavValue, 19, 16, 24, 9},
        {WC_STATIC, L"outer", 1104, SS_NOTIFY | WS_VISIBLE, 1, 28, 18, 9},
        {WC_STATIC, L"", 1103, kNavValue, 19, 28, 24, 9},
        {WC_STATIC, L"An.", 1110, SS_NOTIFY | WS_VISIBLE, 1, 40, 18, 9},
        {WC_STATIC, L"", 1109, kNavValue, 19, 40, 24, 9},
        {WC_STATIC, L"from", 1106, SS_NOTIFY | WS_VISIBLE, 47, 16, 16, 9},
        {WC_STATIC, L"", 1105, kNavValue, 63, 16, 22, 9},
        {WC_STATIC, L"to", 1108, SS_NOTIFY | WS_VISIBLE, 47, 28, 16, 9},
        {WC_STATIC, L"", 1107, kNavValue, 63, 28, 22, 9},
        {WC_BUTTON, L"open", IDC_ZONE_OPEN, kNavCheck, 1, 51, 36, 9},
        {WC_BUTTON, L"curved", IDC_ZONE_CURVED, BS_AUTOCHECKBOX, 47, 40, 38, 9},
        {WC_BUTTON, L"-", IDC_STEP_MINUS, kNavPush, 60, 60, 13, 17},
        {WC_BUTTON, L"+", IDC_STEP_PLUS, kNavPush, 73, 60, 13, 17},
        {WC_BUTTON, L"- -", IDC_STEP_MINUS2, kNavPush, 60, 77, 13, 17},
        {WC_BUTTON, L"+ +", IDC_STEP_PLUS2, kNavPush, 73, 77, 13, 17},
        {WC_BUTTON, L"Esc", IDCANCEL, kNavPush, 1, 95, 28, 14},
        {WC_BUTTON, L"OK", IDOK, kNavDefault, 29, 95, 57, 14},
    }};

double DistanceFactor() {
  const int u = gUnitChoice[2];
  return u >= 0 && u < kUnitCount ? gUnitFactor[u] : 1.0;
}

POINT Towards(POINT c, float bearing, float r) {
  return POINT{LONG(std::lround(c.x + r * std::sin(bearing))), LONG(std::lround(c.y - r * std::cos(bearing)))};
}

// Points of an arc from bearing a to b (b >= a) at radius r in 5-degree steps.
void Arc(std::vector<POINT>& out, POINT c, float r, float a, float b) {
  const float step = 5 * kPiF / 180;
  for (float t = a; t < b; t += step) out.push_back(Towards(c, t, r));
  out.push_back(Towards(c, b, r));
}

}  // namespace

CDlgTaskPointZone::CDlgTaskPointZone(CTasks& tasks) : CNavDialog(&kZoneTemplate), m_model(tasks, DistanceFactor()) {
  for (int f = 0; f < kZoneFields; ++f) AddField(kValueIds[f], kLabelIds[f]);
}

BOOL CDlgTaskPointZone::OnInitDialog() {
  const int u = gUnitChoice[2];
  m_unit = u >= 0 && u < kUnitCount ? gUnitName[u] : L"km";
  m_model.Open(m_selectedPoint);
  for (const wchar_t* name : kKindNames) SendDlgItemMessage(IDC_ZONE_KIND, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  // The projection of the current screen's zoom; the levels above 3 share projection 3.
  const int screen = std::clamp(igCurrentScreen, 0, kScreens - 1);
  const int projection = std::min(igZoomLevel[screen], 3);
  for (int i = 0; i < m_model.OfferedPoints(); ++i) {
    const CString entry = m_model.PointEntry(i, projection);
    SendDlgItemMessage(IDC_ZONE_POINT, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>((LPCTSTR)entry));
  }
  SendDlgItemMessage(IDC_ZONE_POINT, CB_SETCURSEL, m_model.Point());
  return CNavDialog::OnInitDialog();
}

bool CDlgTaskPointZone::FieldSelectable(int field) { return kZoneEnableMask[m_model.Kind()] >> field & 1; }

void CDlgTaskPointZone::ShowFields() {
  const int kind = m_model.Kind();
  ZoneValues& z = m_model.Values(kind);
  CheckInnerRadius(kind, z);
  CheckOuterRadius(kind, z);
  SendDlgItemMessage(IDC_ZONE_KIND, CB_SETCURSEL, kind);
  const bool line = kind == kZoneLine || kind == kZoneFreeLine;
  SetDlgItemText(kLabelIds[0], line ? L"left" : L"inner");
  SetDlgItemText(kLabelIds[1], line ? L"right" : L"outer");
  for (int f = 0; f < kZoneFields; ++f) {
    CString text;
    if (f <= kFieldOuter)
      text = FormatZoneRadius(z.v[f], m_unit);
    else
      text.Format(L"%d \u00b0", int(z.v[f]));
    SetDlgItemText(kValueIds[f], text);
    const BOOL on = (kZoneEnableMask[kind] >> f) & 1;
    if (CWnd* w = GetDlgItem(kValueIds[f])) w->EnableWindow(on);
    if (CWnd* w = GetDlgItem(kLabelIds[f])) w->EnableWindow(on);
  }
  CheckDlgButton(IDC_ZONE_OPEN, z.open != 0);
  CheckDlgButton(IDC_ZONE_CURVED, z.curved != 0);
  if (CWnd* w = GetDlgItem(IDC_ZONE_OPEN)) w->EnableWindow((kZoneEnableMask[kind] >> 6) & 1);
  if (CWnd* w = GetDlgItem(IDC_ZONE_CURVED)) w->EnableWindow((kZoneEnableMask[kind] >> 5) & 1);
}

void CDlgTaskPointZone::OnStep(int field, bool coarse, bool up, int taps) {
  m_model.SelectField(field);
  m_model.Step(coarse ? (up ? kStepPlusPlus : kStepMinusMinus) : (up ? kStepPlus : kStepMinus), taps);
}

BOOL CDlgTaskPointZone::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == CBN_SELCHANGE && id == IDC_ZONE_KIND) {
    m_model.SelectKind(static_cast<int>(SendDlgItemMessage(IDC_ZONE_KIND, CB_GETCURSEL)));
    SelectField(-1);
    ShowFields();
    Invalidate();
    return TRUE;
  }
  if (HIWORD(wParam) == CBN_SELCHANGE && id == IDC_ZONE_POINT) {
    m_model.SelectPoint(static_cast<int>(SendDlgItemMessage(IDC_ZONE_POINT, CB_GETCURSEL)));
    SelectField(-1);
    ShowFields();
    Invalidate();
    return TRUE;
  }
  if (id == IDC_ZONE_OPEN || id == IDC_ZONE_CURVED) {
    if (id == IDC_ZONE_OPEN)
      m_model.SetOpen(IsDlgButtonChecked(id) != 0);
    else
      m_model.SetCurved(IsDlgButtonChecked(id) != 0);
    ShowFields();
    Invalidate();
    return TRUE;
  }
  return CNavDialog::OnCommand(wParam, lParam);
}

void CDlgTaskPointZone::OnOK() {
  m_model.Apply();
  m_selectedPoint = m_model.Point();
  Finish(1);
}

void CDlgTaskPointZone::OnPaint() {
  CNavDialog::OnPaint();
  CClientDC dc(this);
  DrawPreview(dc);
}

void CDlgTaskPointZone::DrawPreview(CDC& dc) {
  const RECT open = ControlRect(IDC_ZONE_OPEN), minus = ControlRect(IDC_STEP_MINUS), minus2 = ControlRect(IDC_STEP_MINUS2);
  const RECT area{open.left, minus.top, minus2.left - open.left, minus2.bottom};
  if (area.right <= area.left || area.bottom <= area.top) return;
  dc.FillSolidRect(&area, RGB(0xF0, 0xF0, 0xF0));
  const POINT c{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
  const float R = std::min(area.right - area.left, area.bottom - area.top) / 2.0f - 3;
  dc.IntersectClipRect(&area);

  float inbound = 0, outbound = 0;
  m_model.Tasks().GetLegBearings(inbound, outbound, m_model.Point(), 0);
  CPen grey(PS_SOLID, 5, RGB(0x80, 0x80, 0x80));
  CPen black(PS_SOLID, 3, RGB(0, 0, 0));
  CPen* old = dc.SelectObject(&grey);
  for (float b : {inbound, outbound}) {
    dc.MoveTo(c);
    dc.LineTo(Towards(c, b, 200));
  }

  const int kind = m_model.Kind();
  const ZoneValues& z = m_model.Shown();
  const float inner = z.v[kFieldInner], outer = z.v[kFieldOuter];
  const float s = ZonePreviewScale(R, inner, outer);
  const float ri = std::fabs(inner) * s, ro = outer * s;
  const float deg = kPiF / 180;
  if (kind == kZoneLine || kind == kZoneFreeLine) {
    float from = 0, to = 0;
    m_model.Tasks().GetSectorEdges(from, to, kPiF, m_model.Point(), 0);
    const float a = kind == kZoneLine ? from : z.v[kFieldAngle] * deg;
    const float b = a + kPiF;
    const POINT p1 = Towards(c, b, ri), p2 = Towards(c, a, ro);
    const POINT shift = Towards(POINT{0, 0}, a + kPiF / 2, 3 * s);
    const POINT band[4] = {p1, p2, POINT{p2.x + shift.x, p2.y + shift.y}, POINT{p1.x + shift.x, p1.y + shift.y}};
    CBrush light(RGB(0xC8, 0xC8, 0xC8));
    CPen none(PS_NULL, 0, 0);
    dc.SelectObject(&none);
    CBrush* oldBrush = dc.SelectObject(&light);
    dc.Polygon(band, 4);
    dc.SelectObject(oldBrush);
    dc.SelectObject(&black);
    dc.MoveTo(p1);
    dc.LineTo(p2);
  } else {
    float from = 0, to = 0;
    if (kind == kZoneAat) {
      from = z.v[kFieldFrom] * deg;
      to = z.v[kFieldTo] * deg;
    } else {
      m_model.Tasks().GetSectorEdges(from, to, z.v[kFieldAngle] * deg, m_model.Point(), 0);
    }
    if (to < from) to += 2 * kPiF;
    const bool circle = std::fabs(to - from) < 1e-4f || kind == kZoneCylinder || kind == kZoneCheckPoint;
    const COLORREF fill = kind == kZoneSector ? RGB(0, 0, 255) : kind == kZoneCheckPoint ? RGB(0xC8, 0xC8, 0xC8) : RGB(0, 160, 0);
    CBrush brush(fill);
    CBrush* oldBrush = dc.SelectObject(&brush);
    if (circle) {
      CPen none(PS_NULL, 0, 0);
      dc.SelectObject(&none);
      dc.Ellipse(int(c.x - ro), int(c.y - ro), int(c.x + ro), int(c.y + ro));
      dc.SelectObject(&black);
      dc.SelectStockObject(NULL_BRUSH);
      if (!z.open) dc.Ellipse(int(c.x - ro), int(c.y - ro), int(c.x + ro), int(c.y + ro));
      if (ri > 0) dc.Ellipse(int(c.x - ri), int(c.y - ri), int(c.x + ri), int(c.y + ri));
    } else {
      std::vector<POINT> outline;
      Arc(outline, c, ro, from, to);
      const size_t outerPoints = outline.size();
      std::vector<POINT> innerArc;
      if (inner < 0)
        Arc(innerArc, c, ri, to, from + 2 * kPiF);  // keyhole: around the outside directions
      else
        Arc(innerArc, c, ri, from, to);
      if (inner < 0)
        outline.insert(outline.end(), innerArc.begin(), innerArc.end());
      else
        outline.insert(outline.end(), innerArc.rbegin(), innerArc.rend());
      dc.SelectObject(&black);
      dc.Polygon(outline.data(), int(outline.size()));
      if (z.open) {
        // Without the outer arc: paint it over in the zone's colour.
        CPen cover(PS_SOLID, 3, fill);
        dc.SelectObject(&cover);
        dc.Polyline(outline.data() + 1, int(outerPoints) - 2);
        dc.SelectObject(&black);
      }
    }
    dc.SelectObject(oldBrush);
  }
  dc.SelectObject(old);
}

int RunTaskPointZoneDialog(int& selectedPoint) {
  if (pgTasks == nullptr || pgTasks->GetPointCount(0) <= 0) return 0;
  CDlgTaskPointZone dialog(*pgTasks);
  dialog.m_selectedPoint = selectedPoint;
  const int result = static_cast<int>(dialog.DoModal());
  if (result == 1) selectedPoint = dialog.m_selectedPoint;
  return result;
}
