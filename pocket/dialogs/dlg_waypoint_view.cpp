#include "pocket/dialogs/dlg_waypoint_view.h"

#include <algorithm>

#include "base/ticks_time.h"
#include "pocket/core/dialog_helpers.h"
#include "pocket/core/global_tools.h"
#include "pocket/flight/waypoint_store.h"
#include "pocket/map/display.h"
#include "pocket/map/map_symbols.h"
#include "pocket/map/tiles.h"
#include "pocket/map/tiles_lock.h"
#include "pocket/map/zoom_table.h"

namespace {

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kLabel = SS_CENTER | WS_VISIBLE;

const DialogTemplate kWaypointViewTemplate{
    WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 0, 0, 86, 110, L"Waypoint view",
    {
        {WC_STATIC, L"Size", IDC_WPVIEW_SIZE, kLabel, 54, 1, 31, 8},
        {WC_BUTTON, L"-", IDC_WPVIEW_SIZE_MINUS, kPush, 54, 9, 15, 13},
        {WC_BUTTON, L"+", IDC_WPVIEW_SIZE_PLUS, kPush, 70, 9, 15, 13},
        {WC_STATIC, L"Weight", 1189, kLabel, 54, 23, 31, 8},
        {WC_BUTTON, L"-", IDC_WPVIEW_WEIGHT_MINUS, kPush, 54, 31, 15, 13},
        {WC_BUTTON, L"+", IDC_WPVIEW_WEIGHT_PLUS, kPush, 70, 31, 15, 13},
        {WC_STATIC, L"Length", 1188, kLabel, 54, 45, 31, 8},
        {WC_BUTTON, L"-", IDC_WPVIEW_LENGTH_MINUS, kPush, 54, 53, 15, 13},
        {WC_BUTTON, L"+", IDC_WPVIEW_LENGTH_PLUS, kPush, 70, 53, 15, 13},
        {WC_STATIC, L"Symbol", 1190, kLabel, 54, 67, 31, 8},
        {WC_BUTTON, L"-", IDC_WPVIEW_SYMBOL_MINUS, kPush, 54, 75, 15, 13},
        {WC_BUTTON, L"+", IDC_WPVIEW_SYMBOL_PLUS, kPush, 70, 75, 15, 13},
        {WC_BUTTON, L"Trans.", IDC_WPVIEW_TRANSPARENT, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 54, 89, 31, 9},
        {WC_BUTTON, L"Esc", IDCANCEL, kPush, 2, 98, 30, 12},
        {WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 54, 98, 31, 12},
    }};

constexpr wchar_t kSample[] = L"pocket*Sorvane";

RECT ChildRect(CWnd& dialog, int id) {
  RECT r{};
  if (CWnd* child = dialog.GetDlgItem(id)) {
    child->GetWindowRect(&r);
    dialog.ScreenToClient(&r);
  }
  return r;
}

}  // namespace

CDlgWaypointView::CDlgWaypointView(FontMaker makeFont)
    : CGroundDialog(&kWaypointViewTemplate, nullptr), m_makeFont(makeFont) {}

WaypointLook CDlgWaypointView::ReadLook(int screen, int level) {
  return WaypointLook{GetZoomRowInt(screen, level, kZoomLabelSizeOffset),
                      GetZoomRowInt(screen, level, kZoomTransparentOffset),
                      GetZoomRowInt(screen, level, kZoomSymbolSizeOffset),
                      GetZoomRowInt(screen, level, kZoomLabelLengthOffset),
                      GetZoomRowInt(screen, level, kZoomLabelWeightOffset)};
}

void CDlgWaypointView::WriteLook(int screen, int level, const WaypointLook& look) {
  SetZoomRowInt(screen, level, kZoomLabelSizeOffset, look.fontSize);
  SetZoomRowInt(screen, level, kZoomTransparentOffset, look.transparent);
  SetZoomRowInt(screen, level, kZoomSymbolSizeOffset, look.symbolSize);
  SetZoomRowInt(screen, level, kZoomLabelLengthOffset, look.labelLength);
  SetZoomRowInt(screen, level, kZoomLabelWeightOffset, look.weight);
}

BOOL CDlgWaypointView::OnInitDialog() {
  CDialog::OnInitDialog();
  EnterFullScreen(m_hWnd, nullptr);
  m_screen = ScreenIndex() == 1 ? 1 : 0;
  for (int level = 0; level < 8; ++level) m_opening[level] = ReadLook(m_screen, level);
  const RECT size = ChildRect(*this, IDC_WPVIEW_SIZE), esc = ChildRect(*this, IDCANCEL);
  const int bottom = esc.top - 6, height = bottom / 8;
  for (int level = 0; level < 8; ++level) m_rows[level] = RECT{3, level * height, size.left - 3, (level + 1) * height};
  m_selected = 0;
  SendDlgItemMessage(IDC_WPVIEW_TRANSPARENT, BM_SETCHECK, m_opening[0].transparent ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CDlgWaypointView::MakeFont(int level) {
  if (m_makeFont != nullptr) m_makeFont(m_screen, level);
}

void CDlgWaypointView::Step(int field, int direction) {
  WaypointLook rows[8];
  for (int level = 0; level < 8; ++level) rows[level] = ReadLook(m_screen, level);
  if (!StepWaypointLook(rows[m_selected], field, direction)) return;
  const unsigned changed = ApplyWaypointLookOrder(rows, m_selected);
  for (int level = 0; level < 8; ++level) WriteLook(m_screen, level, rows[level]);
  if (field == kLookFontSize || field == kLookWeight) MakeFont(m_selected);
  RedrawRow(m_selected);
  for (int level = 0; level < 8; ++level)
    if (changed & (1u << level)) {
      MakeFont(level);
      RedrawRow(level);
    }
}

BOOL CDlgWaypointView::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_WPVIEW_SIZE_MINUS: Step(kLookFontSize, -1); return TRUE;
    case IDC_WPVIEW_SIZE_PLUS: Step(kLookFontSize, 1); return TRUE;
    case IDC_WPVIEW_WEIGHT_MINUS: Step(kLookWeight, -1); return TRUE;
    case IDC_WPVIEW_WEIGHT_PLUS: Step(kLookWeight, 1); return TRUE;
    case IDC_WPVIEW_LENGTH_MINUS: Step(kLookLength, -1); return TRUE;
    case IDC_WPVIEW_LENGTH_PLUS: Step(kLookLength, 1); return TRUE;
    case IDC_WPVIEW_SYMBOL_MINUS: Step(kLookSymbol, -1); return TRUE;
    case IDC_WPVIEW_SYMBOL_PLUS: Step(kLookSymbol, 1); return TRUE;
    case IDC_WPVIEW_TRANSPARENT: {
      WaypointLook look = ReadLook(m_screen, m_selected);
      look.transparent = look.transparent ? 0 : 1;
      WriteLook(m_screen, m_selected, look);
      RedrawRow(m_selected);
      return TRUE;
    }
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

void CDlgWaypointView::OnLButtonDown(UINT flags, CPoint point) {
  for (int level = 0; level < 8; ++level) {
    const RECT& r = m_rows[level];
    if (point.x < r.left || point.x >= r.right || point.y < r.top || point.y >= r.bottom) continue;
    const int old = m_selected;
    m_selected = level;
    SendDlgItemMessage(IDC_WPVIEW_TRANSPARENT, BM_SETCHECK,
                       ReadLook(m_screen, level).transparent ? BST_CHECKED : BST_UNCHECKED);
    RedrawRow(old);
    RedrawRow(level);
    break;
  }
  CDialog::OnLButtonDown(flags, point);
}

void CDlgWaypointView::OnPaint() {
  CPaintDC dc(this);
  RECT client{};
  GetClientRect(&client);
  dc.FillSolidRect(&client, crDialogBackground);
  for (int level = 0; level < 8; ++level) DrawRow(dc, level);
}

void CDlgWaypointView::RedrawRow(int level) {
  CClientDC dc(this);
  DrawRow(dc, level);
}

void CDlgWaypointView::DrawRow(CDC& dc, int level) {
  const RECT& r = m_rows[level];
  const WaypointLook look = ReadLook(m_screen, level);
  const bool selected = level == m_selected;
  dc.FillSolidRect(&r, selected ? RGB(255, 255, 0) : crDialogBackground);
  dc.SetTextColor(RGB(0, 0, 0));
  if (selected) {
    CString values;
    values.Format(L"%d, %d, %d, %d", look.fontSize, look.weight / 100, look.labelLength, look.symbolSize);
    CFont* old = gMenuFonts[0].GetSafeHandle() != nullptr ? dc.SelectObject(&gMenuFonts[0]) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    const SIZE size = dc.GetTextExtent(values);
    dc.TextOut(r.right - size.cx, r.bottom - size.cy, values);
    if (old != nullptr) dc.SelectObject(old);
  }
  const int middle = (r.top + r.bottom) / 2;
  // The airfield symbol at the row's size, as the map draws it.
  const int s = std::max(1, look.symbolSize);
  {
    SWaypoint airfield{};
    airfield.kind = kWaypointAirport;
    airfield.runwayDirection = -1;
    DrawWaypointSymbol(dc, s + 5, middle, s, &airfield);  // global pens only: nothing to restore
  }
  if (look.fontSize <= 0) return;
  CFont& font = gMapLabelFonts[m_screen][level];
  CFont* oldFont = font.GetSafeHandle() != nullptr ? dc.SelectObject(&font) : nullptr;
  const CString label = CString(kSample).Left(std::max(0, look.labelLength));
  const SIZE size = dc.GetTextExtent(label);
  const int x = 2 * s + 6, y = middle - size.cy;
  const RECT clip{std::min<LONG>(x, r.right), std::max<LONG>(y, r.top), std::min<LONG>(x + size.cx, r.right), middle};
  if (look.transparent) {
    dc.SetBkMode(TRANSPARENT);
  } else {
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(0xF0F0F0);
  }
  dc.ExtTextOut(x, y, ETO_CLIPPED | (look.transparent ? 0 : ETO_OPAQUE), &clip, label);
  if (oldFont != nullptr) dc.SelectObject(oldFont);
}

void CDlgWaypointView::OnOK() {
  if (pgTiles != nullptr) {
    CSingleLock lock(&gTilesLock, TRUE);
    pgTiles->Invalidate(m_screen);
  }
  Sleep(100);
  EndDialog(1);
}

void CDlgWaypointView::OnCancel() {
  for (int level = 0; level < 8; ++level) {
    WriteLook(m_screen, level, m_opening[level]);
    MakeFont(level);
  }
  Sleep(100);
  EndDialog(0);
}
