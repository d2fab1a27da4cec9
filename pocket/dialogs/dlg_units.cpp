#include "pocket/dialogs/dlg_units.h"

#include "pocket/core/number_helpers.h"
#include "pocket/core/settings_names.h"
#include "pocket/core/text_format.h"
#include "pocket/dialogs/settings_ids.h"
#include "pocket/dialogs/settings_layout.h"
#include "pocket/flight/polar.h"
#include "pocket/map/display_links.h"
#include "pocket/map/tiles.h"
#include "pocket/map/tiles_lock.h"

using namespace settings_layout;

namespace {

constexpr int kAltitudeProfileScreen = 2;

DialogItemTemplate UnitList(int row) {
  return DropList(IDC_UNITS_LIST0 + row, 46, short(4 + 14 * row), 38);
}

const DialogTemplate kUnitsTemplate{
    kPage, 0, 0, 86, 110, L"Units",
    {
        Label(L"Altitudes", 1161, 2, 6, 42), UnitList(0),
        Label(L"Arrival height", 1107, 2, 20, 44), UnitList(1),
        Label(L"Distance", 1162, 2, 34, 42), UnitList(2),
        Label(L"Vert. speed", 1106, 2, 48, 42), UnitList(3),
        Label(L"Horiz. speed", 1108, 2, 62, 42), UnitList(4),
        Label(L"Mass", 1109, 2, 76, 42), UnitList(5),
        EscButton(), PageButton(L"1/2 >>>"), OkButton(),
    }};

const DialogTemplate kUnits2Template{
    kPage, 0, 0, 86, 110, L"Units",
    {
        Label(L"VOR Thumb (QDR)", 1299, 2, 2, 82),
        Label(L"Variation\r\nW= ---   E= +", 1163, 2, 12, 46, 18),
        {WC_STATIC, L"", IDC_UNITS2_VARIATION, SS_RIGHT | WS_VISIBLE, 48, 14, 16, 10},
        Label(L" \u00b0", IDC_UNITS2_DEGREE, 64, 14, 6, 10),
        Push(L"-", IDC_UNITS2_MINUS, 48, 26, 16, 12),
        Push(L"+", IDC_UNITS2_PLUS, 66, 26, 16, 12),
        Label(L"Distance in", 1162, 2, 42, 44), DropList(IDC_UNITS2_DISTANCE, 46, 40, 38),
        Label(L"Altitude in", 1161, 2, 56, 44), DropList(IDC_UNITS2_ALTITUDE, 46, 54, 38),
        Label(L"ETA Thumb", 1300, 2, 70, 82),
        Label(L"Speed in", 1108, 2, 82, 44), DropList(IDC_UNITS2_SPEED, 46, 80, 38),
        EscButton(), PageButton(L"2/2 >>>"), OkButton(),
    }};

// Fills a list with the names of a row's units (empty places skipped) and selects `unit`.
void FillUnitList(CWnd& page, int id, int row, int unit) {
  const PageList list(page, id);
  list.ResetContent();
  for (int place = 0; place < 4; ++place) {
    const int u = UnitAtPlace(row, place);
    if (u >= 0) list.AddString(gUnitName[u]);
  }
  list.SetCurSel(UnitPlace(row, unit));
}

int Selection(CWnd& page, int id) {
  return PageList(page, id).GetCurSel();
}

}  // namespace

CDlgUnits::CDlgUnits() : CSettingsPage(&kUnitsTemplate) { m_pauseOnOk = false; }

void CDlgUnits::InitPage() {
  for (int i = 0; i < kUnitLists; ++i) FillUnitList(*this, IDC_UNITS_LIST0 + i, i, gUnitChoice[i]);
}

void CDlgUnits::Apply() {
  const int altitudeUnit = gUnitChoice[0];
  for (int i = 0; i < kUnitLists; ++i) {
    const int unit = UnitAtPlace(i, Selection(*this, IDC_UNITS_LIST0 + i));
    if (unit >= 0) gUnitChoice[i] = unit;
  }
  if (pgPolar != nullptr) pgPolar->UpdateReachable(TRUE);
  // The altitude profile screen draws altitudes into its tiles.
  if (gUnitChoice[0] != altitudeUnit && pgTiles != nullptr) {
    CSingleLock lock(&gTilesLock, TRUE);
    pgTiles->Invalidate(kAltitudeProfileScreen);
  }
  DisplayLinks().RedrawThumbs();
}

CDlgUnits2::CDlgUnits2() : CSettingsPage(&kUnits2Template) {
  m_alwaysHighlighted = {IDC_UNITS2_VARIATION, IDC_UNITS2_DEGREE};
}

void CDlgUnits2::InitPage() {
  const PageList altitude(*this, IDC_UNITS2_ALTITUDE);
  for (LPCWSTR name : {L"m", L"ft", L"FL"}) altitude.AddString(name);
  altitude.SetCurSel(VorAltitudePlace(gVorAltUnit));
  FillUnitList(*this, IDC_UNITS2_DISTANCE, 2, gVorDistUnit);
  FillUnitList(*this, IDC_UNITS2_SPEED, 4, gEtaSpeedUnit);
  m_variation = gMagVariation * kRadToDegF;
  ShowVariation();
}

void CDlgUnits2::ShowVariation() { SetDlgItemText(IDC_UNITS2_VARIATION, VariationText(m_variation)); }

BOOL CDlgUnits2::OnPageCommand(int id, int code) {
  if ((id != IDC_UNITS2_MINUS && id != IDC_UNITS2_PLUS) || code != BN_CLICKED) return FALSE;
  m_variation = StepVariation(m_variation, id == IDC_UNITS2_PLUS);
  ShowVariation();
  return TRUE;
}

void CDlgUnits2::Apply() {
  const int altitude = VorAltitudeUnitAt(Selection(*this, IDC_UNITS2_ALTITUDE));
  if (altitude >= 0) gVorAltUnit = altitude;
  const int distance = UnitAtPlace(2, Selection(*this, IDC_UNITS2_DISTANCE));
  if (distance >= 0) gVorDistUnit = distance;
  const int speed = UnitAtPlace(4, Selection(*this, IDC_UNITS2_SPEED));
  if (speed >= 0) gEtaSpeedUnit = speed;
  gMagVariation = float(m_variation / kRadToDeg);
  DisplayLinks().RedrawThumbs();
}
