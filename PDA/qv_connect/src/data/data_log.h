// Log lines of the data side. The records, the database and the file readers report what
// they did and what they rejected here; the program points the sink at its debug log.
// Without a sink the lines are dropped.
#pragma once

#include <functional>
#include <string>

namespace qvdata {

enum class LogLevel { Error = 100, Info = 200, Debug = 300 };

using LogSink = std::function<void(LogLevel level, const std::wstring& line)>;

// Installs a sink (an empty function removes it); returns the one it replaces.
LogSink SetLogSink(LogSink sink);

// printf-style with the native conversions ("%s" wide text, see base/wide_format.h).
void LogInfo(const wchar_t* format, ...);
void LogError(const wchar_t* format, ...);

}  // namespace qvdata
