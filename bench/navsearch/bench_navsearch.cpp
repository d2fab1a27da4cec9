// The waypoint search over a full store of 8,000 names (shared prefixes, umlauts): the
// prefix pass answers a key press; the full-text pass scans every name.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "pocket/dialogs/waypoint_search.h"

namespace {

const CWaypoint& FullStore() {
  static std::unique_ptr<CWaypoint> store = [] {
    auto s = std::make_unique<CWaypoint>();
    static const wchar_t* kStems[] = {L"ST", L"SCH", L"M\u00dc", L"B\u00c4R", L"GRO\u00df", L"K\u00d6", L"BERG", L"AL"};
    for (int i = 0; i < CWaypoint::kMaxWaypoints; ++i) {
      SWaypoint w;
      ClearWaypoint(w);
      w.name = CString((std::wstring(kStems[i % 8]) + L"ENFELD " + std::to_wstring(i)).c_str());
      w.kind = static_cast<uint8_t>(i % 4);
      s->Append(w);
    }
    s->SortAndMerge();
    return s;
  }();
  return *store;
}

void BM_PrefixSearchPerKeyPress(benchmark::State& state) {
  const CWaypoint& store = FullStore();
  const CString texts[] = {L"S", L"ST", L"STE", L"STENFELD 1", L"GRO", L"X"};
  size_t rows = 0;
  for (auto _ : state)
    for (const CString& text : texts) rows += SearchWaypoints(store, text, false, 0x0F).rows.size();
  benchmark::DoNotOptimize(rows);
  state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(BM_PrefixSearchPerKeyPress)->Unit(benchmark::kMicrosecond);

void BM_FullTextSearch(benchmark::State& state) {
  const CWaypoint& store = FullStore();
  for (auto _ : state) benchmark::DoNotOptimize(SearchWaypoints(store, L"MUENFELD 77", true, 0x0F).rows.size());
}
BENCHMARK(BM_FullTextSearch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
