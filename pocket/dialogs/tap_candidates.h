// What lies under a short tap on the map, apart from the dialog that lists it: the shown
// airspaces that contain the tapped position (the first ten in store order, then highest
// floor first), and the tapped point followed by the nine nearest waypoints within 30
// pixels of it.
#pragma once
#include <cstdint>
#include <vector>

#include "base/wintypes.h"

class CAirspace;
class CWatchedAirspaces;
class CWaypoint;

inline constexpr int kTapMaxAirspaces = 10;
inline constexpr int kTapMaxEntries = 10;  // the tapped point and nine waypoints
inline constexpr float kTapBoxPixels = 30;

struct TapWaypoint {
  int waypoint;  // -1: the tapped point itself
  float km;
};

struct TapCandidates {
  std::vector<int> airspaces;
  std::vector<TapWaypoint> waypoints;
};

struct TapPosition {
  int projection;
  float mapX, mapY;  // map pixels of the projection
  float lat, lon;    // radians
};

TapCandidates FindTapCandidates(const CAirspace& airspaces, CWatchedAirspaces* watched, const CWaypoint& waypoints,
                                const TapPosition& tap, uint16_t classMask, BOOL showAll);
