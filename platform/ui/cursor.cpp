// The current cursor: one per process, as a handheld has one stylus. Handles of the system
// cursors are their identifiers, so they compare equal however often they are loaded.
#include <atomic>

#include "ui/tooltip.h"

namespace {
std::atomic<HCURSOR>& Current() {
  static std::atomic<HCURSOR> cursor{LoadCursor(nullptr, IDC_ARROW)};
  return cursor;
}
}  // namespace

HCURSOR LoadCursor(HINSTANCE instance, LPCTSTR name) {
  if (instance) return nullptr;
  const auto id = reinterpret_cast<ULONG_PTR>(name);
  if (id != 32512 && id != 32514 && id != 32650) return nullptr;
  return reinterpret_cast<HCURSOR>(id);
}

HCURSOR SetCursor(HCURSOR cursor) { return Current().exchange(cursor); }

HCURSOR GetCursor() { return Current().load(); }

namespace platform::ui {
bool IsWaitCursorShown() {
  HCURSOR c = GetCursor();
  return c == LoadCursor(nullptr, IDC_WAIT) || c == LoadCursor(nullptr, IDC_APPSTARTING);
}
}  // namespace platform::ui
