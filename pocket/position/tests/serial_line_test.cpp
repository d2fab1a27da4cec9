// The whole serial line with running threads: a fake GPS on a pseudo-terminal feeds the
// serial thread, the position thread makes fixes; the receiver is unplugged and plugged
// in again, the watchdog asks the main window for a restart, the restart recovers and the
// fixes flow again. The clock is moved on instead of waiting out the watchdog.
#include <chrono>
#include <thread>

#include "source_fixture.h"

namespace postest {
namespace {

using namespace std::chrono_literals;

class SerialLineTest : public SourceTest {
 protected:
  void SetUp() override {
    SourceTest::SetUp();
    gps_ = std::make_unique<FakeGps>(scratch_ / "gps");
    platform::SetSerialPortDevice(6, gps_->Link().string());
    igComPort = 6;
    feeder_ = std::thread([this] { Feed(); });
  }
  void TearDown() override {
    stop_ = true;
    feeder_.join();
    {
      CSingleLock lock(&source_.m_lock, TRUE);
      StopSerialThread();
    }
    StopWorkerThread(pgThreadPos);
    gps_.reset();
    SourceTest::TearDown();
  }
  // One second of sentences every 50 ms, to whichever receiver is plugged in.
  void Feed() {
    int second = 36000;
    while (!stop_) {
      {
        std::lock_guard<std::mutex> g(gpsLock_);
        if (gps_ && sending_) gps_->Send(GpsSecond(second++));
      }
      std::this_thread::sleep_for(50ms);
    }
  }
  // Waits (pumping the main window's queue) until the condition holds; at most 20 s.
  template <class Condition>
  bool AwaitTrue(Condition condition) {
    for (int i = 0; i < 2000; ++i) {
      if (condition()) return true;
      std::this_thread::sleep_for(10ms);
    }
    return condition();
  }

  std::unique_ptr<FakeGps> gps_;
  std::mutex gpsLock_;
  std::atomic<bool> sending_{true};
  std::atomic<bool> stop_{false};
  std::thread feeder_;
  TickShift ticks_;
};

TEST_F(SerialLineTest, AnUnpluggedReceiverIsFoundAgainAfterTheWatchdogRestart) {
  MainWindow main;
  ASSERT_TRUE(StartSerialThread(nullptr, nullptr));
  ASSERT_TRUE(StartWorkerThread(pgThreadPos, static_cast<CWnd*>(nullptr), HDC(nullptr)));
  {
    CSingleLock lock(&source_.m_lock, TRUE);
    source_.SelectSource(kSourceSerial, 1);
  }
  ASSERT_TRUE(AwaitTrue([&] { return peers_.FixCount() >= 3; })) << LogText();
  EXPECT_EQ(GpsLinkState, kLinkFixes);
  EXPECT_EQ(peers_.resets, 1);  // the first start of the serial source
  // The GPS dialog's live view reads the raw stream from its own thread.
  EXPECT_NE(Narrow(pgThreadPos->GetMonitorText()).find("$GPRMC,"), std::string::npos);

  // Unplugged: the line goes dead. Plugged in again at once: the old port handle still
  // points at the dead line, so nothing arrives until the serial thread is restarted.
  {
    std::lock_guard<std::mutex> g(gpsLock_);
    gps_->Unplug();
    gps_->Plug();
  }
  ASSERT_TRUE(AwaitTrue([&] { return SerialPortState == kPortSilent; }));
  const int before = peers_.FixCount();
  EXPECT_FALSE(main.TakeCommand(kCmdRestartThreadSerial));
  ticks_.Advance(kSerialDataTimeoutMs + 1000);
  ASSERT_TRUE(AwaitTrue([&] { return main.TakeCommand(kCmdRestartThreadSerial); }));

  RestartThreadSerial(nullptr, nullptr);
  EXPECT_FALSE(source_.m_resetOnSerialStart);
  ASSERT_TRUE(AwaitTrue([&] { return peers_.FixCount() >= before + 3; })) << LogText();
  EXPECT_EQ(peers_.resets, 1);  // the flight data survived the restart
  EXPECT_TRUE(igSourceActive[kSourceSerial]);
  const std::string log = LogText();
  EXPECT_NE(log.find("OnRestartThreadSerial() TERMINATEThread() OK @ "), std::string::npos);
  EXPECT_NE(log.find("OnRestartThreadSerial() StartSerialThread() OK @ "), std::string::npos);
  EXPECT_EQ(log.find("did not stop"), std::string::npos);
}

}  // namespace
}  // namespace postest
