#include "dlg_reset_defaults.h"

#include "dialog_ids.h"
#include "pocket/core/action_assignment.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/system_info.h"
#include "pocket/dialogs/page_ground.h"
#include "pocket/infobox/thumbs.h"
#include "pocket/map/display.h"
#include "pocket/map/map_files.h"
#include "pocket/map/projections.h"
#include "pocket/map/tiles.h"
#include "pocket/map/tiles_lock.h"

namespace {

constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kResetTemplate{
    WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 0, 0, 86, 110, L"Reset to defaults",
    {
        {WC_STATIC, L"Select the elements which you want to reset to the defaults.", IDC_RESET_INTRO, WS_VISIBLE, 1, 0,
         84, 16},
        {WC_BUTTON, L"main menu items", IDC_RESET_MENUS, kCheck, 1, 18, 84, 8},
        {WC_BUTTON, L"Keys", IDC_RESET_KEYS, kCheck, 1, 28, 33, 8},
        {WC_BUTTON, L"for hx4700", IDC_RESET_HX4700, kCheck, 36, 28, 45, 8},
        {WC_BUTTON, L"Screen corners", IDC_RESET_CORNERS, kCheck, 1, 38, 84, 8},
        {WC_BUTTON, L"only if the correspondig element is available - that is if it is not already occupied",
         IDC_RESET_ONLY_EMPTY, kCheck | BS_MULTILINE, 8, 48, 77, 18},
        {WC_BUTTON, L"thumb nail windows", IDC_RESET_THUMBS, kCheck, 1, 70, 84, 8},
        {WC_BUTTON, L"Zoom factor for maps", IDC_RESET_ZOOM, kCheck, 1, 81, 84, 8},
        {WC_BUTTON, L"Esc", IDCANCEL, kPush, 1, 95, 29, 14},
        {WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 28, 95, 57, 14},
    }};

}  // namespace

double DefaultZoomFactor(int level, bool hasMapFile) {
  if (level <= 2 && hasMapFile) return 1.0;
  return 0.125 * double(1 << level);
}

CDlgResetDefaults::CDlgResetDefaults(CWnd* parent) : CDialog(&kResetTemplate, parent) {
  m_hx4700 = gSystemInfo.sModel == L"hx4700" ? 1 : 0;
}

BOOL CDlgResetDefaults::OnInitDialog() {
  CDialog::OnInitDialog();
  GetDlgItem(IDC_RESET_INTRO)->SetFont(&gMenuFonts[1]);
  GetDlgItem(IDC_RESET_ONLY_EMPTY)->SetFont(&gMenuFonts[1]);
  return TRUE;
}

void CDlgResetDefaults::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, IDC_RESET_MENUS, m_menus);
  DDX_Check(dx, IDC_RESET_KEYS, m_keys);
  DDX_Check(dx, IDC_RESET_CORNERS, m_corners);
  DDX_Check(dx, IDC_RESET_ONLY_EMPTY, m_onlyIfEmpty);
  DDX_Check(dx, IDC_RESET_HX4700, m_hx4700);
  DDX_Check(dx, IDC_RESET_THUMBS, m_thumbs);
  DDX_Check(dx, IDC_RESET_ZOOM, m_zoom);
}

void CDlgResetDefaults::OnPaint() {
  CPaintDC dc(this);
  FillPageGround(*this, dc);
}

HBRUSH CDlgResetDefaults::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (const HBRUSH ground = PageGroundBrush(dc, ctlColor, m_ground)) return ground;
  return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CDlgResetDefaults::OnOK() {
  if (!UpdateData(TRUE)) return;
  ApplyChoices();
  Sleep(100);
  EndDialog(IDOK);
}

void CDlgResetDefaults::OnCancel() {
  Sleep(100);
  EndDialog(0);  // Esc
}

void CDlgResetDefaults::ApplyChoices() {
  if (m_menus || m_keys || m_corners) SetDefaultAssignments(m_menus, m_keys, m_corners, m_onlyIfEmpty, m_hx4700);
  if (m_thumbs) {
    if (pgDisplay)
      pgDisplay->SetDefaultThumbLayout();
    else
      SetDefaultThumbLayout();
    LayoutAllThumbs();
  }
  if (m_zoom)
    for (int screen = 0; screen < kMapScreens; ++screen) {
      for (int level = 0; level < kZoomLevels; ++level)
        SetZoomFactor(screen, level, DefaultZoomFactor(level, gZoomMapFiles[screen][level] != nullptr));
      if (pgTiles) {
        CSingleLock lock(&gTilesLock, TRUE);
        pgTiles->Invalidate(screen);
      }
    }
  if (m_zoom && pgDisplay) pgDisplay->BuildScaleBars();
}
