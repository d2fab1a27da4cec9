// How waypoints look on a map screen at each zoom level (label font size and weight,
// transparent labels, label length, symbol size), the "-" and "+" steps of the waypoint-view
// dialog and the order rule that keeps the levels consistent.
#pragma once

struct WaypointLook {
  int fontSize;     // 0..32; 0 = no labels
  int transparent;  // labels without a background box
  int symbolSize;   // 1..12
  int labelLength;  // 0..40 characters
  int weight;       // 100..1000
};

enum EWaypointLookField { kLookFontSize = 0, kLookWeight, kLookLength, kLookSymbol };

// One step of a field (direction -1 or +1) when the field is inside its range before the
// step; false when the step is refused at a limit.
bool StepWaypointLook(WaypointLook& look, int field, int direction);

// Along the zoom levels font size, label length and symbol size never decrease: after a
// change at `level`, the levels below are lowered to it and the levels above raised to it
// where needed. Answers the levels changed, one bit each (the changed level not included).
unsigned ApplyWaypointLookOrder(WaypointLook (&rows)[8], int level);
