// The program's side of the navigation dialogs: the main-menu entries that open them, the
// view commands (airspace alarm, zone editor, waypoint from the list) and the map tap.
#pragma once
#include "base/wintypes.h"

// Makes the dialogs reachable from one another (the waypoint search and the goal memory
// from GoTo, task list and map tap; the task-point steps from GoTo). Idempotent.
void InstallNavigationDialogs();

int MenuFaiArea();             // 1
int MenuTasks();               // 13
int MenuAirspaceDistances();   // 15
int MenuAirspaceClasses();     // 16
int MenuGoals();               // 22
int MenuAat();                 // 51
// 5: the GoTo page (the entry's conditions are checked by its caller).
int RunGoToDialog();
// 26: the best glides.
int RunBestGlidesDialog();

// Command 32833: the airspace alarm of igAlarmAirspace.
void RunAirspaceAlarmCommand();
// Command 32828: the zone editor for task 0 from the selected point; the task is computed
// again afterwards.
void RunZoneEditorCommand();
// Commands 32827 ("WP from list", zone kind 0) and 32830 ("CP from list", kind 5): a waypoint
// from the keyboard and the search is inserted after the selected point.
void RunPointFromListCommand(int zoneKind);
// A short tap on a map screen at (x, y) screen pixels.
void RunMapTapCandidates(int x, int y);
