// The moving map's two hot paths on the demo area: one full frame of a map screen at
// 240 x 320 with its tiles present, turned as track-up turns it, and building one
// 256 x 256 tile from the JPEG map file (read, decode, copy into the tile's raster).
#include <benchmark/benchmark.h>

#include <string>

#include "common/scratch_device.h"
#include "pocket/map/display.h"
#include "pocket/map/map_files.h"
#include "pocket/map/picture_surface.h"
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
