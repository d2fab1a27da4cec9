// The library's icon: icon group resource 4002, drawn in code at 32 and 16 pixels.
#pragma once

#include "ui/icons.h"

constexpr UINT kRecorderIcon = 4002;
// Registers icon 4002 among the library's resources (once) and loads it: a shared icon.
HICON LoadRecorderIcon();
