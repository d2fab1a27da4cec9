// pSorvane: the glide computer. Runs in the SDL2 window, or headless when there is no
// display or --headless is given.
//
//   option               meaning
//   --device DIR         the device folder that plays the handheld's "\" (required)
//   --run-seconds N      shut down cleanly after N seconds (a bounded demonstration run)
//   --shot-every S       with --run-seconds: a screenshot every S seconds into the
//                        --screenshots folder
//   --replay PATH        replays that IGC file (a device path) once the data are loaded
//   --answer-yes         with --headless and --run-seconds: every question is answered Yes
//                        (without it No), for example the offer to recover a flight
//   and the host options of host/host.h (--headless, --script, --screenshots, --scale).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/ticks_time.h"
#include "gdi/surface.h"
#include "host/host.h"
#include "image/png_writer.h"
#include "kernel/device_folder.h"
#include "kernel/dynamic_library.h"
#include "kernel/path_namespace.h"
#include "pocket/app/position_links.h"
#include "pocket/app/veltar_app.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/main_window.h"
#include "ui/message_box.h"

namespace {

struct RunLimit {
  int seconds = 0;
  int shotEvery = 0;
  std::filesystem::path folder;
  DWORD start = 0;     // tick count when the program started
  DWORD lastTick = 0;  // tick count of the previous timer call
  int nextShot = 0;    // seconds since the start at which the next screenshot is due
  int shots = 0;
};
RunLimit gRunLimit;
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

void TakeScreenshot() {
  char name[32];
  std::snprintf(name, sizeof name, "screen-%03d.png", ++gRunLimit.shots);
  const std::string path = (gRunLimit.folder / name).string();
  if (!WritePngFile(platform::gdi::PixelsOf(platform::gdi::ScreenSurface()), path.c_str()))
    std::fprintf(stderr, "pSorvane: cannot write %s\n", path.c_str());
}

// Once a second on the user-interface thread: screenshots, and the end of a bounded run.
// The time is read from the clock, because the thread may be busy (loading the data) when a
// tick falls due.
void RunLimitTimer(HWND, UINT, UINT_PTR, DWORD) {
  const DWORD now = GetTickCount();
  const int elapsed = static_cast<int>((now - gRunLimit.start) / 1000);
  // After a long busy spell the screen has not caught up yet: the picture waits a tick.
  const bool screenSettled = now - gRunLimit.lastTick < 1500;
  gRunLimit.lastTick = now;
  if (gRunLimit.shotEvery > 0 && elapsed >= gRunLimit.nextShot && screenSettled) {
    TakeScreenshot();
    gRunLimit.nextShot = elapsed + gRunLimit.shotEvery;
  }
  if (elapsed >= gRunLimit.seconds) {
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_CLOSE);
  }
}

// The running program's path in the device namespace: its own path when it lies inside the
// device folder, else where the handheld keeps it.
CString ProgramFilePath() {
  wchar_t path[MAX_PATH] = {};
  if (GetModuleFileName(nullptr, path, MAX_PATH) > 0 && path[0] == L'\\') return path;
  return L"\\qv_Prog\\pSorvane.exe";
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // messages of a headless run appear as they come
  std::filesystem::path device;
  std::string replay;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--answer-yes") gAnswerYes = true;
    if (i + 1 >= argc) break;
    if (option == "--device") device = argv[++i];
    else if (option == "--run-seconds") gRunLimit.seconds = std::atoi(argv[++i]);
    else if (option == "--shot-every") gRunLimit.shotEvery = std::atoi(argv[++i]);
    else if (option == "--replay") replay = argv[++i];
  }
  if (device.empty()) {
    std::fprintf(stderr, "usage: pSorvane --device DIR [--replay PATH] [--run-seconds N [--shot-every S] [--answer-yes]] "
                         "[--headless] [--screenshots DIR] [--scale N]\n");
    return 2;
  }
  platform::SetProcessNamespace(platform::PathNamespace::Pocket);
  if (!platform::SetDeviceRoot(device)) {
    std::fprintf(stderr, "pSorvane: %s is not a device folder\n", device.string().c_str());
    return 2;
  }
  const platform::host::HostOptions options = platform::host::ParseHostOptions(argc, argv);
  std::string error;
  auto host = platform::host::Host::Start(options, &error);
  if (!host) {
    std::fprintf(stderr, "pSorvane: %s\n", error.c_str());
    return 2;
  }
  gRunLimit.folder = options.screenshots;
  if (gRunLimit.shotEvery > 0) std::filesystem::create_directories(gRunLimit.folder);
  const bool unattended = host->IsHeadless() && gRunLimit.seconds > 0;
  SetCoreMessageHandler(unattended ? &PrintCoreMessage : &ShowCoreMessage);
  if (unattended) platform::ui::SetMessageBoxFallback(&AnswerMessageBox);
  sgProgramFilePath = ProgramFilePath();
  sgStartupReplay = CString(std::wstring(replay.begin(), replay.end()).c_str());

  CVeltarapp theApp;
  if (!theApp.InitInstance()) return theApp.ExitInstance();
  gRunLimit.start = GetTickCount();
  gRunLimit.lastTick = gRunLimit.start;
  gRunLimit.nextShot = gRunLimit.shotEvery;
  if (gRunLimit.seconds > 0) ::SetTimer(nullptr, 0, 1000, &RunLimitTimer);
  return theApp.Run();
}
