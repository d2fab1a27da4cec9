#include "Tessaro/src/wizard/PageThread.h"

#include <utility>

#include "kernel/handle.h"
#include "kernel/wait.h"

DWORD PageThread::Run(LPVOID self) {
  static_cast<PageThread*>(self)->work_();
  return 0;
}

bool PageThread::Start(std::function<void()> work, int priority) {
  if (handle_) return false;
  work_ = std::move(work);
  // Created suspended so that the work never runs at the default priority.
  handle_ = ::CreateThread(nullptr, 0, &PageThread::Run, this, CREATE_SUSPENDED, nullptr);
  if (!handle_) return false;
  ::SetThreadPriority(handle_, priority);
  ::ResumeThread(handle_);
  return true;
}

void PageThread::join() {
  if (!handle_) return;
  ::WaitForSingleObject(handle_, INFINITE);
  ::CloseHandle(handle_);
  handle_ = nullptr;
}

int PageThread::Priority() const {
  return handle_ ? ::GetThreadPriority(handle_) : THREAD_PRIORITY_ERROR_RETURN;
}
