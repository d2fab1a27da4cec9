// A 5-hour flight replayed through the running glide computer's own position input, fix
// store, airspace warnings, final glide and optimisation, on one thread: the program
// starts in-process on the demo device (its links installed as in a flight), its worker
// threads stopped, and the position and optimisation threads' steps run here one after the
// other without their pauses. The flight is generated (no public real flight file is at
// hand): one fix a second for five hours over the demo area, thermals of 300 m and glides
// of about 8 km between them, always within 25 km of the airfield, through the demo
// airspaces and round the demo task.
//
// BM_ReplayFiveHours: the whole flight per iteration, ten iterations (the "10x replay"),
// the info boxes hidden; fixes_per_s is the figure.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "host/headless.h"
#include "kernel/device_folder.h"
#include "kernel/path_namespace.h"
#include "pocket/app/veltar_app.h"
#include "pocket/app/worker_threads.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/startup_state.h"
#include "pocket/core/thread_gdi.h"
#include "pocket/flight/thread_opti.h"
#include "pocket/infobox/thumb.h"
#include "pocket/infobox/thumb_type.h"
#include "pocket/map/display.h"
#include "pocket/position/fixes.h"
#include "pocket/position/pos_source.h"
#include "pocket/position/thread_pos.h"
#include "tools/demo-data/demo_device.h"
#include "tools/demo-data/demo_flight.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFlightSeconds = 5 * 3600;
constexpr double kPi = 3.14159265358979323846;
constexpr double kMetresPerDegree = 6371000.0 * kPi / 180.0;

// One B record a second from 09:00 UTC: climb in a left circle, then glide on a heading
// that turns back towards the airfield once 25 km away.
std::string FiveHourFlight() {
  std::string text = "AXXXBENCH generated flight\r\nHFDTE150726\r\nHFGTYGLIDERTYPE:Bench 15\r\n";
  double x = 0, y = 0, altitude = 900, heading = 45;
  bool climbing = true;
  double circleAngle = 0, glided = 0;
  for (int s = 0; s < kFlightSeconds; ++s) {
    if (climbing) {
      circleAngle += 2 * kPi / 28;
      x += 4 * std::cos(circleAngle);
      y += 4 * std::sin(circleAngle);
      altitude += 1.5;
      if (altitude > 2000) climbing = false, glided = 0;
    } else {
      if (std::hypot(x, y) > 25000) heading = std::atan2(-x, -y) * 180 / kPi + 20;
      x += 33 * std::sin(heading * kPi / 180);
      y += 33 * std::cos(heading * kPi / 180);
      altitude -= 1.1;
      glided += 33;
      if (glided > 8000 || altitude < 900) climbing = true, heading += 70;
    }
    const double lat = demo::kAirfieldLat + y / kMetresPerDegree;
    const double lon = demo::kAirfieldLon + x / (kMetresPerDegree * std::cos(demo::kAirfieldLat * kPi / 180));
    const long latMilli = std::lround(lat * 60000), lonMilli = std::lround(lon * 60000);
    const int t = 9 * 3600 + s;
    char line[96];
    std::snprintf(line, sizeof line, "B%02d%02d%02d%02ld%05ldN%03ld%05ldEA%05d%05d\r\n", t / 3600, t / 60 % 60, t % 60,
                  latMilli / 60000, latMilli % 60000, lonMilli / 60000, lonMilli % 60000, int(altitude) - 20,
                  int(altitude));
    text += line;
  }
  return text;
}

// The program started in-process on a scratch demo device, as the app tests start it.
struct RunningProgram {
  RunningProgram() {
    folder = fs::temp_directory_path() / ("bench_replay_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "qv_Prog");
    fs::create_directories(folder / "qv_Data");
    std::ofstream(folder / "device.conf") << "";
    platform::SetProcessNamespace(platform::PathNamespace::Pocket);
    platform::SetDeviceRoot(folder);
    demo::WriteDemoDevice(folder, 512);
    std::ofstream(folder / "qv_Data" / "bench.igc", std::ios::binary) << FiveHourFlight();
    SetCoreMessageHandler([](const CString&, UINT type) { return type == kMbYesNo ? kIdNo : kIdOk; });
    ResetSettingsDefaults();
    sgProgramFilePath = L"\\qv_Prog\\pSorvane.exe";
    platform::host::HeadlessOptions options;
    options.quitWhenScriptEnds = true;
    host = std::make_unique<platform::host::HeadlessHost>(options);
    app = std::make_unique<CVeltarapp>();
    started = app->InitInstance();
    StopWorkerThreads();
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
  BOOL started = FALSE;
};

void BM_ReplayFiveHours(benchmark::State& state) {
  RunningProgram program;
  if (!program.started || pgPosSource == nullptr) {
    state.SkipWithError("the program did not start");
    return;
  }
  CThreadPos position;  // the installed peers: the program's fix store and its users
  CThreadOpti optimisation(nullptr, nullptr);
  SetEvent(position.m_hStopEvent);  // the steps run here, without their pauses
  SetEvent(optimisation.m_hStopEvent);
  pgThreadPos = &position;
  // Without a screen no box is painted; hidden boxes keep their values without drawing
  // them (the figure measures the flight functions, not the info-box text rendering).
  if (pgDisplay != nullptr)
    for (int t = 0; t < kThumbTypeCount; ++t)
      if (CThumb* box = pgDisplay->GetThumb(ThumbType(t))) box->iShown = 0;
  long fixes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      // The replay of the last iteration stays at the end of its file until stopped.
      CSingleLock lock(&pgPosSource->m_lock, TRUE);
      pgPosSource->SelectSource(kSourceReplay, 0);
    }
    position.SingleStep();
    pgPosSource->StartReplay(L"\\qv_Data\\bench.igc");
    program.host->Wait(10);
    program.host->RunPending();
    igReplaySpeed = 9;  // no pause between fixes
    state.ResumeTiming();
    long stored = 0;
    int unchanged = 0;
    for (int last = -2, step = 0; unchanged < 50; ++step) {
      program.host->Wait(10);  // the replay is paced by the tick count
      // The user-interface thread's turn: what the workers posted (box refreshes, the
      // map's commands) is handled every fifty fixes, as a loaded UI thread would.
      if (step % 50 == 0) program.host->RunPending();
      position.SingleStep();
      optimisation.SingleStep();
      if (gFixes.iLastFix == last) {
        ++unchanged;
      } else {
        unchanged = 0;
        ++stored;
        last = gFixes.iLastFix;
      }
    }
    fixes += kFlightSeconds;
    // Fixes the store took or thinned away: the replay went through the whole file.
    state.counters["store_changes"] = double(stored);
  }
  pgThreadPos = nullptr;
  state.counters["fixes_per_s"] = benchmark::Counter(double(fixes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayFiveHours)->Iterations(10)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
