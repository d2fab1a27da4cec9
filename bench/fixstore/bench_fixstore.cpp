// Fixes per second through CFixes::AddFix with every consumer live: a three-point task
// with final glide and arrival, 1,000 airspaces watched by the warnings, the wind with its
// circling detection and the thermals (the flight circles in a drifting thermal, then
// glides), FLARM ageing and the recorder writing Rec.txt. Target: 50,000 fixes per second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "kernel/device_folder.h"
#include "kernel/path_namespace.h"
#include "pocket/core/data_folders.h"
#include "pocket/core/settings_vars.h"
#include "pocket/flight/airspace_store.h"
#include "pocket/flight/airspace_warnings.h"
#include "pocket/flight/final_glide.h"
#include "pocket/flight/final_glide_links.h"
#include "pocket/flight/navdata_links.h"
#include "pocket/flight/polar.h"
#include "pocket/flight/task.h"
#include "pocket/flight/thermal_store.h"
#include "pocket/flight/wind_store.h"
#include "pocket/position/fix_store_links.h"
#include "pocket/position/fixes.h"
#include "pocket/position/flarm.h"
#include "pocket/position/recovery_file.h"
#include "pocket/position/tests/fix_store_link_fakes.h"
#include "bench/common/openair_coordinate.h"
#include "bench/common/scratch_device.h"

namespace {

namespace fs = std::filesystem;
constexpr double kRad = 3.141592653589793 / 180.0;

// 1,000 circles and polygons over 47-49 N, 10-12 E, around the flight.
std::string MakeOpenAir(int count) {
  std::mt19937 random(42);
  std::uniform_real_distribution<double> lat(47, 49), lon(10, 12), size(0.02, 0.1);
  std::string text;
  for (int i = 0; i < count; ++i) {
    const double cLat = lat(random), cLon = lon(random), r = size(random);
    text += "AC D\r\nAN Area " + std::to_string(i) + "\r\nAL GND\r\nAH FL" + std::to_string(65 + i % 40) + "\r\n";
    if (i % 2) {
      text += "V X=" + Coordinate(cLat, cLon) + "\r\nDC " + std::to_string(r * 30) + "\r\n";
    } else {
      for (int k = 0; k < 8; ++k) {
        const double a = k * 45 * kRad;
        text += "DP " + Coordinate(cLat + r * std::cos(a), cLon + r * std::sin(a)) + "\r\n";
      }
    }
  }
  return text;
}

// The glide computer's objects as start-up wires them, fed from the fix store; what the
// bench does not feed (the map's tiles, the display) is not there.
struct StoreLinks : CFixStoreLinksFake {
  bool recording = false;
  void LatLonToPixel(int p, double lat, double lon, float& x, float& y) override {
    x = float(lon * 40000.0 * (p + 1));
    y = float(-lat * 40000.0 * (p + 1));
  }
  int TerrainElevation(float, float) override { return 450; }
  bool BaroValid() override { return true; }
  bool GpsValid() override { return true; }
  bool GoalBoxesPlaced() override { return true; }
  bool QuennetBoxPlaced() override { return true; }
  bool IsShown(FixThumb) override { return true; }
  bool ReplayActive() override { return !recording; }
};

struct NavLinks : CNavDataLinksFake {
  CFixes* fixes = nullptr;
  bool AltitudeData(BOOL, float& a, float& p) override {
    a = p = fixes->GetAltitude(0, -1, TRUE);
    return true;
  }
  bool WarningPosition(float& lat, float& lon) override {
    if (fixes->iLastFix < 0) return false;
    lat = float(fixes->dLat[fixes->iLastFix]);
    lon = float(fixes->dLon[fixes->iLastFix]);
    return true;
  }
};

struct GlideLinks : CFinalGlideLinksFake {
  CFixes* fixes = nullptr;
  bool LatestFix(double& lat, double& lon) override {
    if (fixes->iLastFix < 0) return false;
    lat = fixes->dLat[fixes->iLastFix];
    lon = fixes->dLon[fixes->iLastFix];
    return true;
  }
  float AltitudeInUse() override { return fixes->GetAltitude(4, -1, TRUE); }
};

struct World {
  StoreLinks links;
  NavLinks nav;
  GlideLinks glide;
  std::unique_ptr<CFixes> fixes = std::make_unique<CFixes>();
  std::unique_ptr<CAirspace> airspaces;
  CWind wind;
  CThermal thermal;
  CPolar polar;
  std::unique_ptr<CQuennet> quennet;  // made once pgPolar is set: it reads the polar
  CArrival arrival;
  CTasks tasks;
  CFlarm flarm;
  std::unique_ptr<CRecoveryFile> rec;

  World() {
    const fs::path p = MakeScratchDevice("fixstore_bench");
    ResetSettingsDefaults();
    std::ofstream(p / "qv_Data" / "airspace.txt", std::ios::binary) << MakeOpenAir(1000);

    nav.fixes = glide.fixes = fixes.get();
    SetFixStoreLinks(&links);
    SetNavDataLinks(&nav);
    SetFinalGlideLinks(&glide);
    gAirspace.Load(L"airspace.txt");
    pgWatchedAirspaces = new CWatchedAirspaces(gAirspace);
    for (int i = 0; i <= gAirspace.GetLastIndex(); ++i) pgWatchedAirspaces->CheckAirspace(i);

    wind.SetFixSource(fixes.get());
    thermal.SetFixSource(fixes.get());
    pgWind = &wind;
    pgThermal = &thermal;
    pgPolar = &polar;
    quennet = std::make_unique<CQuennet>();
    pgQuennet = quennet.get();
    pgArrival = &arrival;
    pgPolar = &polar;
    pgTasks = &tasks;
    pgFlarm = &flarm;
    STask& t = tasks.tasks[0];
    t.count = 3;
    const double points[3][2] = {{48.0, 11.0}, {48.4, 11.5}, {47.9, 11.6}};
    for (int i = 0; i < 3; ++i) {
      t.points[i].waypoint.name = L"TP";
      t.points[i].waypoint.latitude = float(points[i][0] * kRad);
      t.points[i].waypoint.longitude = float(points[i][1] * kRad);
      t.points[i].waypoint.elevation = 500;
    }
    t.current = 1;
    tasks.UpdateTask(0);

    rec = std::make_unique<CRecoveryFile>(CString(L"\\qv_Prog\\Rec.txt"));
    rec->Open(CRecoveryFile::kOpenMode, TRUE);
    rec->pFixes = fixes.get();
    fixes->pRecorder = rec.get();
  }
};

World& TheWorld() {
  // The stores the world holds use their links as they are made.
  static World* world = (InstallPositionLinkFakes(), new World());
  return *world;
}

// One second of flight: 60 s circles of 150 m radius drifting east, then 120 s straight
// glides south-east, altering.
struct Flight {
  int32_t t = 36000;
  double lat = 48.0 * kRad, lon = 11.0 * kRad;
  int16_t altitude = 1200;
  int second = 0;
  void Step(double& outLat, double& outLon, int16_t& outAlt) {
    const int phase = second % 180;
    if (phase < 60) {
      const double a = phase * 6 * kRad;
      const double drift = second * 0.004 / 6371.0;
      outLat = lat + 0.15 / 6371.0 * std::cos(a);
      outLon = lon + (0.15 * std::sin(a) / 6371.0 + drift) / std::cos(lat);
      altitude = int16_t(altitude + 2);
    } else {
      lat -= 0.02 / 6371.0;
      lon += 0.02 / 6371.0 / std::cos(lat);
      outLat = lat;
      outLon = lon;
      altitude = int16_t(altitude - 1);
    }
    outAlt = altitude;
    ++second;
    ++t;
  }
};

void RunFlight(benchmark::State& state, bool recording) {
  World& world = TheWorld();
  world.links.recording = recording;
  CFixes& fixes = *world.fixes;
  Flight flight;
  fixes.Reset();
  fixes.AddFirstFix(flight.t, flight.lat, flight.lon, flight.altitude, flight.altitude);
  for (auto _ : state) {
    double lat = 0, lon = 0;
    int16_t alt = 0;
    flight.Step(lat, lon, alt);
    benchmark::DoNotOptimize(fixes.AddFix(flight.t % 86400, lat, lon, alt, int16_t(alt + 10), -1, -1, -1, FLT_MAX));
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["fixes_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["stored"] = fixes.iLastFix + 1;
  state.counters["thermals"] = world.thermal.iThermalCount;
  state.counters["airspaces"] = gAirspace.GetLastIndex() + 1;
}

// Task, final glide, airspace warnings, wind, thermals, info boxes, FLARM ageing: the
// per-fix computation. The recorder is off (as in a replay).
void BM_AddFix(benchmark::State& state) { RunFlight(state, false); }
BENCHMARK(BM_AddFix)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The same with the recorder writing Rec.txt: one flushed line per fix that moved, so the
// figure is bound by the storage's flush time.
void BM_AddFixRecording(benchmark::State& state) { RunFlight(state, true); }
BENCHMARK(BM_AddFixRecording)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
