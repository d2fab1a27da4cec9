#include "dlg_reset_defaults.h"

#include "dialog_ids.h"
#include "pocket/core/action_assignment.h"
#include "pocket/infobox/thumbs.h"
#include "pocket/map/display.h"
#include "pocket/map/projections.h"
#include "pocket/map/tiles.h"
#include "pocket/map/tiles_lock.h"

namespace {

constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kResetTemplate{
    WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 86, 110, L"Reset to defaults",
    {
        {WC_BUTTON, L"Menus", IDC_RESET_MENUS, kCheck, 4, 4, 78, 10},
        {WC_BUTTON, L"Keys", IDC_RESET_KEYS, kCheck, 4, 16, 78, 10},
        {WC_BUTTON, L"Screen corners", IDC_RESET_CORNERS, kCheck, 4, 28, 78, 10},
        {WC_BUTTON, L"Only if empty", IDC_RESET_ONLY_EMPTY, kCheck, 12, 40, 70, 10},
        {WC_BUTTON, L"hx4700 keys", IDC_RESET_HX4700, kCheck, 12, 52, 70, 10},
        {WC_BUTTON, L"Info boxes", IDC_RESET_THUMBS, kCheck, 4, 64, 78, 10},
        {WC_BUTTON, L"Zoom factors", IDC_RESET_ZOOM, kCheck, 4, 76, 78, 10},
        {WC_BUTTON, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 4, 94, 36, 12},
        {WC_BUTTON, L"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 46, 94, 36, 12},
    }};

// The zoom factors of both map screens as the program ships them: levels 0..3 each show their
// own map file at its own scale, levels 4..7 magnify the level-3 file.
constexpr double kDefaultZoomFactors[kZoomLevels] = {1, 1, 1, 1, 2, 4, 8, 16};

}  // namespace

CDlgResetDefaults::CDlgResetDefaults(CWnd* parent) : CDialog(&kResetTemplate, parent) {}

void CDlgResetDefaults::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, IDC_RESET_MENUS, m_menus);
  DDX_Check(dx, IDC_RESET_KEYS, m_keys);
  DDX_Check(dx, IDC_RESET_CORNERS, m_corners);
  DDX_Check(dx, IDC_RESET_ONLY_EMPTY, m_onlyIfEmpty);
  DDX_Check(dx, IDC_RESET_HX4700, m_hx4700);
  DDX_Check(dx, IDC_RESET_THUMBS, m_thumbs);
  DDX_Check(dx, IDC_RESET_ZOOM, m_zoom);
}

void CDlgResetDefaults::OnOK() {
  if (!UpdateData(TRUE)) return;
  ApplyChoices();
  EndDialog(IDOK);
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
    for (int screen = 0; screen < kMapScreens; ++screen)
      for (int level = 0; level < kZoomLevels; ++level) SetZoomFactor(screen, level, kDefaultZoomFactors[level]);
  if (pgTiles) {
    CSingleLock lock(&gTilesLock, TRUE);
    pgTiles->Invalidate(kTileKindAll);
  }
}
