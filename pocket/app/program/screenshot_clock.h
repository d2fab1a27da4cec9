// The screenshots of a run at fixed times: one every S seconds counted from the start,
// written by a thread of their own, so that a busy user-interface thread (the loading
// behind the start-up window) delays none of them. With a run limit of N seconds the last
// one is due at the limit itself: the run gives N/S pictures, screen-001.png onwards, each
// with its text twin screen-NNN.txt (screen_twin.h).
#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

class CScreenshotClock {
 public:
  // Starts the clock now. `runSeconds` 0: pictures until the clock is destroyed.
  CScreenshotClock(std::filesystem::path folder, int everySeconds, int runSeconds);
  // Stops the thread; a picture being written is finished first.
  ~CScreenshotClock();
  CScreenshotClock(const CScreenshotClock&) = delete;
  CScreenshotClock& operator=(const CScreenshotClock&) = delete;

  // True once every picture due within the run limit is written.
  bool Done() const { return done_.load(); }

 private:
  void Run();
  void TakeScreenshot(int number);

  const std::filesystem::path folder_;
  const int everySeconds_;
  const int runSeconds_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::atomic<bool> done_{false};
  std::thread thread_;
};
