// The drivers' pauses inside a serial exchange: a wait on the high-resolution counter, so a
// pause is never cut short or stretched by the scheduler's sleep granularity.
#pragma once

#include "base/wintypes.h"

void BusyDelay(DWORD ms);
