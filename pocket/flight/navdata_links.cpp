#include "navdata_links.h"

#include <atomic>

#include "pocket/core/link_report.h"

namespace {

// Until the program installs its links: no map (every position on pixel 0, 0), no terrain,
// no altitude, no position, nothing to show.
class CUnwiredNavDataLinks final : public CNavDataLinks {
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

CUnwiredNavDataLinks gUnwired;
std::atomic<CNavDataLinks*> gLinks{nullptr};

}  // namespace

CNavDataLinks& NavDataLinks() { return InstalledLink(gLinks.load(), gUnwired, "CNavDataLinks"); }

void SetNavDataLinks(CNavDataLinks* links) { gLinks.store(links); }
