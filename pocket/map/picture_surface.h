// The shared picture surface: one 256 x 320 DIB into which map tiles and pictures are
// decoded. Start-up creates it (CreateDibSurface) after the tiles lock exists and shut-down
// deletes it (DeleteDibSurface) once the worker threads have stopped; the tile thread and
// the paint thread's tile-read test use it only under gTilesLock.
#pragma once

#include "dib_surface.h"

inline constexpr int kPictureSurfaceWidth = 256;
inline constexpr int kPictureSurfaceHeight = 320;

extern DibSurface gPictureSurface;
