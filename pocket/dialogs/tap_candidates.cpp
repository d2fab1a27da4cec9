#include "pocket/dialogs/tap_candidates.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "pocket/core/geodesy.h"
#include "pocket/flight/airspace_store.h"
#include "pocket/flight/airspace_warnings.h"
#include "pocket/flight/waypoint_store.h"

namespace {

bool Inside(const CAirspace& store, CWatchedAirspaces* watched, int index, float lat, float lon) {
  if (watched != nullptr) return watched->RelateScratch(index, lat, lon) == 1;
  SAirspaceWatch slot{};
  slot.Assign(index);
  return store.RelatePosition(slot, lat, lon) == 1;
}

}  // namespace

TapCandidates FindTapCandidates(const CAirspace& store, CWatchedAirspaces* watched, const CWaypoint& waypoints,
                                const TapPosition& tap, uint16_t mask, BOOL showAll) {
  TapCandidates c;
  for (int i = 0; i <= store.GetLastIndex() && int(c.airspaces.size()) < kTapMaxAirspaces; ++i) {
    const SAirspace& a = store[i];
    if (!showAll && !(gAirspaceClasses[a.cls & 0x0f].bit & mask)) continue;
    if (!store.IsInBoundingBox(i, tap.projection, tap.mapX, tap.mapY)) continue;
    if (Inside(store, watched, i, tap.lat, tap.lon)) c.airspaces.push_back(i);
  }
  // Flight levels are stored negative: magnitudes compare heights.
  std::stable_sort(c.airspaces.begin(), c.airspaces.end(), [&](int x, int y) {
    const float fx = std::fabs(store[x].floor), fy = std::fabs(store[y].floor);
    if (fx != fy) return fx > fy;
    return std::fabs(store[x].ceiling) > std::fabs(store[y].ceiling);
  });

  c.waypoints.push_back(TapWaypoint{-1, 0});
  for (int i = 0; i < waypoints.GetCount(); ++i) {
    const MapPixel& p = waypoints[i].projected[tap.projection];
    if (std::fabs(p.x - tap.mapX) > kTapBoxPixels || std::fabs(p.y - tap.mapY) > kTapBoxPixels) continue;
    const float km = float(GreatCircleDistance(tap.lat, tap.lon, waypoints[i].latitude, waypoints[i].longitude));
    if (int(c.waypoints.size()) < kTapMaxEntries)
      c.waypoints.push_back(TapWaypoint{i, km});
    else if (km < c.waypoints.back().km)
      c.waypoints.back() = TapWaypoint{i, km};
    else
      continue;
    // The tapped point (distance 0) stays first.
    std::stable_sort(c.waypoints.begin(), c.waypoints.end(),
                     [](const TapWaypoint& a, const TapWaypoint& b) { return a.km < b.km; });
  }
  return c;
}
