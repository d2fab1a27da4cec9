// What the waypoint and airspace stores and the airspace warnings need from the layers
// above them: the map projections, the terrain, the fix store, the display and the
// start-up window. The program installs its implementation at start-up with
// SetNavDataLinks; a use before that is reported (link_report.h) and answers "nothing
// there". Tests install fakes (pocket/flight/tests/flight_link_fakes.h).
#pragma once

#include "pocket/core/none_markers.h"
#include "base/wintypes.h"

inline constexpr int kProjectionCount = 4;

struct MapPixel {
  float x;
  float y;
};

class CNavDataLinks {
 public:
  virtual ~CNavDataLinks() = default;

  // Map pixel of a position (radians) in projection 0..3; x grows east, y north.
  virtual MapPixel LatLonToPixel(int projection, double lat, double lon) = 0;
  virtual void PixelToLatLon(int projection, double x, double y, double& lat, double& lon) = 0;
  // Scale of a projection: pixels per radian of longitude, horizontal pixels per km at a
  // latitude (the map's width in pixels over its great-circle width there), vertical
  // pixels per km.
  virtual double PixelsPerRadianLon(int projection) = 0;
  virtual double PixelsPerKmX(int projection, double lat) = 0;
  virtual double PixelsPerKmY(int projection) = 0;

  // Terrain elevation in metres at a position; kNoElevation without terrain data.
  virtual int TerrainElevation(double lat, double lon) = 0;

  // The start-up window's counter line of one loading step (0 airports, 1 turnpoints,
  // 2 airspaces).
  virtual void ShowStartupCount(int step, int count) = 0;

  // The newest fix's altitudes for the vertical airspace relation: false when the fix has
  // no valid altitude of the kind asked for (GPS when gpsAltitude, else barometric).
  // altitude is on the QNH scale, pressureAltitude on the standard-pressure scale (m).
  virtual bool AltitudeData(BOOL gpsAltitude, float& altitude, float& pressureAltitude) = 0;

  // The position of the per-fix airspace check (the newest fix, or the map centre in the
  // airspace test mode); false when there is none.
  virtual bool WarningPosition(float& lat, float& lon) = 0;

  // TRUE while the map edits a task (the alarm dialog is then not requested).
  virtual bool TaskEditing() = 0;

  // Marks the nearest-airspace info box for a new value and redraws it.
  virtual void RefreshNearestAirspaceBox() = 0;
};

// No map (every position on pixel 0, 0), no terrain, no altitude, no position, nothing to
// show. What an accessor hands out when nothing is installed, and the base of test fakes.
class CNullNavDataLinks : public CNavDataLinks {
 public:
  MapPixel LatLonToPixel(int, double, double) override { return {0, 0}; }
  void PixelToLatLon(int, double, double, double& lat, double& lon) override { lat = lon = 0; }
  double PixelsPerRadianLon(int) override { return 0; }
  double PixelsPerKmX(int, double) override { return 0; }
  double PixelsPerKmY(int) override { return 0; }
  int TerrainElevation(double, double) override { return kNoElevation; }
  void ShowStartupCount(int, int) override {}
  bool AltitudeData(BOOL, float&, float&) override { return false; }
  bool WarningPosition(float&, float&) override { return false; }
  bool TaskEditing() override { return false; }
  void RefreshNearestAirspaceBox() override {}
};

// The installed links (a reported stand-in when none is installed).
CNavDataLinks& NavDataLinks();
// Installs links; nullptr uninstalls them. The object must outlive its use.
void SetNavDataLinks(CNavDataLinks* links);
