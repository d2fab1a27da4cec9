// The moving map's two hot paths: one full frame of a map screen with its tiles present,
// turned track-up, and building one tile from a JPEG map file.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/scratch_device.h"
#include "pocket/map/display.h"
#include "pocket/map/map_files.h"
#include "pocket/map/picture_surface.h"
#include "pocket/map/projections.h"
#include "pocket/map/tile.h"
#include "pocket/map/tiles.h"
#include "tools/map-maker/map_maker.h"

namespace {

// A 1024 x 1024 JPEG map of varied colours as every level's file.
void PutJpegMaps(const std::filesystem::path& device) {
  mapmaker::Picture picture(1024, 1024);
  for (int y = 0; y < 1024; ++y)
    for (int x = 0; x < 1024; ++x) picture.Set(x, y, RGB((x * 7) & 0xFF, (y * 3) & 0xFF, ((x ^ y) * 5) & 0xFF));
  mapmaker::MapSpec spec = mapmaker::SpecFromCorners({0, 0, 48.0, 11.0}, {1024, -1024, 47.8, 11.3});
  spec.format = mapmaker::TileFormat::Jpeg;
  std::vector<BYTE> file;
  std::string error;
  if (!mapmaker::BuildMapFile(picture.View(), spec, file, error)) std::abort();
  for (int level = 0; level < 4; ++level)
    std::ofstream(device / "qv_Data" / ("pSorvane" + std::to_string(level) + ".map"), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

struct MapWorld {
  MapWorld() {
    PutJpegMaps(MakeScratchDevice("bench_map"));
    FindMapFiles();
    gProjections.Load(FALSE);
    for (int level = 0; level < kZoomLevels; ++level) {
      SetZoomFactor(0, level, 1.0);
      gLayerFlags[0][level] = 0x1;
    }
    CreateDibSurface(gPictureSurface, kPictureSurfaceWidth, kPictureSurfaceHeight);
    pgDisplay = new CDisplay(nullptr, 240, 320);
    pgTiles = new CTiles(nullptr);
  }
};

MapWorld& World() {
  static MapWorld world;
  return world;
}

void BM_MapFrameTurned(benchmark::State& state) {
  World();
  ScreenIndex() = 0;
  pgDisplay->adOriginX[0] = 300;
  pgDisplay->adOriginY[0] = -300;
  pgDisplay->SetRotation(0, 0.7f);  // about 40 degrees
  CDC none;
  pgDisplay->Paint(none);
  for (int i = 0; i < LEN_TILE_PIPE; ++i) pgTiles->RenderNext();  // the tiles are present
  for (auto _ : state) {
    pgDisplay->Paint(none);
    benchmark::DoNotOptimize(pgDisplay->dibScreen.pbyBits[1000]);
  }
}
BENCHMARK(BM_MapFrameTurned)->Unit(benchmark::kMillisecond);

void BM_TileFromJpeg(benchmark::State& state) {
  World();
  CTile tile(nullptr);
  tile.Setup(0, 0, 1, -2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(tile.DrawRasterTile(1, -2, 0, 0, kTileSide, kTileSide));
  }
}
BENCHMARK(BM_TileFromJpeg)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
