// The tile pool: how many tiles it keeps when memory runs short, how slots are found,
// assigned, protected and freed, and which pipe entry the tile thread renders next.
#include <gtest/gtest.h>

#include <set>

#include "pocket/core/tests/core_fixture.h"
#include "pocket/map/tile.h"
#include "pocket/map/tiles.h"

namespace {

// Makes `creatable` tiles, then fails as a full memory would.
CTiles::TileMaker Limited(int creatable) {
  auto made = std::make_shared<int>(0);
  return [made, creatable](HDC screen) -> CTile* {
    if ((*made)++ >= creatable) return nullptr;
    return new CTile(screen);
  };
}

class TilePool : public coretest::DeviceTest {};

TEST_F(TilePool, KeepsSixtyTilesOrFiveFewerThanCouldBeMade) {
  struct Case {
    int creatable, kept;
    bool usable, shortLogged;
  } cases[] = {{60, 60, true, false}, {80, 60, true, false}, {45, 40, true, true}, {30, 25, false, true},
               {29, 29, false, false}};
  for (const Case& c : cases) {
    const std::string before = LogText();
    CTiles tiles(nullptr, Limited(c.creatable));
    const std::string log = LogText().substr(before.size());
    EXPECT_EQ(tiles.iTileCount, c.kept) << c.creatable;
    EXPECT_EQ(tiles.Usable(), c.usable) << c.creatable;
    EXPECT_EQ(log.find("E: Should have created 60 bitmaps and DCs!\r\n") != std::string::npos, c.shortLogged);
    if (c.shortLogged) {
      const std::string decreasing =
          "I: Decreasing tiles from " + std::to_string(c.kept + 5) + " to " + std::to_string(c.kept) + "\r\n";
      EXPECT_NE(log.find(decreasing), std::string::npos) << log;
    }
    EXPECT_NE(log.find("I: Created " + std::to_string(c.kept) + " compatible double bitmaps"), std::string::npos);
  }
}

TEST_F(TilePool, AKnownKeyIsFoundAndANewOneTakesTheNextSlotNotOnTheScreen) {
  CTiles tiles(nullptr, Limited(40));
  int a = -1, b = -1, again = -1;
  CTile* first = tiles.FindOrAssignTile(0, 2, 5, -3, a);
  EXPECT_EQ(a, 0);  // a fresh pool starts at slot 0
  EXPECT_EQ(tiles.aSlots[a].iState, kTileSetUp);
  EXPECT_EQ(first->iLeft, 5 * 256);
  EXPECT_EQ(first->iTop, -2 * 256);
  tiles.FindOrAssignTile(0, 2, 6, -3, b);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(tiles.FindOrAssignTile(0, 2, 5, -3, again), first);
  EXPECT_EQ(again, a);
  // The same column and row on another screen or level is another tile.
  int other = -1;
  tiles.FindOrAssignTile(1, 2, 5, -3, other);
  EXPECT_EQ(other, 2);

  // After a frame that showed only slot 1, the cursor's next free slots are reused in turn.
  tiles.iLenPipe = 0;
  tiles.AddToPipe(1);
  tiles.MarkInUse();
  EXPECT_FALSE(tiles.aSlots[0].boInUse);
  EXPECT_TRUE(tiles.aSlots[1].boInUse);
  int next = -1;
  tiles.AssignTile(0, 0, 0, -1, next);
  EXPECT_EQ(next, 3);
}

TEST_F(TilePool, WithEverySlotOnTheScreenARandomOneMakesRoom) {
  CTiles tiles(nullptr, Limited(35));
  ASSERT_EQ(tiles.iTileCount, 30);
  std::set<int> slots;
  for (int i = 0; i < 30; ++i) {
    int slot = -1;
    tiles.FindOrAssignTile(0, 0, i, -1, slot);
    slots.insert(slot);
  }
  EXPECT_EQ(slots.size(), 30u);
  std::set<int> evicted;
  for (int i = 0; i < 20; ++i) {
    int slot = -1;
    ASSERT_NE(tiles.AssignTile(0, 0, 100 + i, -1, slot), nullptr);
    ASSERT_GE(slot, 0);
    ASSERT_LT(slot, 30);
    evicted.insert(slot);
  }
  EXPECT_GT(evicted.size(), 1u);
}

TEST_F(TilePool, TheTileThreadRendersThePipesFirstPendingEntryOnly) {
  CTiles tiles(nullptr, Limited(60));
  int a = -1, b = -1;
  tiles.FindOrAssignTile(0, 0, 0, -1, a);
  tiles.FindOrAssignTile(0, 0, 1, -1, b);
  tiles.AddToPipe(b);
  tiles.AddToPipe(a);
  tiles.RenderNext();
  EXPECT_EQ(tiles.aSlots[b].iState, kTileDone);
  EXPECT_EQ(tiles.aSlots[a].iState, kTileSetUp);
  tiles.RenderNext();
  EXPECT_EQ(tiles.aSlots[a].iState, kTileDone);
  // Every entry done: nothing is rendered again.
  EXPECT_TRUE(tiles.aSlots[a].pTile->boRasterDone);
  tiles.aSlots[a].pTile->boRasterDone = tiles.aSlots[b].pTile->boRasterDone = FALSE;
  tiles.RenderNext();
  EXPECT_FALSE(tiles.aSlots[a].pTile->boRasterDone);
  EXPECT_FALSE(tiles.aSlots[b].pTile->boRasterDone);
}

TEST_F(TilePool, InvalidationFreesOrRedrawsOnlyTheTilesAsked) {
  CTiles tiles(nullptr, Limited(60));
  int slot[3][2];
  for (int screen = 0; screen < 3; ++screen)
    for (int level = 0; level < 2; ++level) {
      tiles.FindOrAssignTile(screen, level, 0, -1, slot[screen][level]);
      tiles.aSlots[slot[screen][level]].iState = kTileDone;
      tiles.aSlots[slot[screen][level]].pTile->iRedrawMode = 0;
    }
  tiles.InvalidateLayer(1, 0, -1);
  for (int level = 0; level < 2; ++level) {
    EXPECT_EQ(tiles.aSlots[slot[0][level]].iState, kTileRendering);
    EXPECT_EQ(tiles.aSlots[slot[0][level]].pTile->iRedrawMode, 1);
    EXPECT_EQ(tiles.aSlots[slot[1][level]].iState, kTileDone);
    EXPECT_EQ(tiles.aSlots[slot[2][level]].iState, kTileDone);
  }
  tiles.InvalidateLayer(2, kTileKindAll, 1);
  EXPECT_EQ(tiles.aSlots[slot[1][1]].pTile->iRedrawMode, 2);
  EXPECT_EQ(tiles.aSlots[slot[1][0]].iState, kTileDone);

  tiles.Invalidate(2);
  for (int level = 0; level < 2; ++level) {
    EXPECT_EQ(tiles.aSlots[slot[2][level]].iState, kTileFree);
    EXPECT_EQ(tiles.aSlots[slot[2][level]].iScreen, kTileKindAll);
    EXPECT_NE(tiles.aSlots[slot[1][level]].iState, kTileFree);
  }
  // A freed slot matches no key: asking again sets a tile up anew.
  int again = -1;
  tiles.FindOrAssignTile(2, 0, 0, -1, again);
  EXPECT_EQ(tiles.aSlots[again].iState, kTileSetUp);
  tiles.Invalidate(kTileKindAll);
  for (int i = 0; i < tiles.iTileCount; ++i) EXPECT_EQ(tiles.aSlots[i].iState, kTileFree);
  EXPECT_EQ(tiles.iCursor, tiles.iTileCount - 1);
}

}  // namespace
