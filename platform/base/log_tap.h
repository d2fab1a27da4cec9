// A program's log lines, offered as they are written to one listener: the headless host's
// input script, whose `waitlog` steps wait until the log says something. Any thread may
// write a line; with no listener a line costs one atomic load.
#pragma once

#include <string_view>

namespace platform {

// Called on the writing thread with one line as the log file got it (line end included or
// not, as the log writes it). Null: none.
using LogLineListener = void (*)(std::wstring_view line);
void SetLogLineListener(LogLineListener listener);

// A program's log calls this with every line it writes to its file.
void NoteLogLine(std::wstring_view line);

}  // namespace platform
