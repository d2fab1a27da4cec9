#include "Desktop/src/tools/FilePathParts.h"

#include <atomic>
#include <random>

#include "Desktop/src/tools/DebugLog.h"
#include "Desktop/src/tools/SYS.h"
#include "base/codepage.h"
#include "kernel/desktop_folder.h"
#include "kernel/dynamic_library.h"

namespace {

constexpr size_t kMaxDrive = 2;
constexpr size_t kMaxDir = 259;
constexpr size_t kMaxName = 255;
constexpr size_t kMaxExt = 255;

std::string Special(platform::SpecialFolder folder) {
  return platform::WideToAnsi(platform::SpecialFolderPath(folder));
}

std::string WithBackslash(std::string path) {
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path;
}

// The running program's file name, without its folder.
std::string ProgramFileName() {
  wchar_t buf[MAX_PATH] = {};
  DWORD n = GetModuleFileName(nullptr, buf, MAX_PATH);
  std::string full = platform::WideToAnsi(std::wstring(buf, n));
  size_t cut = full.find_last_of("\\/");
  return cut == std::string::npos ? full : full.substr(cut + 1);
}

std::string NewTempName(const std::string& tempFolder) {
  static std::atomic<unsigned> counter{0};
  static const unsigned salt = std::random_device{}();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "~%x%x", (salt & 0xFFFF), counter.fetch_add(1) + 1);
    std::string candidate = tempFolder + buf;
    if (!FileExists(candidate)) return candidate;
  }
  return tempFolder + "~";
}

}  // namespace

void FileSpec::SetFullPath(const std::string& path) {
  Clear();
  std::string rest = path;
  if (rest.size() >= 2 && rest[1] == ':') {
    drive_ = rest.substr(0, kMaxDrive);
    rest = rest.substr(2);
  }
  size_t slash = rest.find_last_of("\\/");
  if (slash != std::string::npos) {
    folder_ = rest.substr(0, std::min(slash + 1, kMaxDir));
    rest = rest.substr(slash + 1);
  }
  size_t dot = rest.find_last_of('.');
  if (dot != std::string::npos) {
    ext_ = rest.substr(dot, kMaxExt);
    rest = rest.substr(0, dot);
  }
  name_ = rest.substr(0, kMaxName);
}

void FileSpec::SetFileName(const std::string& path) {
  FileSpec other(path);
  name_ = other.name_;
  ext_ = other.ext_;
}

std::string FileSpec::GetExtension() const {
  if (ext_.size() <= 1) return std::string();
  return ext_.substr(1, 99);
}

bool FileSpec::Exists() const { return FileExists(GetFullPath()); }

void FileSpec::SetFolder(int kind) {
  Clear();
  switch (kind) {
    case kProgramFile:
      SetFullPath(WithBackslash(Special(platform::SpecialFolder::Program)) + ProgramFileName());
      break;
    case kProgramFolder:
      SetFullPath(WithBackslash(Special(platform::SpecialFolder::Program)));
      break;
    case kWindows: SetFullPath(WithBackslash(Special(platform::SpecialFolder::Windows))); break;
    case kSystem: SetFullPath(WithBackslash(Special(platform::SpecialFolder::System))); break;
    case kTemp: {
      std::string temp = WithBackslash(Special(platform::SpecialFolder::Temp));
      SetFullPath(temp);
      if (!IsDirectory(temp)) DLOG_ERROR("temp folder %s does not exist", temp.c_str());
      break;
    }
    case kDesktop: SetFullPath(WithBackslash(Special(platform::SpecialFolder::Desktop))); break;
    case kFavorites: SetFullPath(WithBackslash(Special(platform::SpecialFolder::Favorites))); break;
    case kPersonal: SetFullPath(WithBackslash(Special(platform::SpecialFolder::Personal))); break;
    case kNewTempFile: {
      std::string temp = WithBackslash(Special(platform::SpecialFolder::Temp));
      SetFullPath(NewTempName(temp));
      if (!IsDirectory(temp)) DLOG_ERROR("temp folder %s does not exist", temp.c_str());
      break;
    }
    case kProgramFiles:
      SetFullPath(WithBackslash(Special(platform::SpecialFolder::ProgramFiles)));
      break;
    default: break;
  }
}
