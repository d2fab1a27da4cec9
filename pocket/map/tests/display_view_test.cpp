// The display's view geometry: the tile grid's floor division, zooming, panning and the
// view modes a frame applies as the glider moves.
#include <gtest/gtest.h>

#include "map_fixture.h"
#include "pocket/map/display.h"
#include "pocket/position/fixes.h"

using namespace maptest;

namespace {

class DisplayView : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    gFixes.iLastFix = -1;
    ScreenIndex() = 0;
    gProjections.Load(FALSE);  // no map files: the default area
    for (int level = 0; level < kZoomLevels; ++level) SetZoomFactor(0, level, 1.0);
    display_ = new CDisplay(nullptr, 240, 320);
  }
  void TearDown() override {
    delete display_;
    gFixes.iLastFix = -1;
    MapTest::TearDown();
  }
  // A fix at map file pixel (x, y) of every level's file.
  void PutFix(float x, float y) {
    const int n = gFixes.iLastFix + 1;
    for (int p = 0; p < kFixProjections; ++p) {
      gFixes.fMapX[n][p] = x;
      gFixes.fMapY[n][p] = y;
    }
    gFixes.iLastFix = n;
  }
  CDisplay* display_ = nullptr;
};

TEST_F(DisplayView, FloorDivisionRoundsTowardsMinusInfinity) {
  struct Case {
    double value;
    int expected;
  } cases[] = {{-1, -1}, {-256, -1}, {-257, -2}, {255, 0}, {256, 1}, {512, 2}, {-0.5, -1}};
  for (const Case& c : cases) EXPECT_EQ(CDisplay::FloorDiv(c.value, 256), c.expected) << c.value;
}

TEST_F(DisplayView, ZoomLevelsAreClampedAndKeepThePivotInPlace) {
  display_->adOriginX[0] = 1000;
  display_->adOriginY[0] = -2000;
  display_->aiZoomLevel[0] = 2;
  SetZoomFactor(0, 7, 16.0);
  display_->SetZoomLevel(9);
  EXPECT_EQ(display_->aiZoomLevel[0], 7);
  EXPECT_EQ(display_->aiLastZoomLevel[0], 2);
  // The screen centre stood on file pixel (1120, -2160); it still does, 16 times larger.
  EXPECT_NEAR(display_->adOriginX[0] + 120, 1120 * 16, 16);
  EXPECT_NEAR(display_->adOriginY[0] - 160, -2160 * 16, 16);
  display_->SetZoomLevel(-3);
  EXPECT_EQ(display_->aiZoomLevel[0], 0);

  ScreenIndex() = 3;
  display_->aiZoomLevel[3] = 4;
  display_->SetZoomLevel(1);
  EXPECT_EQ(display_->aiZoomLevel[3], 4);
  // On the circling screen the zoom keys switch between rings (1, the default) and dots.
  EXPECT_EQ(display_->iCirclingStyle, 1);
  display_->ChangeZoom(1);
  EXPECT_EQ(display_->iCirclingStyle, 0);
  display_->ChangeZoom(-1);
  EXPECT_EQ(display_->iCirclingStyle, 1);
}

TEST_F(DisplayView, PanningFreesACentredViewAndMovesTheOriginTurnedWithTheMap) {
  display_->adOriginX[0] = 100;
  display_->adOriginY[0] = 100;
  display_->aiViewMode[0] = 0;
  display_->PanMap(10, 5);
  EXPECT_EQ(display_->aiViewMode[0], 2);
  EXPECT_DOUBLE_EQ(display_->adOriginX[0], 110);
  EXPECT_DOUBLE_EQ(display_->adOriginY[0], 95);

  display_->aiViewMode[1] = 1;
  ScreenIndex() = 1;
  display_->adOriginX[1] = display_->adOriginY[1] = 0;
  display_->SetRotation(1, 3.14159265f / 2);  // turned by 90 degrees
  display_->PanMap(10, 0);
  EXPECT_EQ(display_->aiViewMode[1], 1);
  EXPECT_NEAR(display_->adOriginX[1], 0, 1e-5);
  EXPECT_NEAR(display_->adOriginY[1], -10, 1e-5);
}

TEST_F(DisplayView, MapAndScreenPointsTurnBothWays) {
  display_->adOriginX[0] = 50;
  display_->adOriginY[0] = 70;
  display_->SetRotation(0, 0.6f);
  int x = 0, y = 0;
  display_->MapToScreen(x, y, 150.0f, -60.0f, 1.0f);
  float mx = 0, my = 0;
  display_->ScreenToMap(mx, my, x, y, 1.0f);
  EXPECT_NEAR(mx, 150, 1.5);
  EXPECT_NEAR(my, -60, 1.5);
}

TEST_F(DisplayView, AGliderInModeOneJumpsBackByHalfAScreenWhenItLeavesTheBox) {
  display_->aiViewMode[0] = 1;
  display_->aiLastZoomLevel[0] = display_->aiZoomLevel[0] = 0;
  CDC none;
  PutFix(1000, -1000);
  display_->adGliderX[0] = 200;
  display_->adGliderY[0] = 160;
  display_->adPrevCentreX[0] = 1000;
  display_->adPrevCentreY[0] = -1000;
  display_->adOriginX[0] = 800;
  display_->adOriginY[0] = -840;
  PutFix(1005, -1000);  // 5 pixels east: past the box's right edge at 201.6
  display_->Paint(none);
  EXPECT_DOUBLE_EQ(display_->adGliderX[0], 201.6 - 120);
  EXPECT_DOUBLE_EQ(display_->adOriginX[0], 1005 - (201.6 - 120));
  EXPECT_DOUBLE_EQ(display_->adGliderY[0], 160);

  // After a zoom the glider keeps its screen position in that frame.
  display_->aiZoomLevel[0] = 1;
  const double before = display_->adGliderX[0];
  PutFix(1006, -1000);
  display_->Paint(none);
  EXPECT_DOUBLE_EQ(display_->adGliderX[0], before);
  EXPECT_EQ(display_->aiViewMode[0], 1);
}

TEST_F(DisplayView, TrackUpTurnsTheMapEveryFrameUnlessTurnedByHand) {
  PutFix(500, -500);
  gFixes.fTrackRing[gFixes.iRingPos] = 1.0f;
  display_->aiOrientation[0] = 4;
  CDC none;
  display_->Paint(none);
  EXPECT_EQ(display_->aiRotationIndex[0], 57);
  display_->aiOrientation[0] = 4 | 0x10;
  gFixes.fTrackRing[gFixes.iRingPos] = 2.0f;
  display_->Paint(none);
  EXPECT_EQ(display_->aiRotationIndex[0], 57);
  display_->aiOrientation[0] = 0;
}

}  // namespace
