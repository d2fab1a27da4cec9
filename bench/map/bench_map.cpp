// The moving map's hot paths on the demo area: one full frame of a map screen at 240 x 320
// with its tiles present, turned as track-up turns it; the same frame with every layer
// on (1,000 airspaces, 500 waypoints, 5,000 track fixes, a 5-point task, 20 FLARM
// targets); and building one 256 x 256 tile from the JPEG map file (read, decode, copy
// into the tile's raster).
#include <benchmark/benchmark.h>

#include <string>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/scratch_device.h"
#include "image/png_writer.h"
#include "pocket/core/geodesy.h"
#include "pocket/core/global_tools.h"
#include "pocket/flight/airspace_store.h"
#include "pocket/flight/navdata_links.h"
#include "pocket/flight/task.h"
#include "pocket/flight/waypoint_store.h"
#include "pocket/flight/wind_store.h"
#include "pocket/position/fixes.h"
#include "pocket/position/flarm.h"
#include "pocket/map/display.h"
#include "pocket/map/map_files.h"
#include "pocket/map/picture_surface.h"
#include "pocket/map/tests/display_link_fakes.h"
#include "pocket/map/projections.h"
#include "pocket/map/tile.h"
#include "pocket/map/tiles.h"
#include "pocket/map/zoom_table.h"
#include "tools/demo-data/demo_device.h"
#include "tools/demo-data/demo_flight.h"

namespace {

constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;
constexpr int kDemoBaseSize = 512;  // as the run command lays out the demo device
constexpr double kDegree = 3.14159265358979 / 180;
constexpr float kTrack = 0.7f;  // about 40 degrees

struct MapWorld {
  MapWorld() {
    InstallMapLinkFakes();  // no info boxes: the map alone
    if (!demo::WriteDemoDevice(MakeScratchDevice("bench_map"), kDemoBaseSize)) return;
    FindMapFiles();
    gProjections.Load(FALSE);
    for (int level = 0; level < kZoomLevels; ++level) {
      SetZoomFactor(0, level, 1.0);
      gLayerFlags[0][level] = 0x1;  // the raster only
    }
    CreateDibSurface(gPictureSurface, kPictureSurfaceWidth, kPictureSurfaceHeight);
    pgDisplay = new CDisplay(nullptr, kScreenWidth, kScreenHeight);
    pgTiles = new CTiles(nullptr);
    gProjections.LatLonToPixel(0, demo::kAirfieldLat * kDegree, demo::kAirfieldLon * kDegree, airfieldX, airfieldY);
    ready = pgTiles->Usable() && gZoomMapFiles[0][0] != nullptr;
  }
  bool ready = false;
  float airfieldX = 0;  // level-0 file pixels
  float airfieldY = 0;
};

MapWorld& World() {
  static MapWorld world;
  return world;
}

// Every tile the last frame asked for is rendered.
bool FrameTilesDone() {
  for (int p = 0; p < pgTiles->iLenPipe; ++p)
    if (pgTiles->aSlots[pgTiles->aiPipe[p]].iState != kTileDone) return false;
  return pgTiles->iLenPipe > 0;
}

void BM_MapFrameTurned(benchmark::State& state) {
  MapWorld& world = World();
  if (!world.ready) {
    state.SkipWithError("the demo device or the tile pool could not be made");
    return;
  }
  // Map screen 0, level 0, the airfield in the middle of the screen, turned by the track.
  ScreenIndex() = 0;
  pgDisplay->aiZoomLevel[0] = 0;
  pgDisplay->adOriginX[0] = world.airfieldX - kScreenWidth / 2;
  pgDisplay->adOriginY[0] = world.airfieldY + kScreenHeight / 2;
  pgDisplay->SetRotation(0, kTrack);
  CDC none;
  pgDisplay->Paint(none);
  for (int i = 0; i < LEN_TILE_PIPE; ++i) pgTiles->RenderNext();
  pgDisplay->Paint(none);
  const COLORREF centre = pgDisplay->dibScreen.dc.GetPixel(kScreenWidth / 2, kScreenHeight / 2);
  if (!FrameTilesDone() || centre == kMapBackground || centre == kTileFailed) {
    state.SkipWithError("the frame's tiles are not all present");
    return;
  }
  for (auto _ : state) {
    pgDisplay->Paint(none);
    benchmark::DoNotOptimize(pgDisplay->dibScreen.pbyBits[1000]);
  }
  state.counters["tiles"] = pgDisplay->iFrameTiles;
}
BENCHMARK(BM_MapFrameTurned)->Unit(benchmark::kMillisecond);

// The stores project through the map's projections, as the program's links do.
class ProjectionLinks : public CNavDataLinksFake {
 public:
  MapPixel LatLonToPixel(int projection, double lat, double lon) override {
    MapPixel p{};
    gProjections.LatLonToPixel(projection, lat, lon, p.x, p.y);
    return p;
  }
  void PixelToLatLon(int projection, double x, double y, double& lat, double& lon) override {
    gProjections.PixelToLatLon(projection, float(x), float(y), lat, lon);
  }
};

// Every layer's data around the airfield: airspaces (circles and polygons with arcs)
// within 60 km, waypoints within 40 km, a flight of 5,000 fixes circling its way across,
// a 5-point task, 20 FLARM targets near the glider, and a wind.
void FillEveryLayer() {
  static ProjectionLinks links;
  static CTasks tasks;
  static CFlarm flarm;
  static CWind wind;
  SetNavDataLinks(&links);
  CreateGlobalPensAndBrushes();
  CreateFixedFonts();
  CreateAirspaceTools();
  for (int level = 1; level < kZoomLevels; ++level) CreateSimpleFont(gMapLabelFonts[0][level], 13, 700, L"Verdana");
  const double lat0 = demo::kAirfieldLat, lon0 = demo::kAirfieldLon;
  auto rad = [](double degrees) { return degrees * kDegree; };

  gAirspace.Load(L"\\qv_Data\\no-airspaces.txt");  // an empty store that is done loading
  for (int i = 0; i < 1000; ++i) {
    const double lat = lat0 + 0.5 * std::sin(i * 1.7), lon = lon0 + 0.7 * std::cos(i * 2.3);
    gAirspace.ParseLine(i % 3 == 0 ? L"AC CTR" : L"AC D");
    gAirspace.ParseLine(L"AN Bench");
    if (i % 2 == 0) {
      gAirspace.AddVertex(rad(lat), rad(lon), kVertexCentre);
      const auto north = DestinationPoint(rad(lat), rad(lon), 3.0 + i % 5, 0.0);
      gAirspace.AddVertex(north.first, north.second, kVertexCircle);
    } else {
      for (int k = 0; k < 6; ++k)
        gAirspace.AddVertex(rad(lat + 0.04 * std::sin(k)), rad(lon + 0.06 * std::cos(k)), kVertexPoint);
    }
    gAirspace.FinishAirspace();
  }
  for (int i = 0; i <= gAirspace.GetLastIndex(); ++i) gAirspace.ComputeBounds(i);

  for (int i = 0; i < 500; ++i) {
    SWaypoint w{};
    ClearWaypoint(w);
    w.name.Format(L"Point %d", i);
    w.kind = uint8_t(i % 4);
    w.runwayDirection = i % 4 < 2 ? float(rad(10.0 * (i % 18))) : -1.0f;
    w.latitude = float(rad(lat0 + 0.35 * std::sin(i * 0.37)));
    w.longitude = float(rad(lon0 + 0.5 * std::cos(i * 0.53)));
    for (int k = 0; k < kProjectionCount; ++k) w.projected[k] = links.LatLonToPixel(k, w.latitude, w.longitude);
    gWaypoint.Append(w);
  }

  gFixes.Reset();
  for (int i = 0; i < 5000; ++i) {
    const double a = i * 0.25;
    const double lat = lat0 + 0.003 * std::sin(a) - 0.00002 * i, lon = lon0 + 0.004 * std::cos(a) + 0.00003 * i;
    gFixes.lTime[i] = i;
    gFixes.dLat[i] = rad(lat);
    gFixes.dLon[i] = rad(lon);
    for (int k = 0; k < kFixProjections; ++k) gProjections.LatLonToPixel(k, rad(lat), rad(lon), gFixes.fMapX[i][k], gFixes.fMapY[i][k]);
    for (int level = 0; level < kDrawLevels; ++level) gFixes.iDrawFlag[level][i] = 1;
    gFixes.shVario10[i] = short(i % 30 - 12);
  }
  gFixes.iLastFix = 4999;
  gFixes.iSoaringStart = 100;
  gFixes.iSoaringEnd = 4990;

  STask& task = tasks.tasks[0];
  task.count = 5;
  const double points[5][2] = {{0, 0}, {0.2, -0.3}, {0.35, 0.1}, {0.05, 0.4}, {0, 0}};
  for (int i = 0; i < 5; ++i) {
    STaskPoint& p = task.points[i];
    p.waypoint.latitude = p.zoneLat = float(rad(lat0 + points[i][0]));
    p.waypoint.longitude = p.zoneLon = float(rad(lon0 + points[i][1]));
    for (int k = 0; k < kProjectionCount; ++k)
      p.waypoint.projected[k] = p.zoneProjected[k] = links.LatLonToPixel(k, p.waypoint.latitude, p.waypoint.longitude);
    SetZoneDefaults(p, i == 0 || i == 4 ? kZoneLine : kZoneCylinder, 0, 0);
  }
  pgTasks = &tasks;

  for (int i = 0; i < MAX_FLARMOBJECTS; ++i) {
    FlarmTrafficSlot& slot = flarm.slots[i];
    slot.stamp = 100;
    slot.age = i % 8;
    slot.alarmLevel = i % 4;
    const double lat = lat0 + 0.01 * std::sin(i), lon = lon0 + 0.015 * std::cos(i);
    for (int k = 0; k < kFlarmProjections; ++k) gProjections.LatLonToPixel(k, rad(lat), rad(lon), slot.points[k].x, slot.points[k].y);
  }
  flarm.iAlarmLevel = 2;
  flarm.iRelBearing = 30;
  pgFlarm = &flarm;
  igInputFlags |= 0x20000 | 0x40000;
  wind.fCurSpeed = 20;
  wind.fCurDirection = float(rad(270));
  pgWind = &wind;
}

// A frame of map screen 0 with every layer on, once the tile thread has drawn the frame's
// tiles: the tiles laid and turned, the track added to them, the overlays drawn.
void BM_MapFrameEveryLayer(benchmark::State& state) {
  MapWorld& world = World();
  if (!world.ready) {
    state.SkipWithError("the demo device or the tile pool could not be made");
    return;
  }
  static bool filled = false;
  if (!filled) {
    FillEveryLayer();
    filled = true;
  }
  ScreenIndex() = 0;
  const int level = 2;
  for (int l = 0; l < kZoomLevels; ++l) gLayerFlags[0][l] = 0x2FFFF | 0x2000 | 0x4000 | 0x8000;
  pgDisplay->aiZoomLevel[0] = level;
  pgDisplay->aiViewMode[0] = 2;
  const double f = GetZoomFactor(0, level);
  float x = 0, y = 0;
  gProjections.LatLonToPixel(level, demo::kAirfieldLat * kDegree, demo::kAirfieldLon * kDegree, x, y);
  pgDisplay->adOriginX[0] = x * f - kScreenWidth / 2;
  pgDisplay->adOriginY[0] = y * f + kScreenHeight / 2;
  pgDisplay->SetRotation(0, kTrack);
  pgTiles->Invalidate(kTileKindAll);
  CDC none;
  for (int round = 0; round < 3; ++round) {
    pgDisplay->Paint(none);
    for (int i = 0; i < LEN_TILE_PIPE; ++i) pgTiles->RenderNext();
  }
  // The older track is filled in a hundred fixes per frame: let it complete first.
  for (int i = 0; i < 60; ++i) pgDisplay->Paint(none);
  if (!FrameTilesDone()) {
    state.SkipWithError("the frame's tiles are not all present");
    return;
  }
  // BENCH_MAP_SHOT=file.png writes the measured frame, to see what it holds.
  if (const char* shot = std::getenv("BENCH_MAP_SHOT")) WritePngFile(pgDisplay->dibScreen.Pixels(), shot);
  for (auto _ : state) {
    pgDisplay->Paint(none);
    benchmark::DoNotOptimize(pgDisplay->dibScreen.pbyBits[1000]);
  }
  state.counters["tiles"] = pgDisplay->iFrameTiles;
}
BENCHMARK(BM_MapFrameEveryLayer)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One tile of map screen 0 drawn with every layer: raster, task, airspaces, waypoints.
void BM_TileEveryLayer(benchmark::State& state) {
  MapWorld& world = World();
  if (!world.ready) {
    state.SkipWithError("the demo device or the tile pool could not be made");
    return;
  }
  static bool filled = false;
  if (!filled && pgTasks == nullptr) FillEveryLayer();
  filled = true;
  const int level = 2;
  float x = 0, y = 0;
  gProjections.LatLonToPixel(level, demo::kAirfieldLat * kDegree, demo::kAirfieldLon * kDegree, x, y);
  const double f = GetZoomFactor(0, level);
  CTile tile(nullptr);
  for (auto _ : state) {
    tile.Setup(0, level, CDisplay::FloorDiv(x * f, kTileSide), CDisplay::FloorDiv(y * f, kTileSide));
    tile.Render(0);
    benchmark::DoNotOptimize(tile.iLabelCount);
  }
}
BENCHMARK(BM_TileEveryLayer)->Unit(benchmark::kMillisecond);

void BM_TileFromJpeg(benchmark::State& state) {
  MapWorld& world = World();
  if (!world.ready) {
    state.SkipWithError("the demo device or the tile pool could not be made");
    return;
  }
  // The level-0 file tile under the airfield (rows count downward from 0).
  const int column = CDisplay::FloorDiv(world.airfieldX, kTileSide);
  const int row = CDisplay::FloorDiv(world.airfieldY, kTileSide);
  CTile tile(nullptr);
  tile.Setup(0, 0, column, row);
  if (!tile.DrawRasterTile(column, row, 0, 0, kTileSide, kTileSide)) {
    state.SkipWithError("the demo map tile does not decode");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(tile.DrawRasterTile(column, row, 0, 0, kTileSide, kTileSide));
}
BENCHMARK(BM_TileFromJpeg)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
