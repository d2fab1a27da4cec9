#include "pocket/app/serial_handover.h"

#include "base/ticks_time.h"
#include "host/stop_signals.h"
#include "kernel/process.h"
#include "kernel/sync.h"
#include "pocket/app/view_links.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/log_file.h"
#include "pocket/core/program_end.h"
#include "pocket/flight/task_commands.h"
#include "pocket/flight/waypoint_store.h"

namespace {

constexpr DWORD kPollMs = 100;
constexpr int kRunningPolls = 50;  // 5000 ms
constexpr DWORD kMutexWaitMs = 3000;
constexpr int kTakenUpPolls = 50;  // 5000 ms
// How long the recorder-link program gets to close (its settings written, its port given
// back) once it was asked to end.
constexpr DWORD kRecorderLinkEndMs = 10000;

// Waits for the recorder-link program to end. A stop signal (SIGINT, SIGTERM) that comes
// meanwhile ends the run: the program is asked to end and given a while to do so, then the
// glide computer goes on without it.
void WaitForRecorderLink(HANDLE process) {
  while (WaitForSingleObject(process, kPollMs) == WAIT_TIMEOUT) {
    if (platform::host::StopSignal() == 0) continue;
    SetProgramEnding();
    WriteLogLine(L"I: Stop requested: the logger communication module is asked to end.\r\n");
    platform::AskProcessToEnd(process);
    if (WaitForSingleObject(process, kRecorderLinkEndMs) == WAIT_OBJECT_0)
      WriteLogLine(L"I: The logger communication module has ended.\r\n");
    else
      WriteLogLine(L"E: The logger communication module did not end within %d s; not waiting for it.\r\n",
                   static_cast<int>(kRecorderLinkEndMs / 1000));
    return;
  }
}

}  // namespace

void LoopFor(int state) {
  CViewLinks& links = ViewLinks();
  for (int i = 0; i < kRunningPolls && !links.SerialThreadRunning(); ++i) links.Wait(kPollMs);
  if (!links.SerialThreadRunning()) {
    links.SetPortState(state);
    return;
  }
  {
    // The serial thread changes the port only while it holds this mutex. A request that
    // cannot get it is still made, but only a mutex that was obtained is released.
    CMutex* mutex = links.PortMutex();
    CSingleLock lock(mutex);
    const BOOL locked = mutex != nullptr && lock.Lock(kMutexWaitMs);
    links.SetPortState(state);
    if (!locked) WriteLogLine(L"E: LoopFor(%d) @ %d!\r\n", state, static_cast<int>(GetTickCount()));
  }
  for (int i = 0; i < kTakenUpPolls && links.PortState() == state; ++i) links.Wait(kPollMs);
}

int MenuRunConnect() {
  LoopFor(kPortStateClose);
  if (gWaypoint.GetCount() > 0 && !WriteTurnpointFile()) {
    WriteLogLine(L"E: The turnpoint file could not be saved.\r\n");
    TellFilesNotSaved(FALSE, TRUE);
  }
  // The program is started directly, never through a shell; its one argument is fixed.
  wchar_t arguments[] = L"-m1";
  PROCESS_INFORMATION process{};
  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  if (CreateProcess(L"\\qv_Prog\\qv_conn.exe", arguments, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                    &process)) {
    WaitForRecorderLink(process.hProcess);
    CloseHandle(process.hProcess);
    if (process.hThread != nullptr) CloseHandle(process.hThread);
  } else {
    CoreMessageBox(L"Unable to launch the pocket*Sorvane logger communication module. Has qv_conn.exe been installed "
                   L"in \\qv_Prog?",
                   kMbOk);
  }
  // The port goes back to the serial thread even when the run is ending, as at any other close.
  LoopFor(kPortStateOpen);
  if (ViewLinks().PortState() < kPortStateOpened && !ProgramEnding())
    CoreMessageBox(L"Unable to re-open the serial interface to read position data from the logger / GPS "
                   L"receiver.\n\nTerminate pocket*Sorvane and perform a \"stylus reset\" (warm start).",
                   kMbOk);
  return -1;
}

void OnRestartThreadSerial(CWnd* view, HDC hdc) { ViewLinks().RestartSerialThread(view, hdc); }
