// The function entries of the main menu that change the view state: info-box editing and
// groups, screens, the raster map layer, pan mode and centring; and the map-only dialogs'
// screen check. Each returns the entry's result (non-zero: a menu page closes).
#pragma once
#include "base/cstring.h"
#include "pocket/core/main_menu_table.h"

int MenuThumbs();            // 7
int MenuThumbGroupBefore();  // 27: the next group, after 2 back to 0
int MenuThumbGroupAfter();   // 28: the previous group, not below 0
int MenuMiddleThumbs();      // 29: shows or hides the middle info-box column over the map
int MenuMapOnOff();          // 38
int MenuMapPanMode();        // 39
int MenuZoomOut();           // 40: a level out (the circling screen: its other style)
int MenuZoomIn();            // 41: a level in
int MenuCenter();            // 42
int MenuViewBefore();        // 43: the next screen, after 3 back to 0
int MenuViewAfter();         // 44: the previous screen, below 0 to 3
int MenuMapOrientation();    // 14: map screens only
int MenuZooms();             // 53: map screens only
int MenuGoTo();                 // 5: map screens outside task editing
int MenuHotspots();             // 10: map screens, once the data are loaded
int MenuBestGlides();           // 26: with fixes and waypoints
int MenuIgcStart();             // 12: stops a replay, else offers the IGC files
int MenuBaseConfig();           // 59: the base configuration loaded again

// A function entry whose module is not connected yet: it does nothing and says so in the log.
int ReportUnavailableEntry(int entry);
template <int E>
int MenuUnavailable() {
  return ReportUnavailableEntry(E);
}
