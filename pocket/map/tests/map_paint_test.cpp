// Map frames from real map files: which tiles a frame asks for on each screen, rotation
// and zoom, what the tile thread draws into them, the tile pipe's limits, and map files
// or tiles that cannot be read.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "map_fixture.h"
#include "pocket/map/display.h"
#include "pocket/map/picture_surface.h"
#include "pocket/map/thread_2d.h"
#include "pocket/map/tile.h"
#include "pocket/map/tiles.h"
#include "pocket/position/fixes.h"

using namespace maptest;

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// File tile (c, r) of the test pictures is one flat colour.
COLORREF TileColour(int column, int row) { return RGB(30 + 60 * column, 20 + 50 * -row, 90); }
COLORREF PictureColour(int x, int y) { return TileColour(x / 256, -(y / 256) - 1); }

COLORREF ScreenPixel(const CDisplay& d, int x, int y) {
  const BYTE* p = d.dibScreen.Pixels().Pixel(x, y);
  return RGB(p[2], p[1], p[0]);
}

using Key = std::tuple<int, int, int, int>;  // screen, level, column, row

class MapPaint : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    ASSERT_EQ(CreateDibSurface(gPictureSurface, kPictureSurfaceWidth, kPictureSurfaceHeight), 1);
    gFixes.iLastFix = -1;
    savedScreen_ = ScreenIndex();
    ScreenIndex() = 0;
    const double factors[kZoomLevels] = {1, 1, 1, 1, 2, 4, 8, 16};
    for (int level = 0; level < kZoomLevels; ++level) {
      for (int s = 0; s < kMapScreens; ++s) {
        savedFactors_[s][level] = GetZoomFactor(s, level);
        savedLayers_[s][level] = gLayerFlags[s][level];
      }
      gLayerFlags[0][level] = gLayerFlags[1][level] = 0x1;
      SetZoomFactor(0, level, factors[level]);
      SetZoomFactor(1, level, factors[level]);
    }
    display_ = new CDisplay(nullptr, 240, 320);
    pgDisplay = display_;
    pgTiles = tiles_ = new CTiles(nullptr);
  }
  void TearDown() override {
    pgThread2D = nullptr;
    pgTiles = nullptr;
    pgDisplay = nullptr;
    delete tiles_;
    delete display_;
    DeleteDibSurface(gPictureSurface);
    // The zoom settings of both map screens are the program's: back as they were.
    for (int s = 0; s < kMapScreens; ++s)
      for (int level = 0; level < kZoomLevels; ++level) {
        SetZoomFactor(s, level, savedFactors_[s][level]);
        gLayerFlags[s][level] = savedLayers_[s][level];
      }
    ScreenIndex() = savedScreen_;
    MapTest::TearDown();
  }
  double savedFactors_[kMapScreens][kZoomLevels] = {};
  uint32_t savedLayers_[kMapScreens][kZoomLevels] = {};
  int savedScreen_ = 0;
  // A 768 x 512 picture (3 x 2 file tiles) as the files of all four levels.
  void PutMaps(std::vector<BYTE>* level0 = nullptr) {
    mapmaker::Picture picture = MakePicture(768, 512, PictureColour);
    const std::vector<BYTE> file = BuildFile(picture, TestSpec());
    for (int level = 0; level < 4; ++level)
      PutDataFile("pSorvane" + std::to_string(level) + ".map", level == 0 && level0 ? *level0 : file);
    OpenMaps();
  }
  void OpenMaps() {
    FindMapFiles();
    gProjections.Load(FALSE);
    const double factors[kZoomLevels] = {1, 1, 1, 1, 2, 4, 8, 16};
    for (int level = 0; level < kZoomLevels; ++level) SetZoomFactor(0, level, factors[level]);
  }
  // A frame, the tile thread until nothing is pending, and the frame again.
  void PaintRendered() {
    CDC none;
    display_->Paint(none);
    for (int i = 0; i < LEN_TILE_PIPE; ++i) tiles_->RenderNext();
    display_->Paint(none);
  }
  std::set<Key> PipeKeys() const {
    std::set<Key> keys;
    for (int p = 0; p < tiles_->iLenPipe; ++p) {
      const TileSlot& s = tiles_->aSlots[tiles_->aiPipe[p]];
      keys.insert({s.iScreen, s.iLevel, s.iColumn, s.iRow});
    }
    return keys;
  }
  CDisplay* display_ = nullptr;
  CTiles* tiles_ = nullptr;
};

TEST_F(MapPaint, AFrameAsksForTheTilesUnderTheScreenOrUnderTheTurnedSquare) {
  struct Case {
    int screen, level;
    double degrees, originX, originY;
    int firstColumn, lastColumn, firstRow, lastRow;
  } cases[] = {
      // 512..751 lies in tile column 2 alone; y -101..-420 spans rows -1 and -2.
      {0, 0, 0, 512, -100, 2, 2, -2, -1},
      // An unset origin (-1) starts at column -1.
      {0, 3, 0, -1, -1, -1, 0, -2, -1},
      // Turned: the 400-pixel square about the screen, x 432..831 and y -61..-460.
      {0, 0, 30, 512, -100, 1, 3, -2, -1},
      {1, 5, 200, 0, 0, -1, 1, -2, 0},
      // The profile screen is never turned.
      {2, 1, 0, 300, 500, 1, 2, 0, 1},
  };
  for (const Case& c : cases) {
    ScreenIndex() = c.screen;
    display_->aiZoomLevel[c.screen] = c.level;
    display_->adOriginX[c.screen] = c.originX;
    display_->adOriginY[c.screen] = c.originY;
    display_->SetRotation(c.screen, float(c.degrees * kDegree));
    CDC none;
    display_->Paint(none);
    std::set<Key> expected;
    for (int r = c.firstRow; r <= c.lastRow; ++r)
      for (int col = c.firstColumn; col <= c.lastColumn; ++col) expected.insert({c.screen, c.level, col, r});
    EXPECT_EQ(PipeKeys(), expected) << "screen " << c.screen << " at " << c.degrees;
    EXPECT_EQ(display_->iFrameTiles, int(expected.size()));
  }
}

TEST_F(MapPaint, TilesShowTheirFileTilesAtEveryZoom) {
  PutMaps();
  // Level 0: file pixels one to one; tile (1, -2) is file tile (1, -2).
  display_->adOriginX[0] = 0;
  display_->adOriginY[0] = 0;
  PaintRendered();
  EXPECT_EQ(ScreenPixel(*display_, 10, 10), TileColour(0, -1));
  EXPECT_EQ(ScreenPixel(*display_, 200, 300), TileColour(0, -2));
  int slot = -1;
  CTile* tile = tiles_->FindOrAssignTile(0, 0, 0, -2, slot);
  EXPECT_EQ(tiles_->aSlots[slot].iState, kTileDone);
  EXPECT_EQ(tile->dcBmp.GetPixel(128, 128), TileColour(0, -2));

  // Level 4 doubles: screen point (x, y) shows file pixel ((ox + x) / 2, (oy - y) / 2).
  display_->aiZoomLevel[0] = 4;
  display_->adOriginX[0] = 900;
  display_->adOriginY[0] = -300;
  PaintRendered();
  for (auto [x, y] : {std::pair{10, 10}, {200, 10}, {10, 300}, {239, 319}}) {
    const int fx = (900 + x) / 2, fy = (300 + y) / 2;  // y from the picture's top
    EXPECT_EQ(ScreenPixel(*display_, x, y), PictureColour(fx, fy)) << x << "," << y;
  }
  // Outside the picture the background stays.
  display_->aiZoomLevel[0] = 0;
  display_->adOriginX[0] = 700;
  PaintRendered();
  // (the screen indicator stands at y 100..112, right of x 197)
  EXPECT_EQ(ScreenPixel(*display_, 200, 140), kTileBackground);
}

TEST_F(MapPaint, ATurnedScreenShowsTheMapTurnedAboutTheCentre) {
  PutMaps();
  // The screen centre shows map point (ox + 120, oy - 160) whatever the angle; north-up
  // 100 pixels east of it lies file tile column 2, which turned by 90 degrees is above.
  display_->adOriginX[0] = 300;
  display_->adOriginY[0] = -100;
  display_->SetRotation(0, float(90 * kDegree));
  PaintRendered();
  EXPECT_EQ(ScreenPixel(*display_, 120, 160), PictureColour(420, 260));
  EXPECT_EQ(ScreenPixel(*display_, 120, 60), PictureColour(520, 260));
  EXPECT_EQ(ScreenPixel(*display_, 120, 260), PictureColour(320, 260));
}

TEST_F(MapPaint, AFullPipeOrAPoolWithoutTilesGivesNoTileAndTheCellTheBackground) {
  tiles_->iLenPipe = LEN_TILE_PIPE;
  EXPECT_EQ(GetTileBuildPipe(0, 0, 0, -1), nullptr);
  EXPECT_EQ(tiles_->iLenPipe, LEN_TILE_PIPE);
  EXPECT_NE(LogText().find("E: pAllTiles->iLenPipe < LEN_TILE_PIPE in GetTileBuildPipe\r\n"), std::string::npos);

  // No tiles at all: every cell is drawn as background, and the frame goes on.
  delete tiles_;
  pgTiles = tiles_ = new CTiles(nullptr, [](HDC) { return nullptr; });
  display_->dibScreen.dc.FillSolidRect(0, 0, 240, 320, RGB(1, 2, 3));
  CDC none;
  display_->Paint(none);
  EXPECT_EQ(display_->iFrameTiles, 0);
  EXPECT_EQ(ScreenPixel(*display_, 5, 5), kMapBackground);
  EXPECT_NE(LogText().find("E: pGetTile return out of range iTileIx!"), std::string::npos);
}

TEST_F(MapPaint, AMapTileThatCannotBeReadIsRedAndIsTriedAgainFifteenStepsLater) {
  mapmaker::Picture picture = MakePicture(768, 512, PictureColour);
  const std::vector<BYTE> good = BuildFile(picture, TestSpec());
  std::vector<BYTE> bad = good;
  SetOffset(bad, 1, Offset(bad, 0));  // file tile 0 (column 0, row -1) is empty
  PutMaps(&bad);
  CThread2D thread(nullptr, nullptr);
  pgThread2D = &thread;
  display_->adOriginX[0] = 0;
  display_->adOriginY[0] = 0;
  PaintRendered();
  EXPECT_EQ(ScreenPixel(*display_, 10, 10), kTileFailed);
  EXPECT_EQ(ScreenPixel(*display_, 10, 300), TileColour(0, -2));
  EXPECT_NE(LogText().find("E: DrawDigiTile(): "), std::string::npos);
  EXPECT_EQ(thread.iTileRetryCount, kTileRetrySteps);
  EXPECT_EQ(std::tie(thread.iTileRetryColumn, thread.iTileRetryRow, thread.iTileRetryZoom),
            std::make_tuple(0, -1, 0));

  // Still bad at the test read: tried again 15 steps later.
  for (int step = 1; step < kTileRetrySteps; ++step) thread.StepOnce();
  EXPECT_EQ(thread.iTileRetryCount, 1);
  thread.StepOnce();
  EXPECT_EQ(thread.iTileRetryCount, kTileRetrySteps);
  EXPECT_NE(LogText().find("E: boTestDrawDigiTile(): "), std::string::npos);

  // The card is back with a good file: the test read works and every tile is rebuilt.
  PutDataFile("pSorvane0.map", good);
  for (int step = 0; step < kTileRetrySteps; ++step) thread.StepOnce();
  EXPECT_EQ(thread.iTileRetryCount, 0);
  for (int i = 0; i < tiles_->iTileCount; ++i) EXPECT_EQ(tiles_->aSlots[i].iState, kTileFree);
  PaintRendered();
  EXPECT_EQ(ScreenPixel(*display_, 10, 10), TileColour(0, -1));
}

TEST_F(MapPaint, MissingOrBrokenMapFilesLeaveTheBackgroundAndTheDefaultArea) {
  mapmaker::Picture picture = MakePicture(768, 512, PictureColour);
  const std::vector<BYTE> good = BuildFile(picture, TestSpec());
  struct Case {
    const char* what;
    std::vector<BYTE> file;  // empty: no file
  } cases[] = {{"missing", {}},
               {"truncated", std::vector<BYTE>(good.begin(), good.begin() + long(good.size() / 2))},
               {"header only", std::vector<BYTE>(good.begin(), good.begin() + 72)}};
  for (const Case& c : cases) {
    CloseMapFiles();
    std::filesystem::remove(root_ / "qv_Data" / "pSorvane0.map");
    if (!c.file.empty()) PutDataFile("pSorvane0.map", c.file);
    FindMapFiles();
    gProjections.Load(FALSE);
    EXPECT_EQ(gZoomMapFiles[0][0], nullptr) << c.what;
    EXPECT_EQ(gProjections.Get(0).iWidth, 6270) << c.what;  // the default area
    tiles_->Invalidate(kTileKindAll);
    display_->adOriginX[0] = 0;
    display_->adOriginY[0] = 0;
    PaintRendered();
    EXPECT_EQ(ScreenPixel(*display_, 10, 10), kTileBackground) << c.what;
  }
}

}  // namespace
