// Info-box layouts: placement rectangles, separators, goal flags, hiding, hit test and drop.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gdi/gdi_api.h"
#include "gdi/surface.h"
#include "pocket/infobox/thumb_kinds.h"
#include "pocket/infobox/thumbs.h"

namespace {

// A layout over boxes made for the test: {type, flags} per placement.
class LayoutTest : public ::testing::Test {
 protected:
  void Build(std::initializer_list<std::pair<int, int>> placements) {
    layout_ = CThumbs();
    for (auto [type, flags] : placements) {
      boxes_.emplace_back(CreateThumb(type, nullptr));
      ThumbPlacement& p = layout_.aPlacement[layout_.iCount++];
      p.pThumb = boxes_.back().get();
      p.iType = type;
      p.iFlags = flags;
    }
    layout_.Layout();
  }
  const ThumbPlacement* Of(int type) const {
    for (int i = 0; i < layout_.iCount; ++i)
      if (layout_.aPlacement[i].iType == type) return &layout_.aPlacement[i];
    return nullptr;
  }
  int IndexOf(int type) const { return int(Of(type) - layout_.aPlacement); }
  void PaintOnce() {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP screen = platform::gdi::CreateDib24(240, 320);
    HGDIOBJ old = SelectObject(dc, screen);
    CDC cdc;
    cdc.Attach(dc);
    layout_.Paint(&cdc);
    cdc.Detach();
    SelectObject(dc, old);
    DeleteObject(screen);
    DeleteDC(dc);
  }
  static RECT R(int l, int t, int r, int b) { return RECT{l, t, r, b}; }
  static bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }

  CThumbs layout_;
  std::vector<std::unique_ptr<CThumb>> boxes_;
};

TEST_F(LayoutTest, TopRowsFillLeftToRightAndOverflowIntoTheMiddle) {
  // Six 42-pixel boxes in the top group: five fill the first row, the sixth opens the second.
  Build({{ThumbGS, 0}, {ThumbTAS, 0}, {ThumbTrack, 0}, {ThumbTC, 0}, {ThumbLD, 0}, {ThumbAverager, 0},
         {ThumbPlanTask, 32}});
  const int xs[5] = {2, 46, 90, 134, 178};
  const int types[5] = {ThumbGS, ThumbTAS, ThumbTrack, ThumbTC, ThumbLD};
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Same(Of(types[i])->rc, R(xs[i], 2, xs[i] + 42, 52))) << i;
  EXPECT_TRUE(Same(Of(ThumbAverager)->rc, R(2, 54, 44, 104)));
  EXPECT_EQ(layout_.iUpperSeparator, 54 + 54);
  EXPECT_EQ(layout_.iLowerSeparator, 293);

  // A third top row is not opened: the box joins the middle column.
  Build({{ThumbNearestAS, 0}, {ThumbQuennet, 0}, {ThumbAltBaro, 0}});
  EXPECT_EQ(Of(ThumbAltBaro)->iFlags, 1);
  EXPECT_EQ(layout_.aiGroupCount[0], 2);
}

TEST_F(LayoutTest, BottomRowsFillRightToLeftAndTheMiddleIsCentred) {
  Build({{ThumbMC, 2}, {ThumbAltBaro, 2}});
  EXPECT_TRUE(Same(Of(ThumbMC)->rc, R(188, 268, 238, 318)));
  EXPECT_TRUE(Same(Of(ThumbAltBaro)->rc, R(98, 268, 186, 318)));
  EXPECT_EQ(layout_.iLowerSeparator, 264);
  EXPECT_EQ(layout_.iUpperSeparator, 23);

  Build({{ThumbAlt, 1}});
  EXPECT_EQ(Of(ThumbAlt)->rc.top, 23 + (293 - 23 - 50) / 2);
  EXPECT_EQ(layout_.iMiddleBottom, 133 + 50);

  // The middle column is sorted by kind and scrolls by the layout's offset.
  Build({{ThumbVOR, 1}, {ThumbGS, 1}, {ThumbAltBaro, 1}});
  EXPECT_EQ(layout_.aPlacement[0].iType, ThumbGS);
  EXPECT_EQ(layout_.aPlacement[2].iType, ThumbVOR);
  const int top = Of(ThumbVOR)->rc.top;
  layout_.iScrollOffset = -25;
  layout_.Layout();
  EXPECT_EQ(Of(ThumbVOR)->rc.top, top - 25);
}

TEST_F(LayoutTest, GoalFlagsFollowTheTopAndBottomRowsOnly) {
  struct Case {
    int type;
    int flags;
    int goal;
    int quennet;
  } cases[] = {
      {ThumbGoal, 0, 1, 0}, {ThumbGoal2, 2, 1, 0}, {ThumbGoal, 1, 0, 0},
      {ThumbQuennet, 2, 0, 1}, {ThumbQuennet, 1, 0, 0}, {ThumbGoal, 0x10, 0, 0},
  };
  for (const Case& c : cases) {
    Build({{c.type, c.flags}, {ThumbGS, 1}});
    EXPECT_EQ(layout_.iGoalPlaced, c.goal) << c.type << " flags " << c.flags;
    EXPECT_EQ(layout_.iQuennetPlaced, c.quennet) << c.type << " flags " << c.flags;
  }
}

TEST_F(LayoutTest, HiddenBoxesKeepTheirPlaceButAreNeitherPaintedNorHit) {
  Build({{ThumbGS, 0}, {ThumbTAS, 0}, {ThumbMC, 1}});
  const RECT old = Of(ThumbTAS)->rc;
  layout_.HideThumb(ThumbTAS, TRUE);
  EXPECT_EQ(Of(ThumbTAS)->iFlags, 0x10);
  layout_.Layout();
  EXPECT_TRUE(Same(Of(ThumbTAS)->rc, old));
  PaintOnce();
  EXPECT_EQ(Of(ThumbTAS)->pThumb->iShown, 0);
  EXPECT_EQ(Of(ThumbGS)->pThumb->iShown, 1);
  EXPECT_EQ(layout_.HitTest(old.left + 5, old.top + 5), -1);

  layout_.HideThumb(ThumbTAS, FALSE);
  EXPECT_EQ(Of(ThumbTAS)->iFlags, 0);
  layout_.HideThumb(ThumbVOR, TRUE);  // not in the layout: nothing happens
}

TEST_F(LayoutTest, HitTestFindsTheBoxAndOnlyBetweenTheSeparatorsInTheMiddle) {
  Build({{ThumbGS, 0}, {ThumbMC, 1}, {ThumbAltBaro, 2}});
  PaintOnce();
  EXPECT_EQ(layout_.HitTest(10, 10), IndexOf(ThumbGS));
  EXPECT_EQ(layout_.ptGrab.x, 8);
  EXPECT_EQ(layout_.ptGrab.y, 8);
  const RECT mc = Of(ThumbMC)->rc;
  EXPECT_EQ(layout_.HitTest(mc.left + 1, mc.top + 1), IndexOf(ThumbMC));
  EXPECT_EQ(layout_.HitTest(200, 200), -1);
  EXPECT_EQ(layout_.HitTest(239, 300), -1);
}

TEST_F(LayoutTest, DropIntoAnEmptyishTopAreaFilesTheBoxThere) {
  Build({{ThumbGS, 0}, {ThumbMC, 1}, {ThumbAlt, 1}, {ThumbAltBaro, 2}});
  PaintOnce();
  const RECT mc = Of(ThumbMC)->rc;
  int index = layout_.HitTest(mc.left + 10, mc.top + 10);
  ASSERT_EQ(index, IndexOf(ThumbMC));
  layout_.MoveTo(index, 60, 12);  // the box's centre now lies above the upper separator
  EXPECT_EQ(Of(ThumbMC)->rc.left, 50);
  layout_.Drop(index);
  EXPECT_EQ(Of(ThumbMC)->iFlags, 0);
  EXPECT_TRUE(Same(Of(ThumbMC)->rc, R(46, 2, 96, 52)));  // right of GS in the top row
  EXPECT_EQ(layout_.aiGroupCount[0], 2);
  EXPECT_EQ(layout_.aiGroupCount[1], 1);
}

TEST_F(LayoutTest, DropBeforeTheNearestBoxWhenLeftOfIt) {
  Build({{ThumbGS, 0}, {ThumbTAS, 0}, {ThumbTrack, 0}, {ThumbMC, 2}});
  PaintOnce();
  int index = layout_.HitTest(100, 10);  // Track at x 90
  ASSERT_EQ(index, IndexOf(ThumbTrack));
  layout_.MoveTo(index, 5, 12);  // dragged left of GS
  layout_.Drop(index);
  EXPECT_EQ(layout_.aPlacement[0].iType, ThumbTrack);
  EXPECT_EQ(Of(ThumbTrack)->rc.left, 2);
  EXPECT_EQ(Of(ThumbGS)->rc.left, 46);
}

}  // namespace

namespace {

TEST_F(LayoutTest, SeparatorsAndMiddleBaseByGroupFill) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> placements;
    int upper, lower, firstMiddleTop;
  } cases[] = {
      // Nothing at the top or bottom: 23 and 293; one middle row centred in the free band.
      {"middle only", {{ThumbGS, 1}}, 23, 293, 23 + (293 - 23 - 50) / 2},
      // One top row (y 2): upper 56; one bottom row (y 268): lower 264.
      {"one row each", {{ThumbGS, 0}, {ThumbTAS, 2}, {ThumbTrack, 1}}, 56, 264, 56 + (264 - 56 - 50) / 2},
      // Two top rows (second at y 54): upper 108.
      {"two top rows",
       {{ThumbNearestAS, 0}, {ThumbQuennet, 0}, {ThumbGS, 1}},
       108,
       293,
       108 + (293 - 108 - 50) / 2},
  };
  for (const Case& c : cases) {
    layout_ = CThumbs();
    boxes_.clear();
    for (auto [type, flags] : c.placements) {
      boxes_.emplace_back(CreateThumb(type, nullptr));
      ThumbPlacement& p = layout_.aPlacement[layout_.iCount++];
      p.pThumb = boxes_.back().get();
      p.iType = type;
      p.iFlags = flags;
    }
    layout_.Layout();
    EXPECT_EQ(layout_.iUpperSeparator, c.upper) << c.name;
    EXPECT_EQ(layout_.iLowerSeparator, c.lower) << c.name;
    EXPECT_EQ(Of(ThumbGS) && Of(ThumbGS)->iFlags == 1 ? Of(ThumbGS)->rc.top : Of(ThumbTrack)->rc.top,
              c.firstMiddleTop)
        << c.name;
  }
}

TEST_F(LayoutTest, MiddleRowsSortByKindWithTiesInTheirListOrder) {
  // Two placements of one kind (a stored layout may hold them) keep their order: the sort
  // is a strict weak order, never "not equal" for equal kinds.
  Build({{ThumbTrack, 1}, {ThumbGS, 1}, {ThumbTrack, 1}, {ThumbTAS, 1}, {ThumbGS, 0}});
  CThumb* firstTrack = boxes_[0].get();
  CThumb* secondTrack = boxes_[2].get();
  const int expected[5] = {ThumbGS, ThumbGS, ThumbTAS, ThumbTrack, ThumbTrack};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(layout_.aPlacement[i].iType, expected[i]) << i;
  EXPECT_EQ(layout_.aPlacement[0].iFlags, 0);  // the top group comes first
  EXPECT_EQ(layout_.aPlacement[3].pThumb, firstTrack);
  EXPECT_EQ(layout_.aPlacement[4].pThumb, secondTrack);
  // Laying out again changes nothing.
  layout_.Layout();
  EXPECT_EQ(layout_.aPlacement[3].pThumb, firstTrack);
}

TEST_F(LayoutTest, MiddleBoxesScrolledAboveTheSeparatorAreClippedOrSkipped) {
  // Five middle rows do not fit between the separators: the column starts at the upper one.
  Build({{ThumbGS, 0}, {ThumbNearestAS, 1}, {ThumbAltBaro, 1}, {ThumbAltGPS, 1}, {ThumbQuennet, 1},
         {ThumbOptiOLCliga, 1}, {ThumbVOR, 1}, {ThumbETA, 1}});
  EXPECT_EQ(Of(ThumbNearestAS)->rc.top, layout_.iUpperSeparator);
  layout_.iScrollOffset = -25;
  layout_.Layout();
  PaintOnce();
  // The first middle row starts 25 pixels above the upper separator: its lower half shows.
  const ThumbPlacement* first = Of(ThumbNearestAS);
  EXPECT_EQ(first->rc.top, layout_.iUpperSeparator - 25);
  EXPECT_EQ(first->pThumb->iShown, 1);
  layout_.iScrollOffset = -50;
  layout_.Layout();
  PaintOnce();
  EXPECT_EQ(Of(ThumbNearestAS)->pThumb->iShown, 0);  // nothing left between the separators
  EXPECT_EQ(Of(ThumbGS)->pThumb->iShown, 1);
}

}  // namespace
