// The serial port object against a scripted fake peer on the other end of a pseudo-terminal
// pair: line format and speed, time-outs, DTR, purge, exact and partial reads, block reads
// with progress and cancel, writes, and the one-handle rule.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "PDA/qv_connect/src/common/testing/null_progress.h"
#include "PDA/qv_connect/src/common/ser_file_nt.h"
#include "kernel/device_folder.h"
#include "kernel/file_io.h"

namespace {

// A pseudo-terminal pair: the program's port on one side, the fake recorder on the other.
struct PtyPair {
  int peer = -1;
  int device = -1;
  std::string name;
  PtyPair() {
    char path[256] = {};
    if (openpty(&peer, &device, path, nullptr, nullptr) == 0) name = path;
  }
  ~PtyPair() {
    if (device >= 0) close(device);
    if (peer >= 0) close(peer);
  }
  void Send(const std::string& bytes) const {
    ASSERT_EQ(write(peer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string Receive(size_t count) const {
    std::string got;
    while (got.size() < count) {
      pollfd p{peer, POLLIN, 0};
      if (poll(&p, 1, 5000) <= 0) break;
      char buffer[256];
      const ssize_t n = read(peer, buffer, std::min(sizeof buffer, count - got.size()));
      if (n <= 0) break;
      got.append(buffer, static_cast<size_t>(n));
    }
    return got;
  }
};

// Records what a block read reports and cancels after a chosen number of pieces.
class RecordingProgress : public qvtest::NullProgress {
 public:
  int cancelAfter = -1;
  std::vector<int> positions;
  int GetPos() override { return positions.empty() ? 0 : positions.back(); }
  int SetPos(int pos) override {
    const int before = GetPos();
    positions.push_back(pos);
    return before;
  }
  bool IsCancelled() override { return cancelAfter >= 0 && static_cast<int>(positions.size()) >= cancelAfter; }
};

class SerFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(line_.name.empty());
    ASSERT_FALSE(other_.name.empty());
    platform::SetSerialPortDevice(1, line_.name);
    platform::SetSerialPortDevice(2, other_.name);
  }
  // Waits until the port holds `count` bytes: a pseudo-terminal hands them over a moment later.
  void AwaitBuffered(DWORD count) {
    for (int i = 0; i < 5000; ++i) {
      COMSTAT status{};
      DWORD errors = 0;
      ASSERT_TRUE(ClearCommError(port_.Handle(), &errors, &status));
      if (status.cbInQue >= count) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    FAIL() << "the bytes did not arrive";
  }
  PtyPair line_;
  PtyPair other_;
  CSerFileNT port_;
};

TEST_F(SerFileTest, OpenSetsTheProgramsTimeoutsAndReadTimeoutsCanBeReplaced) {
  EXPECT_FALSE(port_.SetReadComTimeouts(1, 2, 3));  // closed
  ASSERT_TRUE(port_.Open(1));
  EXPECT_EQ(port_.Port(), 1);
  EXPECT_EQ(port_.BaudCode(), kBaudNone);
  COMMTIMEOUTS t{};
  ASSERT_TRUE(GetCommTimeouts(port_.Handle(), &t));
  EXPECT_EQ(t.ReadIntervalTimeout, 200u);
  EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 20u);
  EXPECT_EQ(t.ReadTotalTimeoutConstant, 200u);
  EXPECT_EQ(t.WriteTotalTimeoutMultiplier, 10u);
  EXPECT_EQ(t.WriteTotalTimeoutConstant, 500u);

  ASSERT_TRUE(port_.SetReadComTimeouts(-1, 0, 50));
  ASSERT_TRUE(GetCommTimeouts(port_.Handle(), &t));
  EXPECT_EQ(t.ReadIntervalTimeout, MAXDWORD);
  EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 0u);
  EXPECT_EQ(t.ReadTotalTimeoutConstant, 50u);
  EXPECT_EQ(t.WriteTotalTimeoutConstant, 500u);  // the write time-outs stay
}

TEST_F(SerFileTest, CloseForgetsThePortAndGivesItBack) {
  ASSERT_TRUE(port_.OpenWithBaud(1, kBaud19200));
  EXPECT_TRUE(port_.Close());
  EXPECT_FALSE(port_.IsOpen());
  EXPECT_EQ(port_.Port(), 0);
  EXPECT_EQ(port_.BaudCode(), kBaudNone);
  // The device is free again for the next opener (the glide computer takes it back).
  HANDLE again = CreateFile(L"COM1:", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(again, INVALID_HANDLE_VALUE);
  if (again != INVALID_HANDLE_VALUE) CloseHandle(again);
  EXPECT_TRUE(port_.Close());  // closing a closed port is harmless
}

TEST_F(SerFileTest, OpeningTheSamePortAgainKeepsItsHandle) {
  ASSERT_TRUE(port_.Open(1));
  const HANDLE first = port_.Handle();
  EXPECT_TRUE(port_.Open(1));
  EXPECT_EQ(port_.Handle(), first);
}

TEST_F(SerFileTest, OpeningAnotherPortGivesTheFirstBack) {
  ASSERT_TRUE(port_.Open(1));
  ASSERT_TRUE(port_.Open(2));
  EXPECT_EQ(port_.Port(), 2);
  // Had the first handle been kept, COM1: would still be locked against any other opener.
  HANDLE first = CreateFile(L"COM1:", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(first, INVALID_HANDLE_VALUE);
  if (first != INVALID_HANDLE_VALUE) CloseHandle(first);
}

TEST_F(SerFileTest, AFailedOpenLeavesThePortClosedWithTheError) {
  EXPECT_FALSE(port_.Open(7));  // no device behind COM7:
  EXPECT_FALSE(port_.IsOpen());
  EXPECT_EQ(port_.Port(), 0);
  EXPECT_NE(port_.LastError(), 0u);
  EXPECT_FALSE(port_.Baudrate(kBaud9600));
  EXPECT_FALSE(port_.SetDTR(true));
  EXPECT_EQ(port_.Write("x", 1), -1);
}

TEST_F(SerFileTest, BaudCodesSetTheLineTo8N1AtTheirRate) {
  struct Case {
    int code;
    DWORD rate;
    speed_t hostSpeed;
  };
  const Case cases[] = {
      {kBaud4800, 4800, B4800},     {kBaud9600, 9600, B9600},       {kBaud19200, 19200, B19200},
      {kBaud38400, 38400, B38400},  {kBaud57600, 57600, B57600},    {kBaud115200, 115200, B115200},
      {kBaud2400, 9600, B9600},     {kBaudAuto, 9600, B9600},       {3, 9600, B9600},
  };
  ASSERT_TRUE(port_.Open(1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ASSERT_TRUE(port_.Baudrate(kBaud4800 == c.code ? kBaud9600 : kBaud4800));  // a change every time
    ASSERT_TRUE(port_.Baudrate(c.code));
    EXPECT_EQ(port_.BaudCode(), c.code);
    DCB dcb{};
    ASSERT_TRUE(GetCommState(port_.Handle(), &dcb));
    EXPECT_EQ(dcb.BaudRate, c.rate);
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_EQ(dcb.Parity, NOPARITY);
    EXPECT_EQ(dcb.StopBits, ONESTOPBIT);
    // What the host's line discipline was really told.
    termios host{};
    ASSERT_EQ(tcgetattr(line_.device, &host), 0);
    EXPECT_EQ(cfgetospeed(&host), c.hostSpeed);
    EXPECT_EQ(host.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(host.c_cflag & (PARENB | CSTOPB), 0u);
  }
}

TEST_F(SerFileTest, DtrFollowsTheSwitch) {
  ASSERT_TRUE(port_.Open(1));
  DCB dcb{};
  ASSERT_TRUE(port_.SetDTR(true));
  ASSERT_TRUE(GetCommState(port_.Handle(), &dcb));
  EXPECT_EQ(dcb.fDtrControl, static_cast<DWORD>(DTR_CONTROL_ENABLE));
  ASSERT_TRUE(port_.SetDTR(false));
  ASSERT_TRUE(GetCommState(port_.Handle(), &dcb));
  EXPECT_EQ(dcb.fDtrControl, static_cast<DWORD>(DTR_CONTROL_DISABLE));
}

TEST_F(SerFileTest, ExactAndPartialReads) {
  ASSERT_TRUE(port_.OpenWithBaud(1, kBaud9600));
  ASSERT_TRUE(port_.SetReadComTimeouts(20, 0, 20));
  line_.Send("abc");
  AwaitBuffered(3);
  char buffer[8] = {};
  DWORD got = 0;
  EXPECT_FALSE(port_.Read(buffer, 5, true, &got));  // exact: two bytes short
  EXPECT_EQ(got, 3u);
  EXPECT_EQ(std::string(buffer, got), "abc");
  line_.Send("de");
  AwaitBuffered(2);
  EXPECT_TRUE(port_.Read(buffer, 5, false, &got));  // not exact: what came is enough
  EXPECT_EQ(std::string(buffer, got), "de");
  line_.Send("f");
  AwaitBuffered(1);
  BYTE byte = 0;
  EXPECT_TRUE(port_.ReadByte(&byte));
  EXPECT_EQ(byte, 'f');
  EXPECT_FALSE(port_.ReadByte(&byte));  // nothing more
}

TEST_F(SerFileTest, PurgeDropsWhatWasReceived) {
  ASSERT_TRUE(port_.OpenWithBaud(1, kBaud9600));
  ASSERT_TRUE(port_.SetReadComTimeouts(20, 0, 20));
  line_.Send("stale");
  AwaitBuffered(5);
  port_.PurgeRx();
  line_.Send("new");
  AwaitBuffered(3);
  char buffer[16] = {};
  DWORD got = 0;
  port_.Read(buffer, sizeof buffer, false, &got);
  EXPECT_EQ(std::string(buffer, got), "new");
}

TEST_F(SerFileTest, BlockReadComesInPiecesOfAHundredWithProgress) {
  ASSERT_TRUE(port_.OpenWithBaud(1, kBaud115200));
  std::string block(250, '\0');
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i);
  line_.Send(block);
  AwaitBuffered(250);
  RecordingProgress progress;
  std::string buffer(250, '\x55');
  DWORD received = 0;
  EXPECT_EQ(port_.ReadBlock(buffer.data(), 250, 1000, &received, &progress), SER_ERR_Ok);
  EXPECT_EQ(received, 250u);
  EXPECT_EQ(buffer, block);
  EXPECT_EQ(progress.positions, (std::vector<int>{100, 200, 250}));
}

TEST_F(SerFileTest, BlockReadStopsWhenTheUserCancels) {
  ASSERT_TRUE(port_.OpenWithBaud(1, kBaud115200));
  line_.Send(std::string(250, 'x'));
  AwaitBuffered(250);
  RecordingProgress progress;
  progress.cancelAfter = 1;
  std::string buffer(250, '\0');
  DWORD received = 0;
  EXPECT_EQ(port_.ReadBlock(buffer.data(), 250, 1000, &received, &progress), SER_ERR_Cancelled);
  EXPECT_EQ(received, 100u);
}

TEST_F(SerFileTest, BlockReadTimesOutWhenTheRecorderFallsSilent) {
  ASSERT_TRUE(port_.OpenWithBaud(1, kBaud9600));
  ASSERT_TRUE(port_.SetReadComTimeouts(5, 0, 5));
  line_.Send(std::string(50, 'y'));
  AwaitBuffered(50);
  std::string buffer(120, '\0');
  DWORD received = 0;
  EXPECT_EQ(port_.ReadBlock(buffer.data(), 120, 30, &received, nullptr), SER_ERR_Timeout);
  EXPECT_EQ(received, 50u);  // what did arrive is counted
  EXPECT_EQ(port_.ReadBlock(buffer.data(), 10, 30, &received, nullptr), SER_ERR_Timeout);
  EXPECT_EQ(received, 0u);
}

TEST_F(SerFileTest, WritesSendTheBytesAndOnlyTheLowByteOfWideCharacters) {
  ASSERT_TRUE(port_.OpenWithBaud(1, kBaud9600));
  EXPECT_EQ(port_.Write("PING", 4), 4);
  EXPECT_EQ(line_.Receive(4), "PING");
  EXPECT_EQ(port_.WriteByte(0x16), 1);
  EXPECT_EQ(line_.Receive(1), "\x16");
  EXPECT_EQ(port_.WriteString(CString(L"A\x0142\x00E9Z")), 4);
  EXPECT_EQ(line_.Receive(4), "A\x42\xE9Z");
}

}  // namespace
