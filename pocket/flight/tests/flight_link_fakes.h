// The flight layer's links for tests that do not care what lies above it: the optimisation
// thread's and the task store's links do nothing (no boxes, no task target, no display to
// edit on), and the final-glide links have no
// fix and no altitude, take the band winds from the wind store pgWind (calm air in five
// bands of 400 m up to 2000 m without one) and the routes from the task store pgTasks.
// Fakes that care about some of it derive from these and override that.
#pragma once
#include <cfloat>
#include <cmath>

#include "navdata_fake_links.h"
#include "pocket/core/tests/polar_settings_link_fake.h"
#include "pocket/flight/final_glide_links.h"
#include "pocket/flight/opti_fix_source.h"
#include "pocket/flight/opti_links.h"
#include "pocket/flight/task.h"
#include "pocket/flight/task_links.h"
#include "pocket/flight/wind_store.h"

using COptiLinksFake = CNullOptiLinks;
using CTaskLinksFake = CNullTaskLinks;

class CFinalGlideLinksFake : public CFinalGlideLinks {
 public:
  bool LatestFix(double&, double&) override { return false; }
  float AltitudeInUse() override { return -FLT_MAX; }
  float WindAt(float altitude, float& direction, float& speed) override {
    if (pgWind) return pgWind->GetWindAt(direction, speed, altitude);
    direction = speed = 0;
    int band = altitude <= 0 ? 0 : int(std::floor(altitude / m_bandHeight));
    if (band > 4) band = 4;
    return float(band) * m_bandHeight;
  }
  float WindBandHeight() override { return pgWind ? pgWind->fBandHeight : m_bandHeight; }
  float WindTopAltitude() override { return pgWind ? pgWind->fTopAltitude : m_top; }
  void SetWindAltitudeRange(int altitude) override {
    if (pgWind) {
      pgWind->SetAltitudeRange(altitude);
      return;
    }
    if (altitude <= 0) return;
    m_top = float(altitude);
    m_bandHeight = m_top / 5;
  }
  void LockWind() override { gWindLock.Lock(); }
  void UnlockWind() override { gWindLock.Unlock(); }
  int ActiveTaskIndex() override {
    if (!pgTasks) return -1;
    return TaskLinks().TaskEditMode() != 0 ? 0 : pgTasks->iCurrent;
  }
  bool GetRoute(int task, SGlideRoute& route) override { return RouteOfTask(task, route); }
  void SetPointArrival(int, int32_t, int32_t) override {}
  void ShowMacCready() override {}

 private:
  float m_top = 2000;
  float m_bandHeight = 400;
};

// The fakes above, the navigation-data fake, an empty fix store and the settings file's
// polar link, installed.
inline void InstallFlightLinkFakes() {
  static CPolarSettingsLinkFake polar;
  static CNavDataLinksFake navData;
  static COptiLinksFake opti;
  static CFinalGlideLinksFake finalGlide;
  static CNullOptiFixSource noFixes;
  static CTaskLinksFake task;
  SetPolarSettingsLink(&polar);
  SetOptiFixSource(&noFixes);
  SetNavDataLinks(&navData);
  SetOptiLinks(&opti);
  SetFinalGlideLinks(&finalGlide);
  SetTaskLinks(&task);
}
