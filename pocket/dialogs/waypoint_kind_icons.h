// The four 24 x 24 kind pictures of the waypoint lists: airport (a circle crossed by its
// runway), landing field (a green field), turnpoint (a quarter sector with a bent line)
// and pass (a mountain landscape), light grey being transparent. The image index is the
// waypoint kind.
#pragma once
#include "mfc/framework.h"

inline constexpr int kKindIconSize = 24;
// Creates the list and adds the four pictures; FALSE when the list cannot be made.
BOOL BuildWaypointKindIcons(CImageList& list);
