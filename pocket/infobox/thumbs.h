// CThumbs: where the info boxes of one screen layout stand on the 240 x 320 screen.
//
// A placement's flags word: bits 0-3 the group (0 top rows, filled left to right from the
// top; 1 the middle column between the two separator lines, sorted by kind, scrollable;
// 2 bottom rows, filled right to left from the bottom); 0x10 hidden. A flags value of 3 or
// more keeps the box off the screen.
#pragma once

#include <vector>

#include "base/wintypes.h"
#include "gdi/cdc.h"
#include "thumb.h"
#include "thumb_type.h"

inline constexpr int kThumbPlacements = 30;
inline constexpr int kThumbLayoutCount = 5;
inline constexpr int kThumbHidden = 0x10;

struct ThumbPlacement {
  CThumb* pThumb = nullptr;  // owned by the display
  int32_t iFlags = 32;
  RECT rc{};                 // screen rectangle; a middle placement keeps its row in top first
  int32_t iType = -1;        // ThumbType
};

class CThumbs {
 public:
  CThumbs() = default;

  // Lays out every placement whose flags are below 3; recomputes the separators, the
  // middle column's limits and the two goal flags. Returns the count.
  int Layout();
  // Copies the placed boxes' bitmaps into dc (the dragged one last) and sets their shown
  // flags; the middle column only while middleShown.
  void Paint(CDC* dc, BOOL middleShown = TRUE, int dragged = -1);
  void DrawSeparators(CDC* dc);
  // Sets (hide) or clears the hidden bit of every placement of that kind.
  void HideThumb(int type, BOOL hide);
  // The placement under the point (a middle one only between the separators), -1 none;
  // keeps the grab offset for MoveTo.
  int HitTest(int x, int y);
  void MoveTo(int index, int x, int y);
  // Re-files the dragged placement next to the nearest one, then lays out again.
  void Drop(int index);

  ThumbPlacement aPlacement[kThumbPlacements];
  int32_t iCount = 0;
  // 1 when the layout places CThumbGoal or CThumbGoal2 (resp. CThumbQuennet) in its top or
  // bottom rows; the fix store reads them to decide what it computes.
  int32_t iGoalPlaced = 0;
  int32_t iQuennetPlaced = 0;
  int32_t iScrollOffset = 0;  // 0 or negative, pixels added to the middle rows
  int32_t iMiddleBottom = 0;  // largest bottom edge of a middle placement
  int32_t iUpperSeparator = 23;
  int32_t iLowerSeparator = 293;  // the bottom limit of the middle area
  int32_t aiGroupCount[3] = {};
  POINT ptGrab{};

 private:
  void PlaceOne(ThumbPlacement& p, int cursorX[3], int cursorY[3]);
};

// A box as the last CThumbs::Paint put it on the screen (the rows shown of it).
struct PaintedThumb {
  CThumb* pThumb;
  RECT rc;
};
// The boxes of the last painted layout, in painting order (the dragged one last). The
// boxes live as long as the program.
std::vector<PaintedThumb> PaintedThumbs();
// Empties that list (before the boxes are deleted).
void ForgetPaintedThumbs();

// The five layouts: 0..2 chosen per screen, 3 never selected, 4 while a task is edited.
extern CThumbs gThumbs[kThumbLayoutCount];

// The default arrangement of all five layouts over the given boxes (indexed by kind; null:
// the boxes of pgDisplay); does not lay out.
void SetDefaultThumbLayout(CThumb* const boxes[kThumbTypeCount] = nullptr);
// Copies layouts 0..3 from the settings arrays (gThumbFlags/gThumbKinds); a placement with
// a negative flags value (or a kind outside 0..29) keeps what it has. Does not lay out.
void ApplyThumbSettings();
// The arrangement of layouts 0 to 3 into the settings variables (before a save), so that
// what the pilot arranged is there after a restart.
void StoreThumbSettings();
// Lays out all five layouts.
void LayoutAllThumbs();
