// The projections of every zoom level and of the terrain: index 0..3 the level files,
// 4..7 the same object as 3 (those levels magnify the level-3 file), 8 the terrain file.
// Everything that places something on the map converts through the one gProjections.
#pragma once
#include "projection.h"

inline constexpr int kProjectionSlots = 9;
inline constexpr int kTerrainProjection = 8;

class CProjections {
 public:
  CProjections();
  ~CProjections();
  CProjections(const CProjections&) = delete;
  CProjections& operator=(const CProjections&) = delete;

  // Builds every projection from its file's header (map screen 0's files, then the
  // terrain file). A level without a usable file gets the default area and, on map
  // screen 0, the zoom factor 0.125, 0.25, 0.5 or 1.0 for levels 0..3.
  //
  // With `reproject` (a map file was exchanged), the map positions stored with airspaces,
  // fixes, task points and waypoints are computed again, the tiles of both map screens
  // are freed and the display anchors the track line anew.
  void Load(BOOL reproject);

  // i is 0..8.
  CProjection& Get(int i) { return *apProjection[i]; }
  const CProjection& Get(int i) const { return *apProjection[i]; }

  void LatLonToPixel(int i, double lat, double lon, float& x, float& y) const {
    apProjection[i]->LatLonToPixel(lat, lon, x, y);
  }
  void PixelToLatLon(int i, float x, float y, double& lat, double& lon) const {
    apProjection[i]->PixelToLatLon(x, y, lat, lon);
  }
  void PixelToLatLonF(int i, float x, float y, float& lat, float& lon) const {
    apProjection[i]->PixelToLatLonF(x, y, lat, lon);
  }

 private:
  void ReprojectMapPositions();

  CProjection* apProjection[kProjectionSlots] = {};
};

extern CProjections gProjections;

// The zoom factor (screen pixels per file pixel) of a map screen's zoom row.
double GetZoomFactor(int screen, int level);
void SetZoomFactor(int screen, int level, double factor);
