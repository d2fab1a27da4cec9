#include "pocket/dialogs/best_glides_rows.h"

#include <algorithm>
#include <cmath>

#include "pocket/core/geodesy.h"
#include "pocket/core/number_helpers.h"
#include "pocket/flight/polar.h"
#include "pocket/flight/waypoint_store.h"

int igBestGlideSort = 0;

CString CorrectionText(float correction, const CString& name) {
  const int degrees = static_cast<int>(std::fabs(correction) * kRadToDegF);
  const wchar_t* mark = degrees == 0 ? L"||" : correction < 0 ? L"<" : L">";
  CString text;
  text.Format(L"%03d %s ", degrees, mark);
  text += name;  // a name is text, never a format
  return text.Left(99);
}

std::vector<BestGlideRow> BuildBestGlideRows(const CPolar& polar, const CWaypoint& store, float lat, float lon,
                                             float referenceCourse, int lowestArrival, const BestGlideUnits& u) {
  std::vector<BestGlideRow> rows;
  for (int e = 0; e < CPolar::kReachable; ++e) {
    const SReachable& r = polar.aReachable[e];
    if (r.iWaypoint < 0 || r.iWaypoint >= store.GetCount() || r.fArrival < float(lowestArrival)) continue;
    const SWaypoint& w = store[r.iWaypoint];
    if (w.kind != kWaypointAirport && w.kind != kWaypointLandingField) continue;
    BestGlideRow row;
    row.entry = e;
    row.waypoint = r.iWaypoint;
    row.kind = w.kind;
    row.arrival = float((r.fArrival - polar.fSafetyAltitude) * u.arrival);
    const float course = GreatCircleCourseF(lat, lon, w.latitude, w.longitude);
    row.texts[0] = CorrectionText(AngleDiff(referenceCourse, course), w.name);
    row.texts[1].Format(L"%.0f", row.arrival);
    if (w.frequency != 0)
      row.texts[2].Format(L"%.3f", 100.0 + w.frequency / 1000.0);
    else
      row.texts[2] = L"---";
    row.texts[3].Format(L"%.1f", GreatCircleDistance(lat, lon, w.latitude, w.longitude) * u.distance);
    row.texts[4].Format(L"%03d", static_cast<int>(course * kRadToDegF));
    if (w.elevation == kNoElevation)
      row.texts[5] = L"---";
    else
      row.texts[5].Format(L"%d", static_cast<int>(w.elevation * u.altitude));
    rows.push_back(std::move(row));
  }
  return rows;
}

void SortBestGlideRows(std::vector<BestGlideRow>& rows, int& key) {
  if (key == 0) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const BestGlideRow& a, const BestGlideRow& b) { return a.texts[0].CompareNoCase(b.texts[0]) < 0; });
  } else if (key == 1) {
    std::stable_sort(rows.begin(), rows.end(), [](const BestGlideRow& a, const BestGlideRow& b) { return a.arrival > b.arrival; });
  } else {
    key = 0;
  }
}
