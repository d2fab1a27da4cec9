// Tessaro: the desktop installer, in the SDL2 window or, with --headless or --script,
// without one. --desktop names the desktop folder (its drives.conf maps the drives; the
// program folder holds installer.xml and the install set). --device names the folder that
// plays the Pocket PC: while it exists the device counts as plugged in, and its appearing
// and going are noticed within half a second. A bad option prints the usage and exits 2;
// SIGINT and SIGTERM close the wizard the normal way (as Cancel) and exit with 128 + signal.
// Exit status: 0 the wizard finished with every part of the install set installed, 1 no
// install document, 3 cancelled, 4 cancelled after an install run failed, 5 a --script
// stopped at a wait whose state never came, 6 the wizard finished with nothing installed,
// 7 it finished with a part installed and another not (the PC part, but not the device's).
// A headless run prints every page it shows ("Tessaro: page: <caption>") and, without a
// script, every message box with the answer it got.
#include <cstdio>
#include <filesystem>
#include <string>

#include "Tessaro/src/app/DeviceSide.h"
#include "Tessaro/src/app/InstallerApp.h"
#include "Tessaro/src/wizard/InstallSheet.h"
#include "gdi/surface.h"
#include "host/host.h"
#include "host/program_options.h"
#include "host/stop_signals.h"
#include "kernel/desktop_folder.h"
#include "kernel/path_namespace.h"
#include "mfc/framework.h"
#include "rapi/rapi.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace {

constexpr UINT kCheckEveryMs = 100;
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr DWORD kDeviceLookMs = 500;
std::filesystem::path gDevice;
bool gDeviceUp = false;
DWORD gLastDeviceLook = 0;
HWND gCancelled = nullptr;
std::wstring gShownCaption;

std::string Printable(const std::wstring& text) {
  std::string narrow;
  for (wchar_t c : text) narrow.push_back(c == L'\r' || c == L'\n' || c == L'\t' ? ' ' : c < 128 ? static_cast<char>(c) : '?');
  return narrow;
}

// The wizard's caption names the page it shows; each new one is printed once, as the sheet
// shows it, however quickly a script moves on.
void PrintShownPage(const std::wstring& caption) {
  if (gShownCaption == caption) return;
  gShownCaption = caption;
  std::printf("Tessaro: page: %s\n", Printable(gShownCaption).c_str());
}

// Plugs the device folder in when it appears and out when it goes.
void LookForDevice() {
  if (gDevice.empty()) return;
  std::error_code failed;
  const bool present = std::filesystem::is_directory(gDevice, failed);
  if (present == gDeviceUp) return;
  gDeviceUp = present && platform::rapi::ConnectDevice(gDevice);
  if (!present) platform::rapi::DisconnectDevice();
}

void ProgramTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (GetTickCount() - gLastDeviceLook >= kDeviceLookMs) {
    gLastDeviceLook = GetTickCount();
    LookForDevice();
  }
  if (platform::host::StopSignal() == 0) return;
  // The dialog in front first (a message box), then the wizard, as a user would close them.
  if (HWND dialog = platform::ui::InnermostModalDialog(); dialog && dialog != gCancelled) {
    gCancelled = dialog;
    ::PostMessage(dialog, WM_CLOSE, 0, 0);
  }
}

void PrintMessage(const std::wstring& text) { std::printf("Tessaro: message: %s\n", Printable(text).c_str()); }

// A headless run without a script has nobody to answer: every box is printed and answered
// so that nothing is overwritten on the user's behalf (No to a question).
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

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  platform::host::ProgramOptions commandLine("Tessaro");
  commandLine.Add({"--desktop", platform::host::OptionKind::Text, "DIR",
                   "the desktop folder (drives.conf; the program folder holds installer.xml)", true});
  commandLine.Add({"--device", platform::host::OptionKind::Text, "DIR",
                   "the folder that plays the Pocket PC, plugged in while it exists"});
  platform::host::AddHostOptions(commandLine);
  if (const int exitCode = commandLine.ParseOrExitCode(argc, const_cast<const char**>(argv)); exitCode >= 0)
    return exitCode;

  platform::SetProcessNamespace(platform::PathNamespace::Desktop);
  const std::filesystem::path desktop = commandLine.Text("--desktop");
  if (!platform::SetDesktopRoot(desktop)) {
    std::fprintf(stderr, "Tessaro: %s is not a desktop folder\n", desktop.string().c_str());
    return 2;
  }
  if (commandLine.Has("--device")) {
    gDevice = commandLine.Text("--device");
    RegisterDeviceSide(gDevice);
  }

  // A desktop program: a desktop screen rather than the handheld's.
  platform::gdi::SetScreenSize(kScreenWidth, kScreenHeight);
  platform::host::HostOptions hostOptions = platform::host::HostOptionsFrom(commandLine);
  hostOptions.realClock = true;  // the device link thread lives in real time
  if (std::string why; !platform::host::PrepareScreenshotFolder(hostOptions, &why)) {
    std::fprintf(stderr, "Tessaro: %s\n", why.c_str());
    return 2;
  }
  std::string error;
  auto host = platform::host::Host::Start(hostOptions, &error);
  if (!host) {
    std::fprintf(stderr, "Tessaro: %s\n", error.c_str());
    return 1;
  }
  if (host->IsHeadless() && hostOptions.script.empty()) platform::ui::SetMessageBoxFallback(&AnswerMessageBox);
  if (host->IsHeadless()) CInstallSheet::SetPageShownListener(&PrintShownPage);
  platform::host::CatchStopSignals();
  LookForDevice();
  ::SetTimer(nullptr, 0, kCheckEveryMs, &ProgramTimer);

  int result = -1;
  bool failed = false;
  CInstDoc::Outcome outcome = CInstDoc::Outcome::Nothing;
  {
    CInstallerApp app;
    app.InitInstance();
    result = app.Result();
    failed = app.InstallFailed();
    outcome = app.Outcome();
  }
  if (gDeviceUp) platform::rapi::DisconnectDevice();
  if (const int signal = platform::host::StopSignal(); signal != 0) return 128 + signal;
  if (host->ScriptFailed()) return 5;    // the reason is on standard error
  if (result < 0) return 1;              // the install document could not be read
  if (result == ID_WIZFINISH) {
    // Finishing the wizard is a success only when everything was installed.
    if (outcome == CInstDoc::Outcome::Complete) return 0;
    return outcome == CInstDoc::Outcome::Partial ? 7 : 6;
  }
  return failed ? 4 : 3;  // 4: an install run failed and was given up; 3: the user cancelled
}
