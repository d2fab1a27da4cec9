#include "pocket/dialogs/dlg_wind.h"

#include "pocket/core/global_tools.h"
#include "pocket/core/number_helpers.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"
#include "pocket/flight/polar.h"
#include "pocket/flight/wind_store.h"
#include "pocket/infobox/thumb.h"
#include "pocket/infobox/thumb_type.h"
#include "pocket/infobox/thumb_graphic.h"
#include "pocket/map/display.h"

namespace {

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kLabel = SS_NOTIFY | WS_VISIBLE;

const DialogTemplate kWindTemplate{
    WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 0, 0, 86, 110, L"Wind",
    {
        {WC_STATIC, L"Wind from", IDC_WIND_DIR_CAPTION, kLabel, 51, 0, 34, 8},
        {WC_STATIC, L"", IDC_WIND_DIR_VALUE, kLabel | SS_RIGHT, 50, 8, 35, 10},
        {WC_STATIC, L"with", IDC_WIND_SPEED_CAPTION, kLabel, 51, 21, 34, 8},
        {WC_STATIC, L"", IDC_WIND_SPEED_VALUE, kLabel | SS_RIGHT, 50, 29, 35, 10},
        {WC_BUTTON, L"> Copy >", IDC_WIND_COPY, kPush, 50, 42, 36, 14},
        {WC_BUTTON, L"-", IDC_STEP_MINUS, kPush, 50, 57, 18, 18},
        {WC_BUTTON, L"+", IDC_STEP_PLUS, kPush, 68, 57, 18, 18},
        {WC_BUTTON, L"- -", IDC_STEP_MINUS2, kPush, 50, 74, 18, 18},
        {WC_BUTTON, L"+ +", IDC_STEP_PLUS2, kPush, 68, 74, 18, 18},
        {WC_BUTTON, L"Esc", IDCANCEL, kPush, 1, 95, 29, 14},
        {WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 29, 95, 57, 14},
    }};

constexpr int kSelectDirection = 1099;
constexpr int kSelectSpeed = 1102;

int SpeedUnit() { return gUnitChoice[4]; }
int AltitudeUnit() { return gUnitChoice[0]; }

}  // namespace

CDlgWind::CDlgWind(CWnd* parent) : CFieldDialog(&kWindTemplate, parent) {}

BOOL CDlgWind::OnInitDialog() {
  CFieldDialog::OnInitDialog();
  AddField(IDC_WIND_DIR_CAPTION, IDC_WIND_DIR_VALUE);
  AddField(IDC_WIND_SPEED_CAPTION, IDC_WIND_SPEED_VALUE);
  if (pgWind != nullptr) {
    m_manual = pgWind->iWindMode == 1;
    pgWind->GetBandWinds(m_table);
  }
  {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&gOverlayFont);
    m_labelHeight = dc.GetTextExtent(L"0 m").cy;
    dc.SelectObject(old);
  }
  m_selected = -1;
  RefreshTexts();
  RefreshEnabling();
  return TRUE;
}

bool CDlgWind::AnySelected() const {
  for (bool b : m_selectedBand)
    if (b) return true;
  return false;
}

void CDlgWind::RefreshTexts() {
  CString direction, speed;
  if (AnySelected()) {
    direction.Format(L"%03.0f \u00B0", m_direction);
    speed.Format(L"%.0f %s", m_speed, gUnitName[SpeedUnit()]);
  }
  SetDlgItemText(IDC_WIND_DIR_VALUE, direction);
  SetDlgItemText(IDC_WIND_SPEED_VALUE, speed);
}

void CDlgWind::RefreshEnabling() {
  const BOOL editable = m_manual && AnySelected();
  if (CWnd* copy = GetDlgItem(IDC_WIND_COPY)) copy->EnableWindow(!m_manual);
  for (int id : {IDC_STEP_MINUS, IDC_STEP_PLUS, IDC_STEP_MINUS2, IDC_STEP_PLUS2, IDC_WIND_DIR_CAPTION,
                 IDC_WIND_DIR_VALUE, IDC_WIND_SPEED_CAPTION, IDC_WIND_SPEED_VALUE})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(editable);
  if (!editable && m_selected >= 0) SelectField(-1);
}

void CDlgWind::OnPaint() {
  CPaintDC dc(this);
  CFont* oldFont = dc.SelectObject(&gOverlayFont);
  dc.SetTextColor(RGB(0, 0, 0));
  m_labelHeight = dc.GetTextExtent(L"0 m").cy;
  const int h = m_labelHeight;
  const float bandHeight = pgWind != nullptr ? pgWind->fBandHeight : 400.0f;
  CPen* oldPen = dc.SelectObject(&gPenBlack1);
  for (int k = 0; k <= kWindBands; ++k) {
    const int line = 260 - kWindCellSize * k + h / 2;
    dc.MoveTo(0, line);
    dc.LineTo(2 * kWindCellSize, line);
  }
  dc.SelectObject(oldPen);
  for (int b = 0; b < kWindBands; ++b)
    for (int column = 0; column < 2; ++column) {
      const RECT cell = WindCellRect(column, b, h);
      const float* entry = m_table[column * kWindBands + b];
      DrawWindArrow(dc, cell.left + 26, cell.top + 26, entry[1], entry[0], 1, (column == 1) == m_manual, nullptr,
                    1.0f);
    }
  // The arrows leave the background transparent: the labels stand on the dialog colour
  // again, covering the band line through their middle.
  dc.SetBkColor(crDialogBackground);
  dc.SetBkMode(OPAQUE);
  for (int k = 0; k <= kWindBands; ++k) {
    CString label;
    label.Format(L"%.0f %s", k * bandHeight * gUnitFactor[AltitudeUnit()], gUnitName[AltitudeUnit()]);
    const SIZE size = dc.GetTextExtent(label);
    dc.TextOut(kWindCellSize - size.cx / 2, 260 - kWindCellSize * k, label);
  }
  for (int b = 0; b < kWindBands; ++b)
    if (m_selectedBand[b]) {
      const RECT cell = WindCellRect(m_manual ? 1 : 0, b, h);
      const RECT mark{cell.left, cell.top, cell.left + 53, cell.top + 54};
      dc.InvertRect(&mark);
    }
  dc.SelectObject(oldFont);
}

void CDlgWind::MarkBandAt(CPoint point) {
  const int band = WindBandAt(point.x, point.y, m_labelHeight, m_manual);
  if (band < 0 || m_selectedBand[band]) return;
  m_selectedBand[band] = true;
  RefreshTexts();
  RefreshEnabling();
  Invalidate(FALSE);
}

void CDlgWind::OnLButtonDown(UINT flags, CPoint point) {
  CDialog::OnLButtonDown(flags, point);
  const int field = FieldAt(point);
  SelectField(field);
  if (field >= 0) return;
  for (bool& b : m_selectedBand) b = false;
  if (!m_manual && point.x >= kWindCellSize && point.x < 2 * kWindCellSize)
    m_manual = true;
  else if (m_manual && point.x >= 0 && point.x < kWindCellSize)
    m_manual = false;
  const int band = WindBandAt(point.x, point.y, m_labelHeight, m_manual);
  if (band >= 0) {
    m_selectedBand[band] = true;
    const float* entry = m_table[(m_manual ? kWindBands : 0) + band];
    m_speed = float(entry[1] * gUnitFactor[SpeedUnit()]);
    m_direction = float(entry[0] * kRadToDeg);
  }
  RefreshTexts();
  RefreshEnabling();
  if (band >= 0 && m_manual) SelectField(1);
  Invalidate();
}

void CDlgWind::OnMouseMove(UINT flags, CPoint point) {
  CDialog::OnMouseMove(flags, point);
  if (flags & MK_LBUTTON) MarkBandAt(point);
}

void CDlgWind::OnLButtonUp(UINT flags, CPoint point) {
  CDialog::OnLButtonUp(flags, point);
  MarkBandAt(point);
}

void CDlgWind::OnStepButton(int button) {
  static constexpr float kSteps[4] = {-1, 1, -10, 10};
  if (m_selected == 0)
    m_direction = StepWindDirection(m_direction, kSteps[button]);
  else if (m_selected == 1)
    m_speed = StepWindSpeed(m_speed, kSteps[button]);
  else
    return;
  RefreshTexts();
  for (int b = 0; b < kWindBands; ++b)
    if (m_selectedBand[b]) {
      m_table[kWindBands + b][0] = float(m_direction / kRadToDeg);
      m_table[kWindBands + b][1] = float(m_speed / gUnitFactor[SpeedUnit()]);
    }
  Invalidate();
}

void CDlgWind::CopyMeasured() {
  const bool any = AnySelected();
  for (int b = 0; b < kWindBands; ++b)
    if (!any || m_selectedBand[b]) {
      m_table[kWindBands + b][0] = m_table[b][0];
      m_table[kWindBands + b][1] = m_table[b][1];
    }
  m_manual = true;
  for (bool& b : m_selectedBand) b = false;
  RefreshTexts();
  RefreshEnabling();
  Invalidate();
}

BOOL CDlgWind::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_WIND_COPY:
      CopyMeasured();
      return TRUE;
    case kSelectDirection:
      SelectField(0);
      return TRUE;
    case kSelectSpeed:
      SelectField(1);
      return TRUE;
    default:
      return CFieldDialog::OnCommand(wParam, lParam);
  }
}

void CDlgWind::OnOK() {
  const int mode = m_manual ? 1 : 0;
  if (pgWind != nullptr) {
    CSingleLock lock(&gWindLock, TRUE);
    for (int b = 0; b < kWindBands; ++b) {
      pgWind->afManualWind[b][0] = m_table[kWindBands + b][0];
      pgWind->afManualWind[b][1] = m_table[kWindBands + b][1];
    }
    pgWind->iWindMode = mode;
    pgWind->UpdateManualWind();
  }
  if (pgDisplay != nullptr)
    for (ThumbType type : {ThumbWindGraphic, ThumbWindNumeric})
      if (CThumb* box = pgDisplay->GetThumb(type)) box->SetField(2, float(mode));
  if (pgPolar != nullptr) pgPolar->UpdateReachable(1);
  PauseAndEnd(IDOK);
}
