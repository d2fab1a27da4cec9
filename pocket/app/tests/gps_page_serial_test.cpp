// The GPS interface page against the running serial and position threads: a fake GPS on
// each of two pseudo-terminals; choosing the other port restarts the serial thread on it,
// the live view shows that receiver's sentences, and Esc brings the first receiver back.
#include <chrono>
#include <functional>
#include <thread>

#include "host/headless.h"
#include "pocket/app/app_view_links.h"
#include "pocket/app/serial_handover.h"
#include "pocket/core/global_tools.h"
#include "pocket/core/settings_names.h"
#include "pocket/dialogs/dlg_interfaces.h"
#include "pocket/dialogs/settings_ids.h"
#include "pocket/position/tests/source_fixture.h"

namespace postest {
namespace {

using namespace std::chrono_literals;

class GpsPage : public CDlgInterfaces {
 public:
  std::function<void(GpsPage&)> prepare;
  BOOL OnInitDialog() override {
    CDlgInterfaces::OnInitDialog();
    if (prepare) prepare(*this);
    return TRUE;
  }
  // The pilot picks another entry of a list.
  void Choose(int list, int index) {
    SendDlgItemMessage(list, CB_SETCURSEL, WPARAM(index), 0);
    SendMessage(WM_COMMAND, MAKEWPARAM(list, CBN_SELCHANGE), LPARAM(GetDlgItem(list)->m_hWnd));
  }
};

class GpsPageSerialTest : public SourceTest {
 protected:
  void SetUp() override {
    SourceTest::SetUp();
    InstallViewLinks();  // the page hands the port over through the program's own links
    first_ = std::make_unique<FakeGps>(scratch_ / "gps6");
    second_ = std::make_unique<FakeGps>(scratch_ / "gps3");
    platform::SetSerialPortDevice(6, first_->Link().string());
    platform::SetSerialPortDevice(3, second_->Link().string());
    igComPort = 6;
    igBaudRate = 4800;
    igGpsDevice = 0;
    gDeviceTypeNames[0] = L"<User defined>";
    feeder_ = std::thread([this] { Feed(); });
  }
  void TearDown() override {
    stop_ = true;
    feeder_.join();
    gPortStateRequest = nullptr;
    {
      CSingleLock lock(&source_.m_lock, TRUE);
      StopSerialThread();
    }
    StopWorkerThread(pgThreadPos);
    first_.reset();
    second_.reset();
    SetViewLinks(nullptr);
    SourceTest::TearDown();
  }
  // Each receiver sends its own marker with every second of sentences.
  void Feed() {
    int second = 36000;
    while (!stop_) {
      first_->Send(GpsSecond(second) + Sentence("PSRVA,1"));
      second_->Send(GpsSecond(second) + Sentence("PSRVB,1"));
      ++second;
      std::this_thread::sleep_for(50ms);
    }
  }
  template <class Condition>
  static bool AwaitTrue(Condition condition) {
    for (int i = 0; i < 1000; ++i) {
      if (condition()) return true;
      std::this_thread::sleep_for(10ms);
    }
    return condition();
  }

  std::unique_ptr<FakeGps> first_, second_;
  std::atomic<bool> stop_{false};
  std::thread feeder_;
};

TEST_F(GpsPageSerialTest, AnotherPortRestartsTheLineTheLiveViewShowsItAndEscGoesBack) {
  MainWindow main;
  ASSERT_TRUE(StartSerialThread(nullptr, nullptr));
  ASSERT_TRUE(StartWorkerThread(pgThreadPos, static_cast<CWnd*>(nullptr), HDC(nullptr)));
  {
    CSingleLock lock(&source_.m_lock, TRUE);
    source_.SelectSource(kSourceSerial, 1);
  }
  ASSERT_TRUE(AwaitTrue([] { return SerialPortState == kPortData; })) << LogText();
  gPortStateRequest = &LoopFor;

  platform::host::HeadlessOptions options;
  options.virtualClock = false;  // the serial thread runs on the real clock
  options.screenshotFolder = std::filesystem::current_path() / "settings_pages";
  std::filesystem::create_directories(options.screenshotFolder);
  platform::host::HeadlessHost host(options);

  GpsPage page;
  CString restartView, liveView;
  page.prepare = [&](GpsPage& p) {
    p.Choose(IDC_GPS_PORT, 3);
    restartView = p.ViewText();
    for (int i = 0; i < 100 && p.ViewText().Find(L"$PSRVB,1") < 0; ++i) {
      std::this_thread::sleep_for(100ms);
      p.CollectReceived();
    }
    liveView = p.ViewText();
  };
  RECT esc{2, 96, 26, 108};
  MapDialogRect(nullptr, &esc);
  ASSERT_TRUE(host.Script("wait 600\nscreenshot gps_live.png\ntap " + std::to_string((esc.left + esc.right) / 2) +
                          " " + std::to_string((esc.top + esc.bottom) / 2) + "\n"));
  EXPECT_EQ(page.DoModal(), kPageEsc);

  EXPECT_NE(restartView.Find(L"Closing interface: COM3, 4800 bps...  Done!  :-)\r\n"), -1) << Narrow(restartView);
  EXPECT_NE(restartView.Find(L"Opening interface: COM3, 4800 bps...  Done!  :-)\r\n"), -1) << Narrow(restartView);
  EXPECT_NE(liveView.Find(L"$PSRVB,1"), -1) << Narrow(liveView);
  EXPECT_LE(page.ViewText().GetLength(), kLiveViewKeep);

  // Esc: the port the page opened with, restarted again; the first receiver is heard.
  EXPECT_EQ(igComPort, 6);
  EXPECT_GE(SerialPortState.load(), int(kPortOpened));
  CString heard;
  EXPECT_TRUE(AwaitTrue([&] {
    heard += pgThreadPos->GetMonitorText();
    return heard.Find(L"$PSRVA,1") >= 0;
  })) << Narrow(heard);
}

}  // namespace
}  // namespace postest
