// pSorvane: the glide computer, in the SDL2 window or, with --headless, without one. The
// options are in the table of ProgramOptions below (with the host's); `pSorvane --help`
// prints them. A bad option or value prints the usage on standard error and exits with 2.
// SIGINT and SIGTERM end the program cleanly (see run_end.h); it then exits with 128 plus
// the signal's number, as a shell reports a program ended by a signal.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "host/headless.h"
#include "pocket/map/paint_lock.h"
#include "host/host.h"
#include "host/sound.h"
#include "host/program_options.h"
#include "host/stop_signals.h"
#include "kernel/device_folder.h"
#include "kernel/dynamic_library.h"
#include "kernel/path_namespace.h"
#include "pocket/app/position_links.h"
#include "pocket/app/veltar_app.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/main_window.h"
#include "pocket/position/pos_source.h"
#include "run_end.h"
#include "screen_twin.h"
#include "screenshot_clock.h"
#include "ui/message_box.h"

namespace {

bool gAnswerYes = false;

int ShowCoreMessage(const CString& text, UINT type) {
  return ::MessageBox(pgMainWnd, text, L"pocket*Sorvane", type);
}

void PrintMessage(const std::wstring& text) {
  std::string narrow;
  for (wchar_t c : text) narrow.push_back(c == L'\r' ? ' ' : c < 128 ? static_cast<char>(c) : '?');
  std::printf("pSorvane: message: %s\n", narrow.c_str());
}

// A bounded run without a window has nobody to answer: every message is printed and gets
// the answer that does nothing on the pilot's behalf (OK, or No to a question), or Yes to
// a question with --answer-yes.
int PrintCoreMessage(const CString& text, UINT type) {
  PrintMessage(text.Str());
  if (type == kMbYesNo) return gAnswerYes ? kIdYes : kIdNo;
  return kIdOk;
}

// The same for the message boxes shown directly: a box left open would hold the program
// in its modal loop past the end of the run.
int AnswerMessageBox(UINT type, const std::wstring& text) {
  PrintMessage(text);
  switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return gAnswerYes ? IDYES : IDNO;
    case MB_OKCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    case MB_ABORTRETRYIGNORE: return IDIGNORE;
    default: return IDOK;
  }
}

// The running program's path in the device namespace: its own path when it lies inside the
// device folder, else where the handheld keeps it.
CString ProgramFilePath() {
  wchar_t path[MAX_PATH] = {};
  if (GetModuleFileName(nullptr, path, MAX_PATH) > 0 && path[0] == L'\\') return path;
  return L"\\qv_Prog\\pSorvane.exe";
}

// Every option of the program, its own and the host's: one parser, one usage text.
void AddProgramOptions(platform::host::ProgramOptions& options) {
  using platform::host::OptionKind;
  constexpr int kLongestRun = 1000000;  // seconds; the tick count stays far from its wrap
  options.Add({"--device", OptionKind::Text, "DIR", "the device folder that plays the handheld's \\", true});
  options.Add({"--replay", OptionKind::Text, "PATH", "replays that IGC file (a device path) once the data are loaded"});
  options.Add({"--replay-speed", OptionKind::Count, "N",
               "a replay starts at that speed, 1 (slowest) to 9 (as fast as it goes); default 5", false, 9});
  options.Add({"--run-seconds", OptionKind::Count, "N", "shuts down cleanly after N seconds", false, kLongestRun});
  options.Add({"--shot-every", OptionKind::Count, "S", "a screenshot every S seconds into the --screenshots folder",
               false, kLongestRun});
  options.Add({"--answer-yes", OptionKind::Switch, "",
               "with --headless and --run-seconds: every question is answered Yes (else No)"});
  platform::host::AddHostOptions(options);
}

}  // namespace

int main(int argc, char** argv) {
  const auto start = std::chrono::steady_clock::now();
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // messages of a headless run appear as they come
  platform::host::ProgramOptions commandLine("pSorvane");
  AddProgramOptions(commandLine);
  if (const int exitCode = commandLine.ParseOrExitCode(argc, argv); exitCode >= 0) return exitCode;
  const std::filesystem::path device = commandLine.Text("--device");
  const std::string replay = commandLine.Text("--replay");
  const int runSeconds = commandLine.Count("--run-seconds");
  const int shotEvery = commandLine.Count("--shot-every");
  igReplayStartSpeed = commandLine.Count("--replay-speed", igReplayStartSpeed);
  gAnswerYes = commandLine.Has("--answer-yes");

  platform::SetProcessNamespace(platform::PathNamespace::Pocket);
  if (!platform::SetDeviceRoot(device)) {
    std::fprintf(stderr, "pSorvane: %s is not a device folder\n", device.string().c_str());
    return 2;
  }
  platform::host::HostOptions options = platform::host::HostOptionsFrom(commandLine);
  // A script's waits pass as in a real run: the worker threads (the paint thread's start-up
  // countdown that loads the data, the position and tile threads) live in real time.
  options.realClock = true;
  if (std::string why; !platform::host::PrepareScreenshotFolder(options, &why)) {
    std::fprintf(stderr, "pSorvane: %s\n", why.c_str());
    return 2;
  }
  std::string error;
  auto host = platform::host::Host::Start(options, &error);
  if (!host) {
    std::fprintf(stderr, "pSorvane: %s\n", error.c_str());
    return 1;
  }
  // What the pilot would hear goes beside the screenshots of a headless run.
  const bool twins = host->IsHeadless() && !commandLine.Text("--screenshots").empty();
  if (twins) {
    StartSoundLog(options.screenshots, start);
    platform::host::SetScreenshotListener(&WriteScreenTwinNow);
    platform::host::SetScreenshotFrameLock(gPaintLock);
  }
  const bool unattended = host->IsHeadless() && runSeconds > 0;
  SetCoreMessageHandler(unattended ? &PrintCoreMessage : &ShowCoreMessage);
  if (unattended) platform::ui::SetMessageBoxFallback(&AnswerMessageBox);
  sgProgramFilePath = ProgramFilePath();
  sgStartupReplay = CString(std::wstring(replay.begin(), replay.end()).c_str());

  platform::host::CatchStopSignals();
  CVeltarapp theApp;
  if (!theApp.InitInstance()) return theApp.ExitInstance();
  std::unique_ptr<CScreenshotClock> shots;
  if (shotEvery > 0) shots = std::make_unique<CScreenshotClock>(options.screenshots, shotEvery, runSeconds);
  WatchForRunEnd(runSeconds, shots.get());
  const int result = theApp.Run();
  shots.reset();
  if (twins) {
    platform::host::SetScreenshotListener(nullptr);
    platform::host::SetScreenshotFrameLock(nullptr);
    StopSoundLog();
  }
  if (const int signal = platform::host::StopSignal(); signal != 0) return 128 + signal;
  // The script stopped at a wait whose state never came (the reason is on standard error).
  if (host->ScriptFailed()) return 1;
  return result;
}
