#include "pocket/core/program_end.h"

#include <atomic>

#include "ui/message_loop.h"

namespace {
std::atomic<bool> gEnding{false};
}  // namespace

bool ProgramEnding() { return gEnding.load() || platform::ui::QuitPending(); }

void SetProgramEnding() { gEnding.store(true); }
