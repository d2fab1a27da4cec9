#include "PDA/qv_connect/src/common/debug_log.h"

#include <cstdarg>
#include <memory>

#include "base/base.h"
#include "base/log_tap.h"
#include "kernel/path_namespace.h"

namespace {

std::unique_ptr<CDebugLog> gLog;
std::mutex gLogSwap;

// Where the calling thread's next message comes from.
struct LogSite {
  int line = 0;
  std::wstring sourceFile;
};
thread_local LogSite tSite;

const wchar_t* LevelPrefix(int level) {
  switch (level) {
    case kLogLevelError: return L"*** Error *** - ";
    case kLogLevelInfo: return L"Info - ";
    case kLogLevelDebug: return L"Debug - ";
    default: return L"";
  }
}

}  // namespace

CDebugLog::CDebugLog(const CString& path, int threshold) {
  const std::optional<std::filesystem::path> host = platform::ToHostPath(path.Str());
  if (host) m_file = std::fopen(host->c_str(), "wb");
  // Without a file the log stays silent rather than failing its callers.
  m_threshold = m_file ? threshold : 0;
  if (m_file) std::fwrite("\xFF\xFE", 1, 2, m_file);
}

CDebugLog::~CDebugLog() {
  if (m_file) std::fclose(m_file);
}

void CDebugLog::SetLine(int line) { tSite.line = line; }

void CDebugLog::SetSourceFile(const char* path) {
  std::string p = path ? path : "";
  const size_t cut = p.find_last_of("\\/");
  if (cut != std::string::npos) p.erase(0, cut + 1);
  tSite.sourceFile.assign(p.begin(), p.end());
}

void CDebugLog::SetSourceFile(const CString& path) {
  std::wstring p = path.Str();
  const size_t cut = p.find_last_of(L'\\');
  if (cut != std::wstring::npos) p.erase(0, cut + 1);
  tSite.sourceFile = p;
}

void CDebugLog::WriteV(int level, const wchar_t* format, va_list args) {
  if (level > m_threshold || !m_file) return;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  std::wstring line = platform::FormatWide(L"%02u.%02u.%02u:%03u - ", now.wHour, now.wMinute, now.wSecond,
                                           now.wMilliseconds);
  line += LevelPrefix(level);
  line += platform::FormatWide(L"%s (%d) - ", tSite.sourceFile.c_str(), tSite.line);
  const std::wstring message = platform::FormatWideV(format, args);
  line += message;
  if (message.empty() || message.back() != L'\n') line += L'\n';
  const std::string bytes = platform::EncodeUtf16Le(line);
  std::lock_guard<std::mutex> guard(m_lock);
  std::fwrite(bytes.data(), 1, bytes.size(), m_file);
  std::fflush(m_file);
  // A script waiting for a line hears it once the file has it.
  platform::NoteLogLine(line);
}

void OpenDebugLog(const CString& path, int threshold) {
  std::lock_guard<std::mutex> guard(gLogSwap);
  gLog.reset();
  gLog = std::make_unique<CDebugLog>(path, threshold);
}

void CloseDebugLog() {
  std::lock_guard<std::mutex> guard(gLogSwap);
  gLog.reset();
}

CDebugLog* GetDebugLog() {
  std::lock_guard<std::mutex> guard(gLogSwap);
  if (!gLog) gLog = std::make_unique<CDebugLog>(CString(L"debug.log"), kLogLevelError);
  return gLog.get();
}

void LogError(CDebugLog* log, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  if (log) log->WriteV(kLogLevelError, format, args);
  va_end(args);
}

void LogInfo(CDebugLog* log, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  if (log) log->WriteV(kLogLevelInfo, format, args);
  va_end(args);
}
