// Message queues, one per thread that owns windows or asks for messages; sending across
// threads; timers; the quit flag; the idle hook of a scripted host.
//
// GetMessage takes messages in the native order: messages sent from other threads are run
// first (never returned), then posted messages, then WM_QUIT, then WM_PAINT for the first
// window needing paint in painting order, then WM_TIMER for a due timer.
#include <algorithm>
#include <condition_variable>
#include <atomic>
#include <deque>
#include <optional>
#include <unordered_map>

#include "kernel/thread_api.h"
#include "ui/message_loop.h"
#include "ui/window_impl.h"

namespace platform::ui {
namespace {

// Gives each thread its own queue, which other threads reach through a shared registry. Posting,
// sending, setting a timer and quitting change a queue under its lock, bump its generation and
// notify its condition variable. Fetch, behind GetMessage, PeekMessage and WaitMessage, notes the
// generation, tries the sources in turn and, if told to wait, sleeps until that number changes or
// a time slice ends. A message sent across threads is run by the receiving thread, and its result
// comes back under the registry lock. Procedures, timer callbacks and hooks run with no queue lock
// held, so they may post.
struct SentMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result = 0;
  bool done = false;
};

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT elapse;
  // A GetTickCount value, which wraps to zero, so compare it through a signed difference as Due
  // does and not with a plain less-than.
  DWORD due;
  TIMERPROC proc;
};

struct Queue {
  std::mutex lock;
  std::condition_variable changed;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::vector<Timer> timers;
  bool quit = false;
  int quitCode = 0;
  std::uint64_t generation = 0;  // bumped by anything that may give GetMessage work
  std::function<bool()> idleHook;
  std::function<bool()> inputHook;
};

struct Queues {
  std::mutex lock;
  std::unordered_map<std::thread::id, std::shared_ptr<Queue>> byThread;
  // Filled by MyQueue, so PostThreadMessage finds a thread once that thread has used its own
  // queue.
  std::unordered_map<DWORD, std::thread::id> byThreadId;
  std::condition_variable sendDone;  // with `lock`: a sent message got its result
};

Queues& TheQueues() {
  // Allocated and not deleted, so threads still running while statics are destroyed at exit can go
  // on using it.
  static Queues* q = new Queues;
  return *q;
}

std::shared_ptr<Queue> QueueOf(std::thread::id thread) {
  auto& qs = TheQueues();
  std::lock_guard<std::mutex> lock(qs.lock);
  // Whichever thread asks first creates the queue: a sender may do so before the owner has touched
  // it, and the owner then finds the same object with the messages in it.
  auto& q = qs.byThread[thread];
  if (!q) q = std::make_shared<Queue>();
  return q;
}

std::shared_ptr<Queue> MyQueue() {
  thread_local std::shared_ptr<Queue> mine;
  if (!mine) {
    // QueueOf takes and releases the registry lock itself. The mutex is not recursive, so the lock
    // below must come after this call.
    mine = QueueOf(std::this_thread::get_id());
    std::lock_guard<std::mutex> lock(TheQueues().lock);
    TheQueues().byThreadId[GetCurrentThreadId()] = std::this_thread::get_id();
  }
  return mine;
}

bool OwnerThread(HWND hwnd, std::thread::id& thread) {
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  Window* w = FindLocked(hwnd);
  if (!w) return false;
  thread = w->thread;
  return true;
}

void Notify(Queue& q) {
  {
    std::lock_guard<std::mutex> lock(q.lock);
    // The waiter compares this number with the one it noted before looking for work, so a wake-up
    // that comes between its look and its wait is not lost.
    ++q.generation;
  }
  q.changed.notify_all();
}

// Holds across the wrap of the tick count: with due 0xFFFFFFFB and now 5 the difference is 10, so
// the timer is due. It works while the two lie less than 2^31 ms apart.
bool Due(DWORD now, DWORD due) { return static_cast<std::int32_t>(now - due) >= 0; }

// The windows a message filter lets through: the window and its descendants (empty for
// "any window"). Taken before the queue lock, so that the queue lock is never held while
// the tree lock is taken.
std::vector<HWND> FilterFamily(HWND hwnd) {
  std::vector<HWND> family;
  if (!hwnd) return family;
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  std::vector<HWND> pending{hwnd};
  while (!pending.empty()) {
    HWND h = pending.back();
    pending.pop_back();
    family.push_back(h);
    if (Window* w = FindLocked(h)) pending.insert(pending.end(), w->children.begin(), w->children.end());
  }
  return family;
}

bool InFilter(HWND msgHwnd, UINT message, HWND hwnd, const std::vector<HWND>& family, UINT min,
              UINT max) {
  // A message with no window is not in the family, so thread messages stay queued while a window
  // filter is in use.
  if (hwnd && std::find(family.begin(), family.end(), msgHwnd) == family.end()) return false;
  if (min == 0 && max == 0) return true;
  return message >= min && message <= max;
}

// Runs the procedure of a window on the calling thread.
LRESULT CallProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc;
  {
    std::lock_guard<std::recursive_mutex> lock(TreeLock());
    Window* w = FindLocked(hwnd);
    if (!w || !w->proc) return 0;
    // The procedure is copied out and called after the tree lock is released, as it may run for
    // long or send to a thread that needs the tree.
    proc = w->proc;
  }
  return proc(hwnd, message, wParam, lParam);
}

// Runs the messages other threads sent to this thread's windows.
bool RunSentMessages(Queue& q) {
  bool any = false;
  for (;;) {
    std::shared_ptr<SentMessage> m;
    {
      std::lock_guard<std::mutex> lock(q.lock);
      if (q.sent.empty()) return any;
      m = q.sent.front();
      // Taken off the queue before it runs, so a procedure that itself fetches or sends messages
      // does not run the same one again.
      q.sent.pop_front();
    }
    any = true;
    LRESULT r = CallProc(m->hwnd, m->message, m->wParam, m->lParam);
    {
      std::lock_guard<std::mutex> lock(TheQueues().lock);
      // Result and flag are written under the registry lock because the sender tests and reads
      // them under it; the notification follows once both are set.
      m->result = r;
      m->done = true;
    }
    TheQueues().sendDone.notify_all();
  }
}

// The first window of this thread that needs painting, in painting order.
HWND PaintCandidate(HWND filter) {
  std::lock_guard<std::recursive_mutex> lock(TreeLock());
  auto me = std::this_thread::get_id();
  if (!AnyInvalidLocked(me)) return nullptr;
  std::vector<HWND> order;
  PaintOrderLocked(order);
  for (HWND h : order) {
    Window* w = FindLocked(h);
    // No null check on the window: the order was built under the same hold of the tree lock.
    if (!w->invalid || w->thread != me || !IsVisibleLocked(h)) continue;
    if (filter && h != filter && !IsChild(filter, h)) continue;
    return h;
  }
  return nullptr;
}

bool Fetch(LPMSG msg, HWND hwnd, UINT min, UINT max, bool remove, bool wait) {
  auto q = MyQueue();
  for (;;) {
    RunSentMessages(*q);
    std::vector<HWND> family = FilterFamily(hwnd);
    std::uint64_t seen;
    DWORD now = GetTickCount();
    std::optional<DWORD> nextDue;
    {
      std::unique_lock<std::mutex> lock(q->lock);
      // Noted before any source is examined. Anything that arrives later changes the generation,
      // and the wait at the end of the loop then returns at once.
      seen = q->generation;
      for (auto it = q->posted.begin(); it != q->posted.end(); ++it) {
        if (!InFilter(it->hwnd, it->message, hwnd, family, min, max)) continue;
        *msg = *it;
        if (remove) q->posted.erase(it);
        return true;
      }
      // Checked after the posted messages and without regard to the filter, so a quit is reported
      // even to a caller asking for one window or a narrow range.
      if (q->quit) {
        *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q->quitCode), 0, now, {}};
        if (remove) q->quit = false;
        return true;
      }
    }
    const bool inputWanted = !hwnd && (min == 0 && max == 0 ? true : (WM_LBUTTONUP >= min && WM_LBUTTONUP <= max));
    if (inputWanted) {
      std::function<bool()> input;
      {
        std::lock_guard<std::mutex> lock(q->lock);
        // Copied out so that the hook runs unlocked and may post to this queue; a true return
        // starts the search again from the sent messages.
        input = q->inputHook;
      }
      if (input && input()) continue;
    }
    bool paintWanted = min == 0 && max == 0 ? true : (WM_PAINT >= min && WM_PAINT <= max);
    if (paintWanted) {
      // Nothing is removed here whatever the caller asked: the window stays invalid, and is
      // reported again, until it is painted or validated.
      if (HWND p = PaintCandidate(hwnd)) {
        *msg = MSG{p, WM_PAINT, 0, 0, now, {}};
        return true;
      }
    }
    {
      std::unique_lock<std::mutex> lock(q->lock);
      for (auto& t : q->timers) {
        if (Due(now, t.due) && InFilter(t.hwnd, WM_TIMER, hwnd, family, min, max)) {
          *msg = MSG{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), now, {}};
          // The next period counts from now, so missed ones are not made up: a 100 ms timer due at
          // 1000 and fetched at 1350 gives one message and is next due at 1450.
          if (remove) t.due = now + t.elapse;
          return true;
        }
        // For an overdue timer held back by the filter this wraps to a huge number, and the 50 ms
        // cap below then sets the wait.
        DWORD left = t.due - now;
        if (!nextDue || left < *nextDue) nextDue = left;
      }
    }
    if (!wait) return false;
    std::function<bool()> hook;
    {
      std::lock_guard<std::mutex> lock(q->lock);
      hook = q->idleHook;
    }
    if (hook && hook()) continue;
    std::unique_lock<std::mutex> lock(q->lock);
    // Timers are measured on GetTickCount, which a test may drive, so look again now and
    // then even without a notification.
    auto span = std::chrono::milliseconds(nextDue ? std::min<DWORD>(*nextDue, 50) : 50);
    q->changed.wait_for(lock, span, [&] { return q->generation != seen; });
  }
}

}  // namespace

void SetIdleHook(std::function<bool()> hook) {
  auto q = MyQueue();
  std::lock_guard<std::mutex> lock(q->lock);
  q->idleHook = std::move(hook);
}

void SetInputHook(std::function<bool()> hook) {
  auto q = MyQueue();
  std::lock_guard<std::mutex> lock(q->lock);
  q->inputHook = std::move(hook);
}

bool NextTimerDue(DWORD& due) {
  auto q = MyQueue();
  std::lock_guard<std::mutex> lock(q->lock);
  bool any = false;
  for (auto& t : q->timers)
    if (!any || static_cast<std::int32_t>(t.due - due) < 0) {
      // The caller's variable is written once a timer is found; with no timers it keeps its old
      // value and the result is false.
      due = t.due;
      any = true;
    }
  return any;
}

void WakeOwner(HWND hwnd) {
  std::thread::id thread;
  // Bumps the generation so that an owner asleep in GetMessage looks for windows to paint again.
  if (OwnerThread(hwnd, thread)) Notify(*QueueOf(thread));
}

void ForgetWindowMessages(HWND hwnd) {
  std::thread::id thread;
  // The owner is looked up in the tree, so call this while the window can still be found there;
  // otherwise nothing is cleared.
  if (!OwnerThread(hwnd, thread)) return;
  auto q = QueueOf(thread);
  std::vector<std::shared_ptr<SentMessage>> orphans;
  {
    std::lock_guard<std::mutex> lock(q->lock);
    std::erase_if(q->posted, [&](const MSG& m) { return m.hwnd == hwnd; });
    std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == hwnd; });
    for (auto it = q->sent.begin(); it != q->sent.end();) {
      if ((*it)->hwnd == hwnd) {
        orphans.push_back(*it);
        it = q->sent.erase(it);
      } else {
        ++it;
      }
    }
  }
  if (!orphans.empty()) {
    {
      std::lock_guard<std::mutex> lock(TheQueues().lock);
      // Releases the senders waiting in SendMessage. The result was not set, so they get 0.
      for (auto& m : orphans) m->done = true;
    }
    TheQueues().sendDone.notify_all();
  }
}

bool DispatchPending() {
  MSG msg;
  // Looks without removing first, so that a quit stays pending for the caller's own loop.
  while (Fetch(&msg, nullptr, 0, 0, false, false)) {
    if (msg.message == WM_QUIT) return false;
    Fetch(&msg, nullptr, 0, 0, true, false);
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return true;
}

bool QuitPending() {
  auto q = MyQueue();
  std::lock_guard<std::mutex> lock(q->lock);
  return q->quit;
}

}  // namespace platform::ui

using namespace platform::ui;

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    std::vector<HWND> all;
    {
      std::lock_guard<std::recursive_mutex> lock(TreeLock());
      all = TopLevelLocked();
    }
    // Done on a copy of the list with the tree lock released, as each call takes that lock and a
    // queue lock itself.
    for (HWND h : all) PostMessage(h, message, wParam, lParam);
    return TRUE;
  }
  std::thread::id thread;
  if (!hwnd) {
    thread = std::this_thread::get_id();
  } else if (!OwnerThread(hwnd, thread)) {
    return FALSE;
  }
  auto q = QueueOf(thread);
  {
    std::lock_guard<std::mutex> lock(q->lock);
    q->posted.push_back(MSG{hwnd, message, wParam, lParam, GetTickCount(), {}});
    ++q->generation;
  }
  q->changed.notify_all();
  return TRUE;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<Queue> q;
  {
    auto& qs = TheQueues();
    std::lock_guard<std::mutex> lock(qs.lock);
    auto it = qs.byThreadId.find(threadId);
    if (it == qs.byThreadId.end()) return FALSE;
    // Read directly instead of through QueueOf, which would lock the registry mutex a second time
    // on this thread.
    q = qs.byThread[it->second];
  }
  {
    std::lock_guard<std::mutex> lock(q->lock);
    q->posted.push_back(MSG{nullptr, message, wParam, lParam, GetTickCount(), {}});
    ++q->generation;
  }
  q->changed.notify_all();
  return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::thread::id thread;
  if (!OwnerThread(hwnd, thread)) return 0;
  // On the owner's own thread the procedure is called directly, ahead of everything queued.
  if (thread == std::this_thread::get_id()) return CallProc(hwnd, message, wParam, lParam);
  // Another thread's window: queue it there and wait, running what others send to us
  // meanwhile so that two threads sending to each other do not stall.
  auto m = std::make_shared<SentMessage>(SentMessage{hwnd, message, wParam, lParam});
  auto target = QueueOf(thread);
  {
    std::lock_guard<std::mutex> lock(target->lock);
    target->sent.push_back(m);
    ++target->generation;
  }
  target->changed.notify_all();
  auto mine = MyQueue();
  auto& qs = TheQueues();
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(qs.lock);
      // Waits in slices of 20 ms because messages sent to this thread signal its own queue and not
      // this condition; each timeout gives them a turn.
      if (qs.sendDone.wait_for(lock, std::chrono::milliseconds(20), [&] { return m->done; }))
        return m->result;
    }
    RunSentMessages(*mine);
    // Ends the wait if the window has gone without the message being answered.
    if (!IsWindow(hwnd)) return 0;
  }
}

void PostQuitMessage(int exitCode) {
  auto q = MyQueue();
  {
    std::lock_guard<std::mutex> lock(q->lock);
    q->quit = true;
    q->quitCode = exitCode;
    ++q->generation;
  }
  q->changed.notify_all();
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) return -1;
  Fetch(msg, hwnd, filterMin, filterMax, true, true);
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg) return FALSE;
  return Fetch(msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0, false) ? TRUE
                                                                                        : FALSE;
}

BOOL WaitMessage() {
  MSG msg;
  // The message found is dropped here but nothing is taken from the queue, so the next GetMessage
  // can return it. Sent messages do get run.
  Fetch(&msg, nullptr, 0, 0, false, true);
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, static_cast<UINT_PTR>(msg->wParam),
                                             GetTickCount());
    return 0;
  }
  if (!msg->hwnd) return 0;
  if (msg->message == WM_LBUTTONDOWN) {
    // A tap activates the top-level window it lands in.
    HWND top = TopLevelOf(msg->hwnd);
    if (GetActiveWindow() != top && IsWindowEnabled(top)) SetActiveWindow(top);
  }
  LRESULT r = CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  if (msg->message == WM_PAINT) {
    // A procedure that ignored WM_PAINT must not be asked again and again.
    std::lock_guard<std::recursive_mutex> lock(TreeLock());
    // Looked up again, since the procedure may have destroyed the window.
    if (Window* w = FindLocked(msg->hwnd)) w->invalid = false;
  }
  return r;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  std::thread::id thread = std::this_thread::get_id();
  if (hwnd && !OwnerThread(hwnd, thread)) return 0;
  auto q = QueueOf(thread);
  static std::atomic<UINT_PTR> nextId{0x7F00};
  // A timer without a window ignores the caller's id and gets a fresh one, the first being 0x7F01;
  // the caller needs the returned value for KillTimer.
  if (!hwnd) id = ++nextId;
  elapseMs = std::max<UINT>(elapseMs, 10);
  {
    std::lock_guard<std::mutex> lock(q->lock);
    Timer t{hwnd, id, elapseMs, GetTickCount() + elapseMs, proc};
    auto it = std::find_if(q->timers.begin(), q->timers.end(),
                           [&](const Timer& x) { return x.hwnd == hwnd && x.id == id; });
    // Setting an existing window and id pair again replaces its period and callback and restarts
    // the count from now.
    if (it != q->timers.end()) *it = t; else q->timers.push_back(t);
    ++q->generation;
  }
  q->changed.notify_all();
  return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  std::thread::id thread = std::this_thread::get_id();
  if (hwnd && !OwnerThread(hwnd, thread)) return FALSE;
  auto q = QueueOf(thread);
  std::lock_guard<std::mutex> lock(q->lock);
  auto n = std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  // A WM_TIMER already taken but not yet dispatched cannot be recalled; posted ones are.
  std::erase_if(q->posted, [&](const MSG& m) {
    return m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == id;
  });
  return n ? TRUE : FALSE;
}
