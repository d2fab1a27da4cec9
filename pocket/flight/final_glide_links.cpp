#include "final_glide_links.h"

#include "pocket/core/link_report.h"
#include "task.h"

bool RouteOfTask(int task, SGlideRoute& route) {
  if (!pgTasks || !CTasks::Valid(task)) return false;
  const STask& t = pgTasks->tasks[task];
  route.count = t.count < 0 ? 0 : (t.count > SGlideRoute::kMaxPoints ? SGlideRoute::kMaxPoints : t.count);
  route.current = t.current;
  for (int i = 0; i < route.count; ++i) {
    route.lat[i] = t.points[i].waypoint.latitude;
    route.lon[i] = t.points[i].waypoint.longitude;
    route.elevation[i] = t.points[i].waypoint.elevation;
    route.distanceToFinish[i] = i == route.count - 1 ? 0 : t.distanceToFinish[i];
  }
  return true;
}

namespace {

// Until the program installs its links: no fix, no altitude, calm air up to 2000 m, no task.
class CUnwiredFinalGlideLinks final : public CFinalGlideLinks {
 public:
  bool LatestFix(double&, double&) override { return false; }
  float AltitudeInUse() override { return -FLT_MAX; }
  float WindAt(float, float& direction, float& speed) override {
    direction = speed = 0;
    return 0;
  }
  float WindBandHeight() override { return 400; }
  float WindTopAltitude() override { return 2000; }
  void SetWindAltitudeRange(int) override {}
  void LockWind() override {}
  void UnlockWind() override {}
  int ActiveTaskIndex() override { return -1; }
  bool GetRoute(int, SGlideRoute&) override { return false; }
  void SetPointArrival(int, int32_t, int32_t) override {}
  void ShowMacCready() override {}
};

CUnwiredFinalGlideLinks gUnwired;
CFinalGlideLinks* gLinks = nullptr;

}  // namespace

CFinalGlideLinks& FinalGlideLinks() { return InstalledLink(gLinks, gUnwired, "CFinalGlideLinks"); }
void SetFinalGlideLinks(CFinalGlideLinks* links) { gLinks = links; }
