#include "kernel/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/last_error.h"
#include "kernel/command_line.h"
#include "kernel/path_namespace.h"
#include "kernel/wide_text.h"

extern char** environ;

namespace platform {
namespace {

// The thread handle of a started program: it ends when the program does.
class ProcessThreadObject : public Waitable {
 public:
  explicit ProcessThreadObject(std::shared_ptr<ProcessObject> process)
      : process_(std::move(process)) {}
  bool IsSignalledLocked() const override { return process_->IsSignalledLocked(); }

 private:
  std::shared_ptr<ProcessObject> process_;
};

bool EndsWithExe(const std::wstring& name) {
  return name.size() > 4 && EqualNoCase(std::wstring_view(name).substr(name.size() - 4), L".exe");
}

// The host file to run, or nullopt with the last error set.
std::optional<std::filesystem::path> ResolveProgram(const std::wstring& name) {
  std::optional<std::filesystem::path> host = ToHostPath(name);
  if (!host) return std::nullopt;
  std::error_code ec;
  if (std::filesystem::is_regular_file(*host, ec)) return host;
  // Programs are installed under their host names; the native name carries ".exe".
  if (EndsWithExe(name)) {
    std::optional<std::filesystem::path> bare = ToHostPath(name.substr(0, name.size() - 4));
    if (bare && std::filesystem::is_regular_file(*bare, ec)) return bare;
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return std::nullopt;
}

DWORD SpawnError(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
      return ERROR_ACCESS_DENIED;
    case ENOEXEC:
      return ERROR_BAD_EXE_FORMAT;
    case ENOMEM:
    case EAGAIN:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return ERROR_GEN_FAILURE;
  }
}

}  // namespace

void ProcessObject::Reap(std::shared_ptr<ProcessObject> process) {
  std::thread([process] {
    // Waits for the end without reaping, so that the process id stays the program's until
    // it is marked ended under the lock (SignalIfRunning relies on that).
    siginfo_t info{};
    int waited;
    do {
      waited = waitid(P_PID, static_cast<id_t>(process->pid_), &info, WEXITED | WNOWAIT);
    } while (waited < 0 && errno == EINTR);
    {
      std::lock_guard<std::mutex> guard(SignalLock());
      // The program has ended: reaping it does not wait, so the lock is never held long.
      int status = 0;
      pid_t r = -1;
      if (waited == 0) {
        do {
          r = waitpid(process->pid_, &status, WNOHANG);
        } while (r < 0 && errno == EINTR);
      }
      DWORD code = 0;
      if (r <= 0) {
        code = ERROR_GEN_FAILURE;  // someone else reaped it; the status is lost
      } else if (WIFEXITED(status)) {
        code = static_cast<DWORD>(WEXITSTATUS(status));
      } else if (WIFSIGNALED(status)) {
        code = 128u + static_cast<DWORD>(WTERMSIG(status));
      }
      process->exitCode_ = code;
      process->ended_ = true;
    }
    NotifySignalChange();
  }).detach();
}

bool ProcessObject::SignalIfRunning(int signal) const {
  std::lock_guard<std::mutex> guard(SignalLock());
  return ended_ || kill(pid_, signal) == 0 || errno == ESRCH;
}

}  // namespace platform

BOOL CreateProcess(LPCTSTR applicationName, LPTSTR commandLine, LPSECURITY_ATTRIBUTES,
                   LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID environment,
                   LPCTSTR currentDirectory, LPSTARTUPINFO, LPPROCESS_INFORMATION info) {
  using namespace platform;
  if (environment) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  std::wstring_view line = commandLine ? std::wstring_view(commandLine) : std::wstring_view();
  std::wstring program;
  std::vector<std::wstring> args;
  if (!applicationName || !*applicationName) {
    std::wstring_view rest;
    program = TakeProgramName(line, &rest);
    args = SplitCommandLine(rest);
  } else {
    program = applicationName;
    args = SplitCommandLine(line);
    // Natively a desktop command line repeats the program's own name first.
    if (ProcessNamespace() == PathNamespace::Desktop && !args.empty()) args.erase(args.begin());
  }
  if (program.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  std::optional<std::filesystem::path> host = ResolveProgram(program);
  if (!host) return FALSE;
  std::optional<std::filesystem::path> folder;
  if (currentDirectory && *currentDirectory) {
    folder = ToHostPath(currentDirectory);
    if (!folder) return FALSE;
  }

  std::vector<std::string> argStrings;
  argStrings.push_back(host->string());
  for (const std::wstring& a : args) argStrings.push_back(WideToUtf8(a));
  std::vector<char*> argv;
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (folder) posix_spawn_file_actions_addchdir_np(&actions, folder->c_str());
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // The child starts with no signals blocked and default handlers, whatever this
  // process's threads had set up.
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  int err = posix_spawn(&pid, host->c_str(), &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    SetLastError(SpawnError(err));
    return FALSE;
  }

  auto process = std::make_shared<ProcessObject>(pid);
  ProcessObject::Reap(process);
  HANDLE hProcess = RegisterHandle(process);
  HANDLE hThread = RegisterHandle(std::make_shared<ProcessThreadObject>(process));
  if (info) {
    info->hProcess = hProcess;
    info->hThread = hThread;
    info->dwProcessId = static_cast<DWORD>(pid);
    info->dwThreadId = static_cast<DWORD>(pid);
  } else {
    // Nobody could ever close them.
    CloseHandle(hProcess);
    CloseHandle(hThread);
  }
  return TRUE;
}

BOOL platform::AskProcessToEnd(HANDLE process) {
  auto p = LookupHandleAs<ProcessObject>(process);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return p->SignalIfRunning(SIGTERM) ? TRUE : FALSE;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
  auto p = platform::LookupHandleAs<platform::ProcessObject>(process);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!exitCode) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(platform::SignalLock());
  *exitCode = p->ExitCodeLocked();
  return TRUE;
}
