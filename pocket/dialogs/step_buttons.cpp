#include "pocket/dialogs/step_buttons.h"

namespace {
constexpr DWORD kQuickPressMs = 500;
}  // namespace

int TapCounter::Press(int pressedField, DWORD now) {
  count = pressedField == field && DWORD(now - tick) < kQuickPressMs ? count + 1 : 0;
  field = pressedField;
  tick = now;
  return count;
}
