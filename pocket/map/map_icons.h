// The map's own small pictures, drawn in code and registered as bitmap resources so that
// the display and the task drawing load them as resources: the return arrow of the screen
// corners (203), the lock marker of a locked task point (204, 12 x 12) and the two scroll
// arrows of the info-box column (205 up, 206 down). The 16 x 16 icons stand on cyan.
#pragma once
#include "base/wintypes.h"

inline constexpr UINT kBitmapReturnIcon = 203;
inline constexpr UINT kBitmapLockMarker = 204;
inline constexpr UINT kBitmapArrowUp = 205;
inline constexpr UINT kBitmapArrowDown = 206;

// Registers the four pictures; those already registered stay as they are.
void RegisterMapIcons();
