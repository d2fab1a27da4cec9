// The map's small symbols: the waypoint symbol by waypoint kind, the wind arrow with its
// speed label (or the calm cross), and the box a profile wind arrow can cover in any
// direction, which the profile tiles use to tell whether an arrow reaches into a tile.
#pragma once

#include "gdi/cdc.h"

struct SWaypoint;

// Minimum x, minimum y, maximum x, maximum y, relative to the arrow's point.
struct ArrowExtent {
  int minX = 999;
  int minY = 999;
  int maxX = -999;
  int maxY = -999;
};
extern ArrowExtent gWindArrowExtent;

// Arrow types: beside the glider on the map, centred on its point, the goal dialog's.
enum WindArrowType : int { kWindArrowGlider = 0, kWindArrowCentred = 1, kWindArrowGoal = 2 };

// A circle, rhombus, open triangle or square by kind, with a runway line for airports and
// landing fields; half size s in pixels. Without a waypoint: a circle with a runway at 30
// degrees (the symbol preview).
void DrawWaypointSymbol(CDC& dc, int x, int y, int s, const SWaypoint* waypoint);

// speed km/h, direction radians (where the wind comes from); mapColours selects the map's
// colours over the grey dialog colours; brush may be null; scale enlarges the arrow.
void DrawWindArrow(CDC& dc, int x, int y, float speed, float direction, int type, int mapColours, CBrush* brush,
                   float scale);

// The five arrow points (tip, barb, notch, barb, tip) and the label's centre, as drawn.
struct WindArrowShape {
  POINT points[5];
  POINT labelCentre;
};
WindArrowShape WindArrowGeometry(int x, int y, float direction, int type, float scale);

void ComputeWindArrowExtent(CDC& dc, ArrowExtent& box);
int ExtendBox(int x, int y, ArrowExtent& box);
