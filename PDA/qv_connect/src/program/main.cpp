// qv_conn: the recorder-link program, in the SDL2 window or, with --headless, without one.
// The glide computer starts it as \qv_Prog\qv_conn.exe with "-m1", which changes nothing.
// Without --device the device folder is the one the program file lies in (its parent's
// parent: <device>/qv_Prog/qv_conn). Words in the environment variable QV_CONN_OPTIONS come
// before the command line's own, so a program started by the glide computer can be run
// headless. A bad option prints the usage and exits with 2; SIGINT and SIGTERM close the
// main sheet the normal way (settings written, port given back; a question is ended
// unanswered) and exit with 128 + signal.
// A --script whose wait for a state ran out of time ends the run the same way and exits with 1.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PDA/qv_connect/src/app/downloader_app.h"
#include "PDA/qv_connect/src/app/qv_language.h"
#include "host/host.h"
#include "host/program_options.h"
#include "host/stop_signals.h"
#include "kernel/device_folder.h"
#include "kernel/path_namespace.h"
#include "mfc/framework.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace {

constexpr UINT kCheckEveryMs = 100;
DWORD gRunStart = 0;
DWORD gRunLimitMs = 0;
HWND gCancelled = nullptr;

// Ends the run once its time is up or a stop signal came: the dialog in front first (a
// message box, an options dialog), then the main sheet, as a user closing them would. A
// question without Cancel (whether to save the changed turnpoints) is ended unanswered, so
// that nothing is saved or thrown away on the pilot's behalf and the program still ends.
void RunEndTimer(HWND, UINT, UINT_PTR, DWORD) {
  const bool due = platform::host::StopSignal() != 0 || (gRunLimitMs != 0 && GetTickCount() - gRunStart >= gRunLimitMs);
  if (due) platform::ui::CloseDialogInFront(gCancelled);
}

void PrintMessage(const std::wstring& text) {
  std::string narrow;
  for (wchar_t c : text) narrow.push_back(c == L'\r' || c == L'\n' ? ' ' : c < 128 ? static_cast<char>(c) : '?');
  std::printf("qv_conn: message: %s\n", narrow.c_str());
}

// Nobody answers in a bounded headless run: every box is printed and answered so that
// nothing is overwritten or thrown away on the user's behalf (No to a question).
int AnswerMessageBox(UINT type, const std::wstring& text) {
  PrintMessage(text);
  switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDNO;
    case MB_OKCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    default: return IDOK;
  }
}

std::vector<std::string> Arguments(int argc, char** argv) {
  std::vector<std::string> args{argv[0]};
  if (const char* extra = std::getenv("QV_CONN_OPTIONS")) {
    std::istringstream words(extra);
    for (std::string word; words >> word;) args.push_back(word);
  }
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

std::filesystem::path OwnDeviceFolder() {
  std::error_code failed;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (failed) return {};
  return self.parent_path().parent_path();
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  platform::host::ProgramOptions commandLine("qv_conn");
  commandLine.Add({"-m1", platform::host::OptionKind::Switch, "", "started by the glide computer (no effect)"});
  commandLine.Add({"--device", platform::host::OptionKind::Text, "DIR",
                   "the device folder that plays the handheld's \\ (default: the program's own)"});
  commandLine.Add({"--run-seconds", platform::host::OptionKind::Count, "N", "closes the program after N seconds",
                   false, 1000000});
  platform::host::AddHostOptions(commandLine);
  const std::vector<std::string> args = Arguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& a : args) pointers.push_back(a.c_str());
  if (const int exitCode = commandLine.ParseOrExitCode(static_cast<int>(pointers.size()), pointers.data());
      exitCode >= 0)
    return exitCode;

  const std::filesystem::path device =
      commandLine.Has("--device") ? std::filesystem::path(commandLine.Text("--device")) : OwnDeviceFolder();
  platform::SetProcessNamespace(platform::PathNamespace::Pocket);
  if (device.empty() || !platform::SetDeviceRoot(device)) {
    std::fprintf(stderr, "qv_conn: %s is not a device folder\n", device.string().c_str());
    return 2;
  }
  platform::host::HostOptions hostOptions = platform::host::HostOptionsFrom(commandLine);
  // The recorder monitor and the drivers work on their own clocks: a script's waits pass in
  // real time, so a scripted run talks to a recorder as a plain one does.
  hostOptions.realClock = true;
  if (std::string why; !platform::host::PrepareScreenshotFolder(hostOptions, &why)) {
    std::fprintf(stderr, "qv_conn: %s\n", why.c_str());
    return 2;
  }
  std::string error;
  auto host = platform::host::Host::Start(hostOptions, &error);
  if (!host) {
    std::fprintf(stderr, "qv_conn: %s\n", error.c_str());
    return 1;
  }
  const int runSeconds = commandLine.Count("--run-seconds");
  if (host->IsHeadless() && hostOptions.script.empty()) platform::ui::SetMessageBoxFallback(&AnswerMessageBox);

  platform::host::CatchStopSignals();
  gRunStart = GetTickCount();
  gRunLimitMs = static_cast<DWORD>(runSeconds) * 1000u;
  ::SetTimer(nullptr, 0, kCheckEveryMs, &RunEndTimer);
#ifdef QV_CONN_FRENCH
  SetQvLanguage(QvLanguage::French);
#endif
  {
    CDownloaderApp app;
    app.InitInstance();
  }
  if (CDownloaderApp::LastSettingsSaveFailed()) {
    std::fprintf(stderr, "qv_conn: the settings file could not be written\n");
    return 1;
  }
  if (const int signal = platform::host::StopSignal(); signal != 0) return 128 + signal;
  // The script stopped at a wait whose state never came (the reason is on standard error).
  if (host->ScriptFailed()) return 1;
  return 0;
}
