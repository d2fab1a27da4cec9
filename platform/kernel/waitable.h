// Objects that a thread can wait on (events, mutexes, threads, processes). All of their
// signal states change under one process-wide lock and wake one condition variable, so a
// wait on several objects at once sees a consistent picture without lock ordering issues.
#pragma once

#include <condition_variable>
#include <mutex>

#include "kernel/handle.h"

namespace platform {

class Waitable : public KernelObject {
 public:
  Waitable* AsWaitable() final { return this; }
  // Both called with SignalLock() held.
  virtual bool IsSignalledLocked() const = 0;
  // The waiting thread takes the signal: an auto-reset event clears, a mutex gets its
  // owner. Returns true when a mutex was taken over from an owner that ended (abandoned).
  virtual bool AcquireLocked() { return false; }
};

std::mutex& SignalLock();
// Wakes every waiter; call after changing a signal state, with or without SignalLock() held.
void NotifySignalChange();
std::condition_variable& SignalChanged();

}  // namespace platform
