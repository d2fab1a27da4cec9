#include "pocket/app/app_links.h"

#include <cfloat>
#include <cmath>

#include "pocket/app/app_view_links.h"
#include "pocket/app/flight_links.h"
#include "pocket/app/polar_settings_link.h"
#include "pocket/app/position_links.h"
#include "pocket/app/startup_links.h"
#include "pocket/app/target_point.h"
#include "pocket/app/task_links_app.h"
#include "pocket/core/geodesy.h"
#include "pocket/core/settings_vars.h"
#include "pocket/flight/navdata_links.h"
#include "pocket/flight/opti_links.h"
#include "pocket/flight/task.h"
#include "pocket/infobox/info_box_links.h"
#include "pocket/infobox/thumb.h"
#include "pocket/infobox/thumb_type.h"
#include "pocket/map/alt_radar.h"
#include "pocket/map/display.h"
#include "pocket/map/projections.h"
#include "pocket/position/fixes.h"
#include "pocket/position/flarm.h"
#include "pocket/position/thread_pos.h"

namespace {

// The centre pixel of the 240 x 320 screen, where the airspace test mode checks.
constexpr int kScreenCentreX = 120;
constexpr int kScreenCentreY = 160;
constexpr int kNearestAirspaceBoxRedraw = -2;

CThumb* Box(int thumbType) {
  return pgDisplay != nullptr ? pgDisplay->GetThumb(static_cast<ThumbType>(thumbType)) : nullptr;
}

// Map projections, terrain, the newest fix and the display for the waypoint and airspace
// stores and the airspace warnings.
class CAppNavDataLinks final : public CNavDataLinks {
 public:
  MapPixel LatLonToPixel(int projection, double lat, double lon) override {
    MapPixel pixel{};
    gProjections.LatLonToPixel(projection, lat, lon, pixel.x, pixel.y);
    return pixel;
  }
  void PixelToLatLon(int projection, double x, double y, double& lat, double& lon) override {
    gProjections.PixelToLatLon(projection, static_cast<float>(x), static_cast<float>(y), lat, lon);
  }
  double PixelsPerRadianLon(int projection) override { return std::fabs(gProjections.Get(projection).dScaleX); }
  // A degree of longitude shrinks with the cosine of the latitude; the map's pixels do not.
  double PixelsPerKmX(int projection, double lat) override {
    const double c = std::cos(lat);
    return PixelsPerRadianLon(projection) / kEarthRadiusKm / (c > 1e-6 ? c : 1e-6);
  }
  double PixelsPerKmY(int projection) override { return std::fabs(gProjections.Get(projection).dScaleY) / kEarthRadiusKm; }
  int TerrainElevation(double lat, double lon) override {
    return pgAltRadar != nullptr ? pgAltRadar->GetElevation(lat, lon) : kNoElevation;
  }
  void ShowStartupCount(int step, int count) override {
    if (m_startupWindow != nullptr) SetStartupCount(m_startupWindow, step, count);
  }
  // The vertical relation needs the altitude kind the pilot chose to be valid in the
  // position record; then the QNH altitude and the standard-pressure altitude of the fix.
  bool AltitudeData(BOOL gpsAltitude, float& altitude, float& pressureAltitude) override {
    if (pgThreadPos == nullptr || gFixes.iLastFix < 0) return false;
    const auto& record = pgThreadPos->Record();
    if (!(gpsAltitude ? record.gpsAltitudeValid : record.baroAltitudeValid)) return false;
    altitude = gFixes.GetAltitude(0, -1, TRUE);
    pressureAltitude = gFixes.GetAltitude(3, -1, TRUE);
    return altitude != -FLT_MAX && pressureAltitude != -FLT_MAX;
  }
  bool WarningPosition(float& lat, float& lon) override {
    if (bogAirspaceTest && pgDisplay != nullptr) {
      const int screen = ScreenIndex();
      const int level = pgDisplay->aiZoomLevel[screen];
      const double factor = GetZoomFactor(0, level);
      if (factor <= 0) return false;
      const double x = (pgDisplay->adOriginX[screen] + kScreenCentreX) / factor;
      const double y = (pgDisplay->adOriginY[screen] - kScreenCentreY) / factor;
      gProjections.PixelToLatLonF(level, static_cast<float>(x), static_cast<float>(y), lat, lon);
      return true;
    }
    double fixLat = 0, fixLon = 0;
    if (!gFixes.NewestPosition(fixLat, fixLon)) return false;
    lat = static_cast<float>(fixLat);
    lon = static_cast<float>(fixLon);
    return true;
  }
  bool TaskEditing() override { return pgDisplay != nullptr && pgDisplay->cTaskEditMode != 0; }
  void RefreshNearestAirspaceBox() override {
    CThumb* box = Box(ThumbNearestAS);
    if (box == nullptr) return;
    if (box->GetState() != -1) box->SetState(kNearestAirspaceBoxRedraw);
    box->Refresh();
  }
  void* m_startupWindow = nullptr;
};

CAppNavDataLinks gAppNavDataLinks;

// The optimisation thread's FLARM announcements, the boxes it publishes to and the task
// checker's "WP next". Called under gOptiLock (AnnounceFlarmTraffic excepted): nothing here
// waits for another lock.
class CAppOptiLinks final : public COptiLinks {
 public:
  // Only when a PFLAU asked for it, which it does only with the FLARM audio setting on.
  void AnnounceFlarmTraffic() override {
    if (!bogFlarmAnnounce) return;
    bogFlarmAnnounce = FALSE;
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
    if (pgTasks == nullptr || !CTasks::Valid(pgTasks->iCurrent) || pgTasks->tasks[pgTasks->iCurrent].count <= 0)
      return -1;
    return pgTasks->tasks[pgTasks->iCurrent].current;
  }
  // The task checker holds gOptiLock already; the step itself takes no lock.
  void WpNext() override { StepTargetPointHeld(+1); }
};

CAppOptiLinks gAppOptiLinks;

}  // namespace

void InstallApplicationLinks() {
  InstallPolarSettingsLink();
  InstallInfoBoxLinks();
  SetNavDataLinks(&gAppNavDataLinks);
  SetOptiLinks(&gAppOptiLinks);
  InstallFlightLinks();
  InstallPositionLinks();
  InstallTaskLinks();
  InstallViewLinks();
}

void ConnectFlightObjects() {
  ConnectWindStores();
}

void SetStartupCountWindow(void* window) { gAppNavDataLinks.m_startupWindow = window; }

void* StartupCountWindow() { return gAppNavDataLinks.m_startupWindow; }
