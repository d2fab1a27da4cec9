// The dialogs' small pictures, drawn here and registered as bitmap resources at start-up so
// that the dialogs load them the way they load every other resource: the symbols of the
// four waypoint kinds beside the keyboard's kind filter, and the arrow before the
// statistics' "... ago" of the oldest thermal shown.
#pragma once
#include "mfc/framework.h"

// 24 x 24: airfield, landing field, turn point, landmark (waypoint kinds 0 to 3).
inline constexpr UINT IDB_WAYPOINT_KIND0 = 184;
inline constexpr int kWaypointKindBitmapSize = 24;
// 12 x 12: an arrow pointing back (left), black on white.
inline constexpr UINT IDB_THERMAL_AGO_ARROW = 207;
inline constexpr int kThermalArrowSize = 12;

// Draws and registers the pictures (type RT_BITMAP); one already registered stays as it is.
void RegisterDialogBitmaps();
// Copies bitmap resource `id` to `dc` with its top-left corner at (x, y); FALSE when the
// resource is missing.
BOOL DrawBitmapResource(CDC& dc, UINT id, int x, int y);
