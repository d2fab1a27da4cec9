// What the tests of the map on the demo device share: the navigation data loaded as the
// start-up loads them, with the demo task active, and map screen 0 shown north up.
#pragma once
#include "pocket/flight/airspace_store.h"
#include "pocket/flight/task.h"
#include "pocket/flight/task_commands.h"
#include "pocket/flight/waypoint_store.h"
#include "pocket/map/display.h"

namespace apptest {

// Waypoints, airfields, routes and airspaces of the demo device; task 1 is the active task.
inline void LoadDemoNavigationData() {
  gWaypoint.Load(L"airport.txt", TRUE);
  gWaypoint.Load(L"turnpoint.txt", FALSE);
  pgTasks->ReadRoutes(L"turnpoint.txt");
  gWaypoint.SortAndMerge();
  gAirspace.Load(L"airspace.txt");
  SelectTask(1);
  pgTasks->UpdateAll();
}

// Map screen 0, centred on the glider, north up, at zoom level `level`.
inline void ShowNorthUpMap(int level) {
  ScreenIndex() = 0;
  pgDisplay->aiViewMode[0] = 0;
  pgDisplay->SetZoomLevel(level);
  pgDisplay->SetRotation(0, 0);
  gMapOrientation[0] = 0;
}

}  // namespace apptest
