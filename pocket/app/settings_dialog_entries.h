// The main-menu entries that open the map-layer, optimisation, orientation, hot-spot,
// date-and-time, statistics, about and waypoint-view dialogs. Each answers the dialog's result (1 OK,
// 0 Esc).
#pragma once

int RunDisplayOptionsDialog();
int RunOptimizationsDialog();
int RunMapOrientationDialog();
int RunHotspotsDialog();
int RunDateAndTimeDialog();
int RunStatisticsDialog();
int RunAboutDialog();
int RunWaypointViewDialog();
