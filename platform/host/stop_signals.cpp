#include "host/stop_signals.h"

#include <signal.h>

#include <atomic>

namespace platform::host {
namespace {

static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only use lock-free atomics");
std::atomic<int> gStopSignal{0};

// sigaction is async-signal-safe: the next SIGINT or SIGTERM takes its default effect.
void RestoreDefaults() {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void OnStopSignal(int signal) {
  int none = 0;
  gStopSignal.compare_exchange_strong(none, signal);
  RestoreDefaults();
}

}  // namespace

void CatchStopSignals() {
  struct sigaction action = {};
  action.sa_handler = &OnStopSignal;
  sigemptyset(&action.sa_mask);
  // System calls the signal interrupts on any thread go on.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int StopSignal() { return gStopSignal.load(); }

}  // namespace platform::host
