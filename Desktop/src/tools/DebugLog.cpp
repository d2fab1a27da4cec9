#include "Desktop/src/tools/DebugLog.h"

#include <sys/time.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>

#include "base/codepage.h"
#include "base/log_tap.h"
#include "base/ticks_time.h"
#include "kernel/path_namespace.h"

namespace {

constexpr long kMaxLogBytes = 0x100000;  // 1 MiB: a longer log is started afresh

CDebugLog* gLog = nullptr;

std::string HostPath(const std::string& path) {
  std::optional<std::filesystem::path> host = platform::ToHostPath(platform::AnsiToWide(path));
  return host ? host->string() : std::string();
}

}  // namespace

CDebugLog::CDebugLog(const std::string& path, int threshold) : threshold_(threshold) {
  std::string host = HostPath(path);
  if (!host.empty()) file_ = std::fopen(host.c_str(), "a+");
  if (file_) {
    std::fseek(file_, 0, SEEK_END);
    if (std::ftell(file_) > kMaxLogBytes) {
      std::fclose(file_);
      std::remove(host.c_str());
      file_ = std::fopen(host.c_str(), "a+");
    }
  }
  if (!file_) threshold_ = 0;
}

CDebugLog::~CDebugLog() {
  if (file_) std::fclose(file_);
}

void CDebugLog::SetSourceFile(const char* path) {
  if (!path) path = "";
  const char* cut = path;
  for (const char* p = path; *p; ++p) {
    if (*p == '\\' || *p == '/') cut = p + 1;
  }
  sourceFile_ = cut;
}

void CDebugLog::Write(int level, const char* format, va_list args) {
  if (level > threshold_ || !file_) return;
  std::string line;
  char buf[64];
  if (timeStamps_) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d:%03d - ", now.wHour, now.wMinute, now.wSecond,
                  now.wMilliseconds);
    line += buf;
  }
  switch (level) {
    case kLogError: line += "*** Error *** - "; break;
    case kLogInfo: line += "Info - "; break;
    case kLogDebug: line += "Debug - "; break;
    default: break;
  }
  if (sourceInfo_) {
    std::snprintf(buf, sizeof buf, "%.40s (%d) - ", sourceFile_, line_);
    line += buf;
  }
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n > 0) {
    std::string msg(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(msg.data(), msg.size(), format, args);
    msg.resize(static_cast<size_t>(n));
    line += msg;
  }
  size_t len = std::strlen(format);
  if (len == 0 || format[len - 1] != '\n') line += '\n';
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
  // A script waiting for a line hears it once the file has it.
  platform::NoteLogLine(platform::AnsiToWide(line));
}

void OpenDebugLog(const std::string& path, int threshold) {
  delete gLog;
  gLog = new CDebugLog(path, threshold);
}

void CloseDebugLog() {
  delete gLog;
  gLog = nullptr;
}

CDebugLog* GetDebugLog() {
  if (!gLog) gLog = new CDebugLog("debug.log", kLogError);
  return gLog;
}

#define DEFINE_LOG_FN(name, level)                    \
  void name(CDebugLog* log, const char* format, ...) { \
    if (!log) return;                                  \
    va_list args;                                      \
    va_start(args, format);                            \
    log->Write(level, format, args);                   \
    va_end(args);                                      \
  }
DEFINE_LOG_FN(LogError, kLogError)
DEFINE_LOG_FN(LogInfo, kLogInfo)
DEFINE_LOG_FN(LogDebug, kLogDebug)

namespace {
bool IsLogLevel(int level) { return level == kLogError || level == kLogInfo || level == kLogDebug; }
void WriteLevel(CDebugLog* log, int level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  log->Write(level, format, args);
  va_end(args);
}
}  // namespace

CLogScope::CLogScope(CDebugLog* log, const char* name, int level)
    : log_(log), name_(std::string(name ? name : "").substr(0, 255)), level_(level) {
  if (log_ && IsLogLevel(level_)) WriteLevel(log_, level_, "Enter %s", name_.c_str());
}

CLogScope::~CLogScope() {
  if (log_ && IsLogLevel(level_)) WriteLevel(log_, level_, "Leave %s", name_.c_str());
}
