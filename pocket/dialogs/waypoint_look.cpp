#include "pocket/dialogs/waypoint_look.h"

#include <initializer_list>

namespace {

struct FieldRule {
  int WaypointLook::*member;
  int step;
  int minusFrom;  // "-" only from this value up
  int plusUpTo;   // "+" only up to this value
};

constexpr FieldRule kRules[4] = {
    {&WaypointLook::fontSize, 1, 1, 31},
    {&WaypointLook::weight, 100, 200, 900},
    {&WaypointLook::labelLength, 1, 1, 39},
    {&WaypointLook::symbolSize, 1, 2, 11},
};

}  // namespace

bool StepWaypointLook(WaypointLook& look, int field, int direction) {
  if (field < 0 || field > 3 || direction == 0) return false;
  const FieldRule& rule = kRules[field];
  int& value = look.*rule.member;
  if (direction < 0 ? value < rule.minusFrom : value > rule.plusUpTo) return false;
  value += direction < 0 ? -rule.step : rule.step;
  return true;
}

unsigned ApplyWaypointLookOrder(WaypointLook (&rows)[8], int level) {
  if (level < 0 || level > 7) return 0;
  const WaypointLook& s = rows[level];
  unsigned changed = 0;
  for (int z = 0; z < 8; ++z) {
    if (z == level) continue;
    WaypointLook& r = rows[z];
    bool any = false;
    for (int WaypointLook::*member : {&WaypointLook::fontSize, &WaypointLook::labelLength, &WaypointLook::symbolSize}) {
      int& value = r.*member;
      const int limit = s.*member;
      if ((z < level && value > limit) || (z > level && value < limit)) {
        value = limit;
        any = true;
      }
    }
    if (any) changed |= 1u << z;
  }
  return changed;
}
