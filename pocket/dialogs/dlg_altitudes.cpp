#include "pocket/dialogs/dlg_altitudes.h"

#include <cfloat>

#include "pocket/core/atmosphere.h"
#include "pocket/core/checklist.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/data_folders.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/number_helpers.h"
#include "pocket/core/settings_names.h"
#include "pocket/core/text_format.h"
#include "pocket/dialogs/dlg_flight_computer.h"
#include "pocket/dialogs/settings_ids.h"
#include "pocket/dialogs/settings_layout.h"
#include "pocket/flight/polar.h"
#include "pocket/infobox/thumb.h"
#include "pocket/infobox/thumb_type.h"
#include "pocket/map/alt_radar.h"
#include "pocket/map/display.h"
#include "pocket/position/fixes.h"

using namespace settings_layout;

namespace {

constexpr int kUnitMetres = 5;
constexpr int kNoTerrain = -32768;
constexpr int kGearArmFixes = 52;
constexpr float kGearRearmMargin = 100;

DialogItemTemplate Value(int id, short x, short y, short w) { return {WC_STATIC, L"", id, kValue, x, y, w, 10}; }

const DialogTemplate kAltitudesTemplate{
    kPage, 0, 0, 86, 110, L"Altitudes",
    {
        FieldLabel(L"barom.", IDC_ALT_BARO_LABEL, 4, 3, 30), Value(IDC_ALT_BARO, 36, 3, 46),
        FieldLabel(L"GPS", IDC_ALT_GPS_LABEL, 4, 14, 30), Value(IDC_ALT_GPS, 36, 14, 46),
        FieldLabel(L"QNH", IDC_ALT_QNH_LABEL, 4, 25, 30), Value(IDC_ALT_QNH, 36, 25, 46),
        Check(L"for final", IDC_ALT_FOR_FINAL, 4, 37, 46),
        Check(L"for AS Dists", IDC_ALT_FOR_AIRSPACE, 4, 47, 46),
        Push(L"Update", IDC_ALT_UPDATE, 52, 39, 32, 14),
        FieldLabel(L"Safety", IDC_ALT_SAFETY_LABEL, 4, 59, 30), Value(IDC_ALT_SAFETY, 36, 59, 46),
        FieldLabel(L"Yellow", IDC_ALT_YELLOW_LABEL, 4, 70, 30), Value(IDC_ALT_YELLOW, 36, 70, 46),
        StepPush(0), StepPush(1), StepPush(2), StepPush(3),
        EscButton(), PageButton(L"1/2 >>>"), OkButton(),
    }};

const DialogTemplate kAltitudes2Template{
    kPage, 0, 0, 86, 110, L"Altitudes",
    {
        Check(L"Check gear down", IDC_ALT2_GEAR, 2, 2, 82),
        Label(L"below", IDC_ALT2_BELOW, 10, 14, 22),
        FieldLabel(L"AGL", IDC_ALT2_AGL_LABEL, 66, 14, 18), Value(IDC_ALT2_AGL, 32, 14, 32),
        Check(L"with Checklist", IDC_ALT2_WITH_CHECKLIST, 10, 25, 74),
        DropList(IDC_ALT2_CHECKLIST, 10, 36, 74, 60, CBS_SORT),
        Label(L"ATTENTION: The advice will only be issued if terrain data is available at the landing site.",
              IDC_ALT2_ATTENTION, 2, 50, 82, 20),
        FieldLabel(L"Geoid corr.", IDC_ALT2_GEOID_LABEL, 2, 70, 36), Value(IDC_ALT2_GEOID, 38, 70, 22),
        Push(L"0m GND", IDC_ALT2_GROUND, 62, 68, 22, 11),
        StepPush(0), StepPush(1), StepPush(2), StepPush(3),
        EscButton(), PageButton(L"2/2 >>>"), OkButton(),
    }};

float AltitudeFactor() { return float(gUnitFactor[gUnitChoice[0]]); }
float ArrivalFactor() { return float(gUnitFactor[gUnitChoice[1]]); }

CString WithUnit(float value, int unit) {
  CString text;
  text.Format(L"%.0f %s", value, gUnitName[unit]);
  return text;
}

}  // namespace

CDlgAltitudes::CDlgAltitudes() : CSettingsPage(&kAltitudesTemplate) { m_pauseOnNext = true; }

void CDlgAltitudes::InitPage() {
  m_qnhKnown = gFixes.fQnh != FLT_MAX;
  m_values.altitudeFactor = AltitudeFactor();
  m_values.arrivalFactor = ArrivalFactor();
  AddField(IDC_ALT_BARO, IDC_ALT_BARO_LABEL, 0);
  AddField(IDC_ALT_GPS, IDC_ALT_GPS_LABEL, 0);
  AddField(IDC_ALT_SAFETY, IDC_ALT_SAFETY_LABEL,
           (pgPolar != nullptr ? pgPolar->fSafetyAltitude : fgSafetyAltitude) * m_values.arrivalFactor);
  AddField(IDC_ALT_QNH, IDC_ALT_QNH_LABEL, m_qnhKnown ? gFixes.fQnh : 1013.2f);
  AddField(IDC_ALT_YELLOW, IDC_ALT_YELLOW_LABEL, gAirspaceYellowHeight * m_values.arrivalFactor);
  for (int i = 0; i < kAltitudeFields; ++i) m_values.field[i] = FieldValue(i);
  Update();

  const bool baro = m_values.hasPressure;
  EnableControl(IDC_ALT_BARO, baro);
  EnableControl(IDC_ALT_BARO_LABEL, baro);
  EnableControl(IDC_ALT_GPS_LABEL, m_hasGps);
  EnableControl(IDC_ALT_GPS, false);
  EnableControl(IDC_ALT_QNH, m_qnhKnown);
  EnableControl(IDC_ALT_QNH_LABEL, m_qnhKnown);
  EnableControl(IDC_ALT_FOR_FINAL, baro && m_hasGps);
  EnableControl(IDC_ALT_FOR_AIRSPACE, m_hasGps);
  CheckDlgButton(IDC_ALT_FOR_FINAL, bogBaroAltForFinal ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(IDC_ALT_FOR_AIRSPACE, gUseGpsForAirspace ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgAltitudes::Update() {
  const float pressure = gFixes.GetAltitude(1, -1, FALSE);
  const float gps = gFixes.GetAltitude(2, -1, FALSE);
  m_values.hasPressure = pressure != -FLT_MAX && gFixes.DeliversPressureAltitude();
  m_hasGps = gps != -FLT_MAX && gFixes.DeliversGpsAltitude();
  m_values.pressureAltitude = m_values.hasPressure ? pressure : 0;
  m_gpsAltitude = m_hasGps ? gps + gGeoidCorrection : 0;
  if (m_values.hasPressure) {
    m_values.field[kFieldBaro] =
        (m_values.pressureAltitude - PressureToAltitude(m_values.field[kFieldQnh])) * m_values.altitudeFactor;
    RoundDecimalsInPlaceF(m_values.field[kFieldBaro], 0);
  }
  m_values.field[kFieldGps] = m_gpsAltitude * m_values.altitudeFactor;
  CopyToFields();
  ShowFieldText(kFieldBaro);
  ShowFieldText(kFieldGps);
}

void CDlgAltitudes::CopyToFields() {
  for (int i = 0; i < kAltitudeFields; ++i) SetFieldValue(i, m_values.field[i]);
}

BOOL CDlgAltitudes::OnPageCommand(int id, int code) {
  if (id != IDC_ALT_UPDATE || code != BN_CLICKED) return FALSE;
  Update();
  return TRUE;
}

float CDlgAltitudes::StepOf(int field, int button, int count) {
  return AltitudeStep(field, button, count, m_values.field[field]);
}

void CDlgAltitudes::StepField(int field, float step) {
  StepAltitudeField(m_values, field, step);
  CopyToFields();
  if (field == kFieldBaro) ShowFieldText(kFieldQnh);
  if (field == kFieldQnh) ShowFieldText(kFieldBaro);
}

CString CDlgAltitudes::FieldText(int field) const {
  const float v = m_values.field[field];
  switch (field) {
    case kFieldBaro: return m_values.hasPressure ? WithUnit(v, gUnitChoice[0]) : CString(L"N/A");
    case kFieldGps: return m_hasGps ? WithUnit(v, gUnitChoice[0]) : CString(L"N/A");
    case kFieldQnh: {
      if (!m_qnhKnown) return L"N/A";
      CString text;
      text.Format(L"%.1f hPa", v);
      return text;
    }
    default: return WithUnit(v, gUnitChoice[1]);
  }
}

void CDlgAltitudes::Apply() {
  if (m_qnhKnown) gFixes.fQnh = m_values.field[kFieldQnh];
  const float safety = m_values.field[kFieldSafety] / m_values.arrivalFactor;
  fgSafetyAltitude = safety;
  if (pgPolar != nullptr) pgPolar->fSafetyAltitude = safety;
  gAirspaceYellowHeight = m_values.field[kFieldYellow] / m_values.arrivalFactor;
  const bool gpsForFinal = IsDlgButtonChecked(IDC_ALT_FOR_FINAL) == BST_CHECKED;
  bogBaroAltForFinal = !gpsForFinal;
  CThumb* altitude = pgDisplay != nullptr ? pgDisplay->GetThumb(ThumbAlt) : nullptr;
  if (altitude != nullptr) altitude->SetTitle(gpsForFinal ? L"GPS" : L"barom.");
  const BOOL gpsForAirspace = IsDlgButtonChecked(IDC_ALT_FOR_AIRSPACE) == BST_CHECKED;
  if (gpsForAirspace != gUseGpsForAirspace) {
    gUseGpsForAirspace =
        gpsForAirspace &&
        CoreMessageBox(L"Are you really sure you want to use GPS altitude for calculating vertical airspace "
                       L"distances?\r\n\r\nWARNING: In principle GPS altitude is NOT suitable for distance "
                       L"calculations.",
                       kMbYesNo) == kIdYes;
  }
  if (pgDisplay != nullptr)
    for (ThumbType type : {ThumbAlt, ThumbAltRadar, ThumbAltBaro, ThumbAltGPS})
      if (CThumb* box = pgDisplay->GetThumb(type)) box->Refresh();
}

CDlgAltitudes2::CDlgAltitudes2() : CSettingsPage(&kAltitudes2Template) { m_pauseOnNext = true; }

bool CDlgAltitudes2::Metres() const { return gUnitChoice[0] == kUnitMetres; }

void CDlgAltitudes2::InitPage() {
  AddField(IDC_ALT2_AGL, IDC_ALT2_AGL_LABEL, gGearCheckHeight * AltitudeFactor());
  AddField(IDC_ALT2_GEOID, IDC_ALT2_GEOID_LABEL, gGeoidCorrection * AltitudeFactor());
  CheckDlgButton(IDC_ALT2_GEAR, gGearCheck ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_ALT2_WITH_CHECKLIST, gGearCheckWithChecklist ? BST_CHECKED : BST_UNCHECKED);
  const PageList checklists(*this, IDC_ALT2_CHECKLIST);
  FillChecklistList(checklists);
  checklists.SelectData(igChecklistGearDown);
  if (CWnd* attention = GetDlgItem(IDC_ALT2_ATTENTION); attention != nullptr && gMenuFonts[0].GetSafeHandle() != nullptr)
    attention->SetFont(&gMenuFonts[0]);  // the 12-pixel button font: the whole advice fits
  UpdateEnabling();
}

bool CDlgAltitudes2::TerrainUnderLatestFix(float& metres) {
  const int last = gFixes.iLastFix;
  if (last < 0 || pgAltRadar == nullptr) return false;
  const int16_t height = pgAltRadar->GetElevation(float(gFixes.dLat[last]), float(gFixes.dLon[last]));
  if (height == kNoTerrain) return false;
  metres = height;
  return true;
}

void CDlgAltitudes2::UpdateEnabling() {
  const bool gear = IsDlgButtonChecked(IDC_ALT2_GEAR) == BST_CHECKED;
  const bool withList = IsDlgButtonChecked(IDC_ALT2_WITH_CHECKLIST) == BST_CHECKED;
  EnableControl(IDC_ALT2_AGL, gear);
  EnableControl(IDC_ALT2_AGL_LABEL, gear);
  EnableControl(IDC_ALT2_WITH_CHECKLIST, gear);
  EnableControl(IDC_ALT2_CHECKLIST, gear && withList);
  const bool gps = gFixes.iLastFix >= 0 && gFixes.DeliversGpsAltitude();
  EnableControl(IDC_ALT2_GEOID, gps);
  EnableControl(IDC_ALT2_GEOID_LABEL, gps);
  float terrain = 0;
  EnableControl(IDC_ALT2_GROUND, TerrainUnderLatestFix(terrain));
}

BOOL CDlgAltitudes2::OnPageCommand(int id, int code) {
  if (code != BN_CLICKED) return FALSE;
  if (id == IDC_ALT2_GEAR || id == IDC_ALT2_WITH_CHECKLIST) {
    UpdateEnabling();
    return TRUE;
  }
  if (id != IDC_ALT2_GROUND) return FALSE;
  float terrain = 0;
  if (!TerrainUnderLatestFix(terrain)) return TRUE;
  ChangeSelection(1);
  const float gps = gFixes.GetAltitude(2, -1, FALSE);
  float value = gps != -FLT_MAX ? (terrain - gps) * AltitudeFactor() : 0;
  StepAltitude2Field(value, 1, 0, Metres());
  SetFieldValue(1, value);
  ShowFieldTexts();
  UpdateEnabling();
  return TRUE;
}

float CDlgAltitudes2::StepOf(int field, int button, int count) { return Altitude2Step(field, button, count); }

void CDlgAltitudes2::StepField(int field, float step) {
  float value = FieldValue(field);
  StepAltitude2Field(value, field, step, Metres());
  SetFieldValue(field, value);
}

CString CDlgAltitudes2::FieldText(int field) const { return WithUnit(FieldValue(field), gUnitChoice[0]); }

void CDlgAltitudes2::Apply() {
  gGearCheck = IsDlgButtonChecked(IDC_ALT2_GEAR) == BST_CHECKED;
  gGearCheckHeight = FieldValue(0) / AltitudeFactor();
  gFixes.bGearArmed = 0;
  const int last = gFixes.iLastFix;
  if (gGearCheck && CheckTerrainData() && last + 1 >= kGearArmFixes && gFixes.shAltTerrain[last] != kNoTerrain) {
    const float above = gFixes.GetAltitude(4, last, TRUE) - gFixes.shAltTerrain[last];
    gFixes.bGearArmed = above > gGearCheckHeight + kGearRearmMargin ? 1 : 0;
  }
  gGearCheckWithChecklist = IsDlgButtonChecked(IDC_ALT2_WITH_CHECKLIST) == BST_CHECKED;
  igChecklistGearDown = PageList(*this, IDC_ALT2_CHECKLIST).SelectedData(-2);
  gGeoidCorrection = FieldValue(1) / AltitudeFactor();
}
