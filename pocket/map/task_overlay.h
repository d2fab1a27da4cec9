// The task and the flight optimisation on the moving map: the task's observation zones,
// legs, leg arrows and numbers (into the map tiles, or onto the screen in every frame
// while the task is edited, with its point markers and leg labels), and the current
// routes of the optimisation rows.
#pragma once

#include "base/wintypes.h"
#include "gdi/cdc.h"

class CTasks;
class CTile;

inline constexpr int kTaskLabelRects = 20;

// Draws task 0 while a task is edited (cTaskEditMode not 0), else the store's current
// task. Points in file pixels of map file min(level, 3) are placed at x = px f - ox,
// y = oy - py f. labels/labelCount (may be null) receive the point markers.
void DrawTask(CDC& dc, const CTasks& tasks, double ox, double oy, int level, double f, int screen, RECT* labels,
              int* labelCount, BOOL intoTile);
// The task layer of a map tile.
void DrawTaskIntoTile(CTile& tile);
// The optimisation rows' routes on screen s (rotated with the screen).
void DrawOptimisationRoutes(CDC& dc, int screen);
// The display's task-edit mode (0 when there is no display).
bool TaskEditing();
int TaskEditMode();
