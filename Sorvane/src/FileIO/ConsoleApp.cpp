/*
 * Runs an external command on a file and waits for it, with a time limit. Exec checks disk space,
 * creates a private folder, lets the virtual BuildCmdFile fill in the launch data, starts the
 * process and passes its exit code to the virtual CheckResult. CConvertConsoleApp overrides both:
 * it works on a copy in the private folder, feeds prepared text to standard input and judges
 * success by the result file. Cleanup relies on destructor order, the derived class deleting its
 * files before the base class removes the folder. Paths are kept in desktop form and translated by
 * Host just before system calls need them.
 */
#include "Sorvane/src/FileIO/ConsoleApp.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>

#include "Desktop/src/tools/DebugLog.h"
#include "Desktop/src/tools/FilePathParts.h"
#include "Desktop/src/tools/SYS.h"
#include "Sorvane/src/FileIO/FIOError.h"
#include "base/codepage.h"
#include "base/last_error.h"
#include "kernel/command_line.h"
#include "kernel/file_ops.h"
#include "kernel/path_namespace.h"
#include "mfc/file.h"
#include "mfc/tooltip_ctrl.h"  // CWaitCursor

extern char** environ;

namespace {

constexpr unsigned long kMinFreeKB = 5120;
constexpr int kEndGraceMs = 1000;

std::wstring Wide(const std::string& s) { return platform::AnsiToWide(s); }

// Yields nothing when the path has no host equivalent, which callers must check before starting
// anything.
std::optional<std::string> Host(const std::string& desktopPath) {
  std::optional<std::filesystem::path> h = platform::ToHostPath(Wide(desktopPath));
  if (!h) return std::nullopt;
  return h->string();
}

std::string Format1(const char* format, const std::string& a) {
  char buf[1024];
  // Longer texts are cut to the buffer; snprintf still terminates them.
  std::snprintf(buf, sizeof buf, format, a.c_str());
  return buf;
}

void Fail(const std::string& text) {
  DLOG_ERROR("%s", text.c_str());
  AppErrorBox(text);
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter because tolower is undefined for negative char values, which non-ASCII
    // bytes can be.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// The file for a program name; "name.exe" may be installed as "name".
std::string ExistingProgram(const std::string& path) {
  if (FileExists(path) && !IsDirectory(path)) return path;
  if (path.size() > 4 && EqualNoCase(path.substr(path.size() - 4), ".exe")) {
    std::string bare = path.substr(0, path.size() - 4);
    if (FileExists(bare) && !IsDirectory(bare)) return bare;
  }
  return std::string();
}

std::vector<std::string> SplitArguments(const std::string& text) {
  std::vector<std::string> out;
  for (const std::wstring& w : platform::SplitCommandLine(Wide(text))) out.push_back(platform::WideToAnsi(w));
  return out;
}

// Ends the process: a polite request first, then for good after a grace period.
void EndProcess(pid_t pid) {
  kill(pid, SIGTERM);
  for (int waited = 0; waited < kEndGraceMs; waited += 10) {
    // A successful waitpid also reaps the child, so no zombie stays behind. With 10 ms pauses this
    // makes up to 100 attempts.
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  // May block, since SIGKILL can be neither caught nor ignored; the call also collects the exit
  // status.
  waitpid(pid, nullptr, 0);
}

}  // namespace

std::string FindConverter(const std::string& command) {
  // The length test comes first so that positions 1 and 2 exist, and it demands something after
  // the "C:\" part. Such a path is taken as given and never looked up in the program's folder.
  bool fullPath = command.size() > 3 && command[1] == ':' && command[2] == '\\';
  if (fullPath) return ExistingProgram(command);
  // A plain file name only: a name with folder parts could lead out of the program's folder.
  if (command.empty() || command.find_first_of("\\/") != std::string::npos) return std::string();
  std::string folder = FileSpec(FileSpec::kProgramFolder).GetFullPath();
  // The "bin" subfolder takes precedence over the program folder itself when both hold the
  // command.
  std::string found = ExistingProgram(folder + "bin\\" + command);
  if (!found.empty()) return found;
  return ExistingProgram(folder + command);
}

CConsoleApp::CConsoleApp(const std::string& command, const std::string& source, const std::string& arguments)
    : source_(source), arguments_(arguments), command_(command) {}

CConsoleApp::~CConsoleApp() {
  // Removes only an empty folder, so any file left inside keeps it in place.
  if (!folder_.empty()) RemoveDirectory(Wide(folder_).c_str());
}

// Creates the folder on the first call and returns the same one afterwards. An empty string means
// failure, and since folder_ then stays empty, a later call tries again.
std::string CConsoleApp::EnsurePrivateFolder() {
  if (!folder_.empty()) return folder_;
  std::string temp = FileSpec(FileSpec::kTemp).GetFullPath();
  std::optional<std::string> hostTemp = Host(temp);
  if (!hostTemp) return std::string();
  std::string pattern = *hostTemp;
  if (!pattern.empty() && pattern.back() != '/') pattern += '/';
  pattern += "~convXXXXXX";
  // mkdtemp replaces the six X characters in place, so it needs a writable, terminated buffer.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) return std::string();  // created with mode 0700
  std::string name = std::filesystem::path(buf.data()).filename().string();
  // Only the generated name is taken from the host path; joined to the desktop form of the
  // temporary folder, it gives the path the file functions here expect.
  folder_ = temp + name + "\\";
  return folder_;
}

// The plain version uses the command as the program path without searching for it, and passes the
// source path as the first argument.
bool CConsoleApp::BuildCmdFile(ConsoleLaunch& launch) {
  launch.program = command_;
  launch.arguments = {source_};
  for (const std::string& a : SplitArguments(arguments_)) launch.arguments.push_back(a);
  return true;
}

// Accepts any exit code; a subclass that can judge the outcome overrides this.
bool CConsoleApp::CheckResult(int) { return true; }

bool CConsoleApp::Exec(int timeoutMs, int showFlag) {
  CWaitCursor wait;
  std::string temp = FileSpec(FileSpec::kTemp).GetFullPath();
  DLOG_INFO("CConsoleApp::Exec - START");
  DLOG_INFO("temp folder %s exist=%d", temp.c_str(), IsDirectory(temp) ? 1 : 0);
  if (GetDiskFreeKB(FileSpec(temp).Drive()) < kMinFreeKB) {
    Fail(Format1("External command %s, low on disk space!", command_));
    return false;
  }
  ConsoleLaunch launch;
  try {
    // Thrown inside the try block so that a missing folder and an exception from BuildCmdFile,
    // such as a failed CFile open, end in the same message.
    if (EnsurePrivateFolder().empty()) throw FIO_Error(FIO_ERR_UNKNOWN_TYPE, "private folder");
    // No message here, because an override that returns false has already shown its own.
    if (!BuildCmdFile(launch)) return false;
  } catch (...) {
    Fail(Format1("Erorr creating cmd file for command %s!", command_));
    return false;
  }
  if (launch.workingFolder.empty()) launch.workingFolder = folder_;

  std::optional<std::string> program = Host(launch.program);
  std::optional<std::string> cwd = Host(launch.workingFolder);
  std::optional<std::string> input;
  if (!launch.standardInput.empty()) input = Host(launch.standardInput);
  // A missing input path is an error only if standard input was requested; otherwise the empty
  // value selects /dev/null below.
  if (!program || !cwd || (!launch.standardInput.empty() && !input)) {
    ShowSystemError(GetLastError());
    return false;
  }
  DLOG_INFO("CConsoleApp::Exec - create process");
  std::vector<std::string> argv = {*program};
  argv.insert(argv.end(), launch.arguments.begin(), launch.arguments.end());
  std::vector<char*> args;
  // These pointers refer to the strings in argv, which must not change or go away until the
  // process is started.
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With /dev/null as input, a program that reads gets end of file at once instead of waiting for
  // the user.
  posix_spawn_file_actions_addopen(&actions, 0, input ? input->c_str() : "/dev/null", O_RDONLY, 0);
  if (!showFlag) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  } else {
    // Sends standard output to wherever the caller's standard error goes.
    posix_spawn_file_actions_adddup2(&actions, 2, 1);
  }
  // Changes the folder in the child alone; the application's own working folder is untouched.
  posix_spawn_file_actions_addchdir_np(&actions, cwd->c_str());
  pid_t pid = 0;
  int err = posix_spawn(&pid, program->c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    // posix_spawn returns the error number itself. It is mapped to a Windows code for the message,
    // and anything but a missing file or denied access is reported as a bad executable.
    ShowSystemError(err == ENOENT ? ERROR_FILE_NOT_FOUND : err == EACCES ? ERROR_ACCESS_DENIED : ERROR_BAD_EXE_FORMAT);
    return false;
  }

  DLOG_INFO("CConsoleApp::Exec - wait for result");
  int status = 0;
  // The steady clock keeps the limit right when the system time is changed during the wait.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    // The status cannot be had, for instance because the child was already collected elsewhere. It
    // counts as exit code 0, and CheckResult decides.
    if (done < 0 && errno != EINTR) {
      status = 0;
      break;
    }
    // Tested after waitpid, so a process that has just finished still counts at the deadline, and
    // even a limit of 0 allows one look.
    if (std::chrono::steady_clock::now() >= deadline) {
      EndProcess(pid);
      Fail(Format1("External command %s, time out reached!", command_));
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  DLOG_INFO("CConsoleApp::Exec - process finished");
  // Follows the shell convention for signals: a process ended by SIGKILL, number 9, yields 137.
  int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  return CheckResult(exitCode);
}

CConvertConsoleApp::CConvertConsoleApp(const std::string& command, const std::string& source,
                                       const std::string& arguments)
    : CConsoleApp(command, source, arguments) {}

// The steps run in order and stop at the first failure. A file that does not exist counts as
// removed, so this also works after a run that broke off early.
CConvertConsoleApp::~CConvertConsoleApp() {
  // The result's name derives from the copy's, so without a copy there is none to delete.
  std::string result = tempCopy_.empty() ? std::string() : GetResultPath();
  auto remove = [](const std::string& path) {
    if (path.empty() || !FileExists(path)) return true;
    return DeleteFile(Wide(path).c_str()) != FALSE;
  };
  bool ok = true;
  if (removeCopy_) ok = remove(tempCopy_);
  if (ok && removeResult_) ok = remove(result);
  if (ok) ok = remove(tempInput_);
  if (!ok) DLOG_ERROR("can not remove files %s,%s,%s", tempCopy_.c_str(), result.c_str(), tempInput_.c_str());
}

bool CConvertConsoleApp::BuildCmdFile(ConsoleLaunch& launch) {
  DLOG_INFO("CConsoleApp::BuildCmdFile START");
  if (!FileExists(source_)) {
    Fail(Format1("Source file %s could not be found", source_));
    return false;
  }
  FileSpec copy(folder_);
  copy.SetFileName(source_);
  tempCopy_ = copy.GetFullPath();
  DLOG_INFO("temp folder %s exist=%d", folder_.c_str(), IsDirectory(folder_) ? 1 : 0);
  DLOG_INFO("CConsoleApp::BuildCmdFile d_param=%s d_tempFile=%s", source_.c_str(), tempCopy_.c_str());
  // If the source already is the file in the private folder, it is used directly, and removeCopy_
  // stays false so that the destructor does not delete the user's original.
  if (!EqualNoCase(source_, tempCopy_)) {
    if (!CopyFile(Wide(source_).c_str(), Wide(tempCopy_).c_str(), FALSE)) {
      // Fetched before logging, which could overwrite the last error.
      DWORD code = GetLastError();
      DLOG_ERROR("copy faild: %s %s", source_.c_str(), tempCopy_.c_str());
      ShowSystemError(code);
      return false;
    }
    DLOG_INFO("CConsoleApp::BuildCmdFile file was moved");
    removeCopy_ = true;
  } else {
    DLOG_INFO("CConsoleApp::BuildCmdFile file was ***not*** moved");
    removeCopy_ = false;
  }
  // Only a result of this run may count.
  std::string result = GetResultPath();
  if (FileExists(result) && !DeleteFile(Wide(result).c_str())) {
    Fail(Format1("Erorr creating cmd file for command %s!", command_));
    return false;
  }

  std::string converter = FindConverter(command_);
  if (converter.empty()) {
    Fail(Format1("External command %s could not be found", command_));
    return false;
  }
  // Set before the file is created, so the destructor also removes one that was only partly
  // written.
  tempInput_ = folder_ + "~input";
  CFile input(Wide(tempInput_).c_str(), CFile::modeCreate | CFile::modeWrite);  // throws on failure
  input.Write(inputText_.data(), static_cast<UINT>(inputText_.size()));
  input.Close();

  launch.program = converter;
  // The bare name is enough because the converter starts in the private folder, where the copy
  // lies.
  launch.arguments = {copy.GetFileName()};
  for (const std::string& a : SplitArguments(arguments_)) launch.arguments.push_back(a);
  launch.standardInput = tempInput_;
  launch.workingFolder = folder_;
  return true;
}

// Ignores the exit code: a converter that reports an error but leaves a result passes, and one
// that reports success without a result fails.
bool CConvertConsoleApp::CheckResult(int) {
  std::string result = GetResultPath();
  bool exists = FileExists(result);
  DLOG_INFO("converted file %s exist=%d", result.c_str(), exists ? 1 : 0);
  return exists;
}

// Same folder and base name as the copy, with the extension replaced: "flight.abc" leads to
// "flight.igc".
std::string CConvertConsoleApp::GetResultPath() const {
  FileSpec spec(tempCopy_);
  return spec.GetPathNoExt() + ".igc";
}
