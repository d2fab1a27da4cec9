#include "pocket/dialogs/layer_choice.h"

#include "pocket/core/layer_flags.h"

const LayerBox kLayerBoxes[kLayerBoxCount] = {
    {1060, kLayerMap},        {1066, kLayerTrack},           {1059, kLayerCrossHairs},
    {1076, kLayerFaiArea},    {1062, kLayerAirspaces},       {1075, kLayerAirspacesFilled},
    {1065, kLayerTask},       {1068, kLayerTaskFilled},      {1063, kLayerWaypoints},
    {1061, kLayerAirports},   {1069, kLayerEmergencyFields}, {1071, kLayerOtherWaypoints},
    {1073, kLayerMountainPasses}, {1067, kLayerArrivalHeights}, {1064, kLayerArrivalAirports},
    {1070, kLayerArrivalAirports << 1}, {1072, kLayerArrivalAirports << 2}, {1074, kLayerArrivalAirports << 3},
};

namespace {

constexpr uint32_t kRouteBits[kRoutePositions] = {0, kLayerRouteOlcYoyo, kLayerRouteOlcLeague, kLayerRouteTriangle,
                                                  kLayerRouteDmstYoyo};
// gOptimisationActive: 0 OLC yo-yo, 1 OLC league, 2 triangle, 3 DMSt yo-yo.
constexpr int kRouteOptimisation[kRoutePositions] = {-1, 0, 1, 2, 3};

}  // namespace

uint32_t RouteBitAt(int position) {
  return position >= 0 && position < kRoutePositions ? kRouteBits[position] : 0;
}

int RoutePositionOf(uint32_t flags) {
  for (int position = 1; position < kRoutePositions; ++position)
    if (flags & kRouteBits[position]) return position;
  return 0;
}

int OptimisationOfRoute(int position) {
  return position >= 0 && position < kRoutePositions ? kRouteOptimisation[position] : -1;
}

void CLayerChoice::Load(const uint32_t (&flags)[8]) {
  for (int level = 0; level < 8; ++level) m_sets[level] = flags[level];
  m_sets[8] = flags[3];
  for (bool& changed : m_changed) changed = false;
  m_choice = kChoiceAllZooms;
}

int CLayerChoice::BoxState(uint32_t bit) const {
  if (m_choice != kChoiceAllZooms) return (m_sets[m_choice] & bit) != 0 ? kBoxChecked : kBoxClear;
  int with = 0;
  for (int level = 0; level < 8; ++level)
    if (m_sets[level] & bit) ++with;
  return with == 8 ? kBoxChecked : with == 0 ? kBoxClear : kBoxGrey;
}

int CLayerChoice::RoutePosition() const {
  if (m_choice != kChoiceAllZooms) return RoutePositionOf(m_sets[m_choice]);
  const int route = RoutePositionOf(m_sets[0]);
  // "None" needs no level with any route; a route needs every level to have its bit.
  const uint32_t bits = route == 0 ? kLayerRouteBits : RouteBitAt(route);
  int with = 0;
  for (int level = 0; level < 8; ++level)
    if (m_sets[level] & bits) ++with;
  if (route == 0) return with == 0 ? 0 : -1;
  return with == 8 ? route : -1;
}

void CLayerChoice::Read(const int (&states)[kLayerBoxCount], int routePosition) {
  if (m_choice == kChoiceAllZooms) {
    for (int i = 0; i < kLayerBoxCount; ++i) {
      if (states[i] == kBoxGrey) continue;
      const uint32_t bit = kLayerBoxes[i].bit;
      for (int level = 0; level <= 8; ++level)
        m_sets[level] = states[i] == kBoxChecked ? (m_sets[level] | bit) : (m_sets[level] & ~bit);
    }
    if (routePosition >= 0 && routePosition < kRoutePositions)
      for (int level = 0; level < 8; ++level)
        m_sets[level] = (m_sets[level] & ~kLayerRouteBits) | RouteBitAt(routePosition);
    for (int level = 0; level < 8; ++level) m_changed[level] = true;
    return;
  }
  uint32_t& set = m_sets[m_choice];
  const uint32_t before = set;
  for (int i = 0; i < kLayerBoxCount; ++i) {
    if (states[i] == kBoxGrey) continue;
    set = states[i] == kBoxChecked ? (set | kLayerBoxes[i].bit) : (set & ~kLayerBoxes[i].bit);
  }
  if (routePosition >= 0 && routePosition < kRoutePositions)
    set = (set & ~kLayerRouteBits) | RouteBitAt(routePosition);
  if (set != before) m_changed[m_choice] = true;
}

int CLayerChoice::ChangeChoice(int position, int currentLevel) {
  if (position == kChoiceReset) {
    for (int level = 0; level < 8; ++level) {
      m_sets[level] = kDefaultLayerFlags[level];
      m_changed[level] = true;
    }
    m_choice = 0;
    return 0;
  }
  if (position == kChoiceCurrent) {
    m_choice = currentLevel >= 0 && currentLevel < 8 ? currentLevel : 0;
    return kChoiceCurrent;
  }
  if (position >= 0 && position <= kChoiceAllZooms) m_choice = position;
  return m_choice;
}

void CLayerChoice::ChooseTriangleRoute() {
  if (m_choice == kChoiceAllZooms) {
    for (int level = 0; level < 8; ++level) {
      m_sets[level] = (m_sets[level] & ~kLayerRouteBits) | kLayerRouteTriangle;
      m_changed[level] = true;
    }
    return;
  }
  uint32_t& set = m_sets[m_choice];
  const uint32_t before = set;
  set = (set & ~kLayerRouteBits) | kLayerRouteTriangle;
  if (set != before) m_changed[m_choice] = true;
}
