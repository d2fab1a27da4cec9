#include "pocket/app/app_links.h"

#include "pocket/app/startup_links.h"
#include "pocket/flight/navdata_links.h"
#include "pocket/map/alt_radar.h"
#include "pocket/map/projections.h"

namespace {

// Map projections, terrain and the start-up counters for the waypoint and airspace stores.
class CAppNavDataLinks : public CNavDataLinks {
 public:
  MapPixel LatLonToPixel(int projection, double lat, double lon) override {
    MapPixel pixel{};
    gProjections.LatLonToPixel(projection, lat, lon, pixel.x, pixel.y);
    return pixel;
  }
  void PixelToLatLon(int projection, double x, double y, double& lat, double& lon) override {
    gProjections.PixelToLatLon(projection, static_cast<float>(x), static_cast<float>(y), lat, lon);
  }
  int TerrainElevation(double lat, double lon) override {
    return pgAltRadar != nullptr ? pgAltRadar->GetElevation(lat, lon) : kNoElevation;
  }
  void ShowStartupCount(int step, int count) override {
    if (m_startupWindow != nullptr) SetStartupCount(m_startupWindow, step, count);
  }
  void* m_startupWindow = nullptr;
};

CAppNavDataLinks gAppNavDataLinks;

}  // namespace

void InstallApplicationLinks() { SetNavDataLinks(&gAppNavDataLinks); }

void SetStartupCountWindow(void* window) { gAppNavDataLinks.m_startupWindow = window; }
