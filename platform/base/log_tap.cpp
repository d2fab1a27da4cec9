#include "base/log_tap.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<LogLineListener> gListener{nullptr};
}  // namespace

void SetLogLineListener(LogLineListener listener) { gListener = listener; }

void NoteLogLine(std::wstring_view line) {
  if (const LogLineListener listener = gListener.load()) listener(line);
}

}  // namespace platform
