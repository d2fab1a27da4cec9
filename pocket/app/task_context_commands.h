// The commands of the task-editing context menu (menu 139): points inserted at the long
// press or from the waypoint list, deleted, locked; the task inverted, emptied, opened,
// closed; a task made from the optimised triangle. They work on task 0, the task being
// edited, at the selected task point.
#pragma once
#include "base/wintypes.h"

// TRUE when `id` is one of the menu's commands (it then ran). `longPress` is the point, in
// view pixels, where the menu was opened.
BOOL RunTaskContextCommand(UINT id, POINT longPress);
