// Start-up loading and the per-fix airspace relation at full size: a turnpoint file of
// 10,000 lines (the store keeps its 8000), an OpenAir file of 2998 generated airspaces
// (the most the store takes from a file; with the pseudo airspace 2999 records), then one
// position related to every airspace.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kernel/device_folder.h"
#include "kernel/path_namespace.h"
#include "pocket/core/data_folders.h"
#include "pocket/core/settings_vars.h"
#include "pocket/flight/airspace_store.h"
#include "pocket/flight/tests/flight_link_fakes.h"
#include "pocket/flight/waypoint_store.h"
#include "bench/common/openair_coordinate.h"
#include "bench/common/scratch_device.h"

namespace {

namespace fs = std::filesystem;
constexpr double kRad = 3.141592653589793 / 180.0;

class AltitudeLinks : public CNavDataLinksFake {
 public:
  bool AltitudeData(BOOL, float& a, float& p) override {
    a = p = 1500.0f;
    return true;
  }
};

// Airspaces over 45-55 N, 5-15 E: polygons, circles and polygons with arcs.
std::string MakeOpenAir(int count) {
  std::mt19937 random(42);
  std::uniform_real_distribution<double> lat(45, 55), lon(5, 15), size(0.02, 0.25);
  std::string text;
  const char* classes[] = {"C", "D", "R", "CTR", "Q", "P", "W"};
  for (int i = 0; i < count; ++i) {
    const double cLat = lat(random), cLon = lon(random), r = size(random);
    text += std::string("AC ") + classes[i % 7] + "\r\nAN Area " + std::to_string(i) + "\r\nAL " +
            std::to_string(i % 5 * 1000) + "ft\r\nAH FL" + std::to_string(65 + i % 40) + "\r\n";
    switch (i % 20) {
      case 0: case 1: case 2: case 3: case 4:
        text += "V X=" + Coordinate(cLat, cLon) + "\r\nDC " + std::to_string(r * 30) + "\r\n";
        break;
      case 5: case 6: case 7:
        text += "DP " + Coordinate(cLat - r, cLon - r) + "\r\nV X=" + Coordinate(cLat, cLon) + "\r\nDB " +
                Coordinate(cLat - r, cLon - r) + ", " + Coordinate(cLat - r, cLon + r) + "\r\nDP " +
                Coordinate(cLat + r, cLon + r) + "\r\nDP " + Coordinate(cLat + r, cLon - r) + "\r\n";
        break;
      default:
        for (int k = 0; k < 10; ++k) {
          const double a = k * 36 * kRad, s = r * (0.7 + 0.3 * (k % 2));
          text += "DP " + Coordinate(cLat + s * std::cos(a), cLon + s * std::sin(a)) + "\r\n";
        }
    }
  }
  return text;
}

std::string MakeTurnpoints(int count) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> lat(4500000, 5459000), lon(500000, 1459000);
  std::string text;
  char line[160];
  for (int i = 0; i < count; ++i) {
    std::snprintf(line, sizeof line, "1;%05d;Point %d;%07dN;%08dE;%d;%s;123.450;09/27;PT%d;800;3;1;comment %d\r\n",
                  i % 100000, i, lat(random) / 1000 * 1000, lon(random) / 1000 * 1000, 300 + i % 900,
                  i % 3 ? "T" : "AG", i, i);
    text += line;
  }
  return text;
}

const fs::path& Device() {
  static const fs::path root = [] {
    // The stores alone: a plain map projection, no terrain, no position.
    InstallFlightLinkFakes();
    const fs::path p = MakeScratchDevice("airspace_bench");
    std::ofstream(p / "qv_Data" / "turnpoint.txt", std::ios::binary) << MakeTurnpoints(10000);
    std::ofstream(p / "qv_Data" / "airspace.txt", std::ios::binary) << MakeOpenAir(CAirspace::kMaxFileAirspaces);
    return p;
  }();
  return root;
}

void BM_LoadWaypoints(benchmark::State& state) {
  Device();
  auto store = std::make_unique<CWaypoint>();
  for (auto _ : state) {
    store->BeginFile(TRUE);  // empties the store
    store->Load(L"turnpoint.txt", FALSE);
    store->SortAndMerge();
    benchmark::DoNotOptimize(store->GetCount());
  }
  state.counters["records"] = store->GetCount();
}
BENCHMARK(BM_LoadWaypoints)->Unit(benchmark::kMillisecond);

void BM_LoadAirspaces(benchmark::State& state) {
  Device();
  auto store = std::make_unique<CAirspace>();
  for (auto _ : state) {
    store->Load(L"airspace.txt");
    benchmark::DoNotOptimize(store->GetLastIndex());
  }
  state.counters["airspaces"] = store->GetLastIndex() + 1;
  state.counters["vertices"] = store->GetLastVertexIndex() + 1;
}
BENCHMARK(BM_LoadAirspaces)->Unit(benchmark::kMillisecond);

// One position related to every airspace, each in its own slot, as the warnings keep them
// between fixes (arc caches filled by the first pass).
void BM_RelateAll(benchmark::State& state) {
  Device();
  ResetSettingsDefaults();
  CNavDataLinks& stores = NavDataLinks();
  AltitudeLinks links;
  SetNavDataLinks(&links);
  auto store = std::make_unique<CAirspace>();
  store->Load(L"airspace.txt");
  store->AddMaxAltitudeAirspace(gMaxAltitude);
  const int count = store->GetLastIndex() + 1;
  std::vector<SAirspaceWatch> slots(count);
  for (int i = 0; i < count; ++i) slots[i].Assign(i);
  const float lat = float(50.0 * kRad), lon = float(10.0 * kRad);
  int inside = 0;
  for (auto _ : state) {
    inside = 0;
    for (SAirspaceWatch& slot : slots) inside += store->RelatePosition(slot, lat, lon);
    benchmark::DoNotOptimize(inside);
  }
  state.counters["airspaces"] = count;
  state.counters["inside"] = inside;
  SetNavDataLinks(&stores);
}
BENCHMARK(BM_RelateAll)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
