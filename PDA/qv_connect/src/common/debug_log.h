// The recorder-link program's debug log: one UTF-16 text file for the whole process, shared
// by the user-interface thread, the monitor thread and the drivers.
//
// A message line:  "HH.MM.SS:mmm - " prefix "file (line) - " message "\n"
//   prefix: "*** Error *** - " (level 100), "Info - " (200), "Debug - " (300)
// A message is written when its level is at most the log's threshold; a log whose file could
// not be created has threshold 0 and writes nothing.
//
// Callers set the source line and file, then write: the QV_LOG_INFO / QV_LOG_ERROR macros do
// both. The line and file are kept per thread, so threads logging at the same time neither
// tear nor swap each other's source. Texts that may hold a path or anything from outside go in as an argument of "%s",
// never as the format itself.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

#include "base/cstring.h"

inline constexpr int kLogLevelError = 100;
inline constexpr int kLogLevelInfo = 200;
inline constexpr int kLogLevelDebug = 300;

class CDebugLog {
 public:
  // Creates (truncates) the file at `path`, a path of the process's namespace.
  CDebugLog(const CString& path, int threshold);
  virtual ~CDebugLog();
  CDebugLog(const CDebugLog&) = delete;
  CDebugLog& operator=(const CDebugLog&) = delete;

  void SetLine(int line);
  // Keeps only the part after the last backslash (or slash, for this build's own sources).
  void SetSourceFile(const char* path);
  void SetSourceFile(const CString& path);
  int Threshold() const { return m_threshold; }

  void WriteV(int level, const wchar_t* format, va_list args);

 private:
  std::mutex m_lock;
  int m_threshold = 0;
  FILE* m_file = nullptr;
};

// Replaces the current log by a new one on `path`.
void OpenDebugLog(const CString& path, int threshold);
void CloseDebugLog();
// The current log; without one, a log on "debug.log" with threshold 100 is made first.
CDebugLog* GetDebugLog();

void LogError(CDebugLog* log, const wchar_t* format, ...);
void LogInfo(CDebugLog* log, const wchar_t* format, ...);

#define QV_LOG_AT(fn, ...)                      \
  do {                                          \
    CDebugLog* qvLog_ = GetDebugLog();          \
    qvLog_->SetLine(__LINE__);                  \
    qvLog_->SetSourceFile(__FILE__);            \
    fn(qvLog_, __VA_ARGS__);                    \
  } while (0)
#define QV_LOG_INFO(...) QV_LOG_AT(LogInfo, __VA_ARGS__)
#define QV_LOG_ERROR(...) QV_LOG_AT(LogError, __VA_ARGS__)
