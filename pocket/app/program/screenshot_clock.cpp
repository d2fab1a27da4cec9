#include "screenshot_clock.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "host/headless.h"
#include "image/png_writer.h"
#include "pocket/map/paint_lock.h"
#include "screen_twin.h"

CScreenshotClock::CScreenshotClock(std::filesystem::path folder, int everySeconds, int runSeconds)
    : folder_(std::move(folder)), everySeconds_(everySeconds), runSeconds_(runSeconds) {
  thread_ = std::thread([this] { Run(); });
}

CScreenshotClock::~CScreenshotClock() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void CScreenshotClock::Run() {
  const auto start = std::chrono::steady_clock::now();
  for (int number = 1;; ++number) {
    const int dueSecond = number * everySeconds_;
    if (runSeconds_ > 0 && dueSecond > runSeconds_) break;
    {
      std::unique_lock<std::mutex> hold(lock_);
      if (wake_.wait_until(hold, start + std::chrono::seconds(dueSecond), [this] { return stop_; })) return;
    }
    TakeScreenshot(number);
  }
  done_ = true;
}

void CScreenshotClock::TakeScreenshot(int number) {
  // The screen is copied between two frames of the paint thread, never half drawn, and
  // while no window draws, so that the picture and its twins tell one moment.
  platform::host::ScreenCopy picture;
  std::string twin, arrivals;
  {
    CSingleLock paint(&gPaintLock, TRUE);
    picture = platform::host::CopyScreenWithSight();
    twin = ScreenTwinText();
    arrivals = MapArrivalsTwinText();
  }
  char name[32];
  std::snprintf(name, sizeof name, "screen-%03d.png", number);
  const std::string path = (folder_ / name).string();
  if (picture.pixels.bits == nullptr || !WritePngFile(picture.pixels, path.c_str()))
    std::fprintf(stderr, "pSorvane: cannot write %s\n", path.c_str());
  else if (!WriteScreenTwin(folder_ / name, twin))
    std::fprintf(stderr, "pSorvane: cannot write the text of %s\n", path.c_str());
  else if (!WriteFrontWindowTwin(folder_ / name, FrontWindowTwinText()))
    std::fprintf(stderr, "pSorvane: cannot write the window text of %s\n", path.c_str());
  else if (!WriteMapArrivalsTwin(folder_ / name, arrivals))
    std::fprintf(stderr, "pSorvane: cannot write the map text of %s\n", path.c_str());
  else if (!platform::host::WriteWindowSightTwin(folder_ / name, picture.sight))
    std::fprintf(stderr, "pSorvane: cannot write the window sight of %s\n", path.c_str());
}
