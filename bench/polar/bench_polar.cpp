// The polar's per-change work (fit, scaling and the three MacCready tables) and the
// per-fix glide of one leg through the wind bands.
#include <benchmark/benchmark.h>

#include "pocket/flight/final_glide.h"
#include "pocket/flight/polar.h"
#include "pocket/flight/tests/flight_link_fakes.h"

static void BM_Recalculate(benchmark::State& state) {
  CPolar polar;
  for (auto _ : state) {
    polar.Recalculate();
    benchmark::DoNotOptimize(polar.afSpeedToFly[30]);
  }
}
BENCHMARK(BM_Recalculate);

static void BM_GlideLegThroughBands(benchmark::State& state) {
  InstallFlightLinkFakes();  // calm air in the wind bands: no wind store
  CPolar polar;
  pgPolar = &polar;
  float needed = 0, time = 0, distance = 0;
  for (auto _ : state) {
    GlideLeg(0.01, 0.002, 300, 0, 0, state.range(0) != 0, needed, time, distance);
    benchmark::DoNotOptimize(needed);
  }
  pgPolar = nullptr;
}
BENCHMARK(BM_GlideLegThroughBands)->Arg(0)->Arg(1);

BENCHMARK_MAIN();
