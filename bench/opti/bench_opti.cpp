// The five optimisation rows on a synthetic 10-hour flight of 36,000 fixes (one a second).
// The fix store holds 5000 fixes and halves itself when full, keeping every fix a row holds,
// so the rows see the flight the way the glide computer records it.
//
// BM_FeedFlight: every fix offered to all five rows as it arrives, thinning included
// (per fix: one drop-one pass per row; every 300 s of flight a full pass of each row).
// BM_FullPass: one full improvement pass of all five rows over a full store.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "pocket/flight/optimizations.h"
#include "pocket/flight/tests/flight_link_fakes.h"
#include "pocket/flight/tests/opti_fakes.h"

namespace {

constexpr int kFlightFixes = 36000;
constexpr int kStoreCapacity = 5000;

struct Point {
  double lat, lon;
  float altitude;
};

// 10 hours at about 100 km/h: triangles, out-and-returns and zigzags one after another,
// with the altitude going up and down as in thermals.
std::vector<Point> TenHourFlight() {
  std::vector<Point> points;
  double lat = optitest::Rad(48.0), lon = optitest::Rad(11.0);
  const double courses[] = {0, 120, 240, 60, 240, 300, 90, 270, 180, 30};
  const double perFix = 100.0 / 3600;
  for (int i = 0; i < kFlightFixes; ++i) {
    const double course = optitest::Rad(courses[(i / 1800) % 10]);
    const auto [nlat, nlon] = DestinationPoint(lat, lon, perFix, course);
    lat = nlat, lon = nlon;
    points.push_back({lat, lon, float(1500 + 600 * std::sin(i / 900.0))});
  }
  return points;
}

struct Rig {
  Rig() : fixes(kStoreCapacity) {
    InstallFlightLinkFakes();  // no boxes, no task target: the rows' computation alone
    std::fill(std::begin(bogOptiRowOn), std::end(bogOptiRowOn), TRUE);
    SetOptiFixSource(&fixes);
    fixes.markUsers = [this] { opt->MarkUsedFixes(); };
    fixes.remapUsers = [this] { opt->RemapFixIndices(); };
    opt = new COptimizations();
    opt->ResetSprint();
  }
  ~Rig() {
    SetOptiFixSource(nullptr);
    delete opt;
  }
  void Feed(const std::vector<Point>& flight) {
    int32_t t = 0;
    for (const Point& p : flight) {
      fixes.Add(p.lat, p.lon, t++, p.altitude);
      for (int r = 0; r < COptimizations::kRows; ++r)
        while (opt->aiLastFix[r] < fixes.LastFix()) {
          const int before = opt->aiLastFix[r];
          opt->AddFix(r);
          if (opt->aiLastFix[r] == before) break;
        }
    }
  }

  optitest::FakeOptiFixes fixes;
  COptimizations* opt = nullptr;
};

void BM_FeedFlight(benchmark::State& state) {
  const std::vector<Point> flight = TenHourFlight();
  for (auto _ : state) {
    Rig rig;
    rig.Feed(flight);
    benchmark::DoNotOptimize(rig.opt->aRoute[0].fDistance);
    state.counters["free_km"] = rig.opt->aRoute[0].fDistance;
    state.counters["triangle_km"] = rig.opt->aRoute[2].fDistance;
    state.counters["sprint_km"] = rig.opt->aRoute[1].fDistance;
    state.counters["stored"] = rig.fixes.LastFix() + 1;
    state.counters["thinnings"] = rig.fixes.thinPasses;
  }
  state.counters["us_per_fix"] =
      benchmark::Counter(double(kFlightFixes) * double(state.iterations()), benchmark::Counter::kIsRate |
                                                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_FeedFlight)->Unit(benchmark::kMillisecond);

void BM_FullPass(benchmark::State& state) {
  const std::vector<Point> flight = TenHourFlight();
  Rig rig;
  rig.Feed(flight);
  // Top the store up to its capacity so that the pass sees a full store.
  int32_t t = kFlightFixes;
  while (rig.fixes.LastFix() + 1 < kStoreCapacity) rig.fixes.Add(flight.back().lat, flight.back().lon, t++, 1500);
  for (auto _ : state) {
    for (int r = 0; r < COptimizations::kRows; ++r) rig.opt->Reoptimise(r);
    benchmark::DoNotOptimize(rig.opt->aRoute[0].fDistance);
  }
  state.counters["stored"] = rig.fixes.LastFix() + 1;
}
BENCHMARK(BM_FullPass)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
