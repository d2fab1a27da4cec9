// The port object and the serial thread's port machine against a fake receiver on a
// pseudo-terminal, one step at a time (the threads' pauses return at once).
#include <chrono>
#include <thread>

#include "source_fixture.h"

namespace postest {
namespace {

constexpr int kPort = 4;

class SerialCommTest : public SourceTest {
 protected:
  void SetUp() override {
    SourceTest::SetUp();
    gps_ = std::make_unique<FakeGps>(scratch_ / "gps");
    platform::SetSerialPortDevice(kPort, gps_->Link().string());
    igComPort = kPort;
    abort_ = CreateEvent(nullptr, TRUE, TRUE, nullptr);  // set: the open's pauses are instant
  }
  void TearDown() override {
    CloseHandle(abort_);
    gps_.reset();
    SourceTest::TearDown();
  }
  std::unique_ptr<CSerialComm> MakeComm(int mode = CSerialComm::kModePort) {
    auto comm = std::make_unique<CSerialComm>(mode, &pos_);
    comm->SetAbortEvent(abort_);
    return comm;
  }
  // Reads until `count` bytes came or two seconds passed; the total appended.
  int ReadAll(CSerialComm& comm, int count) {
    int total = 0;
    for (int i = 0; i < 200 && total < count; ++i) {
      comm.Read();
      total += comm.BytesLastRead();
    }
    return total;
  }
  std::string RingText() {
    std::string text;
    for (int p = pos_.Ring().iByFrom; p != pos_.Ring().iByPosNextWrite; p = CReceiveRing::Next(p))
      text.push_back(char(pos_.Ring().At(p)));
    return text;
  }

  std::unique_ptr<FakeGps> gps_;
  CThreadPos pos_{&peers_};
  HANDLE abort_ = nullptr;
};

TEST_F(SerialCommTest, APlainReceiverGetsAReadOnlyPortAndNothingWritten) {
  igGpsDevice = 0;
  auto comm = MakeComm();
  ASSERT_EQ(comm->Open(), 1);
  EXPECT_EQ(comm->GetState(), CSerialComm::kOpen);
  EXPECT_EQ(comm->GetName(), CString(L"COM4:"));
  EXPECT_EQ(igPortStatus, kStatusOpenNoData);
  EXPECT_EQ(GpsLinkState, kLinkNoData);
  EXPECT_EQ(peers_.thumbModes, std::vector<int>{0});
  EXPECT_EQ(gps_->Received(100), "");
  const std::string log = LogText();
  EXPECT_NE(log.find("I: Opening COM-Port 'COM4:'/4800 bps... @ "), std::string::npos) << log;
  EXPECT_NE(log.find("I: Serial interface 'COM4:' is open @ "), std::string::npos);

  const std::string bytes = GpsSecond(43200);
  ASSERT_TRUE(gps_->Send(bytes));
  EXPECT_EQ(ReadAll(*comm, int(bytes.size())), int(bytes.size()));
  EXPECT_EQ(RingText(), bytes);
  // Read counts what waits unparsed as well as what it took.
  EXPECT_EQ(comm->Read(), int(bytes.size()));
  EXPECT_EQ(comm->BytesLastRead(), 0);
  EXPECT_EQ(comm->Close(), 1);
  EXPECT_EQ(comm->GetState(), CSerialComm::kClosed);
  EXPECT_EQ(igPortStatus, kStatusClosed);
  EXPECT_EQ(comm->Read(), 0);  // closed: nothing
}

TEST_F(SerialCommTest, DevicesThatNeedASwitchGetIt) {
  struct Case {
    int device;
    int baud;
    std::string expected;
  };
  const Case cases[] = {
      {1, 4800, std::string("\x03") + "nmea\r"},
      {3, 4800, std::string("\x03") + "nmea\r"},
      {12, 9600, Sentence("PSRF100,1,9600,8,1,0")},
      {22, 38400, Sentence("PSRF100,1,38400,8,1,0")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    igGpsDevice = BYTE(c.device);
    igBaudRate = c.baud;
    auto comm = MakeComm();
    ASSERT_EQ(comm->Open(), 1);
    EXPECT_EQ(gps_->Received(), c.expected);
  }
  EXPECT_NE(LogText().find("I: Initializing SiRF chip set '$PSRF100,1,9600,8,1,0*"), std::string::npos);
  // The user-defined device takes the settings file's flag.
  igGpsDevice = 0;
  bogSirfInit0 = TRUE;
  igBaudRate = 4800;
  auto comm = MakeComm();
  ASSERT_EQ(comm->Open(), 1);
  EXPECT_EQ(gps_->Received(), Sentence("PSRF100,1,4800,8,1,0"));
}

TEST_F(SerialCommTest, FailedOpensSayWhyAndLeaveThePortFree) {
  igComPort = 9;  // not in device.conf
  auto comm = MakeComm();
  EXPECT_EQ(comm->Open(), 0);
  EXPECT_EQ(comm->GetState(), CSerialComm::kOpenFailed);
  EXPECT_EQ(igPortStatus, kStatusClosed);
  EXPECT_EQ(GpsLinkState, kLinkNoData);
  EXPECT_NE(LogText().find("E: Open ERROR 'dw="), std::string::npos);
  EXPECT_NE(LogText().find(", h=-1' @ "), std::string::npos);
  EXPECT_EQ(comm->Read(), 0);

  // A bad speed fails a later step: the port is closed again, so the next try gets it.
  igComPort = kPort;
  igBaudRate = 12345;
  comm = MakeComm();
  EXPECT_EQ(comm->Open(), 0);
  EXPECT_NE(LogText().find("E: Open ERROR 'GetCommState(), dw="), std::string::npos);
  igBaudRate = 4800;
  comm = MakeComm();
  EXPECT_EQ(comm->Open(), 1);
}

TEST_F(SerialCommTest, TheTestFileIsFedAsFastAsItIsTaken) {
  std::string stream;
  for (int s = 0; s < 40; ++s) stream += GpsSecond(43200 + s);
  WriteDeviceFile("NMEA.txt", stream);
  auto comm = MakeComm(CSerialComm::kModeTestFile);
  ASSERT_EQ(comm->Open(), 1);
  EXPECT_TRUE(bogNmeaTestFile);
  EXPECT_EQ(comm->GetName(), CString(L"\\NMEA.txt"));
  EXPECT_EQ(comm->Read(), 200);
  EXPECT_EQ(comm->Read(), 400);
  while (pos_.WaitingBytes() <= CSerialComm::kReceiveBytes) comm->Read();
  const int waiting = pos_.WaitingBytes();
  EXPECT_EQ(comm->Read(), waiting);  // too much waits: nothing read
  EXPECT_EQ(comm->BytesLastRead(), 0);
  // The position thread takes everything; the rest of the file follows to its end.
  std::string taken;
  for (int i = 0; i < 100 && comm->GetState() == CSerialComm::kOpen; ++i) {
    pos_.Ring().iByFrom = pos_.Ring().iByPosNextWrite;
    comm->Read();
  }
  EXPECT_EQ(comm->GetState(), CSerialComm::kEndOfFile);
  EXPECT_EQ(igPortStatus, kStatusClosed);
}

TEST_F(SerialCommTest, ThePacketStreamIsRecognisedOnceAndTheTimeBoxTold) {
  igGpsDevice = 0;
  auto comm = MakeComm();
  ASSERT_EQ(comm->Open(), 1);
  ASSERT_TRUE(gps_->Send(std::string("$w-") + std::string(60, '\x10') + "$w-" + std::string(60, '\x11')));
  ReadAll(*comm, 126);
  EXPECT_EQ(pos_.Protocol(), kProtocolPackets);
  EXPECT_EQ(peers_.pdaTitles, 1);
}

TEST_F(SerialCommTest, ThePortMachineStepByStep) {
  igGpsDevice = 0;
  CThreadSerial thread(nullptr, nullptr);
  NoPauses(thread);
  bogThreadSerialRunning = TRUE;
  auto comm = MakeComm();
  thread.SetComm(comm.get());

  // No port mutex yet: the first step makes it and does nothing else.
  SerialPortState = kPortOpenRequested;
  thread.SingleStep();
  ASSERT_NE(pgPortMutex.load(), nullptr);
  EXPECT_EQ(SerialPortState, kPortOpenRequested);

  thread.SingleStep();
  EXPECT_EQ(SerialPortState, kPortOpened);
  EXPECT_NE(tiSerialData, 0u);
  EXPECT_NE(tiSerialStep, 0u);
  thread.SingleStep();
  EXPECT_EQ(SerialPortState, kPortSilent);

  // A read of nothing keeps the port silent and the data tick where it was.
  tiSerialData = 1;
  thread.SingleStep();
  EXPECT_EQ(SerialPortState, kPortSilent);
  EXPECT_EQ(tiSerialData, 1u);

  ASSERT_TRUE(gps_->Send(GpsSecond(43200)));
  for (int i = 0; i < 100 && SerialPortState != kPortData; ++i) thread.SingleStep();
  EXPECT_EQ(SerialPortState, kPortData);
  EXPECT_NE(tiSerialData, 1u);

  // Bytes that only wait in the ring keep the state (the position thread drains on it)
  // but do not count as a sign of life.
  tiSerialData = 1;
  thread.SingleStep();
  EXPECT_EQ(SerialPortState, kPortData);
  EXPECT_EQ(tiSerialData, 1u);

  SerialPortState = kPortCloseRequested;
  thread.SingleStep();
  EXPECT_EQ(SerialPortState, kPortClosed);
  // Closing what is already closed still ends the request.
  SerialPortState = kPortCloseRequested;
  thread.SingleStep();
  EXPECT_EQ(SerialPortState, kPortCloseFailed);

  // Without its port object, or while not running, a step only waits.
  SerialPortState = kPortOpenRequested;
  bogThreadSerialRunning = FALSE;
  tiSerialStep = 0;
  thread.SingleStep();
  EXPECT_EQ(SerialPortState, kPortOpenRequested);
  EXPECT_EQ(tiSerialStep, 0u);
  bogThreadSerialRunning = TRUE;
  EXPECT_EQ(thread.TakeComm(), comm.get());
  thread.SingleStep();
  EXPECT_EQ(SerialPortState, kPortOpenRequested);
}

TEST_F(SerialCommTest, StoppingTheThreadEndsAReadAtOnceAndNeverKills) {
  igGpsDevice = 0;
  ASSERT_TRUE(StartSerialThread(nullptr, nullptr));
  for (int i = 0; i < 500 && !bogThreadSerialRunning; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(bogThreadSerialRunning);
  CSerialComm* comm = new CSerialComm(CSerialComm::kModePort, &pos_);
  pgThreadSerial->SetComm(comm);
  SerialPortState = kPortOpenRequested;
  for (int i = 0; i < 1000 && SerialPortState != kPortSilent; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(SerialPortState, kPortSilent);
  EXPECT_TRUE(StopSerialThread(3000));  // deletes the port object with the thread
  EXPECT_EQ(pgThreadSerial, nullptr);
  EXPECT_FALSE(bogThreadSerialRunning);
  EXPECT_NE(pgPortMutex.load(), nullptr);  // others may wait on it: it stays
}

}  // namespace
}  // namespace postest
