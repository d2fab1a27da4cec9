// Stand-ins for the layers above the waypoint and airspace stores. CNavDataLinksFake is the
// store's links for tests that do not care what lies above it: a plain equirectangular
// "map" of one pixel per km along the equator in every projection, no terrain, no altitude
// data, no position, no task editing, nothing to show. FakeLinks installs itself and adds an
// altitude source, terrain, the warning position, the task-editing state and the start-up
// counter.
#pragma once
#include <cmath>
#include <utility>
#include <vector>

#include "pocket/core/geodesy.h"
#include "pocket/core/number_helpers.h"
#include "pocket/flight/navdata_links.h"

class CNavDataLinksFake : public CNullNavDataLinks {
 public:
  MapPixel LatLonToPixel(int, double lat, double lon) override {
    return {float(lon * kPixelsPerRadian), float(lat * kPixelsPerRadian)};
  }
  void PixelToLatLon(int, double x, double y, double& lat, double& lon) override {
    lat = y / kPixelsPerRadian;
    lon = x / kPixelsPerRadian;
  }
  double PixelsPerRadianLon(int) override { return kPixelsPerRadian; }
  double PixelsPerKmX(int, double lat) override {
    const double c = std::cos(lat);
    return c > 1e-6 ? 1.0 / c : 1e6;
  }
  double PixelsPerKmY(int) override { return 1.0; }

 private:
  static constexpr double kPixelsPerRadian = kEarthRadiusKm;
};

namespace navtest {

inline double Deg(double degrees) { return degrees / kRadToDeg; }

class FakeLinks : public CNavDataLinksFake {
 public:
  FakeLinks() { SetNavDataLinks(this); }
  ~FakeLinks() override { SetNavDataLinks(nullptr); }

  bool AltitudeData(BOOL gps, float& a, float& p) override {
    askedGps = gps;
    if (!hasAltitude) return false;
    a = altitude;
    p = pressureAltitude;
    return true;
  }
  int TerrainElevation(double, double) override { return terrain; }
  bool WarningPosition(float& lat, float& lon) override {
    if (!hasPosition) return false;
    lat = positionLat;
    lon = positionLon;
    return true;
  }
  bool TaskEditing() override { return taskEditing; }
  void ShowStartupCount(int step, int count) override { counts.emplace_back(step, count); }
  void RefreshNearestAirspaceBox() override { ++refreshes; }

  // Same altitude on both scales (standard pressure).
  void SetAltitude(float metres) {
    hasAltitude = true;
    altitude = pressureAltitude = metres;
  }

  bool hasAltitude = false;
  BOOL askedGps = FALSE;
  float altitude = 0, pressureAltitude = 0;
  int terrain = kNoElevation;
  bool hasPosition = false;
  float positionLat = 0, positionLon = 0;
  bool taskEditing = false;
  int refreshes = 0;
  std::vector<std::pair<int, int>> counts;
};

}  // namespace navtest
