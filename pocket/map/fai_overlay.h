// The FAI-triangle area on the map: for one leg of a triangle, where the third point of an
// FAI triangle may lie, with labelled lines of constant triangle distance. Shown for the
// optimised triangle of the flight and, while a triangle task is edited, for the leg
// chosen by the dragged point.
#pragma once

#include "base/wintypes.h"
#include "gdi/cdc.h"

// The step (in the distance unit) between the lines of constant triangle distance for a
// leg of legKm that is legPixels long on the screen.
int FaiLabelStep(float legKm, float legPixels);

// Both outlines (turned by rotation about the screen centre when it is not 0) and the
// distance lines of the leg whose area CFaiArea holds.
void DrawFaiArea(CDC& dc, float legKm, int step, const POINT* outline1, int count1, const POINT* outline2,
                 int count2, int level, float rotation);

// The area of the optimised triangle's shown leg (or the leg chosen in the FAI-area dialog
// once the first turn point is reached), on map screen `screen` with origin (ox, oy).
void DrawTriangleFaiArea(CDC& dc, int screen, double ox, double oy, int level);

// The east-west stretch of the map at screen row 0 and 320 for origin y, as the FAI-area
// computation needs it; kept per caller in a cache that is refreshed when oy changes.
struct FaiScaleCache {
  double originY = 9999999.9;
  float top = 1;
  float bottom = 1;
  void Refresh(int mapIndex, double oy, double f);
};
