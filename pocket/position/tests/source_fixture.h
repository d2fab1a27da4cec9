// Shared pieces of the serial, source and replay tests: peers that record the fixes and
// the link state they are told about (from any thread), a fake GPS on a pseudo-terminal
// that can be unplugged and plugged in again, a controllable tick count, and a fixture
// that restores every global the position threads share.
#pragma once

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <fstream>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "base/ticks_time.h"
#include "kernel/device_folder.h"
#include "pocket/core/main_window.h"
#include "pocket/core/thread_gdi.h"
#include "pocket/position/pos_source.h"
#include "pocket/position/serial_comm.h"
#include "pocket/position/thread_pos.h"
#include "pocket/position/thread_serial.h"
#include "position_fixture.h"
#include "ui/window_api.h"

namespace postest {

struct FixRecord {
  int time;
  double latitude;
  double longitude;
  short baro;
  short gps;
  bool first;
};

// Fix-store side of the peers: AddFirstFix/AddFix land in `fixes`, FixCount counts them.
struct FixPeers : FakePeers {
  std::mutex lock;
  std::vector<FixRecord> fixes;
  std::atomic<int> resets{0};
  std::atomic<int> reoptimisations{0};
  std::atomic<int> gearDisarms{0};
  std::atomic<int> reachableUpdates{0};
  std::atomic<int> pdaTitles{0};
  std::vector<int> thumbModes;
  std::vector<std::wstring> altitudeTitles;
  int rejectFixes = 0;  // AddFix answers 0 while this is set

  int FixCount() override {
    std::lock_guard<std::mutex> g(lock);
    return int(fixes.size());
  }
  void AddFirstFix(int t, double lat, double lon, short baro, short gps) override {
    std::lock_guard<std::mutex> g(lock);
    fixes.push_back({t, lat, lon, baro, gps, true});
  }
  int AddFix(int t, double lat, double lon, short baro, short gps, float, float, float, float) override {
    std::lock_guard<std::mutex> g(lock);
    if (rejectFixes) return 0;
    fixes.push_back({t, lat, lon, baro, gps, false});
    return 1;
  }
  void ResetFlightData() override {
    std::lock_guard<std::mutex> g(lock);
    fixes.clear();
    ++resets;
  }
  void DisarmGearWarning() override { ++gearDisarms; }
  void ReoptimiseAll() override { ++reoptimisations; }
  void UpdateReachable() override { ++reachableUpdates; }
  void SetThumbsMode(int mode) override {
    std::lock_guard<std::mutex> g(lock);
    thumbModes.push_back(mode);
  }
  void ShowPdaTitle() override { ++pdaTitles; }
  void SetAltitudeTitle(const CString& title) override {
    std::lock_guard<std::mutex> g(lock);
    altitudeTitles.push_back(title.Str());
  }
  std::vector<FixRecord> Fixes() {
    std::lock_guard<std::mutex> g(lock);
    return fixes;
  }
};

// A GPS on the far end of a pseudo-terminal, reached by the program through a fixed path
// (a symbolic link), as a USB receiver keeps its device name when plugged in again.
class FakeGps {
 public:
  explicit FakeGps(std::filesystem::path link) : link_(std::move(link)) { Plug(); }
  ~FakeGps() { Unplug(); }

  void Plug() {
    Unplug();
    char name[256];
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
    std::filesystem::create_symlink(name, link_);
  }
  // The receiver goes: its end of the line closes and its device name disappears.
  void Unplug() {
    std::error_code ec;
    std::filesystem::remove(link_, ec);
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    master_ = slave_ = -1;
  }
  bool Send(const std::string& bytes) {
    return master_ >= 0 && write(master_, bytes.data(), bytes.size()) == ssize_t(bytes.size());
  }
  // Bytes the program wrote to the receiver (waits at most `ms` for the first).
  std::string Received(int ms = 2000) {
    std::string got;
    for (;;) {
      pollfd p{master_, POLLIN, 0};
      if (master_ < 0 || poll(&p, 1, got.empty() ? ms : 100) <= 0) break;
      char chunk[256];
      const ssize_t n = read(master_, chunk, sizeof chunk);
      if (n <= 0) break;
      got.append(chunk, size_t(n));
    }
    return got;
  }
  const std::filesystem::path& Link() const { return link_; }

 private:
  std::filesystem::path link_;
  int master_ = -1;
  int slave_ = -1;
};

// GetTickCount runs on with the host's clock plus an offset the test moves forward.
class TickShift {
 public:
  TickShift() {
    platform::SetTickSourceForTest([this] { return DWORD(base_() + offset_.load()); });
  }
  ~TickShift() { platform::SetTickSourceForTest(nullptr); }
  void Advance(DWORD ms) { offset_ += ms; }

 private:
  static DWORD base_() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return DWORD(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
  }
  std::atomic<DWORD> offset_{0};
};

// The device clock stands still at a chosen local time of day.
class FrozenClock {
 public:
  FrozenClock() {
    platform::ResetLocalTimeOffset();
    platform::SetHostClockForTest([this] { return now_.load(); });
  }
  ~FrozenClock() {
    platform::SetHostClockForTest(nullptr);
    platform::ResetLocalTimeOffset();
  }
  void SetSecondOfDay(int target) {
    SYSTEMTIME t;
    GetLocalTime(&t);
    const int current = t.wHour * 3600 + t.wMinute * 60 + t.wSecond;
    now_ += ULONGLONG((target - current + 86400) % 86400) * 10000000ull;
  }

 private:
  std::atomic<ULONGLONG> now_{134000000000000000ull};  // a day in 2025
};

// A scratch device with a log, the position globals at their start values before and
// after each test, and the position-source registry installed.
class SourceTest : public LoggedTest {
 protected:
  void SetUp() override {
    LoggedTest::SetUp();
    ResetGlobals();
    pgPositionPeers = &peers_;
    pgPosSource = &source_;
  }
  void TearDown() override {
    ResetGlobals();
    pgPositionPeers = nullptr;
    pgPosSource = nullptr;
    DeletePortMutex();
    LoggedTest::TearDown();
  }
  static void ResetGlobals() {
    for (int k = 0; k < kSourceKinds; ++k) igSourceWanted[k] = igSourceActive[k] = 0;
    SerialPortState = kPortNotStarted;
    igPortStatus = kStatusClosed;
    GpsLinkState = kLinkNoData;
    tiSerialStep = tiSerialData = 0;
    bogNmeaTestFile = FALSE;
    bogThreadSerialRunning = FALSE;
    bogReplayActive = FALSE;
    igReplaySpeed = 5;
    pgThreadSerial = nullptr;
    pgThreadPos = nullptr;
    pgMainWnd = nullptr;
  }
  // Threads made for single steps: their stop event is set, so every pause returns at once.
  template <class Thread>
  static void NoPauses(Thread& thread) {
    SetEvent(thread.m_hStopEvent);
  }
  void WriteDeviceFile(const std::string& name, const std::string& bytes) {
    std::ofstream(scratch_ / name, std::ios::binary) << bytes;
  }

  FixPeers peers_;
  CPosSource source_;
};

// A main window on the test's thread that only collects what is posted to it.
class MainWindow {
 public:
  MainWindow() {
    WNDCLASS wc{};
    wc.lpfnWndProc = &DefWindowProc;
    wc.lpszClassName = L"PositionTestMain";
    RegisterClass(&wc);
    hwnd_ = CreateWindow(L"PositionTestMain", L"main", WS_POPUP, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
    pgMainWnd = hwnd_;
  }
  ~MainWindow() {
    pgMainWnd = nullptr;
    DestroyWindow(hwnd_);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  // TRUE when command `id` was posted since the last call; other messages are dropped.
  bool TakeCommand(UINT id) {
    MSG msg;
    bool found = false;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
      if (msg.message == WM_COMMAND && msg.wParam == id) found = true;
    return found;
  }
  HWND Handle() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

// One second of an RMC/GGA receiver at 48 N 11 E (hhmmss).
inline std::string GpsSecond(int secondOfDay) {
  char time[16];
  std::snprintf(time, sizeof time, "%02d%02d%02d", secondOfDay / 3600 % 24, secondOfDay / 60 % 60, secondOfDay % 60);
  const std::string t(time);
  return Sentence("GPRMC," + t + ",A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W") +
         Sentence("GPGGA," + t + ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
}

}  // namespace postest
