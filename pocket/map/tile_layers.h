// The airspace outline as the tile layer draws it, exposed for the tile and for tests:
// arcs and circles in 3-degree steps around their centre, in tile pixels.
#pragma once

#include "base/wintypes.h"

class CAirspace;

inline constexpr int NUM_VERTICES = 2000;  // capacity of one airspace outline

// Where a tile lies: its map file, zoom factor and edges in scaled map pixels.
struct TilePlacement {
  int mapIndex = 0;
  double zoom = 1;
  int left = 0;
  int top = 0;
};

// Builds the outline of airspace `index` into points (room for NUM_VERTICES), closed
// (the first point repeated when the last differs). Returns the point count, or -1 when
// the outline needs NUM_VERTICES points or more and is not drawn at all.
int BuildAirspaceOutline(const CAirspace& store, int index, const TilePlacement& at, POINT* points);

// Gives every airspace class the pen and brush the airspace layer draws it with: those the
// store's file set for the class, the built-in ones for every other class. It takes the tiles
// lock, under which alone the tile thread draws with them, so no tile draws with a tool
// while it is replaced. Tiles drawn before keep their look until they are invalidated.
void ApplyAirspaceClassStyles(const CAirspace& store);

// The tile thread gives the tiles lock up for a moment every 30 airspaces; tests and tools
// that render tiles on their own thread without holding the lock leave this false.
extern thread_local bool tgTileRenderYields;
