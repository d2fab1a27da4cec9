#include "pocket/dialogs/checklist_text.h"

#include <cfloat>
#include <cmath>

#include "pocket/core/global_tools.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/text_format.h"
#include "pocket/flight/polar.h"

namespace {

ChecklistSources gSources;

void ReplaceAll(CString& text, LPCWSTR what, const CString& with) {
  const int length = static_cast<int>(wcslen(what));
  for (int at = text.Find(what); at >= 0; at = text.Find(what, at + with.GetLength()))
    text = text.Left(at) + with + text.Mid(at + length);
}

int UnitIndex(int unit) { return unit >= 0 && unit < kUnitCount ? unit : 0; }

}  // namespace

CString ExpandChecklistItem(const CString& item, const ChecklistValues& v) {
  CString text = item;
  CString value;
  if (v.hasAltitude) {
    const int unit = UnitIndex(v.altitudeUnit);
    value.Format(L"%.0f %s", v.altitude * gUnitFactor[unit], gUnitName[unit]);
  } else {
    value = L"N/A";
  }
  ReplaceAll(text, L"%ALT%", value);
  ReplaceAll(text, L"%/%", L"\r\n");
  ReplaceAll(text, L"%//%", L"\r\n\r\n");
  // An unknown QNH is kept as the largest float; it reads "N/A" as an unknown altitude does.
  if (std::isfinite(v.qnh) && v.qnh < FLT_MAX)
    value.Format(L"%.1f hPa", v.qnh);
  else
    value = L"N/A";
  ReplaceAll(text, L"%QNH%", value);
  ReplaceAll(text, L"%POLAR%", v.polar);
  const int massUnit = UnitIndex(v.massUnit);
  value.Format(L"%.0f %s", v.mass * gUnitFactor[massUnit], gUnitName[massUnit]);
  ReplaceAll(text, L"%MASS%", value);
  value.Format(L"%d %%", v.bugs);
  ReplaceAll(text, L"%BUGS%", value);
  if (v.english)
    value.Format(L"%02d-%02d-%d", v.now.wMonth, v.now.wDay, v.now.wYear);
  else
    value.Format(L"%02d.%02d.%d", v.now.wDay, v.now.wMonth, v.now.wYear);
  ReplaceAll(text, L"%DATE%", value);
  if (v.english)
    // Noon reads "12:00 p.m." rather than "00:00".
    value.Format(L"%02d:%02d %s", v.now.wHour == 12 ? 12 : v.now.wHour % 12, v.now.wMinute,
                 v.now.wHour < 12 ? L"a.m." : L"p.m.");
  else
    value.Format(L"%02d:%02d", v.now.wHour, v.now.wMinute);
  ReplaceAll(text, L"%TIME%", value);
  return text;
}

void SetChecklistSources(ChecklistSources sources) { gSources = std::move(sources); }

ChecklistValues CurrentChecklistValues() {
  ChecklistValues v;
  if (gSources.altitude) v.hasAltitude = gSources.altitude(v.altitude);
  if (gSources.qnh) v.qnh = gSources.qnh();
  // The polar object holds what the glider flies with now; the settings variables are
  // only the settings file's copy of it.
  v.polar = pgPolar != nullptr ? pgPolar->GetIniText(TRUE) : sgPolarName;
  v.mass = pgPolar != nullptr ? pgPolar->fTakeOffMass : fgTakeOffMass;
  v.bugs = pgPolar != nullptr ? pgPolar->iBugs : igBugs;
  v.altitudeUnit = gUnitChoice[0];
  v.massUnit = gUnitChoice[5];
  v.english = gLanguageName == L"English";
  GetLocalTime(&v.now);
  return v;
}
