// A wizard page's worker thread: a platform thread started at the priority the page asks
// for, and joined without a time limit (the work itself watches the page's stop flag).
#pragma once

#include <functional>

#include "base/wintypes.h"
#include "kernel/thread_api.h"

class PageThread {
 public:
  PageThread() = default;
  ~PageThread() { join(); }
  PageThread(const PageThread&) = delete;
  PageThread& operator=(const PageThread&) = delete;

  // Runs `work` on a new thread at `priority` (THREAD_PRIORITY_...); false when no thread
  // could be made or one still runs.
  bool Start(std::function<void()> work, int priority);
  bool joinable() const { return handle_ != nullptr; }
  // Waits for the work to end and forgets the thread.
  void join();
  // The running thread's priority; THREAD_PRIORITY_ERROR_RETURN when there is none.
  int Priority() const;

 private:
  static DWORD Run(LPVOID self);

  std::function<void()> work_;
  HANDLE handle_ = nullptr;
};
