// The recorder-link program's turnpoint database at full size: loading a SeeYou file of
// 5000 turnpoints with 50 tasks (the figure to keep under 50 ms), the same turnpoints from
// a pocket turnpoint file, and the short names made before an upload.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "PDA/qv_connect/src/data/fdr_database.h"
#include "kernel/device_folder.h"
#include "kernel/path_namespace.h"

namespace {

namespace fs = std::filesystem;
constexpr int kTurnpoints = 5000;
enum { kPocket = 0, kSeeYou = 4 };

const fs::path& Device() {
  static const fs::path folder = [] {
    fs::path f = fs::temp_directory_path() / ("bench_qv_data_" + std::to_string(getpid()));
    fs::create_directories(f / "qv_Data");
    std::ofstream(f / "device.conf") << "";
    platform::SetProcessNamespace(platform::PathNamespace::Pocket);
    platform::SetDeviceRoot(f);
    std::atexit([] { fs::remove_all(fs::temp_directory_path() / ("bench_qv_data_" + std::to_string(getpid()))); });
    return f;
  }();
  return folder;
}

// 5000 turnpoints over 45-55 N, 5-15 E with names like a competition file's, a third of
// them airfields with runway and frequency, and 50 tasks of six points.
void Fill(CFDRDatabase& db) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> lat(45, 55), lon(5, 15);
  for (int i = 0; i < kTurnpoints; ++i) {
    TurnpointPtr t(new CTurnpoint);
    t->m_name.Format(L"Turnpoint %04d Nord-West", i);
    t->m_shortName.Format(L"T%04d", i);
    t->m_country = L"DE";
    t->m_latitude = lat(random);
    t->m_longitude = lon(random);
    t->m_elevation = 100 + i % 1500;
    if (i % 3 == 0) {
      t->m_type = TP_TYPE_AIRFIELD;
      t->m_runwaySurface = TP_SURFACE_GRASS;
      t->m_runwayDirection = i % 36 * 10;
      t->m_runwayLength = 600 + i % 1000;
      t->m_frequency = L"123.500";
    }
    t->m_description = L"Kirche, Westseite";
    db.AddTurnpoint(t, true);
  }
  for (int r = 0; r < 50; ++r) {
    RoutePtr route(new CRoute);
    route->SetName(CString(L"Task ") + CString(std::to_wstring(r).c_str()));
    for (int j = 0; j < 6; ++j) route->AddPoint(db.GetTurnpoint((r * 97 + j * 13) % kTurnpoints));
    db.AddRoute(route, true, false);
  }
}

const CString& WrittenFile(int filter, const wchar_t* name) {
  static CString paths[5];
  if (paths[filter].IsEmpty()) {
    Device();
    CFDRDatabase db;
    Fill(db);
    db.SelectFilter(filter);
    paths[filter] = CString(L"\\qv_Data\\") + name;
    if (!db.Save(paths[filter])) std::abort();
  }
  return paths[filter];
}

void LoadWith(benchmark::State& state, int filter, const wchar_t* name) {
  const CString& path = WrittenFile(filter, name);
  CFDRDatabase db;
  db.SelectFilter(filter);
  for (auto _ : state) {
    if (!db.Load(path) || db.GetTurnpointCount() != kTurnpoints) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(db.GetTurnpoint(0).Get());
  }
  state.counters["turnpoints"] = db.GetTurnpointCount();
  state.counters["routes"] = db.GetRouteCount();
}

void BM_LoadSeeYou5000(benchmark::State& state) { LoadWith(state, kSeeYou, L"bench.cup"); }
BENCHMARK(BM_LoadSeeYou5000)->Unit(benchmark::kMillisecond);

void BM_LoadPocket5000(benchmark::State& state) { LoadWith(state, kPocket, L"bench.txt"); }
BENCHMARK(BM_LoadPocket5000)->Unit(benchmark::kMillisecond);

// Every turnpoint gets a new short name of six characters (the names are longer). With
// names like real ones, few candidates collide; with names that all share their first
// letters (a generated file) every candidate collides and the numbering walks far.
void ShortNames(benchmark::State& state, bool similar) {
  CFDRDatabase db;
  Fill(db);
  if (!similar) {
    const wchar_t* syllables[] = {L"ber", L"gen", L"wal", L"dorf", L"kir", L"chen", L"hau", L"sen", L"alt",
                                  L"muh", L"len", L"feld", L"stein", L"bach", L"ho", L"fen"};
    std::mt19937 random(3);
    for (int i = 0; i < db.GetTurnpointCount(); ++i) {
      CString name;
      for (int k = 0; k < 3; ++k) name += syllables[random() % 16];
      name.SetAt(0, L'A' + wchar_t(random() % 26));
      db.GetTurnpoint(i)->m_name = name;
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < db.GetTurnpointCount(); ++i) db.GetTurnpoint(i)->m_shortName.Empty();
    state.ResumeTiming();
    db.MakeShortNames(6);
  }
}
void BM_MakeShortNames5000(benchmark::State& state) { ShortNames(state, false); }
BENCHMARK(BM_MakeShortNames5000)->Unit(benchmark::kMillisecond);
void BM_MakeShortNames5000SimilarNames(benchmark::State& state) { ShortNames(state, true); }
BENCHMARK(BM_MakeShortNames5000SimilarNames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
