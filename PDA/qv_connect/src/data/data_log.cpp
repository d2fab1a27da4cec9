/*
 * Formats log lines and hands them to one process-wide sink. A single mutex guards both replacing
 * the sink and running it, so a sink is never swapped in the middle of a line.
 */
#include "data_log.h"

#include <cstdarg>
#include <mutex>

#include "base/wide_format.h"

namespace qvdata {
namespace {

std::mutex& SinkLock() {
  static std::mutex lock;
  return lock;
}

LogSink& Sink() {
  static LogSink sink;
  return sink;
}

void Emit(LogLevel level, const wchar_t* format, va_list args) {
  std::lock_guard<std::mutex> guard(SinkLock());
  if (!Sink()) return;
  // The sink runs with the lock held, so it must not log or call SetLogSink itself.
  Sink()(level, platform::FormatWideV(format, args));
}

}  // namespace

LogSink SetLogSink(LogSink sink) {
  std::lock_guard<std::mutex> guard(SinkLock());
  LogSink old = std::move(Sink());
  Sink() = std::move(sink);
  return old;
}

void LogInfo(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  Emit(LogLevel::Info, format, args);
  va_end(args);
}

void LogError(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  Emit(LogLevel::Error, format, args);
  va_end(args);
}

}  // namespace qvdata
