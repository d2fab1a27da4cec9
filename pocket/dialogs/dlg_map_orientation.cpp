/*
 * Runs two settings dialogs that load their controls from shared state at opening and write back
 * on OK; Esc changes nothing. The first sets the orientation of one map screen and the zoom factor
 * of its current level. The second swaps the map file of a zoom level for a hot-spot map, after
 * checking that the file can be used. Both discard the drawn tiles under gTilesLock once scale or
 * maps have changed. The modal result is 1 for OK and 0 for Esc.
 */
#include "pocket/dialogs/dlg_map_orientation.h"

#include <cmath>

#include "base/ticks_time.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/data_folders.h"
#include "pocket/core/dialog_helpers.h"
#include "pocket/core/log_file.h"
#include "pocket/core/settings_vars.h"
#include "pocket/dialogs/map_view_choice.h"
#include "pocket/flight/thermal_hotspot.h"
#include "pocket/map/display.h"
#include "pocket/map/map_files.h"
#include "pocket/map/projections.h"
#include "pocket/map/tiles.h"
#include "pocket/map/tiles_lock.h"

namespace {

constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kOkStyle = BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;

// WS_GROUP on "North" and on the rotate box encloses the six radio buttons in one group, so
// checking one clears the others. A control inserted between them with that style would split the
// group.
const DialogTemplate kOrientationTemplate{
    WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 0, 0, 86, 110, L"Map",
    {
        {WC_STATIC, L"Map orientation", 1193, SS_CENTER | WS_VISIBLE, 2, 2, 82, 9},
        {WC_BUTTON, L"North", IDC_ORIENT_NORTH, kRadio | WS_GROUP, 30, 13, 30, 9},
        {WC_BUTTON, L"West", IDC_ORIENT_WEST, kRadio, 4, 23, 30, 9},
        {WC_BUTTON, L"East", IDC_ORIENT_EAST, kRadio, 54, 23, 30, 9},
        {WC_BUTTON, L"South", IDC_ORIENT_SOUTH, kRadio, 30, 33, 30, 9},
        {WC_BUTTON, L"Track-up", IDC_ORIENT_TRACK, kRadio, 4, 45, 40, 9},
        {WC_BUTTON, L"Goal-up", IDC_ORIENT_GOAL, kRadio, 46, 45, 38, 9},
        {WC_BUTTON, L"Rotate map via lower screen border", IDC_ORIENT_ROTATE, BS_AUTOCHECKBOX | BS_MULTILINE | WS_TABSTOP | WS_VISIBLE | WS_GROUP,
         4, 56, 80, 16},
        {WC_STATIC, L"Factor", 1187, SS_LEFT | WS_VISIBLE, 4, 77, 24, 9},
        {WC_COMBOBOX, L"", IDC_ORIENT_FACTOR, kDropList, 30, 75, 54, 90},
        {WC_BUTTON, L"Esc", IDCANCEL, kPush, 2, 92, 36, 15},
        {WC_BUTTON, L"OK", IDOK, kOkStyle, 48, 92, 36, 15},
    }};

// The list is read and set by position, so the order here must match that of OfferedZoomFactor.
const wchar_t* const kFactorTexts[kOfferedZoomFactors] = {L"6.25% (1/16)", L"12.5% (1/8)", L"25% (1/4)",
                                                          L"50% (1/2)",    L"100% (1)",    L"200% (2)",
                                                          L"400% (4)",     L"800% (8)",    L"1600% (16)"};
// Buttons of orientations 0 north, 1 east, 2 south, 3 west, 4 track-up, 5 goal-up.
constexpr int kOrientationButtons[6] = {IDC_ORIENT_NORTH, IDC_ORIENT_EAST, IDC_ORIENT_SOUTH,
                                        IDC_ORIENT_WEST,  IDC_ORIENT_TRACK, IDC_ORIENT_GOAL};

bool Checked(const CWnd& dialog, int id) { return dialog.SendDlgItemMessage(id, BM_GETCHECK) == BST_CHECKED; }

}  // namespace

CDlgMapOrientation::CDlgMapOrientation() : CGroundDialog(&kOrientationTemplate, nullptr) {}

BOOL CDlgMapOrientation::OnInitDialog() {
  CDialog::OnInitDialog();
  EnterFullScreen(m_hWnd, nullptr);
  // Anything but screen 1 counts as 0, which keeps the index valid for the per-screen arrays. The
  // screen is fixed here so that OnOK writes to the one whose settings were shown.
  m_screen = ScreenIndex() == 1 ? 1 : 0;
  const int setting = gMapOrientation[m_screen];
  // The low three bits hold the orientation and a separate bit the rotate option. Values 6 and 7
  // have no button, so the group then opens with nothing checked.
  const int orientation = setting & 7;
  if (orientation < 6) SendDlgItemMessage(kOrientationButtons[orientation], BM_SETCHECK, BST_CHECKED);
  SendDlgItemMessage(IDC_ORIENT_ROTATE, BM_SETCHECK, (setting & kOrientationRotateByBorder) ? BST_CHECKED : BST_UNCHECKED);
  for (const wchar_t* text : kFactorTexts)
    SendDlgItemMessage(IDC_ORIENT_FACTOR, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  const int level = igZoomLevel[m_screen];
  SendDlgItemMessage(IDC_ORIENT_FACTOR, CB_SETCURSEL, OfferedZoomPosition(GetZoomFactor(m_screen, level)));
  return TRUE;
}

void CDlgMapOrientation::OnOK() {
  // Starts from the stored orientation, which therefore survives when no button is checked.
  int orientation = gMapOrientation[m_screen] & 7;
  for (int o = 0; o < 6; ++o)
    if (Checked(*this, kOrientationButtons[o])) orientation = o;
  gMapOrientation[m_screen] = OrientationSetting(orientation, Checked(*this, IDC_ORIENT_ROTATE));
  // Called after the new setting is stored, so that the display can work from it.
  if (pgDisplay != nullptr) pgDisplay->ApplyFixedOrientation(m_screen);

  const int position = static_cast<int>(SendDlgItemMessage(IDC_ORIENT_FACTOR, CB_GETCURSEL));
  const int level = igZoomLevel[m_screen];
  // The combo box reports -1 when nothing is selected; the zoom factor then stays as it is.
  if (position >= 0 && position < kOfferedZoomFactors) {
    const double factor = OfferedZoomFactor(position);
    // Skips the costly part when the factor is unchanged. The tolerance absorbs rounding and is
    // far below the smallest step offered, 0.125 - 0.0625 = 0.0625.
    if (std::fabs(factor - GetZoomFactor(m_screen, level)) > 0.001) {
      if (pgDisplay != nullptr) {
        // The pivot is found with the old factor, then the view is set again with the new.
        pgDisplay->aboPivotStale[m_screen] = TRUE;
        double x = 0, y = 0, px = 0, py = 0;
        // The four results are not read here. The call must come before SetZoomFactor, or the
        // pivot would be worked out with the new factor.
        pgDisplay->ComputeZoomOrigin(level, x, y, px, py);
      }
      SetZoomFactor(m_screen, level, factor);
      if (pgTiles != nullptr) {
        // The lock is taken on construction and released at the end of this block, so it is no
        // longer held while the display rebuilds its scale bars.
        CSingleLock lock(&gTilesLock, TRUE);
        pgTiles->Invalidate(m_screen);
      }
      if (pgDisplay != nullptr) {
        pgDisplay->BuildScaleBars();  // before the next frame: it shows the new scale at once
        pgDisplay->ChangeZoom(0);
      }
    }
  }
  Sleep(100);
  EndDialog(1);
}

void CDlgMapOrientation::OnCancel() {
  Sleep(100);
  EndDialog(0);
}

// Indexed by region, clockwise from north, whereas the template lays the buttons out as a compass
// rose. Region 5, for example, is button 1058, "SW".
const int kHotspotRegionButtons[9] = {1053, 1054, 1057, 1060, 1059, 1058, 1055, 1052, 1061};

namespace {

// The group of nine radio buttons starts at "NW" and ends before the "zoom level" label, which
// carries the next WS_GROUP.
const DialogTemplate kHotspotsTemplate{
    WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 0, 0, 86, 110, L"Hot spots",
    {
        {WC_STATIC, L"wind from", 1181, SS_CENTER | WS_VISIBLE, 2, 2, 82, 9},
        {WC_BUTTON, L"NW", 1052, kRadio | WS_GROUP, 4, 14, 26, 10},
        {WC_BUTTON, L"N", 1053, kRadio, 32, 14, 24, 10},
        {WC_BUTTON, L"NE", 1054, kRadio, 58, 14, 26, 10},
        {WC_BUTTON, L"W", 1055, kRadio, 4, 28, 26, 10},
        {WC_BUTTON, L"all", 1061, kRadio, 32, 28, 24, 10},
        {WC_BUTTON, L"E", 1057, kRadio, 58, 28, 26, 10},
        {WC_BUTTON, L"SW", 1058, kRadio, 4, 42, 26, 10},
        {WC_BUTTON, L"S", 1059, kRadio, 32, 42, 24, 10},
        {WC_BUTTON, L"SE", 1060, kRadio, 58, 42, 26, 10},
        {WC_STATIC, L"zoom level", 1183, SS_LEFT | WS_VISIBLE | WS_GROUP, 4, 60, 40, 9},
        {WC_COMBOBOX, L"", IDC_HOTSPOT_LEVEL, kDropList, 46, 58, 38, 70},
        {WC_BUTTON, L"Esc", IDCANCEL, kPush, 2, 92, 36, 15},
        {WC_BUTTON, L"OK", IDOK, kOkStyle, 48, 92, 36, 15},
    }};

// The level list, position = zoom level + 1 (level 3 also serves 4 to 7).
const wchar_t* const kHotspotLevelTexts[5] = {L"none", L"0", L"1", L"2", L"3-7"};

}  // namespace

CDlgHotspots::CDlgHotspots() : CGroundDialog(&kHotspotsTemplate, nullptr) {}

BOOL CDlgHotspots::OnInitDialog() {
  CDialog::OnInitDialog();
  EnterFullScreen(m_hWnd, nullptr);
  // Without a hot-spot object the dialog opens on north and, through level -1 below, on "none".
  const int region = pgHotspot != nullptr ? pgHotspot->iHotspotWind : 0;
  if (region >= 0 && region <= 8) SendDlgItemMessage(kHotspotRegionButtons[region], BM_SETCHECK, BST_CHECKED);
  for (const wchar_t* text : kHotspotLevelTexts)
    SendDlgItemMessage(IDC_HOTSPOT_LEVEL, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  const int level = pgHotspot != nullptr ? pgHotspot->iHotspotLevel : -1;
  // Level -1 selects position 0, "none", and level 2 selects position 3. A level outside -1 to 3
  // also falls back to "none".
  SendDlgItemMessage(IDC_HOTSPOT_LEVEL, CB_SETCURSEL, level >= -1 && level <= 3 ? level + 1 : 0);
  return TRUE;
}

void CDlgHotspots::OnOK() {
  // Read before anything changes: HotspotMapFiles needs the level that has a hot-spot map now as
  // well as the new one.
  const int oldLevel = pgHotspot != nullptr ? pgHotspot->iHotspotLevel : -1;
  const int position = static_cast<int>(SendDlgItemMessage(IDC_HOTSPOT_LEVEL, CB_GETCURSEL));
  // The reverse of the step at opening: position 3 gives level 2. Position 0 and the -1 of an
  // empty selection both give -1, no hot-spot map.
  const int newLevel = position > 0 ? position - 1 : -1;
  int region = 0;  // north when no button is checked
  for (int r = 0; r < 9; ++r)
    if (Checked(*this, kHotspotRegionButtons[r])) region = r;
  // Tested before the first change, so a refusal leaves files, factors and projections untouched
  // and the dialog open. Choosing "none" needs no hot-spot file and skips the test.
  if (newLevel >= 0 && !HotspotMapUsable(region, position)) return;  // the pilot chooses again, or Esc
  for (const ZoomMapFile& file : HotspotMapFiles(oldLevel, newLevel, region)) {
    SetZoomMapFile(file.name, file.level);
    // A hot-spot map and the normal map it replaced are both shown at their own scale.
    for (int screen = 0; screen < kMapScreens; ++screen) SetZoomFactor(screen, file.level, 1.0);
  }
  // Loaded once, after all file names are set, and before the tiles are discarded, so that tiles
  // drawn afterwards find the projections of the new maps.
  gProjections.Load(TRUE);
  if (pgTiles != nullptr) {
    CSingleLock lock(&gTilesLock, TRUE);
    pgTiles->Invalidate(kTileKindAll);
  }
  if (pgHotspot != nullptr) {
    // Recorded last; the next OK reads this level as its old one.
    pgHotspot->iHotspotLevel = newLevel;
    pgHotspot->iHotspotWind = region;
  }
  Sleep(100);
  EndDialog(1);
}

bool CDlgHotspots::HotspotMapUsable(int region, int listPosition) {
  const CString name = GetRegionMapName(region);
  // The reason doubles as the result: an empty text means the file can be used.
  const CString why = MapFileUnusable(name);
  if (why.IsEmpty()) return true;
  // Without its file (or with one whose calibration is refused) the level would have no
  // map projection at all: nothing, not even the task or the airspaces, could be drawn
  // there. The map stays as it was.
  const CString level = listPosition >= 0 && listPosition < 5 ? kHotspotLevelTexts[listPosition] : L"?";
  // Written to the log before the message box, which waits for the pilot.
  WriteLogLine(L"E: Hot-spot map %s for zoom level %s not used: %s\r\n", name.GetString(), level.GetString(),
               why.GetString());
  CString text;
  text.Format(L"The hot-spot map %s cannot be used (%s).\r\n\r\nThe map of zoom level %s stays as it was.",
              name.GetString(), why.GetString(), level.GetString());
  CoreMessageBox(text, kMbOk);
  // Makes OnOK return without closing the dialog.
  return false;
}

void CDlgHotspots::OnCancel() {
  Sleep(100);
  EndDialog(0);
}
