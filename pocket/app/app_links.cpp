#include "pocket/app/app_links.h"

#include "pocket/app/position_links.h"
#include "pocket/app/startup_links.h"
#include "pocket/app/task_links_app.h"
#include "pocket/flight/navdata_links.h"
#include "pocket/flight/opti_links.h"
#include "pocket/flight/task.h"
#include "pocket/infobox/thumb.h"
#include "pocket/infobox/thumb_type.h"
#include "pocket/map/display.h"
#include "pocket/position/flarm.h"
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

CThumb* Box(int thumbType) {
  return pgDisplay != nullptr ? pgDisplay->GetThumb(static_cast<ThumbType>(thumbType)) : nullptr;
}

// The optimisation thread's FLARM announcements and the boxes it publishes to. Called under
// gOptiLock: nothing here waits for another lock.
class CAppOptiLinks : public COptiLinks {
 public:
  void AnnounceFlarmTraffic() override {
    if (pgFlarm != nullptr) pgFlarm->AnnounceTraffic();
  }
  int BoxState(int thumbType) override {
    CThumb* box = Box(thumbType);
    return box != nullptr ? box->GetState() : 0;
  }
  void SetBoxState(int thumbType, int state) override {
    if (CThumb* box = Box(thumbType)) box->SetState(state);
  }
  void SetBoxValue(int thumbType, float value) override {
    if (CThumb* box = Box(thumbType)) box->SetValue(value);
  }
  void SetBoxInt(int thumbType, int value) override {
    if (CThumb* box = Box(thumbType)) box->SetInt(value);
  }
  void RefreshBox(int thumbType) override {
    if (CThumb* box = Box(thumbType)) box->Refresh();
  }
  int TaskTargetPoint() override {
    if (pgTasks == nullptr || pgTasks->tasks[pgTasks->iCurrent].count <= 0) return -1;
    return pgTasks->tasks[pgTasks->iCurrent].current;
  }
};

CAppOptiLinks gAppOptiLinks;

}  // namespace

void InstallApplicationLinks() {
  SetNavDataLinks(&gAppNavDataLinks);
  InstallPositionLinks();
  SetOptiLinks(&gAppOptiLinks);
  InstallTaskLinks();
}

void SetStartupCountWindow(void* window) { gAppNavDataLinks.m_startupWindow = window; }

void* StartupCountWindow() { return gAppNavDataLinks.m_startupWindow; }
