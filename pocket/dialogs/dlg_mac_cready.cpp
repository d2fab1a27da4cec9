/*
 * Shows a MacCready value as a coloured bar with three derived figures and lets the pilot change
 * it by stylus or step buttons. The value is held in the display unit; m_factor converts it from
 * the internal unit at opening and back for the polar and for saving. Bar input and the step
 * buttons end in Refresh, which redraws at once through the same two drawing methods that OnPaint
 * uses. The goal check box is live state: DrawBar reads its colour from it, and changing the value
 * by hand clears it. Shared settings are written in OnOK, so cancelling has nothing to undo.
 */
#include "pocket/dialogs/dlg_mac_cready.h"

#include "pocket/core/core_messages.h"
#include "pocket/dialogs/field_dialog.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"
#include "pocket/flight/polar.h"
#include "pocket/infobox/thumb.h"
#include "pocket/infobox/thumb_type.h"
#include "pocket/map/display.h"

namespace {

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kMcTemplate{
    WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 0, 0, 86, 110, L"MacCready",
    {
        {WC_BUTTON, L"-", IDC_MC_MINUS, kPush, 1, 53, 18, 23},
        {WC_STATIC, L"", IDC_MC_VALUE, SS_CENTER | WS_VISIBLE, 20, 54, 23, 10},
        {WC_STATIC, L"100fpm", IDC_MC_UNIT, SS_CENTER | WS_VISIBLE, 20, 65, 23, 10},
        {WC_BUTTON, L"+", IDC_MC_PLUS, kPush, 44, 53, 18, 23},
        {WC_BUTTON, L"Optim. for map", IDC_MC_OPT_MAP, kCheck, 1, 77, 59, 8},
        {WC_BUTTON, L"Optim. for goal", IDC_MC_OPT_GOAL, kCheck, 1, 85, 59, 8},
        {WC_BUTTON, L"Esc", IDCANCEL, kPush, 1, 95, 29, 14},
        {WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 29, 95, 57, 14},
    }};

int VerticalUnit() { return gUnitChoice[3]; }
int SpeedUnit() { return gUnitChoice[4]; }

}  // namespace

CDlgMacCready::CDlgMacCready(CWnd* parent) : CDialog(&kMcTemplate, parent) {
  // Created before the window exists, so it is ready for the first colour message. Windows does
  // not delete a brush returned from OnCtlColor, so the dialog object owns it.
  m_background.CreateSolidBrush(crDialogBackground);
}

BOOL CDlgMacCready::OnInitDialog() {
  CDialog::OnInitDialog();
  // The handle test keeps the font from being created twice in one dialog object.
  if (gLanguageName == L"French" && m_checkFont.m_hObject == nullptr) {
    LOGFONT description{};
    if (CFont* font = GetDlgItem(IDC_MC_OPT_MAP)->GetFont()) font->GetLogFont(&description);
    // A negative lfHeight is a character height, so adding 4 makes the letters smaller: -16
    // becomes -12. The added weight makes them bolder.
    description.lfHeight += 4;
    description.lfWeight += 200;
    if (m_checkFont.CreateFontIndirect(&description)) {
      GetDlgItem(IDC_MC_OPT_MAP)->SetFont(&m_checkFont);
      GetDlgItem(IDC_MC_OPT_GOAL)->SetFont(&m_checkFont);
    }
  }
  SetDlgItemText(IDC_MC_UNIT, gUnitName[VerticalUnit()]);
  RECT client{}, plus{}, ok{};
  GetClientRect(&client);
  GetDlgItem(IDC_MC_PLUS)->GetWindowRect(&plus);
  ScreenToClient(&plus);
  GetDlgItem(IDOK)->GetWindowRect(&ok);
  ScreenToClient(&ok);
  const int right = plus.right;
  // The rectangles are measured from the placed controls, in client pixels. With "+" ending at 60
  // and a client width of 240, the bar spans 63 to 237 and the scale lines cover its left half, 63
  // to 63 + 174 / 2 = 150.
  m_barRect = RECT{right + 3, 3, client.right - 3, ok.top - 3};
  m_scaleRect = RECT{right + 3, 3, right + 3 + (client.right - right - 6) / 2, ok.top - 3};
  m_textRect = RECT{3, 3, right, plus.top - 3};
  CheckDlgButton(IDC_MC_OPT_MAP, bogOptimiseMcForMap ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_MC_OPT_GOAL, bogOptimiseMcForGoal ? BST_CHECKED : BST_UNCHECKED);
  // Kept because any manual change clears the check box, while OnOK needs to know how it stood at
  // opening.
  m_goalAtOpen = bogOptimiseMcForGoal;
  m_factor = float(gUnitFactor[VerticalUnit()]);
  m_value = (pgPolar != nullptr ? pgPolar->GetMacCready() : fgMacCready) * m_factor;
  // Needs both the factor and the bar rectangle, so it comes after them and before the first
  // Refresh.
  m_bar = McBar::ForUnit(m_factor, m_barRect.top, m_barRect.bottom);
  Refresh();
  return TRUE;
}

void CDlgMacCready::Refresh() {
  CString text;
  text.Format(L"%.1f", m_value);
  SetDlgItemText(IDC_MC_VALUE, text);
  if (m_hWnd == nullptr) return;
  // Draws directly instead of waiting for a paint message, so bar and figures follow the stylus
  // during a drag.
  CClientDC dc(this);
  DrawBar(dc);
  DrawFigures(dc);
}

void CDlgMacCready::DrawBar(CDC& dc) {
  const COLORREF colour = IsDlgButtonChecked(IDC_MC_OPT_GOAL) ? kMcBarOptimisedColour : kMcBarColour;
  const RECT& r = m_barRect;
  // The two ends are handled without RowOf, so a value beyond the bar's range fills it wholly
  // black or wholly coloured.
  if (m_value <= m_bar.minimum) {
    dc.FillSolidRect(&r, RGB(0, 0, 0));
  } else if (m_bar.maximum <= m_value) {
    dc.FillSolidRect(&r, colour);
  } else {
    const int y = m_bar.RowOf(m_value);
    const RECT above{r.left, r.top, r.right, y};
    const RECT below{r.left, y, r.right, r.bottom};
    dc.FillSolidRect(&above, RGB(0, 0, 0));
    dc.FillSolidRect(&below, colour);
    CPen* old = dc.SelectObject(&gPenBlack1);
    dc.MoveTo(r.left + 1, y);
    // LineTo leaves out its end point: on a bar from 63 to 237 the line covers pixels 64 to 234.
    dc.LineTo(r.right - 2, y);
    dc.SelectObject(old);
  }
  // The scale lines, white over both the black and the coloured part.
  CPen* old = dc.SelectObject(&gPenWhite1);
  for (float v : m_bar.ScaleValues()) {
    const int y = m_bar.RowOf(v);
    dc.MoveTo(m_scaleRect.left, y);
    dc.LineTo(m_scaleRect.right, y);
  }
  dc.SelectObject(old);
}

void CDlgMacCready::DrawFigures(CDC& dc) {
  dc.FillSolidRect(&m_textRect, RGB(255, 255, 255));
  // Clipped to the text area; callers draw the figures last.
  dc.IntersectClipRect(&m_textRect);
  CFont* oldFont = dc.SelectObject(&gInfoFont);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  const float hf = float(gUnitFactor[SpeedUnit()]);
  const wchar_t* unit = gUnitName[SpeedUnit()];
  // -1 stands for "no figure" and stays when there is no polar. Negative values skip the unit
  // factor below, so the mark reaches McFigureText unscaled.
  float speed = -1, cruise = -1, ratio = -1;
  if (pgPolar != nullptr) {
    // The polar is asked in the internal unit, with the same quotient OnOK stores, so the figures
    // belong to the value that would be saved.
    const int i = pgPolar->MacCreadyIndex(m_value / m_factor);
    speed = pgPolar->afSpeedToFly[i];
    cruise = pgPolar->afCrossCountry[i];
    ratio = pgPolar->afGlideRatio[i];
  }
  int y = m_textRect.top;
  // Stacks the lines downwards by moving y. The font must be selected before the text is measured,
  // since the height comes from the selected font.
  auto line = [&](CFont& font, int x, const CString& text, int gap) {
    y += gap;
    dc.SelectObject(&font);
    dc.TextOut(m_textRect.left + x, y, text);
    y += dc.GetTextExtent(text).cy;
  };
  line(gInfoFont, 3, L"Speed-to-fly", 0);
  line(gBoldFont24, 19, McFigureText(speed < 0 ? speed : speed * hf, unit), 0);
  line(gInfoFont, 3, L"Cruising speed", 5);
  line(gBoldFont24, 19, McFigureText(cruise < 0 ? cruise : cruise * hf, unit), 0);
  line(gInfoFont, 3, L"Ground L/D", 5);
  line(gInfoFont, 3, L"In calm air", 0);
  line(gBoldFont24, 19, McFigureText(ratio, nullptr), 0);
  dc.SelectObject(oldFont);
}

void CDlgMacCready::OnPaint() {
  CPaintDC dc(this);
  DrawBar(dc);
  DrawFigures(dc);
}

BOOL CDlgMacCready::OnEraseBkgnd(CDC* dc) {
  RECT client{};
  GetClientRect(&client);
  dc->FillRect(&client, &m_background);
  return TRUE;
}

HBRUSH CDlgMacCready::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (ctlColor == CTLCOLOR_STATIC || ctlColor == CTLCOLOR_DLG || ctlColor == CTLCOLOR_BTN) {
    dc->SetBkColor(crDialogBackground);
    return m_background;
  }
  return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

// Right and bottom edges are excluded, as in FillSolidRect, so a tap counts just where the bar is
// painted.
bool CDlgMacCready::InBar(CPoint p) const {
  return p.x >= m_barRect.left && p.x < m_barRect.right && p.y >= m_barRect.top && p.y < m_barRect.bottom;
}

void CDlgMacCready::SetFromRow(int row) {
  // Cleared before Refresh, because DrawBar takes the bar colour from this box.
  CheckDlgButton(IDC_MC_OPT_GOAL, BST_UNCHECKED);
  m_value = m_bar.ValueAt(row);
  Refresh();
}

void CDlgMacCready::OnLButtonDown(UINT flags, CPoint point) {
  if (InBar(point)) SetFromRow(point.y);
  CDialog::OnLButtonDown(flags, point);
}

void CDlgMacCready::OnMouseMove(UINT flags, CPoint point) {
  // A drag that leaves the bar keeps the last value and takes up again when the stylus re-enters.
  if ((flags & MK_LBUTTON) && InBar(point)) SetFromRow(point.y);
  CDialog::OnMouseMove(flags, point);
}

BOOL CDlgMacCready::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_MC_MINUS:
    case IDC_MC_PLUS:
      m_value = LOWORD(wParam) == IDC_MC_MINUS ? m_bar.StepDown(m_value) : m_bar.StepUp(m_value);
      CheckDlgButton(IDC_MC_OPT_GOAL, BST_UNCHECKED);
      Refresh();
      return TRUE;
    case IDC_MC_OPT_GOAL: {
      // An automatic check box has already toggled when its click arrives, so DrawBar sees the new
      // state. The value is unchanged, so the figures need no redraw.
      const BOOL handled = CDialog::OnCommand(wParam, lParam);
      CClientDC dc(this);
      DrawBar(dc);
      return handled;
    }
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

void CDlgMacCready::OnOK() {
  // The warning does not stop the saving: the value is stored below either way.
  if ((igFlightComputer & 0x80) && (igInputFlags & 0x400) && !m_goalAtOpen)
    CoreMessageBox(L"WARNING: Quite likely the MacCready value you adjusted will be overwritten by values received "
                   L"from your flight computer!",
                   kMbOk);
  // Back to the internal unit: with a factor of 2, a displayed 3.0 is stored as 1.5.
  const float mc = m_value / m_factor;
  if (pgPolar != nullptr) pgPolar->SetMacCready(mc);
  if (pgDisplay != nullptr)
    if (CThumb* box = pgDisplay->GetThumb(ThumbMC)) box->SetValue(mc);
  bogOptimiseMcForMap = IsDlgButtonChecked(IDC_MC_OPT_MAP) == BST_CHECKED;
  bogOptimiseMcForGoal = IsDlgButtonChecked(IDC_MC_OPT_GOAL) == BST_CHECKED;
  Sleep(100);
  EndDialog(IDOK);
}

void CDlgMacCready::OnCancel() {
  Sleep(100);
  EndDialog(kPageEsc);
}
