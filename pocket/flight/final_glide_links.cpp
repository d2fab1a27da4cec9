#include "final_glide_links.h"

#include <cmath>

#include "task.h"
#include "wind_store.h"
#include "task_links.h"

bool CFinalGlideLinks::LatestFix(double&, double&) { return false; }
float CFinalGlideLinks::AltitudeInUse() { return -FLT_MAX; }

// The band winds come from the wind store when there is one; without it the air is calm.
float CFinalGlideLinks::WindAt(float altitude, float& direction, float& speed) {
  if (pgWind) return pgWind->GetWindAt(direction, speed, altitude);
  direction = 0;
  speed = 0;
  // Five bands from the ground; everything above the top belongs to the highest band.
  int band = altitude <= 0 ? 0 : int(std::floor(altitude / m_bandHeight));
  if (band > 4) band = 4;
  return float(band) * m_bandHeight;
}

float CFinalGlideLinks::WindBandHeight() { return pgWind ? pgWind->fBandHeight : m_bandHeight; }
float CFinalGlideLinks::WindTopAltitude() { return pgWind ? pgWind->fTopAltitude : m_top; }

void CFinalGlideLinks::LockWind() { gWindLock.Lock(); }
void CFinalGlideLinks::UnlockWind() { gWindLock.Unlock(); }

void CFinalGlideLinks::SetWindAltitudeRange(int altitude) {
  if (pgWind) {
    pgWind->SetAltitudeRange(altitude);
    return;
  }
  if (altitude <= 0) return;
  m_top = float(altitude);
  m_bandHeight = m_top / 5;
}

int CFinalGlideLinks::ActiveTaskIndex() {
  if (!pgTasks) return -1;
  // While the map edits a task, the edited copy is the one to glide to.
  return TaskLinks().TaskEditMode() != 0 ? 0 : pgTasks->iCurrent;
}

bool CFinalGlideLinks::GetRoute(int task, SGlideRoute& route) { return RouteOfTask(task, route); }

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
void CFinalGlideLinks::SetPointArrival(int, int32_t, int32_t) {}

namespace {
CFinalGlideLinks gDefaultLinks;
CFinalGlideLinks* gLinks = nullptr;
}  // namespace

CFinalGlideLinks& FinalGlideLinks() { return gLinks ? *gLinks : gDefaultLinks; }
void SetFinalGlideLinks(CFinalGlideLinks* links) { gLinks = links; }
