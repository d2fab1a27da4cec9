#include "PDA/qv_connect/src/common/busy_delay.h"

#include <thread>

#include "base/ticks_time.h"

void BusyDelay(DWORD ms) {
  LARGE_INTEGER frequency{};
  LARGE_INTEGER start{};
  if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0 && QueryPerformanceCounter(&start)) {
    const LONGLONG ticks = frequency.QuadPart * static_cast<LONGLONG>(ms) / 1000;
    LARGE_INTEGER now = start;
    while (now.QuadPart - start.QuadPart < ticks) {
      std::this_thread::yield();
      QueryPerformanceCounter(&now);
    }
    return;
  }
  const DWORD begin = GetTickCount();
  while (GetTickCount() - begin < ms) std::this_thread::yield();
}
