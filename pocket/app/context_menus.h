// The tap-and-hold menus of the view: 139 while a task is edited on a map screen, 143 on
// the altitude profile. Their commands arrive at the view as WM_COMMAND.
#pragma once
#include "base/wintypes.h"

inline constexpr int kTaskEditMenu = 139;
inline constexpr int kProfileMenu = 143;

// Runs menu `menu` at screen point `at` and answers the chosen command (0: none). In menu
// 139 "WP lock" is checked for a locked point and "Config WP" greyed without points.
UINT RunContextMenu(int menu, POINT at, BOOL locked, BOOL noPoints);
