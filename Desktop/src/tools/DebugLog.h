// The text log of the desktop components: one process-wide log that appends time-stamped
// lines with a level word and the caller's source position.
//
// Line: ["HH:MM:SS:mmm - "] [level word] ["file (line) - "] message "\n"
//   level words: 100 "*** Error *** - ", 200 "Info - ", 300 "Debug - ", others none.
// A message is written when its level is at most the threshold. A file longer than 1 MiB
// is started afresh when the log is opened.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

constexpr int kLogError = 100;
constexpr int kLogInfo = 200;
constexpr int kLogDebug = 300;

class CDebugLog {
 public:
  // path: a program path of the process's namespace.
  CDebugLog(const std::string& path, int threshold);
  virtual ~CDebugLog();
  CDebugLog(const CDebugLog&) = delete;
  CDebugLog& operator=(const CDebugLog&) = delete;

  void SetLine(int line) { line_ = line; }
  // Keeps the part after the last backslash (or slash).
  void SetSourceFile(const char* path);
  void SetLevel(int threshold) { threshold_ = threshold; }
  int GetLevel() const { return threshold_; }
  void SetTimeStamps(bool on) { timeStamps_ = on; }
  void SetSourceInfo(bool on) { sourceInfo_ = on; }
  void Write(int level, const char* format, va_list args);

 private:
  int line_ = 0;
  const char* sourceFile_ = "";
  int threshold_;
  bool timeStamps_ = true;
  bool sourceInfo_ = true;
  FILE* file_ = nullptr;
};

// Replaces the current log with a new one on the path.
void OpenDebugLog(const std::string& path, int threshold);
void CloseDebugLog();
// The current log; creates one on "debug.log" with threshold 100 when there is none.
CDebugLog* GetDebugLog();

void LogError(CDebugLog* log, const char* format, ...) __attribute__((format(printf, 2, 3)));
void LogInfo(CDebugLog* log, const char* format, ...) __attribute__((format(printf, 2, 3)));
void LogDebug(CDebugLog* log, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Writes "Enter name" at construction and "Leave name" at destruction; levels other than
// 100, 200 and 300 write nothing.
class CLogScope {
 public:
  CLogScope(CDebugLog* log, const char* name, int level);
  ~CLogScope();

 private:
  CDebugLog* log_;
  std::string name_;
  int level_;
};

// The source a record names: the file, unless a unit names itself by redefining DLOG_UNIT
// after its includes ("#undef DLOG_UNIT" then "#define DLOG_UNIT "instdoc"").
#ifndef DLOG_UNIT
#define DLOG_UNIT __FILE__
#endif

// Sets the source position on the given log and writes one line; nothing without a log.
#define DLOG_ERROR_TO(log, ...)                                                    \
  do {                                                                             \
    if (CDebugLog* to_ = (log)) {                                                  \
      to_->SetSourceFile(DLOG_UNIT), to_->SetLine(__LINE__), LogError(to_, __VA_ARGS__); \
    }                                                                              \
  } while (0)
#define DLOG_INFO_TO(log, ...)                                                     \
  do {                                                                             \
    if (CDebugLog* to_ = (log)) {                                                  \
      to_->SetSourceFile(DLOG_UNIT), to_->SetLine(__LINE__), LogInfo(to_, __VA_ARGS__); \
    }                                                                              \
  } while (0)

// Sets the source position on the process-wide log and writes one line.
#define DLOG_ERROR(...) \
  (GetDebugLog()->SetSourceFile(DLOG_UNIT), GetDebugLog()->SetLine(__LINE__), LogError(GetDebugLog(), __VA_ARGS__))
#define DLOG_INFO(...) \
  (GetDebugLog()->SetSourceFile(DLOG_UNIT), GetDebugLog()->SetLine(__LINE__), LogInfo(GetDebugLog(), __VA_ARGS__))
