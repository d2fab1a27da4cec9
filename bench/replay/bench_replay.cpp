// A real 5-hour flight replayed through the running glide computer's own position input,
// fix store, final glide, task and optimisation, on one thread: the program starts
// in-process on a device laid out round the flight (its links installed as in a flight),
// its worker threads stopped, reads its navigation data as after its start, the pilot
// chooses the task, and the position and optimisation threads' steps run here one after
// the other without their pauses.
//
// The flight is the first five hours of tests/data/flights/alps-paraglider-2019-06-08.igc
// (a paraglider's cross-country flight, B records one or two seconds apart; see SOURCE.md
// there). Its device (tools/demo-data/flight_device.h) has its home at the take-off and a
// task of four turnpoints where the flight was one to four hours on, so that final glide
// and the task have work to do, and a restricted airspace the flight crosses half an hour
// after take-off, warned of with the alarm dialog off (a modal dialog no one closes here
// would stop the bench).
//
// BM_ReplayRealFlight: the five hours per iteration, replayed at ten times their speed: the
// position step takes each record at once, and the optimisation thread, which pauses 100 ms
// between passes, runs one pass per second of flight time; ten iterations; the info boxes
// hidden; fixes_per_s (B records replayed per second) is the figure,
// finish_km_max the longest distance to the task's finish final glide gave (0 would mean
// it had no task to work for), alarm_level_max the highest airspace alarm level raised (0
// would mean the warnings never met the airspace).
//
// --replay_minutes=M replays only the first M minutes of the five hours (the device stays
// laid out round all five) and --replay_iterations=N runs N iterations instead of ten:
// CTest's brief run of the sanitised build uses them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "host/headless.h"
#include "kernel/device_folder.h"
#include "kernel/path_namespace.h"
#include "pocket/app/veltar_app.h"
#include "pocket/app/worker_threads.h"
#include "pocket/core/app_commands.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/main_window.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/startup_state.h"
#include "pocket/core/thread_gdi.h"
#include "pocket/flight/airspace_store.h"
#include "pocket/flight/airspace_warnings.h"
#include "pocket/flight/final_glide.h"
#include "pocket/flight/task.h"
#include "pocket/flight/task_commands.h"
#include "pocket/flight/thread_opti.h"
#include "pocket/flight/waypoint_store.h"
#include "pocket/infobox/thumb.h"
#include "pocket/infobox/thumb_type.h"
#include "pocket/map/display.h"
#include "pocket/position/fixes.h"
#include "pocket/position/pos_source.h"
#include "pocket/position/thread_pos.h"
#include "tools/demo-data/flight_device.h"
#include "ui/window_api.h"

namespace {

namespace fs = std::filesystem;

// Minutes of the five hours replayed, and iterations (the command line may shorten both).
int gReplayMinutes = 5 * 60;
int gReplayIterations = 10;

// The flight: the first five hours of the real flight, with the device round them, and
// the part of it replayed.
struct BenchFlight {
  std::string igc;
  std::string replayed;
  long records = 0;  // B records of the replayed part
};

BenchFlight FirstFiveHours() {
  std::ifstream file(std::string(SORVANE_SOURCE_DIR) + "/tests/data/flights/alps-paraglider-2019-06-08.igc",
                     std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::vector<demo::FlightFix> fixes = demo::FlightFixes(whole);
  if (fixes.empty()) return {};
  const int start = fixes.front().second;
  BenchFlight flight{demo::IgcBetween(whole, start, start + 5 * 3600), {}, 0};
  flight.replayed = demo::IgcBetween(whole, start, start + gReplayMinutes * 60);
  flight.records = long(demo::FlightFixes(flight.replayed).size());
  return flight;
}

// The deferred start-up (navigation data, task) that the paint thread asks for after its
// countdown; the bench stops that thread, so it asks itself.
void AskForStartupData() { PostMessage(pgMainWnd, WM_COMMAND, kCommandLoadData, 0); }

// The program started in-process on a scratch demo device, as the app tests start it.
struct RunningProgram {
  explicit RunningProgram(const BenchFlight& flight) {
    folder = fs::temp_directory_path() / ("bench_replay_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "qv_Prog");
    fs::create_directories(folder / "qv_Data");
    std::ofstream(folder / "device.conf") << "";
    platform::SetProcessNamespace(platform::PathNamespace::Pocket);
    platform::SetDeviceRoot(folder);
    const int start = demo::FlightFixes(flight.igc).front().second;
    demo::FlightDevicePlan plan;
    plan.turnpointSeconds = {start + 3600, start + 2 * 3600, start + 3 * 3600, start + 4 * 3600};
    // A restricted airspace the flight crosses half an hour after take-off.
    plan.airspaceSecond = start + 1800;
    plan.airspaceRadiusNm = 3;
    // A pilot's navigation data round the flight: landing fields, which the reach scan
    // computes an arrival for (turnpoints it leaves out), and airspaces for the warnings.
    plan.landingFields = 400;
    plan.spreadAirspaces = 120;
    laidOut = demo::WriteFlightDevice(folder, 512, flight.igc, plan);
    std::ofstream(folder / "qv_Data" / "bench.igc", std::ios::binary) << flight.replayed;
    SetCoreMessageHandler([](const CString&, UINT type) { return type == kMbYesNo ? kIdNo : kIdOk; });
    ResetSettingsDefaults();
    sgProgramFilePath = L"\\qv_Prog\\pSorvane.exe";
    platform::host::HeadlessOptions options;
    options.quitWhenScriptEnds = true;
    host = std::make_unique<platform::host::HeadlessHost>(options);
    app = std::make_unique<CVeltarapp>();
    started = app->InitInstance();
    StopWorkerThreads();
    // The pilot's setting "Alarm dialog" off: the airspace alarm sounds and shows in the
    // nearest-airspace box, but raises no modal dialog, which no one would close here.
    bogAlarmDialog = FALSE;
    // The navigation data (home, turnpoints, task), read as the program reads them after
    // its start; the paint thread that would ask for that is stopped.
    AskForStartupData();
    for (int turn = 0; started && turn < 1000 && !bogStartupDataLoaded; ++turn) {
      host->Wait(10);
      host->RunPending();
    }
  }
  ~RunningProgram() {
    if (app->m_pMainWnd != nullptr && app->m_pMainWnd->GetSafeHwnd() != nullptr) app->m_pMainWnd->DestroyWindow();
    app->ExitInstance();
    app.reset();
    host.reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  fs::path folder;
  std::unique_ptr<platform::host::HeadlessHost> host;
  std::unique_ptr<CVeltarapp> app;
  bool laidOut = false;
  BOOL started = FALSE;
};

void BM_ReplayRealFlight(benchmark::State& state) {
  const BenchFlight flight = FirstFiveHours();
  if (flight.records == 0) {
    state.SkipWithError("the real flight could not be read");
    return;
  }
  RunningProgram program(flight);
  if (!program.laidOut || !program.started || pgPosSource == nullptr) {
    state.SkipWithError("the program did not start");
    return;
  }
  CThreadPos position;  // the installed peers: the program's fix store and its users
  CThreadOpti optimisation(nullptr, nullptr);
  if (SelectTask(1) == 0 || pgTasks->tasks[0].count < 3) {  // the pilot flies the task along the flight
    state.SkipWithError("the task along the flight was not read");
    return;
  }
  SetEvent(position.m_hStopEvent);  // the steps run here, without their pauses
  SetEvent(optimisation.m_hStopEvent);
  pgThreadPos = &position;
  // Without a screen no box is painted; hidden boxes keep their values without drawing
  // them (the figure measures the flight functions, not the info-box text rendering).
  if (pgDisplay != nullptr)
    for (int t = 0; t < kThumbTypeCount; ++t)
      if (CThumb* box = pgDisplay->GetThumb(ThumbType(t))) box->iShown = 0;
  float longestToFinish = 0;
  int highestAlarm = 0;
  long fixes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      // The replay of the last iteration stays at the end of its file until stopped.
      CSingleLock lock(&pgPosSource->m_lock, TRUE);
      pgPosSource->SelectSource(kSourceReplay, 0);
    }
    position.SingleStep();
    // Speed 9: every position step takes the next record; the replay's start sets the speed
    // from the start speed, so both are set.
    igReplayStartSpeed = 9;
    igReplaySpeed = 9;
    pgPosSource->StartReplay(L"\\qv_Data\\bench.igc");
    program.host->RunPending();
    state.ResumeTiming();
    long stored = 0;
    long passes = 0;
    int unchanged = 0;
    int32_t passedUntil = -1;  // flight time (s of day) the optimisation passes have reached
    for (int last = -2; unchanged < 50;) {
      position.SingleStep();
      if (gFixes.iLastFix == last) {
        ++unchanged;
        continue;
      }
      unchanged = 0;
      last = gFixes.iLastFix;
      ++stored;
      // A 10x replay: a second of the flight lasts 100 ms, the optimisation thread's pause
      // between passes, so one pass follows each second of flight time.
      const int32_t now = gFixes.TimeLast();
      if (passedUntil < 0 || now < passedUntil) passedUntil = now - 1;
      for (; passedUntil < now; ++passedUntil, ++passes) {
        optimisation.SingleStep();
        program.host->Wait(100);
      }
      // The user-interface thread's turn: what the workers posted (box refreshes, the
      // map's commands) is handled every fifty fixes, as a loaded UI thread would; the
      // device's clock moves on there by the passes' time.
      if (stored % 50 == 0) {
        program.host->RunPending();
        if (pgWatchedAirspaces != nullptr) highestAlarm = std::max(highestAlarm, pgWatchedAirspaces->GetAlarmLevel());
      }
      if (stored % 1000 == 0 && pgArrival != nullptr) longestToFinish = std::max(longestToFinish, pgArrival->fDistance);
    }
    program.host->RunPending();
    fixes += flight.records;
    // Fixes the store took or thinned away: the replay went through the whole file.
    state.counters["store_changes"] = double(stored);
    // Optimisation passes: one per second of the flight.
    state.counters["passes"] = double(passes);
  }
  // The navigation data the reach scan and the warnings went through.
  state.counters["waypoints"] = gWaypoint.GetCount();
  state.counters["airspaces"] = gAirspace.GetLastIndex() + 1;
  // Final glide had the task to work for: the longest distance to its finish it gave.
  state.counters["finish_km_max"] = longestToFinish;
  // The warnings had the airspace to work for: the highest alarm level they raised.
  state.counters["alarm_level_max"] = highestAlarm;
  pgThreadPos = nullptr;
  state.counters["fixes_per_s"] = benchmark::Counter(double(fixes), benchmark::Counter::kIsRate);
}
// A whole number from 1 to `most` after `prefix` in `arg`; false when arg is not that option.
bool CountOption(const char* arg, const char* prefix, int most, int& value) {
  if (std::strncmp(arg, prefix, std::strlen(prefix)) != 0) return false;
  char* end = nullptr;
  const long n = std::strtol(arg + std::strlen(prefix), &end, 10);
  if (*end != '\0' || n < 1 || n > most) {
    std::fprintf(stderr, "bench_replay: %s wants a whole number from 1 to %d\n", prefix, most);
    std::exit(2);
  }
  value = int(n);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  int kept = 1;
  for (int i = 1; i < argc; ++i)
    if (!CountOption(argv[i], "--replay_minutes=", 5 * 60, gReplayMinutes) &&
        !CountOption(argv[i], "--replay_iterations=", 1000, gReplayIterations))
      argv[kept++] = argv[i];
  argc = kept;
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RegisterBenchmark("BM_ReplayRealFlight", BM_ReplayRealFlight)
      ->Iterations(gReplayIterations)
      ->Unit(benchmark::kSecond)
      ->UseRealTime();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
