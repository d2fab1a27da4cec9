#include "pocket/core/thread_gdi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/ticks_time.h"

namespace {

// Counts its steps; a step can be held busy until the test lets it go.
class CountingThread : public CThreadGDI {
 public:
  CountingThread(CWnd* owner, HDC hdc) : CThreadGDI(owner, hdc) {}
  ~CountingThread() override { ++destroyed; }
  BOOL InitInstance() override {
    running = true;
    return CThreadGDI::InitInstance();
  }
  void SingleStep() override {
    ++steps;
    while (holdStep.load()) Sleep(1);
    SleepStep(1000);
  }
  static inline std::atomic<int> destroyed{0};
  std::atomic<bool> running{false};
  std::atomic<int> steps{0};
  std::atomic<bool> holdStep{false};
};

TEST(ThreadGdi, StartsRunsAndStopsCooperatively) {
  CountingThread* thread = nullptr;
  ASSERT_TRUE(StartWorkerThread(thread, nullptr, nullptr));
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(GetThreadPriority(thread->m_hThread), THREAD_PRIORITY_ABOVE_NORMAL);
  while (thread->steps.load() == 0) Sleep(1);
  EXPECT_TRUE(thread->running.load());
  int before = CountingThread::destroyed.load();
  // The step sleeps for a second; stopping must not wait it out (the sleep watches the stop).
  StopWorkerThread(thread);
  EXPECT_EQ(thread, nullptr);
  EXPECT_EQ(CountingThread::destroyed.load(), before + 1);
  StopWorkerThread(thread);  // a second stop of the same slot does nothing
  EXPECT_EQ(CountingThread::destroyed.load(), before + 1);
}

TEST(ThreadGdi, BusyStepFinishesBeforeTheStopperReturns) {
  auto* thread = new CountingThread(nullptr, nullptr);
  thread->holdStep = true;
  ASSERT_TRUE(thread->CreateThread());
  thread->ResumeThread();
  while (thread->steps.load() == 0) Sleep(1);
  std::atomic<bool> stopped{false};
  HANDLE stopped_event = thread->m_hStoppedEvent;
  // Release the busy step from another thread a little later; the stopper must block until
  // the step ended and the thread handle is signalled.
  std::thread releaser([&] {
    Sleep(20);
    EXPECT_FALSE(stopped.load());
    EXPECT_EQ(WaitForSingleObject(stopped_event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    thread->holdStep = false;
  });
  CThreadGDI::StopAndDelete(thread);
  stopped = true;
  releaser.join();
}

TEST(ThreadGdi, PauseCounterNestsAndNeverGoesNegative) {
  ASSERT_EQ(igPauseCount, 0);
  ResumeWorkers();  // unmatched
  EXPECT_EQ(igPauseCount, 0);
  EXPECT_FALSE(bogWorkersPaused);
  {
    CPauseWorkers outer;
    {
      CPauseWorkers inner;
      EXPECT_EQ(igPauseCount, 2);
    }
    EXPECT_TRUE(bogWorkersPaused);  // the inner bracket's end keeps the outer pause
  }
  EXPECT_EQ(igPauseCount, 0);
  EXPECT_FALSE(bogWorkersPaused);
}

}  // namespace

namespace {

// A thread whose creation fails: its stop event is gone before the thread is made.
class UnstartableThread : public CThreadGDI {
 public:
  UnstartableThread(CWnd* owner, HDC hdc) : CThreadGDI(owner, hdc) {
    CloseHandle(m_hStopEvent);
    m_hStopEvent = nullptr;
  }
  void SingleStep() override {}
};

TEST(ThreadGdi, AThreadThatCannotStartLeavesNoPointerBehind) {
  UnstartableThread* thread = reinterpret_cast<UnstartableThread*>(0x1);  // a stale value
  EXPECT_FALSE(StartWorkerThread(thread, nullptr, nullptr));
  EXPECT_EQ(thread, nullptr);
}

}  // namespace
