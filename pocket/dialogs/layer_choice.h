// The working state of the map-layer dialog without its window: eight zoom levels' layer
// sets plus the set that "all zooms" edits, which levels were changed, and how a box or the
// route list reads and writes them. For "all zooms" a box is three-state: checked when every
// level has its bit, clear when none has, grey otherwise; a grey box leaves each level's
// own bit alone.
#pragma once
#include <cstdint>

inline constexpr int kLayerBoxCount = 18;
// The check boxes in template order with their layer bits.
struct LayerBox {
  int id;
  uint32_t bit;
};
extern const LayerBox kLayerBoxes[kLayerBoxCount];

// Box states, as the buttons report them.
enum { kBoxClear = 0, kBoxChecked = 1, kBoxGrey = 2 };

// Positions of the route list: 0 "None", 1 OLC yo-yo, 2 OLC league, 3 triangle, 4 DMSt yo-yo.
inline constexpr int kRoutePositions = 5;
uint32_t RouteBitAt(int position);
// The route a set draws: the first of OLC yo-yo, OLC league, triangle, DMSt yo-yo; 0 for none.
int RoutePositionOf(uint32_t flags);
// The optimisation (index of gOptimisationActive) that computes a route; -1 for "None".
int OptimisationOfRoute(int position);

// Positions of the zoom list after the eight levels.
inline constexpr int kChoiceAllZooms = 8;
inline constexpr int kChoiceCurrent = 9;
inline constexpr int kChoiceReset = 10;

class CLayerChoice {
 public:
  // Levels 0..7 from the screen's flags; "all zooms" starts from level 3 and is chosen.
  void Load(const uint32_t (&flags)[8]);
  int Choice() const { return m_choice; }
  uint32_t Set(int level) const { return m_sets[level]; }
  bool Changed(int level) const { return m_changed[level]; }

  // What a box and the route list show for the current choice (route -1: no selection).
  int BoxState(uint32_t bit) const;
  int RoutePosition() const;

  // Reads the boxes (states in kLayerBoxes order) and the route list into the sets of the
  // current choice.
  void Read(const int (&states)[kLayerBoxCount], int routePosition);
  // A new position of the zoom list (after the boxes were read): a level, all zooms, the
  // current level, or RESET (the defaults, every level changed, level 0 chosen). Answers
  // the list position to show.
  int ChangeChoice(int position, int currentLevel);
  // Checking "FAI area" draws the triangle route with it.
  void ChooseTriangleRoute();

 private:
  uint32_t m_sets[9] = {};
  bool m_changed[9] = {};
  int m_choice = kChoiceAllZooms;
};
