#include "kernel/wait.h"

#include <chrono>
#include <memory>
#include <span>
#include <vector>

#include "base/last_error.h"
#include "kernel/thread_api.h"
#include "kernel/waitable.h"

namespace platform {

std::shared_ptr<Waitable> LookupWaitable(HANDLE handle) {
  if (handle == GetCurrentThread()) return CurrentThreadObject();
  std::shared_ptr<KernelObject> object = LookupHandle(handle);
  Waitable* waitable = object ? object->AsWaitable() : nullptr;
  return waitable ? std::shared_ptr<Waitable>(std::move(object), waitable) : nullptr;
}

}  // namespace platform

namespace {

using Clock = std::chrono::steady_clock;

// With SignalLock() held: takes what the wait asks for when it is available and returns the
// wait's result, or WAIT_TIMEOUT when it is not available yet.
DWORD TryTake(std::span<const std::shared_ptr<platform::Waitable>> objects, bool all) {
  if (!all) {
    for (size_t i = 0; i < objects.size(); ++i) {
      if (objects[i]->IsSignalledLocked()) {
        bool abandoned = objects[i]->AcquireLocked();
        return static_cast<DWORD>(i) + (abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0);
      }
    }
    return WAIT_TIMEOUT;
  }
  for (const auto& object : objects) {
    if (!object->IsSignalledLocked()) return WAIT_TIMEOUT;
  }
  DWORD result = WAIT_OBJECT_0;
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i]->AcquireLocked() && result == WAIT_OBJECT_0) {
      result = WAIT_ABANDONED_0 + static_cast<DWORD>(i);
    }
  }
  return result;
}

}  // namespace

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll,
                             DWORD milliseconds) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  // The wait holds its own references, so a handle closed meanwhile cannot free an object
  // under it; the usual few without the heap.
  constexpr DWORD kHeldInPlace = 4;
  std::shared_ptr<platform::Waitable> inPlace[kHeldInPlace];
  std::vector<std::shared_ptr<platform::Waitable>> onHeap(count > kHeldInPlace ? count : 0);
  const std::span<std::shared_ptr<platform::Waitable>> objects =
      count > kHeldInPlace ? std::span(onHeap) : std::span(inPlace, count);
  for (DWORD i = 0; i < count; ++i) {
    auto object = platform::LookupWaitable(handles[i]);
    if (!object) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    if (waitAll) {
      for (DWORD k = 0; k < i; ++k) {
        if (objects[k] == object) {
          SetLastError(ERROR_INVALID_PARAMETER);
          return WAIT_FAILED;
        }
      }
    }
    objects[i] = std::move(object);
  }

  const bool all = waitAll != FALSE;
  std::unique_lock<std::mutex> lock(platform::SignalLock());
  DWORD result = TryTake(objects, all);
  if (result != WAIT_TIMEOUT || milliseconds == 0) return result;
  // The clock is read only when the wait has to wait: most waits find their object
  // signalled (a stop event set, a free mutex).
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (milliseconds == INFINITE) {
      platform::SignalChanged().wait(lock);
    } else if (Clock::now() >= deadline ||
               platform::SignalChanged().wait_until(lock, deadline) == std::cv_status::timeout) {
      return TryTake(objects, all);
    }
    result = TryTake(objects, all);
    if (result != WAIT_TIMEOUT) return result;
  }
}
