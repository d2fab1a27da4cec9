#include "screenshot_clock.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gdi/surface.h"
#include "host/headless.h"
#include "image/png_writer.h"
#include "pocket/map/paint_lock.h"
#include "screen_twin.h"

CScreenshotClock::CScreenshotClock(std::filesystem::path folder, int everySeconds, int runSeconds)
    : screen_(platform::gdi::PixelsOf(platform::gdi::ScreenSurface())),
      folder_(std::move(folder)), everySeconds_(everySeconds), runSeconds_(runSeconds) {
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
  // The screen is copied between two frames of the paint thread, never half drawn.
  std::vector<BYTE> copy(static_cast<size_t>(screen_.stride) * static_cast<size_t>(screen_.height));
  std::string twin, arrivals, sight;
  platform::DibPixels picture = screen_;
  picture.bits = copy.data();
  {
    CSingleLock paint(&gPaintLock, TRUE);
    if (screen_.bits != nullptr) std::memcpy(copy.data(), screen_.bits, copy.size());
    twin = ScreenTwinText();
    arrivals = MapArrivalsTwinText();
    // Compared before the paint thread's next frame renews what the map drew.
    sight = platform::host::WindowSightText(picture);
  }
  char name[32];
  std::snprintf(name, sizeof name, "screen-%03d.png", number);
  const std::string path = (folder_ / name).string();
  if (screen_.bits == nullptr || !WritePngFile(picture, path.c_str()))
    std::fprintf(stderr, "pSorvane: cannot write %s\n", path.c_str());
  else if (!WriteScreenTwin(folder_ / name, twin))
    std::fprintf(stderr, "pSorvane: cannot write the text of %s\n", path.c_str());
  else if (!WriteFrontWindowTwin(folder_ / name, FrontWindowTwinText()))
    std::fprintf(stderr, "pSorvane: cannot write the window text of %s\n", path.c_str());
  else if (!WriteMapArrivalsTwin(folder_ / name, arrivals))
    std::fprintf(stderr, "pSorvane: cannot write the map text of %s\n", path.c_str());
  else if (!platform::host::WriteWindowSightTwin(folder_ / name, sight))
    std::fprintf(stderr, "pSorvane: cannot write the window sight of %s\n", path.c_str());
}
