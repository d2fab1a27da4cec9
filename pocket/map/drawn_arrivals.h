// The arrival-height labels the map drew in its last frame, waypoint by waypoint, as the
// pilot reads them: kept for the text twin of a headless screenshot.
#pragma once

#include <vector>

#include "base/cstring.h"

struct DrawnArrival {
  CString waypoint;  // the waypoint's name
  CString text;      // the label as drawn, without its padding blanks ("--114 m" below the safety altitude)
};

// Replaces the list with the labels of the frame just drawn.
void SetDrawnArrivals(std::vector<DrawnArrival> labels);
std::vector<DrawnArrival> DrawnArrivals();
