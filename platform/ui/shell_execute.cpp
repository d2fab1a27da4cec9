#include "ui/shell_execute.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cwctype>
#include <deque>
#include <mutex>
#include <thread>

#include "kernel/wide_text.h"

extern char** environ;

namespace platform::ui {
namespace {

constexpr size_t kKept = 64;

std::mutex gLock;
std::deque<ShellRequest> gRequests;
std::function<bool(const ShellRequest&)> gOpener;

bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix) {
  for (size_t i = 0; prefix[i]; ++i)
    if (i >= text.size() || static_cast<wchar_t>(std::towlower(text[i])) != prefix[i]) return false;
  return true;
}

// The desktop's opener with the address as its only argument; the child is reaped by a
// detached thread so no zombie stays behind.
bool DesktopOpen(const ShellRequest& request) {
  if (!request.verb.empty() && request.verb != L"open") return false;
  if (!StartsWithNoCase(request.file, L"http://") && !StartsWithNoCase(request.file, L"https://") &&
      !StartsWithNoCase(request.file, L"mailto:"))
    return false;
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
  std::string program = "xdg-open";
  std::string address = platform::WideToUtf8(request.file);
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace

std::vector<ShellRequest> ShellRequests() {
  std::lock_guard<std::mutex> lock(gLock);
  return {gRequests.begin(), gRequests.end()};
}

void ClearShellRequests() {
  std::lock_guard<std::mutex> lock(gLock);
  gRequests.clear();
}

void SetShellOpener(std::function<bool(const ShellRequest&)> opener) {
  std::lock_guard<std::mutex> lock(gLock);
  gOpener = std::move(opener);
}

}  // namespace platform::ui

HINSTANCE ShellExecute(HWND, LPCTSTR verb, LPCTSTR file, LPCTSTR parameters, LPCTSTR, int show) {
  using namespace platform::ui;
  if (!file || !*file) return reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(2));  // ERROR_FILE_NOT_FOUND
  ShellRequest request{verb ? verb : L"", file, parameters ? parameters : L"", show};
  std::function<bool(const ShellRequest&)> opener;
  {
    std::lock_guard<std::mutex> lock(gLock);
    gRequests.push_back(request);
    if (gRequests.size() > kKept) gRequests.pop_front();
    opener = gOpener;
  }
  const bool opened = opener ? opener(request) : DesktopOpen(request);
  return reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(opened ? 42 : SE_ERR_NOASSOC));
}
