// The overlays' geometry and rules: scale steps, airspace outlines, track culling and its
// incremental drawing, the waypoint label queue, wind arrows and waypoint symbols, the
// profile columns, the circling screen's radii, and the stylus hit tests.
#include <gtest/gtest.h>

#include "display_link_fakes.h"

#include "pocket/position/tests/fix_store_link_fakes.h"

#include <cfloat>
#include <cmath>
#include <utility>

#include "overlay_fixture.h"
#include "pocket/core/geodesy.h"
#include "pocket/flight/airspace_store.h"
#include "pocket/flight/airspace_warnings.h"
#include "pocket/flight/task.h"
#include "pocket/flight/waypoint_store.h"
#include "pocket/flight/wind_store.h"
#include "pocket/map/fai_overlay.h"
#include "pocket/map/map_symbols.h"
#include "pocket/map/tile_layers.h"
#include "pocket/position/fix_store_links.h"

using namespace maptest;

namespace {

TEST(ScaleBar, StepIsTheFirstWhoseLimitLiesAboveTheDistance) {
  const struct {
    float distance, step;
  } cases[] = {{0.29f, 0.1f}, {0.3f, 0.5f}, {0.74f, 0.5f}, {0.75f, 1},   {1.49f, 1},   {3.4f, 2},
               {7.4f, 5},     {14.9f, 10},  {34.9f, 20},   {100, 50},    {124.9f, 50}, {125, 100},
               {130, 100},    {150, 200},   {349, 200},    {749, 500},   {750, 1000},  {5000, 1000}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(ScaleBarStep(c.distance), c.step) << c.distance;
}

class AirspaceOutline : public OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    store_ = new CAirspace();
    store_->ParseLine(L"AC D");
  }
  void TearDown() override {
    delete store_;
    OverlayTest::TearDown();
  }
  // The outline at map file 3, the tile at (0, 0) of zoom 1: file pixels as they are.
  int Outline(std::vector<POINT>& points) {
    store_->FinishAirspace();
    points.resize(NUM_VERTICES);
    const int n = BuildAirspaceOutline(*store_, 0, TilePlacement{3, 1.0, 0, 0}, points.data());
    if (n >= 0) points.resize(n);
    return n;
  }
  // Distance in km from a position to an outline point (tile pixels of the placement above).
  double DistanceTo(double lat, double lon, POINT p) {
    double plat = 0, plon = 0;
    gProjections.PixelToLatLon(3, float(p.x), float(-p.y), plat, plon);
    return GreatCircleDistance(lat, lon, plat, plon);
  }
  CAirspace* store_ = nullptr;
};

TEST_F(AirspaceOutline, CircleRunsOnceAroundFromNorthIn121Points) {
  const double lat = 50 * kDeg, lon = 10 * kDeg;
  store_->AddVertex(lat, lon, kVertexCentre);
  const auto north = DestinationPoint(lat, lon, 10.0, 0.0);
  store_->AddVertex(north.first, north.second, kVertexCircle);
  std::vector<POINT> points;
  ASSERT_EQ(Outline(points), 121);
  EXPECT_EQ(points.front().x, points.back().x);
  EXPECT_EQ(points.front().y, points.back().y);
  for (const POINT& p : points) EXPECT_NEAR(DistanceTo(lat, lon, p), 10.0, 0.35);
}

TEST_F(AirspaceOutline, ClockwiseArcUsesTheLargerEndDistanceCounterClockwiseTheSmaller) {
  const double lat = 50 * kDeg, lon = 10 * kDeg;
  const struct {
    int kind;
    double expected;
  } cases[] = {{kVertexArcCw, 12.0}, {kVertexArcCcw, 6.0}};
  for (const auto& c : cases) {
    delete store_;
    store_ = new CAirspace();
    store_->ParseLine(L"AC D");
    store_->AddVertex(lat, lon, kVertexCentre);
    const auto start = DestinationPoint(lat, lon, 6.0, 0.0);             // north, 6 km
    const auto end = DestinationPoint(lat, lon, 12.0, 3.14159265 / 2);  // east, 12 km
    store_->AddVertex(start.first, start.second, c.kind);
    store_->AddVertex(end.first, end.second, kVertexPoint);
    std::vector<POINT> points;
    const int n = Outline(points);
    ASSERT_GT(n, 4) << c.kind;
    // The arc's own points lie between the start and the end vertex.
    for (int i = 1; i + 2 < n; ++i) EXPECT_NEAR(DistanceTo(lat, lon, points[i]), c.expected, 0.35) << c.kind << " " << i;
    // Clockwise from north to east is a quarter; counter-clockwise three quarters.
    EXPECT_NEAR(n, c.kind == kVertexArcCw ? 2 + 29 + 1 : 2 + 89 + 1, 2) << c.kind;
  }
}

TEST_F(AirspaceOutline, AnOutlineOf2000PointsOrMoreIsNotDrawnAtAll) {
  // Each nearly full clockwise arc adds about 120 points: 16 arcs stay below the
  // capacity, 17 reach it.
  const double lat = 50 * kDeg, lon = 10 * kDeg;
  const struct {
    int arcs;
    bool drawn;
  } cases[] = {{16, true}, {17, false}};
  for (const auto& c : cases) {
    delete store_;
    store_ = new CAirspace();
    store_->ParseLine(L"AC D");
    store_->AddVertex(lat, lon, kVertexCentre);
    for (int a = 0; a < c.arcs; ++a) {
      const auto start = DestinationPoint(lat, lon, 5.0, 0.01);
      const auto end = DestinationPoint(lat, lon, 5.0, 0.0);
      store_->AddVertex(start.first, start.second, kVertexArcCw);
      store_->AddVertex(end.first, end.second, kVertexPoint);
    }
    std::vector<POINT> points;
    const int n = Outline(points);
    if (c.drawn) {
      EXPECT_GT(n, 1800) << c.arcs;
      EXPECT_LT(n, NUM_VERTICES) << c.arcs;
    } else {
      EXPECT_EQ(n, -1) << c.arcs;
    }
  }
}

// The airspace layer draws a class with the pen and brush the store's file set for it;
// a class the file leaves alone, and every class after a file without styles, with its
// built-in tools.
TEST_F(OverlayTest, TheFilesClassStylesBecomeTheAirspaceLayersTools) {
  const auto penOf = [](int cls) {
    LOGPEN pen{};
    EXPECT_EQ(gAirspaceClassPens[cls].GetLogPen(&pen), int(sizeof pen)) << cls;
    return std::make_pair(int(pen.lopnWidth.x), pen.lopnColor);
  };
  const auto brushOf = [](int cls) {
    LOGBRUSH brush{};
    return gAirspaceClassBrushes[cls].GetLogBrush(&brush) == int(sizeof brush) ? brush.lbColor : kAirspaceNoFill;
  };
  CAirspace styled;
  for (const wchar_t* line : {L"AC R", L"SP 0,3,0,0,255", L"SB 0,255,255", L"AC CTR", L"SP 0,1,255,0,0",
                              L"SB -1,-1,-1", L"AC C", L"DP 50:00:00 N 010:00:00 E", L"DP 50:10:00 N 010:00:00 E"})
    styled.ParseLine(line);
  styled.FinishAirspace();
  ApplyAirspaceClassStyles(styled);
  EXPECT_EQ(penOf(kClassR), std::make_pair(3, COLORREF(0xFF0000)));
  EXPECT_EQ(brushOf(kClassR), COLORREF(0xFFFF00));
  EXPECT_EQ(penOf(kClassCtr), std::make_pair(1, COLORREF(0x0000FF)));
  EXPECT_EQ(brushOf(kClassCtr), kAirspaceNoFill);  // its built-in fill taken away
  // Class C has an airspace but no style: its built-in pen, no brush.
  EXPECT_EQ(penOf(kClassC), std::make_pair(3, COLORREF(0x00FF00)));
  EXPECT_EQ(brushOf(kClassC), kAirspaceNoFill);

  const CAirspace plain;
  ApplyAirspaceClassStyles(plain);
  EXPECT_EQ(penOf(kClassR), std::make_pair(3, COLORREF(0x000000)));
  EXPECT_EQ(brushOf(kClassR), kAirspaceNoFill);
  EXPECT_EQ(penOf(kClassCtr), std::make_pair(2, COLORREF(0x000000)));
  EXPECT_EQ(brushOf(kClassCtr), COLORREF(0x8080FF));
}

class TileLayers : public OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    tile_ = new CTile(nullptr);
    ASSERT_FALSE(tile_->boFailed);
    tile_->Setup(0, 3, 0, -1);  // left 0, top 0: tile pixels are file pixels (x, -y)
    tile_->dcBmp.FillSolidRect(0, 0, 256, 256, RGB(255, 255, 255));
  }
  void TearDown() override {
    delete tile_;
    OverlayTest::TearDown();
  }
  void PutFix(int i, float x, float y) {
    for (int k = 0; k < kFixProjections; ++k) {
      gFixes.fMapX[i][k] = x;
      gFixes.fMapY[i][k] = -y;
    }
    for (int level = 0; level < kDrawLevels; ++level) gFixes.iDrawFlag[level][i] = 1;
    gFixes.shVario10[i] = 5;
    gFixes.lTime[i] = i;
  }
  CTile* tile_ = nullptr;
};

TEST_F(TileLayers, TrackSegmentsWithBothEndsFarOutsideAreCulled) {
  const struct {
    POINT from, to;
    bool drawn;
  } cases[] = {{{-150, 10}, {-120, 20}, false},
               {{-150, 10}, {50, 20}, true},
               {{10, 400}, {20, 360}, false},
               {{10, 400}, {20, 200}, true}};
  gFixes.iSoaringStart = 0;
  gFixes.iSoaringEnd = 1;
  for (const auto& c : cases) {
    tile_->dcBmp.FillSolidRect(0, 0, 256, 256, RGB(255, 255, 255));
    PutFix(0, float(c.from.x), float(c.from.y));
    PutFix(1, float(c.to.x), float(c.to.y));
    tile_->DrawTrack(0, 1);
    const int green = CountColour(tile_->dcBmp, {0, 0, 256, 256}, RGB(0, 0xC0, 0));
    EXPECT_EQ(green > 0, c.drawn) << c.from.x << "," << c.from.y << " - " << c.to.x << "," << c.to.y;
  }
}

TEST_F(TileLayers, AFinishedTileFillsInItsOlderTrackAHundredFixesPerRequest) {
  for (int i = 0; i <= 450; ++i) PutFix(i, 10, 10);
  gFixes.iLastFix = 450;
  const int expected[] = {350, 250, 150, 50, 0, 0};
  for (const int oldest : expected) {
    tile_->UpdateTrack(450);
    EXPECT_EQ(tile_->iTrackOldest, oldest);
    EXPECT_EQ(tile_->iTrackNewest, 450);
  }
  // A new fix is added at the front.
  PutFix(451, 12, 12);
  tile_->UpdateTrack(451);
  EXPECT_EQ(tile_->iTrackNewest, 451);
}

TEST_F(TileLayers, TrackColoursFollowClimbAndTheSoaringRange) {
  const struct {
    int vario;
    bool inRange;
    COLORREF colour;
  } cases[] = {{1, true, RGB(0, 0xC0, 0)},
               {0, true, RGB(0xF0, 0xF0, 0)},
               {-12, true, RGB(0xF0, 0, 0)},
               {-11, true, RGB(0xF0, 0xF0, 0)},
               {5, false, RGB(0x80, 0x80, 0x80)}};
  for (const auto& c : cases) {
    tile_->dcBmp.FillSolidRect(0, 0, 256, 256, RGB(255, 255, 255));
    PutFix(0, 20, 100);
    PutFix(1, 200, 100);
    gFixes.shVario10[0] = short(c.vario);
    gFixes.iSoaringStart = c.inRange ? 0 : 5;
    gFixes.iSoaringEnd = c.inRange ? 1 : 9;
    tile_->DrawTrack(0, 1);
    EXPECT_EQ(tile_->dcBmp.GetPixel(100, 100), c.colour) << c.vario << " " << c.inRange;
  }
}

TEST_F(TileLayers, HundredLabelsWaitForThePaintThreadTheNextOneMovesThemIntoTheTile) {
  gLayerFlags[0][3] = 0x100 | (0x200 << kWaypointTurnpoint);
  const struct {
    int waypoints;
    int labelCount;
  } cases[] = {{3, 3}, {100, 100}, {101, -1}};
  for (const auto& c : cases) {
    gWaypoint.~CWaypoint();
    new (&gWaypoint) CWaypoint();
    for (int i = 0; i < c.waypoints; ++i) {
      SWaypoint w{};
      ClearWaypoint(w);
      w.name.Format(L"WP%03d", i);
      w.kind = kWaypointTurnpoint;
      for (int k = 0; k < kProjectionCount; ++k) w.projected[k] = {float(10 + (i % 10) * 20), float(-10 - (i / 10) * 20)};
      ASSERT_TRUE(gWaypoint.Append(w));
    }
    tile_->RenderWaypoints();
    EXPECT_EQ(tile_->iLabelCount, c.labelCount) << c.waypoints;
  }
  gWaypoint.~CWaypoint();
  new (&gWaypoint) CWaypoint();
}

// A waypoint near a tile's right edge: its label crosses into the next tile on the screen,
// drawn whole by the paint thread instead of cut at the tile border.
TEST_F(TileLayers, QueuedLabelsAreDrawnOnTheScreenAcrossTileBorders) {
  gLayerFlags[0][3] = 0x100 | (0x200 << kWaypointTurnpoint);
  SWaypoint w{};
  ClearWaypoint(w);
  w.name = L"Borderline";
  w.kind = kWaypointTurnpoint;
  for (int k = 0; k < kProjectionCount; ++k) w.projected[k] = {250, -100};
  ASSERT_TRUE(gWaypoint.Append(w));
  tile_->RenderWaypoints();
  ASSERT_EQ(tile_->iLabelCount, 1);
  // The screen shows file pixels 0..239 from the left: the label starts at x 256 + symbol.
  display_->aiZoomLevel[0] = 3;
  display_->adOriginX[0] = 100;
  display_->adOriginY[0] = 0;
  display_->apFrameTiles[0] = tile_;
  display_->iFrameTiles = 1;
  CDC& dc = Screen();
  display_->DrawWaypointLabels();
  // Label text (black) to the right of the tile border at screen x 156.
  EXPECT_GT(CountColour(dc, {157, 80, 239, 100}, RGB(0, 0, 0)), 20);
  display_->iFrameTiles = 0;
  gWaypoint.~CWaypoint();
  new (&gWaypoint) CWaypoint();
}

TEST(WindArrow, GliderArrowFromTheEastStandsUpwindOfThePoint) {
  const WindArrowShape shape = WindArrowGeometry(100, 100, float(90 * kDeg), kWindArrowGlider, 1.0f);
  EXPECT_EQ(shape.points[0].x, 125);
  EXPECT_EQ(shape.points[0].y, 100);
  EXPECT_NEAR(shape.points[1].x, 152, 1);
  EXPECT_NEAR(shape.points[1].y, 88, 1);
  EXPECT_NEAR(shape.points[3].x, 152, 1);
  EXPECT_NEAR(shape.points[3].y, 112, 1);
  EXPECT_EQ(shape.points[2].x, 140);
  EXPECT_EQ(shape.labelCentre.x, 155);
  EXPECT_EQ(shape.labelCentre.y, 100);
}

TEST(WindArrow, ScaleTwoDoublesBarbsAndNotch) {
  const WindArrowShape shape = WindArrowGeometry(0, 0, 0.0f, kWindArrowCentred, 2.0f);
  // From the north: the tip 20 pixels downwind (south), the notch 30 back up.
  EXPECT_EQ(shape.points[0].y, 20);
  EXPECT_EQ(shape.points[2].y, 20 - 30);
  const double barb = std::hypot(shape.points[1].x - shape.points[0].x, shape.points[1].y - shape.points[0].y);
  EXPECT_NEAR(barb, 60, 1.5);
  const double angle = std::atan2(std::fabs(shape.points[1].x - shape.points[0].x),
                                  std::fabs(shape.points[1].y - shape.points[0].y)) / kDeg;
  EXPECT_NEAR(angle, 36, 1.5);
}

TEST_F(OverlayTest, CalmDrawsTheCrossAndNoLabelWhateverTypeAndScale) {
  for (const float scale : {1.0f, 1.5f})
    for (const int type : {0, 1, 2}) {
      CDC& dc = Screen();
      DrawWindArrow(dc, 120, 160, 0.0f, 0.0f, type, 1, nullptr, scale);
      // The cross's four arms and nothing outside its 36 x 32 box.
      EXPECT_LT(CountColour(dc, {100, 142, 140, 178}, RGB(255, 255, 255)), 40 * 36 - 100) << type << " " << scale;
      EXPECT_EQ(CountColour(dc, {0, 0, 240, 140}, RGB(255, 255, 255)), 240 * 140) << type << " " << scale;
    }
}

TEST_F(OverlayTest, WaypointSymbolsBySizeAndKind) {
  SWaypoint w{};
  ClearWaypoint(w);
  const struct {
    int kind;
    int size;
    float runway;
    bool runwayLine;   // pixels beyond the circle along the runway axis
    bool baseLine;     // the square's or triangle's bottom edge
  } cases[] = {{kWaypointAirport, 4, 0.0f, false, false},
               {kWaypointAirport, 5, 0.0f, true, false},
               {kWaypointAirport, 8, -1.0f, false, false},
               {kWaypointPass, 8, -1.0f, false, false},
               {kWaypointTurnpoint, 8, -1.0f, false, true}};
  for (const auto& c : cases) {
    CDC& dc = Screen();
    w.kind = uint8_t(c.kind);
    w.runwayDirection = c.runway;
    DrawWaypointSymbol(dc, 100, 100, c.size, &w);
    // A runway of direction 0 is vertical: it shows above the symbol's top.
    EXPECT_EQ(dc.GetPixel(100, 100 - c.size - 2) == RGB(0, 0, 0), c.runwayLine) << c.kind << " " << c.size;
    EXPECT_EQ(dc.GetPixel(100, 100 + c.size) == RGB(0, 0, 0) || dc.GetPixel(100, 100 + c.size - 1) == RGB(0, 0, 0),
              c.baseLine || c.kind == kWaypointAirport)
        << c.kind << " " << c.size;
  }
}

// The GPS altitude is the altitude in use.
class GpsAltitudeLinks : public CFixStoreLinksFake {
 public:
  bool GpsValid() override { return true; }
  int AltitudeSource() override { return 1; }
};

class ProfileColumns : public TileLayers {
 protected:
  void SetUp() override {
    TileLayers::SetUp();
    SetFixStoreLinks(&fixLinks_);
    fgGeoidCorrection = 0;
    // Profile level 5 (factor 1): a tile of 256 s by 128 m from the ground up.
    tile_->Setup(2, 5, 0, 0);
    tile_->dcBmp.FillSolidRect(0, 0, 256, 256, RGB(255, 255, 255));
    gFixes.iSoaringStart = 0;
    gFixes.iSoaringEnd = 100;
  }
  void TearDown() override {
    InstallMapLinkFakes();
    TileLayers::TearDown();
  }
  GpsAltitudeLinks fixLinks_;
  void Fix(int i, int time, short altitude, short terrain) {
    gFixes.lTime[i] = time;
    gFixes.shAltGps[i] = altitude;
    gFixes.shAltTerrain[i] = terrain;
    gFixes.iLastFix = i;
  }
};

TEST_F(ProfileColumns, ColumnsShowAirTerrainAndGround) {
  // The tile's top is 256: altitude a stands at y = 256 - 2a.
  const struct {
    short altitude, terrain;
    int sampleY;
    COLORREF colour;
  } cases[] = {
      {100, -32768, 200, RGB(0, 255, 0)},  // air from y 56 down to the tile's bottom
      {100, 20, 100, RGB(0, 255, 0)},      // air down to the terrain at y 216 ...
      {100, 20, 230, RGB(0, 0, 0)},        // ... and the ground below
      {50, 90, 120, RGB(0, 0, 255)},       // terrain above the altitude flown: blue between
      {50, 90, 200, RGB(0, 0, 0)},
  };
  for (const auto& c : cases) {
    tile_->dcBmp.FillSolidRect(0, 0, 256, 256, RGB(255, 255, 255));
    tile_->boPrevColumnSet = FALSE;
    Fix(1, 50, c.altitude, c.terrain);
    tile_->iPrevColumnX = 40;
    tile_->boPrevColumnSet = TRUE;
    tile_->dcBmp.SetROP2(R2_MASKPEN);
    tile_->DrawProfileBar(1);
    EXPECT_EQ(tile_->dcBmp.GetPixel(45, c.sampleY), c.colour) << c.altitude << " " << c.terrain << " " << c.sampleY;
    EXPECT_EQ(tile_->iPrevColumnX, 50);
  }
}

TEST_F(ProfileColumns, AFixWithoutAltitudeGetsNoColumnButMovesTheColumnStart) {
  InstallMapLinkFakes();  // no valid altitude of any kind: the store answers -FLT_MAX
  gFixes.lTime[1] = 60;
  gFixes.shAltTerrain[1] = -32768;
  gFixes.iLastFix = 1;
  tile_->iPrevColumnX = 40;
  tile_->boPrevColumnSet = TRUE;
  tile_->DrawProfileBar(1);
  EXPECT_EQ(CountColour(tile_->dcBmp, {0, 0, 256, 256}, RGB(255, 255, 255)), 256 * 256);
  EXPECT_EQ(tile_->iPrevColumnX, 60);
}

TEST_F(OverlayTest, CirclingRadiiOfBothStyles) {
  display_->SetCirclingGeometry(1);
  EXPECT_FLOAT_EQ(display_->fOuterRadius, 120);
  EXPECT_FLOAT_EQ(display_->fInnerRadius, 30);
  EXPECT_FLOAT_EQ(display_->fSampleRadius, 75);
  EXPECT_FLOAT_EQ(display_->fGreenFrom, 84);
  EXPECT_FLOAT_EQ(display_->fYellowFrom, 66);
  const struct {
    int style, climb;
    float radius;
    CBrush* brush;
  } cases[] = {{1, -60, 30, nullptr},  {1, 0, 75, nullptr},        {1, 60, 120, nullptr},     {1, 90, 120, nullptr},
               {1, -90, 30, nullptr},  {0, 0, 17.5f, &gBrushYellow}, {0, 12, 21, &gBrushGreen}, {0, -13, 13.71f, &gBrushRed}};
  for (const auto& c : cases) {
    display_->SetCirclingGeometry(c.style);
    float radius = 0;
    CBrush* brush = nullptr;
    display_->ClimbToRadius(radius, brush, 0.0f, c.climb, c.style);
    EXPECT_NEAR(radius, c.radius, 0.01f) << c.style << " " << c.climb;
    if (c.style == 0) { EXPECT_EQ(brush, c.brush) << c.climb; }
  }
}

TEST(HitTests, CornersEdgesAndReplayButtons) {
  const struct {
    int x, y, corner, edge;
  } cases[] = {{63, 63, 1, 0},  {64, 10, 0, 0},  {176, 10, 0, 0}, {177, 300, 4, 0}, {10, 256, 0, 0}, {10, 257, 3, 0},
               {88, 10, 0, 0},  {89, 10, 0, 1},  {10, 128, 0, 0}, {10, 129, 0, 3},  {200, 191, 0, 5}, {120, 257, 0, 7}};
  for (const auto& c : cases) {
    EXPECT_EQ(CDisplay::HitCorner(c.x, c.y), c.corner) << c.x << "," << c.y;
    EXPECT_EQ(CDisplay::HitEdgeCentre(c.x, c.y), c.edge) << c.x << "," << c.y;
  }
  EXPECT_EQ(CDisplay::HitReplayStop(193, 212), 1);
  EXPECT_EQ(CDisplay::HitReplayStop(214, 200), 0);
  EXPECT_EQ(CDisplay::HitReplaySlower(169, 192), 1);
  EXPECT_EQ(CDisplay::HitReplayFaster(237, 212), 1);
  EXPECT_EQ(CDisplay::HitReplayFaster(238, 212), 0);
}

class RecordingScroll : public CDisplayLinksFake {
 public:
  void ScrollThumbs(int layout, int direction) override {
    lastLayout = layout;
    lastDirection = direction;
  }
  int lastLayout = -1;
  int lastDirection = -1;
};

TEST_F(OverlayTest, ScrollAreasScrollTheLayoutInUse) {
  RecordingScroll links;
  SetDisplayLinks(&links);
  igThumbLayoutInUse = 2;
  const struct {
    int x, y, hit, direction;
  } cases[] = {{239, 96, 1, 1}, {239, 160, 1, 0}, {239, 224, 0, -1}, {175, 150, 0, -1}};
  for (const auto& c : cases) {
    links.lastDirection = -1;
    EXPECT_EQ(display_->HitThumbScrollArrows(c.x, c.y), c.hit) << c.x << "," << c.y;
    EXPECT_EQ(links.lastDirection, c.direction) << c.x << "," << c.y;
    if (c.hit) { EXPECT_EQ(links.lastLayout, 2); }
  }
  InstallMapLinkFakes();
}

TEST_F(OverlayTest, MarkerTapsSelectAPointAndKeepWhereItWasGrabbed) {
  CTasks tasks;
  pgTasks = &tasks;
  tasks.tasks[0].count = 3;
  tasks.tasks[0].points[0].zoneKind = kZoneCylinder;
  tasks.tasks[0].points[1].zoneKind = kZoneAat;
  tasks.tasks[0].points[2].zoneKind = kZoneAat;
  // Markers 0 and 1 overlap at (105, 105); marker 2 lies apart.
  display_->arcTaskLabels[0] = {90, 90, 110, 110};
  display_->arcTaskLabels[1] = {100, 100, 120, 120};
  display_->arcTaskLabels[2] = {200, 200, 220, 220};
  display_->iTaskLabelCount = 3;
  const struct {
    char mode;
    int x, y, hit;
  } cases[] = {{1, 105, 105, 0}, {2, 105, 105, 1}, {1, 110, 95, -1}, {1, 90, 90, 0}, {2, 95, 95, -1}, {1, 219, 219, 2}};
  for (const auto& c : cases) {
    display_->cTaskEditMode = c.mode;
    display_->iSelectedTaskPoint = 7;
    EXPECT_EQ(display_->HitTestLabels(c.x, c.y), c.hit) << int(c.mode) << " " << c.x << "," << c.y;
    EXPECT_EQ(display_->iSelectedTaskPoint, c.hit >= 0 ? c.hit : 7);
  }
  display_->cTaskEditMode = 1;
  ASSERT_EQ(display_->HitTestLabels(203, 215), 2);
  const POINT centre = display_->GetDragPosition(150, 150);
  EXPECT_EQ(centre.x, 150 - 3 + 10);
  EXPECT_EQ(centre.y, 150 - 15 + 10);
  display_->cTaskEditMode = 0;
  pgTasks = nullptr;
}

}  // namespace

namespace {

TEST(FaiArea, LabelStepByTheDistanceThat80PixelsCover) {
  ResetSettingsDefaults();  // km
  const struct {
    float legKm, pixels;
    int step;
  } cases[] = {{19, 80, 50}, {1, 80, 2}, {1.9f, 80, 2}, {4, 80, 5}, {9, 80, 10},
               {20, 80, 50},  {99, 80, 100}, {150, 80, 200}, {300, 80, 500}};
  for (const auto& c : cases) EXPECT_EQ(FaiLabelStep(c.legKm, c.pixels), c.step) << c.legKm;
}

}  // namespace

namespace {

TEST_F(OverlayTest, GliderWindArrowShowsAMeasuredWindGreenAndThePilotsWindInTheDefaultColour) {
  CWind wind;
  pgWind = &wind;
  const struct {
    float measured;
    int mode;
    float manual, scale;
    bool shown;
    CBrush* brush;
    float speed;
  } cases[] = {{20, 0, 0, 1.0f, true, &gBrushGreen, 20}, {20, 1, 10, 1.0f, true, &gBrushGreen, 20},
               {0, 0, 10, 1.0f, false, nullptr, 0},     {0, 1, 10, 1.0f, true, nullptr, 10},
               {20, 0, 0, 1.5f, true, nullptr, 20}};
  for (const auto& c : cases) {
    wind.fCurSpeed = c.measured;
    wind.iWindMode = c.mode;
    wind.fManCurSpeed = c.manual;
    float speed = -1, direction = 0;
    CBrush* brush = &gBrushWhite;
    EXPECT_EQ(display_->GliderWind(speed, direction, brush, c.scale), c.shown) << c.measured << " " << c.mode;
    EXPECT_EQ(brush, c.brush) << c.measured << " " << c.mode << " " << c.scale;
    EXPECT_FLOAT_EQ(speed, c.speed);
  }
  pgWind = nullptr;
}

}  // namespace

namespace {

// The line from the last warning check to the nearest border point: in the pen the
// nearest-airspace box chose, with the thin black line on top; none without a border point.
TEST_F(OverlayTest, NearestAirspaceLineInThePenOfTheWarningLevel) {
  CWatchedAirspaces watched(gAirspace);
  pgWatchedAirspaces = &watched;
  gFixes.iLastFix = 0;
  display_->aiZoomLevel[0] = 3;
  // Screen (20, 100) to (220, 100): the same latitude, 200 level-3 pixels apart.
  double lat = 0, lon1 = 0, lon2 = 0;
  gProjections.PixelToLatLon(3, 1000, -2000, lat, lon1);
  gProjections.PixelToLatLon(3, 1200, -2000, lat, lon2);
  display_->adOriginX[0] = 980;
  display_->adOriginY[0] = -1900;
  gAirspace.fCheckLat = float(lat);
  gAirspace.fCheckLon = float(lon1);
  const struct {
    int airspace;
    float nearestLat;
    CPen* pen;
    COLORREF expected;
  } cases[] = {{0, float(lat), &gAirspaceAlarmPens[0], RGB(255, 0, 0)},
               {0, float(lat), &gAirspaceAlarmPens[2], RGB(0, 255, 0)},
               {-1, float(lat), &gAirspaceAlarmPens[0], RGB(255, 255, 255)},
               {0, -1.0f, &gAirspaceAlarmPens[0], RGB(255, 255, 255)}};
  for (const auto& c : cases) {
    watched.slots[CWatchedAirspaces::kHorizontalSlot].airspace = c.airspace;
    gAirspace.fNearestLat = c.nearestLat;
    gAirspace.fNearestLon = float(lon2);
    display_->pNearestAirspacePen = c.pen;
    CDC& dc = Screen();
    display_->PaintGliderEtc();
    // Next to the line: the wide pen; on it the black line.
    EXPECT_EQ(dc.GetPixel(60, 101), c.expected) << c.airspace << " " << c.nearestLat;
  }
  pgWatchedAirspaces = nullptr;
  gAirspace.fNearestLat = -1.0f;
}

}  // namespace
