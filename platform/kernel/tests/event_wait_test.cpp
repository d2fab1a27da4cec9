#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "base/last_error.h"
#include "kernel/sync.h"
#include "sync_test_util.h"

using synctest::AutoEvent;
using synctest::Handle;
using synctest::kGenerous;
using synctest::kShort;
using synctest::ManualEvent;

TEST(Events, PollOfAClearEventTimesOutAndAnInitiallySetOneIsSignalled) {
  Handle clear_manual = ManualEvent(false), clear_auto = AutoEvent(false);
  EXPECT_EQ(WaitForSingleObject(clear_manual, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(clear_auto, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(clear_manual, kShort), WAIT_TIMEOUT);

  Handle set_manual = ManualEvent(true), set_auto = AutoEvent(true);
  EXPECT_EQ(WaitForSingleObject(set_manual, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(set_auto, 0), WAIT_OBJECT_0);
}

TEST(Events, ManualEventStaysSetUntilResetAndReleasesEveryWaiter) {
  Handle event = ManualEvent();
  constexpr int kWaiters = 3;
  std::atomic<int> released{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < kWaiters; ++i) {
    waiters.emplace_back([&] {
      if (WaitForSingleObject(event, kGenerous) == WAIT_OBJECT_0) ++released;
    });
  }
  ASSERT_TRUE(SetEvent(event));
  for (auto& t : waiters) t.join();
  EXPECT_EQ(released.load(), kWaiters);

  // Still set for later waiters, however many.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  ASSERT_TRUE(ResetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
}

TEST(Events, AutoEventLetsExactlyOneWaiterThroughPerSet) {
  Handle event = AutoEvent();
  Handle done[2] = {ManualEvent(), ManualEvent()};
  std::vector<std::thread> waiters;
  for (HANDLE d : {done[0].get(), done[1].get()}) {
    waiters.emplace_back([&event, d] {
      if (WaitForSingleObject(event, kGenerous) == WAIT_OBJECT_0) SetEvent(d);
    });
  }
  const HANDLE both[2] = {done[0], done[1]};

  ASSERT_TRUE(SetEvent(event));
  DWORD first = WaitForMultipleObjects(2, both, FALSE, kGenerous);
  ASSERT_LT(first, 2u);
  // The one set was consumed: the other waiter stays blocked and the event is clear.
  EXPECT_EQ(WaitForSingleObject(both[1 - first], kShort), WAIT_TIMEOUT);

  ASSERT_TRUE(SetEvent(event));
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, kGenerous), WAIT_OBJECT_0);
  for (auto& t : waiters) t.join();
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
}

TEST(Events, SetResetOnBadHandlesFail) {
  Handle event = ManualEvent();
  Handle mutex(CreateMutex(nullptr, FALSE, nullptr));
  HANDLE closed = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  CloseHandle(closed);
  for (HANDLE bad : {static_cast<HANDLE>(nullptr), closed, mutex.get(), INVALID_HANDLE_VALUE}) {
    SetLastError(0);
    EXPECT_FALSE(SetEvent(bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(0);
    EXPECT_FALSE(ResetEvent(bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
}

TEST(Waits, AnyReturnsTheLowestSignalledIndexAndTakesOnlyThatObject) {
  Handle clear = AutoEvent(false), set1 = AutoEvent(true), set2 = AutoEvent(true);
  const HANDLE handles[3] = {clear, set1, set2};
  EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_OBJECT_0 + 1);
  // Index 1 was consumed, index 2 was not.
  EXPECT_EQ(WaitForSingleObject(set1, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_OBJECT_0 + 2);
  EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, kShort), WAIT_TIMEOUT);
}

// A wait holds a few objects in place and more on the heap: both take the same path.
TEST(Waits, AWaitOnEveryObjectItMayHoldBehavesAsOnAFew) {
  for (const DWORD count : {DWORD(5), DWORD(MAXIMUM_WAIT_OBJECTS)}) {
    SCOPED_TRACE(count);
    std::vector<Handle> events;
    std::vector<HANDLE> handles;
    for (DWORD i = 0; i < count; ++i) {
      events.push_back(AutoEvent(false));
      handles.push_back(events.back());
    }
    EXPECT_EQ(WaitForMultipleObjects(count, handles.data(), FALSE, 0), WAIT_TIMEOUT);
    SetEvent(handles[count - 1]);
    EXPECT_EQ(WaitForMultipleObjects(count, handles.data(), FALSE, kGenerous), WAIT_OBJECT_0 + count - 1);
    for (HANDLE h : handles) SetEvent(h);
    EXPECT_EQ(WaitForMultipleObjects(count, handles.data(), TRUE, kGenerous), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(count, handles.data(), FALSE, 0), WAIT_TIMEOUT);  // all taken
    handles.back() = handles.front();
    SetLastError(0);
    EXPECT_EQ(WaitForMultipleObjects(count, handles.data(), TRUE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
}

TEST(Waits, AllWaitsForEveryObjectAndTakesNothingUntilThen) {
  Handle auto_set = AutoEvent(true), manual = ManualEvent(false);
  const HANDLE handles[2] = {auto_set, manual};
  EXPECT_EQ(WaitForMultipleObjects(2, handles, TRUE, kShort), WAIT_TIMEOUT);
  // The wait that gave up left the auto-reset event as it was.
  EXPECT_EQ(WaitForSingleObject(auto_set, 0), WAIT_OBJECT_0);
  SetEvent(auto_set);

  std::thread setter([&] { SetEvent(manual); });
  EXPECT_EQ(WaitForMultipleObjects(2, handles, TRUE, kGenerous), WAIT_OBJECT_0);
  setter.join();
  EXPECT_EQ(WaitForSingleObject(auto_set, 0), WAIT_TIMEOUT);  // taken by the wait for all
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);   // manual stays set
}

TEST(Waits, AnInfiniteWaitWakesWhenAnotherThreadSignals) {
  Handle event = ManualEvent();
  std::thread setter([&] { SetEvent(event); });
  EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
  setter.join();
}

TEST(Waits, BadArgumentsFail) {
  Handle event = ManualEvent(true);
  HANDLE closed = CreateEvent(nullptr, TRUE, TRUE, nullptr);
  CloseHandle(closed);
  // A handle that is open but names nothing one can wait on.
  struct NotWaitable : platform::KernelObject {};
  Handle plain(platform::RegisterHandle(std::make_shared<NotWaitable>()));
  std::vector<HANDLE> too_many(MAXIMUM_WAIT_OBJECTS + 1, event.get());

  struct Case {
    const char* what;
    std::vector<HANDLE> handles;
    DWORD count;
    BOOL all;
    DWORD error;
  };
  const Case cases[] = {
      {"no handles", {event}, 0, FALSE, ERROR_INVALID_PARAMETER},
      {"more than the maximum", too_many, MAXIMUM_WAIT_OBJECTS + 1, FALSE, ERROR_INVALID_PARAMETER},
      {"same handle twice in a wait for all", {event, event}, 2, TRUE, ERROR_INVALID_PARAMETER},
      {"closed handle", {closed}, 1, FALSE, ERROR_INVALID_HANDLE},
      {"closed handle after a signalled one", {event, closed}, 2, FALSE, ERROR_INVALID_HANDLE},
      {"null handle", {nullptr}, 1, FALSE, ERROR_INVALID_HANDLE},
      {"object that is not waitable", {plain}, 1, FALSE, ERROR_INVALID_HANDLE},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(WaitForMultipleObjects(c.count, c.handles.data(), c.all, 0), WAIT_FAILED) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  SetLastError(0);
  EXPECT_EQ(WaitForSingleObject(closed, INFINITE), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // The same handle twice is fine when any one will do.
  const HANDLE twice[2] = {event, event};
  EXPECT_EQ(WaitForMultipleObjects(2, twice, FALSE, 0), WAIT_OBJECT_0);
}
