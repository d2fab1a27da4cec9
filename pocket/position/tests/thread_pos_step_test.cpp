// The position thread's step, one step at a time: watchdog, pacing, source switch-over,
// serial and replay processing, link states. Threads are made but never run; their
// pauses return at once.
#include <random>

#include "pocket/position/igc_reader.h"
#include "source_fixture.h"

namespace postest {
namespace {

std::string B(int second, int north, int gps = 550) {
  char line[64];
  std::snprintf(line, sizeof line, "B%02d%02d%02d48%05dN01131000EA%05d%05d\r\n", second / 3600, second / 60 % 60,
                second % 60, 7000 + north, 500, gps);
  return line;
}

std::string Flight(int records, int gps = 550) {
  std::string file = "AXXX\r\n";
  for (int i = 0; i < records; ++i) file += B(43200 + i, 11 * i, gps);
  return file;
}

class PosStepTest : public SourceTest {
 protected:
  void SetUp() override {
    SourceTest::SetUp();
    NoPauses(pos_);
    NoPauses(serial_);
    pgThreadSerial = &serial_;
    bogThreadSerialRunning = TRUE;
  }
  void TearDown() override {
    delete serial_.TakeComm();
    SourceTest::TearDown();
  }
  std::vector<int> FixTimes() {
    std::vector<int> times;
    for (const FixRecord& f : peers_.Fixes()) times.push_back(f.time);
    return times;
  }
  void Append(const std::string& bytes) { pos_.AppendReceived(reinterpret_cast<const BYTE*>(bytes.data()), int(bytes.size())); }
  // The serial source running on a port object that counts as open, with data arriving.
  CSerialComm* StartSerialWithData() {
    source_.SelectSource(kSourceSerial, 1);
    pos_.SingleStep();
    EXPECT_TRUE(igSourceActive[kSourceSerial]);
    CSerialComm* comm = serial_.Comm();
    comm->SetState(CSerialComm::kOpen);
    if (pgPortMutex.load() == nullptr) pgPortMutex = new CMutex();
    SerialPortState = kPortData;
    ticks_.Advance(400);
    return comm;
  }

  CThreadPos pos_{&peers_};
  CThreadSerial serial_{nullptr, nullptr};
  TickShift ticks_;
};

TEST_F(PosStepTest, ReplaySpeedSetsThePause) {
  const DWORD expected[10] = {3600000, 6400, 3200, 1600, 800, 400, 200, 100, 50, 0};
  for (int speed = 0; speed < 10; ++speed) EXPECT_EQ(CThreadPos::PauseOfSpeed(speed), expected[speed]) << speed;

  WriteDeviceFile("flight.igc", Flight(20));
  ASSERT_TRUE(source_.StartReplay(L"\\flight.igc"));
  pos_.SingleStep();  // starts and processes at once
  ASSERT_EQ(FixTimes().size(), 1u);
  // Speed 5 (the start value): the next processing waits 400 ms.
  pos_.SingleStep();
  EXPECT_EQ(FixTimes().size(), 1u);
  ticks_.Advance(400);
  pos_.SingleStep();
  EXPECT_EQ(FixTimes().size(), 2u);
  // Speed 9: every step.
  igReplaySpeed = 9;
  ticks_.Advance(400);
  for (int i = 0; i < 3; ++i) pos_.SingleStep();
  EXPECT_EQ(FixTimes().size(), 5u);
  // Speed 0 stops the replay.
  igReplaySpeed = 0;
  ticks_.Advance(3600000);
  pos_.SingleStep();
  EXPECT_EQ(FixTimes().size(), 5u);
}

TEST_F(PosStepTest, WatchdogAsksTheMainWindowForARestart) {
  MainWindow main;
  struct Case {
    const char* name;
    DWORD stepAge;  // 0: not armed
    DWORD dataAge;
    int replay;
    BOOL paused;
    BOOL testFile;
    bool fires;
  };
  const Case cases[] = {
      {"nothing armed", 0, 0, 0, FALSE, FALSE, false},
      {"fresh", 100, 100, 0, FALSE, FALSE, false},
      {"step 5 s old", 5000, 0, 0, FALSE, FALSE, false},
      {"step late", 5001, 0, 0, FALSE, FALSE, true},
      {"data 10 s old", 100, 10000, 0, FALSE, FALSE, false},
      {"data late", 100, 10001, 0, FALSE, FALSE, true},
      {"during a replay", 6000, 11000, 1, FALSE, FALSE, false},
      {"workers paused", 6000, 11000, 0, TRUE, FALSE, false},
      {"test file", 6000, 11000, 0, FALSE, TRUE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DWORD now = GetTickCount();
    tiSerialStep = c.stepAge ? now - c.stepAge : 0;
    tiSerialData = c.dataAge ? now - c.dataAge : 0;
    igSourceActive[kSourceReplay] = c.replay;
    bogWorkersPaused = c.paused;
    bogNmeaTestFile = c.testFile;
    EXPECT_EQ(pos_.CheckSerialWatchdog() != FALSE, c.fires);
    EXPECT_EQ(main.TakeCommand(kCmdRestartThreadSerial), c.fires);
    if (c.fires) {
      EXPECT_EQ(tiSerialStep, 0u);
      EXPECT_EQ(tiSerialData, 0u);
    }
  }
  igSourceActive[kSourceReplay] = 0;
  bogWorkersPaused = FALSE;
}

TEST_F(PosStepTest, SelectingTheReplayWhileTheSerialSourceRuns) {
  WriteDeviceFile("flight.igc", Flight(5));
  source_.SelectSource(kSourceSerial, 1);
  pos_.SingleStep();
  ASSERT_TRUE(igSourceActive[kSourceSerial]);
  ASSERT_NE(serial_.Comm(), nullptr);
  EXPECT_EQ(serial_.Comm()->GetMode(), CSerialComm::kModePort);
  EXPECT_EQ(SerialPortState, kPortOpenRequested);
  EXPECT_EQ(peers_.resets, 1);

  igReplaySpeed = 2;
  ASSERT_TRUE(source_.StartReplay(L"\\flight.igc"));
  EXPECT_EQ(igSourceWanted[kSourceSerial], 0);
  pos_.SingleStep();
  EXPECT_FALSE(igSourceActive[kSourceSerial]);
  EXPECT_EQ(serial_.Comm(), nullptr);
  EXPECT_TRUE(igSourceActive[kSourceReplay]);
  EXPECT_TRUE(bogReplayActive);
  EXPECT_EQ(igReplaySpeed, 5);
  EXPECT_EQ(peers_.resets, 2);
  ASSERT_FALSE(peers_.flarmFields.empty());
  EXPECT_EQ(peers_.flarmFields.back(), std::make_pair(1, -1.0f));
}

TEST_F(PosStepTest, SelectingTheSerialSourceDuringAReplayDropsItsFixes) {
  WriteDeviceFile("flight.igc", Flight(10));
  ASSERT_TRUE(source_.StartReplay(L"\\flight.igc"));
  pos_.SingleStep();
  igReplaySpeed = 9;  // the start set 5
  ticks_.Advance(400);
  for (int i = 0; i < 3; ++i) pos_.SingleStep();
  ASSERT_GE(FixTimes().size(), 3u);

  source_.SelectSource(kSourceSerial, 1);
  pos_.SingleStep();
  EXPECT_TRUE(FixTimes().empty());
  EXPECT_FALSE(bogReplayActive);
  EXPECT_FALSE(igSourceActive[kSourceReplay]);
  EXPECT_EQ(pos_.ReplayReader(), nullptr);
  EXPECT_EQ(peers_.reoptimisations, 1);
  EXPECT_TRUE(igSourceActive[kSourceSerial]);
  ASSERT_NE(serial_.Comm(), nullptr);
  EXPECT_EQ(SerialPortState, kPortOpenRequested);  // the serial thread opens it next
}

TEST_F(PosStepTest, OnlyTheLastOfTwoQuickSelectionsStarts) {
  WriteDeviceFile("flight.igc", Flight(5));
  ASSERT_TRUE(source_.StartReplay(L"\\flight.igc"));
  source_.SelectSource(kSourceSerial, 1);
  pos_.SingleStep();
  EXPECT_TRUE(igSourceActive[kSourceSerial]);
  EXPECT_FALSE(igSourceActive[kSourceReplay]);
  EXPECT_FALSE(bogReplayActive);
  EXPECT_EQ(pos_.ReplayReader(), nullptr);
}

TEST_F(PosStepTest, SourcesThatCannotStartAreTriedAgain) {
  // The third kind resets the input at every step and never runs.
  source_.SelectSource(kSourceOther, 1);
  Append("$GPRMC,1");
  pos_.SingleStep();
  EXPECT_FALSE(igSourceActive[kSourceOther]);
  EXPECT_EQ(pos_.WaitingBytes(), 0);

  // A replay file that cannot be opened stays wanted and is tried at every step.
  EXPECT_FALSE(source_.StartReplay(L"\\missing.igc"));
  EXPECT_EQ(igSourceWanted[kSourceReplay], 0);
  fs::create_directories(scratch_ / "folder.igc");
  EXPECT_FALSE(source_.StartReplay(L"\\folder.igc"));
  EXPECT_FALSE(source_.StartReplay(L"\\*.igc"));
  WriteDeviceFile("later.igc", Flight(5));
  ASSERT_TRUE(source_.StartReplay(L"\\later.igc"));
  fs::remove(scratch_ / "later.igc");
  pos_.SingleStep();
  EXPECT_FALSE(igSourceActive[kSourceReplay]);
  EXPECT_EQ(igSourceWanted[kSourceReplay], 1);
  WriteDeviceFile("later.igc", Flight(5));
  pos_.SingleStep();
  EXPECT_TRUE(igSourceActive[kSourceReplay]);

  // The serial source waits for its thread.
  bogThreadSerialRunning = FALSE;
  source_.SelectSource(kSourceSerial, 1);
  pos_.SingleStep();
  EXPECT_FALSE(igSourceActive[kSourceSerial]);
  bogThreadSerialRunning = TRUE;
  pos_.SingleStep();
  EXPECT_TRUE(igSourceActive[kSourceSerial]);
}

TEST_F(PosStepTest, AReplayDropsItsFirstRecordAndLoops) {
  WriteDeviceFile("flight.igc", Flight(4, -999));
  ASSERT_TRUE(source_.StartReplay(L"\\flight.igc"));
  pos_.SingleStep();
  igReplaySpeed = 9;
  ticks_.Advance(400);
  for (int i = 0; i < 3; ++i) pos_.SingleStep();
  const auto fixes = peers_.Fixes();
  ASSERT_EQ(fixes.size(), 3u);
  EXPECT_TRUE(fixes[0].first);
  EXPECT_EQ(fixes[0].time, 43200);
  EXPECT_FALSE(fixes[1].first);
  EXPECT_EQ(FixTimes(), (std::vector<int>{43200, 43201, 43202}));
  EXPECT_EQ(GpsLinkState, kLinkNoFix);  // the end: no more fixes
  EXPECT_EQ(peers_.reachableUpdates, 3);

  bogReplayLoop = TRUE;
  pos_.SingleStep();
  EXPECT_EQ(FixTimes(), (std::vector<int>{43200}));
  EXPECT_TRUE(peers_.Fixes()[0].first);
  // Only the pressure altitude came: the altitude box says so once the data resume.
  EXPECT_FALSE(pos_.AltitudeCaptionIsGps());
  ASSERT_FALSE(peers_.altitudeTitles.empty());
  EXPECT_EQ(peers_.altitudeTitles.back(), L"barom.");
  bogReplayLoop = FALSE;
}

TEST_F(PosStepTest, SentencesBecomeFixesAndTheLinkStateFollows) {
  CSerialComm* comm = StartSerialWithData();
  std::string stream;
  for (int s = 0; s < 5; ++s) stream += GpsSecond(43200 + s);
  Append(stream);
  pos_.SingleStep();
  // The mode is learnt in the third second; the backlog skip keeps the newest groups.
  EXPECT_EQ(FixTimes(), (std::vector<int>{43203, 43204}));
  EXPECT_TRUE(peers_.Fixes()[0].first);
  EXPECT_EQ(comm->GetState(), CSerialComm::kOpenWithFixes);
  EXPECT_EQ(GpsLinkState, kLinkFixes);
  EXPECT_EQ(igPortStatus, kStatusFixes);
  EXPECT_NE(pos_.LastFixTime(), 0);
  EXPECT_EQ(peers_.reachableUpdates, 1);

  // A refused fix does not count: the last fix time stays.
  peers_.rejectFixes = 1;
  const int lastFix = pos_.LastFixTime();
  ticks_.Advance(400);
  Append(GpsSecond(43205));
  pos_.SingleStep();
  EXPECT_EQ(FixTimes().size(), 2u);
  EXPECT_EQ(pos_.LastFixTime(), lastFix);
}

TEST_F(PosStepTest, GapsWithoutFixesSayWhetherDataCome) {
  FrozenClock clock;
  clock.SetSecondOfDay(43210);
  StartSerialWithData();
  // Data but no complete group: "not receiving".
  Append("$GPVTG,1,2,3*00\r\n");
  pos_.SingleStep();
  EXPECT_EQ(GpsLinkState, kLinkNoFix);
  EXPECT_EQ(igPortStatus, kStatusNoFix);
  EXPECT_EQ(peers_.thumbModes.back(), 1);
  // The port went silent: "not connected", and the record has no time any more.
  pos_.Record().time = 43200;
  SerialPortState = kPortSilent;
  ticks_.Advance(400);
  pos_.SingleStep();
  EXPECT_EQ(GpsLinkState, kLinkNoData);
  EXPECT_EQ(igPortStatus, kStatusOpenNoData);
  EXPECT_EQ(peers_.thumbModes.back(), 0);
  EXPECT_EQ(pos_.Record().time, -1);
}

TEST_F(PosStepTest, ACambridgeIsToldAgainEveryEightSecondsWithoutFixes) {
  FakeGps gps(scratch_ / "gps");
  platform::SetSerialPortDevice(5, gps.Link().string());
  igComPort = 5;
  igGpsDevice = 2;
  source_.SelectSource(kSourceSerial, 1);
  pos_.SingleStep();
  serial_.SingleStep();  // makes the port mutex
  serial_.SingleStep();  // opens
  ASSERT_EQ(SerialPortState, kPortOpened);
  ASSERT_EQ(gps.Received(), std::string("\x03") + "nmea\r");
  SerialPortState = kPortData;

  // The gap is counted from the last fix (none: midnight) in local seconds of the day.
  FrozenClock clock;
  clock.SetSecondOfDay(36016);
  ticks_.Advance(400);
  pos_.SingleStep();
  EXPECT_EQ(gps.Received(300), std::string("\x03") + "nmea\r");
  clock.SetSecondOfDay(36017);
  ticks_.Advance(400);
  pos_.SingleStep();
  EXPECT_EQ(gps.Received(300), "");
}

TEST_F(PosStepTest, TheTestFileIsPlayedInsteadOfThePortAndAgainAtItsEnd) {
  WriteDeviceFile("NMEA.txt", GpsSecond(43200));
  source_.SelectSource(kSourceSerial, 1);
  pos_.SingleStep();
  CSerialComm* comm = serial_.Comm();
  ASSERT_NE(comm, nullptr);
  EXPECT_EQ(comm->GetMode(), CSerialComm::kModeTestFile);
  comm->SetState(CSerialComm::kEndOfFile);
  bogReplayLoop = TRUE;
  const int resets = peers_.resets;
  ticks_.Advance(400);
  pos_.SingleStep();
  EXPECT_GT(peers_.resets, resets);
  ASSERT_NE(serial_.Comm(), nullptr);
  EXPECT_EQ(serial_.Comm()->GetState(), CSerialComm::kClosed);  // a fresh object, to be opened
  EXPECT_EQ(SerialPortState, kPortOpenRequested);
  bogReplayLoop = FALSE;
}

TEST_F(PosStepTest, JunkOnTheLineNeverStallsTheThread) {
  StartSerialWithData();
  std::mt19937 random(7);
  std::string junk(2000, '\0');
  for (int round = 0; round < 30; ++round) {
    for (char& c : junk) c = char(random());
    Append(junk);
    ticks_.Advance(400);
    pos_.SingleStep();
  }
  // One line of 10,000 characters, and a line that never ends.
  Append("$GPRMC," + std::string(10000, '7') + "\r\n");
  ticks_.Advance(400);
  pos_.SingleStep();
  for (int round = 0; round < 5; ++round) {
    Append(std::string(3000, 'x'));
    ticks_.Advance(400);
    pos_.SingleStep();
  }
  EXPECT_TRUE(FixTimes().empty());
  // The receiver's sentences are taken as soon as they come again.
  for (int s = 0; s < 6; ++s) {
    Append("\r\n" + GpsSecond(50000 + s));
    ticks_.Advance(400);
    pos_.SingleStep();
  }
  EXPECT_FALSE(FixTimes().empty());
  EXPECT_EQ(FixTimes().back(), 50005);
}

}  // namespace
}  // namespace postest
