// Starting other programs. A program path is a path of the process's namespace and goes
// through the path translation like any file; the command line is split into arguments by
// the native rules and handed to the program directly, never through a shell, so text from
// outside cannot turn into commands. The process handle is signalled when the program ends.
#pragma once

#include <memory>

#include "kernel/waitable.h"

#ifndef STILL_ACTIVE
#define STILL_ACTIVE 259
#endif
#ifndef CREATE_NEW_CONSOLE
#define CREATE_NEW_CONSOLE 0x00000010
#endif
#ifndef STARTF_USESHOWWINDOW
#define STARTF_USESHOWWINDOW 0x00000001
#endif

struct STARTUPINFO {
  DWORD cb;
  LPTSTR lpReserved;
  LPTSTR lpDesktop;
  LPTSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
};
typedef STARTUPINFO* LPSTARTUPINFO;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

namespace platform {

// A started program. A reaper thread waits for its end and records the exit code.
class ProcessObject : public Waitable {
 public:
  explicit ProcessObject(int pid) : pid_(pid) {}
  bool IsSignalledLocked() const override { return ended_; }
  // With SignalLock() held.
  DWORD ExitCodeLocked() const { return ended_ ? exitCode_ : STILL_ACTIVE; }
  int pid() const { return pid_; }
  // Starts the reaper; the object stays alive until the program has ended.
  static void Reap(std::shared_ptr<ProcessObject> process);
  // Sends `signal` to the program unless it has ended. The program is reaped only under
  // SignalLock(), so a program not yet marked ended still owns its process id.
  bool SignalIfRunning(int signal) const;

 private:
  const int pid_;
  bool ended_ = false;
  DWORD exitCode_ = STILL_ACTIVE;
};

}  // namespace platform

// Pocket namespace: applicationName names the program and commandLine holds only its
// arguments. Desktop namespace: the first word of commandLine is the program's own name
// (the program itself when applicationName is NULL) and the rest are the arguments.
// A "name.exe" that does not exist runs "name" from the same folder. Security attributes,
// handle inheritance, creation flags and start-up information have no effect here (host
// descriptors are never inherited); an environment block is not supported
// (ERROR_NOT_SUPPORTED). Errors: ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED,
// ERROR_BAD_EXE_FORMAT, or the path translation's error.
BOOL CreateProcess(LPCTSTR applicationName, LPTSTR commandLine,
                   LPSECURITY_ATTRIBUTES processAttributes, LPSECURITY_ATTRIBUTES threadAttributes,
                   BOOL inheritHandles, DWORD creationFlags, LPVOID environment,
                   LPCTSTR currentDirectory, LPSTARTUPINFO startupInfo,
                   LPPROCESS_INFORMATION processInformation);

// STILL_ACTIVE while the program runs; then its exit status, or 128 + the signal number
// when a signal ended it.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);

namespace platform {

// Asks a started program to end as a user closing it would (SIGTERM on this host), so that
// it can save what it holds; its handle is signalled once it has. TRUE when the request went
// out or the program had ended already; FALSE (ERROR_INVALID_HANDLE) for a handle that names
// no started program.
BOOL AskProcessToEnd(HANDLE process);

}  // namespace platform
