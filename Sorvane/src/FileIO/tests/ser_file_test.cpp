// The desktop serial port against a pseudo-terminal peer, the stop watch and the profile
// value.
#include <pty.h>
#include <unistd.h>

#include <string>

#include "Desktop/src/tools/tests/desktop_fixture.h"
#include "Sorvane/src/FileIO/SerFile.h"
#include "kernel/device_folder.h"
#include "kernel/file_io.h"
#include "kernel/serial_api.h"

namespace {

constexpr int kPort = 3;

class DesktopSerial : public DesktopFixture {
 protected:
  void SetUp() override {
    DesktopFixture::SetUp();
    char name[256];
    ASSERT_EQ(openpty(&peer_, &slave_, name, nullptr, nullptr), 0);
    platform::SetSerialPortDevice(kPort, name);
  }
  void TearDown() override {
    close(slave_);
    close(peer_);
    platform::SetSerialPortDevice(kPort, "");
    DesktopFixture::TearDown();
  }
  std::string PeerReads(size_t count) {
    std::string got;
    char buf[64];
    while (got.size() < count) {
      ssize_t n = read(peer_, buf, std::min(sizeof buf, count - got.size()));
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    return got;
  }
  int peer_ = -1, slave_ = -1;
};

// A port whose kept time-outs cannot be put back.
class StubbornPort : public CSerFile {
 protected:
  bool RestoreTimeouts() override { return false; }
};

TEST_F(DesktopSerial, OpeningTheOpenPortAgainKeepsItAndAnUnknownPortThrows) {
  CSerFile port(kPort, 8);
  EXPECT_TRUE(port.IsOpen());
  EXPECT_EQ(port.Port(), kPort);
  EXPECT_EQ(port.BaudCode(), 8);
  EXPECT_FALSE(port.Open(kPort));
  EXPECT_TRUE(port.IsOpen());
  CSerFile other;
  try {
    other.Open(9);
    FAIL() << "no exception";
  } catch (const ECommunicationError& e) {
    EXPECT_EQ(e.code, kSerErrOpen);
  }
  EXPECT_EQ(other.Port(), 0);
}

TEST_F(DesktopSerial, BaudCodesMapToSpeedsAndAnyOtherIs9600) {
  struct Case {
    int code;
    DWORD speed;
  } cases[] = {{1, 4800}, {4, 19200}, {8, 38400}, {16, 57600}, {32, 115200}, {2, 9600}, {0, 9600}, {1024, 9600}};
  for (const Case& c : cases) EXPECT_EQ(CSerFile::SpeedOf(c.code), c.speed) << c.code;
  CSerFile port(kPort, 4);
  port.Baudrate(32);
  EXPECT_EQ(port.BaudCode(), 32);
  // The line now runs at 115200 baud, 8N1: the peer side of the pseudo-terminal shows it.
  termios t{};
  ASSERT_EQ(tcgetattr(slave_, &t), 0);
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B115200));
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
}

TEST_F(DesktopSerial, BytesGoBothWaysAndSilenceFailsOnlyAnExactRead) {
  CSerFile port(kPort, 8);
  port.SetDtrRts();
  port.Write(static_cast<uint8_t>(0x16));
  port.Write("\x02\x03", 2);
  EXPECT_EQ(PeerReads(3), "\x16\x02\x03");
  ASSERT_EQ(write(peer_, "\x06xyz", 4), 4);
  uint8_t byte = 0;
  // The pseudo-terminal hands bytes over asynchronously; the read waits for them.
  ASSERT_TRUE(port.ReadByte(byte));
  EXPECT_EQ(byte, 0x06);
  char three[3];
  EXPECT_EQ(port.Read(three, 3, true), 3u);
  EXPECT_EQ(std::string(three, 3), "xyz");
  char one;
  EXPECT_EQ(port.Read(&one, 1, false), 0u);
  try {
    port.Read(&one, 1, true);
    FAIL() << "no exception";
  } catch (const ECommunicationError& e) {
    EXPECT_EQ(e.code, kSerErrRead);
  }
  ASSERT_EQ(write(peer_, "junk", 4), 4);
  usleep(50000);
  port.PurgeReceive();
  EXPECT_FALSE(port.ReadByte(byte));
}

TEST_F(DesktopSerial, CloseRestoresAndFreesThePort) {
  CSerFile port(kPort, 8);
  EXPECT_TRUE(port.Close());
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.Port(), 0);
  EXPECT_EQ(port.BaudCode(), CSerFile::kNoBaud);
  EXPECT_EQ(port.Close(), 0);
  // Opened exclusively: a second open succeeds only once the first is closed.
  CSerFile again(kPort, 8);
  EXPECT_TRUE(again.IsOpen());
  CSerFile third;
  EXPECT_THROW(third.Open(kPort), ECommunicationError);
}

TEST_F(DesktopSerial, APortThatRefusesItsOldTimeoutsIsClosedAnyway) {
  {
    StubbornPort port;
    port.Open(kPort);
    try {
      port.Close();
      FAIL() << "no exception";
    } catch (const ECommunicationError& e) {
      EXPECT_EQ(e.code, kSerErrOpen);
    }
    EXPECT_FALSE(port.IsOpen());
  }
  CSerFile next;
  EXPECT_TRUE(next.Open(kPort));  // the handle was released
}

TEST(StopWatch, ZeroBeforeStartAndRisingAfter) {
  CStopWatch watch;
  EXPECT_EQ(watch.ElapsedMs(), 0);
  watch.Start();
  double a = watch.ElapsedMs();
  usleep(2000);
  double b = watch.ElapsedMs();
  EXPECT_GE(a, 0);
  EXPECT_GT(b, a);
}

TEST_F(DesktopSerial, ProfileValuesComeFromTheHostsProfile) {
  WriteAll(c_ / "Apps" / "Sorvane" / "host.ini", "[Brenholt]\r\nlog_path=C:\\Logs\r\n");
  EXPECT_EQ(CProfileString("Brenholt", "log_path", "").Value(), "C:\\Logs");
  EXPECT_EQ(CProfileString("Brenholt", "missing", "dflt").Value(), "dflt");
}

}  // namespace
