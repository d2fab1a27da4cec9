// The FLARM driver against a fake FLARM on a pseudo-terminal pair, through the real serial
// port: identification, flight list and IGC download in binary mode (the file read back by
// gpsbabel and by the glide computer's IGC reader), declarations as setting sentences,
// leaving binary mode, and faults at every byte of one IGC block.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <set>

#include "PDA/qv_connect/src/common/tests/qv_test_device.h"
#include "PDA/qv_connect/src/data/declaration.h"
#include "PDA/qv_connect/src/data/fdr_database.h"
#include "PDA/qv_connect/src/data/flight_dir.h"
#include "PDA/qv_connect/src/flarm/flarm_interface.h"
#include "PDA/qv_connect/src/flarm/tests/fake_flarm.h"
#include "pocket/position/igc_reader.h"
#include "pocket/position/position_peers.h"

// The C library's environment table, handed to posix_spawn so that a started program inherits the
// environment of the test process.
extern char** environ;

namespace {

using flarmtest::FakeFlarm;
using qvtest::Bytes;
using qvtest::FakeRecorder;
using qvtest::FaultKind;
using qvtest::FaultPlan;
using qvtest::SweepResult;

// A short flight north, 20 m a second, starting 10:20:30 at 48 deg 07.000' N 11 deg 31.000' E.
constexpr int kFixes = 12;
// Builds the file with one B record a second. Fix 0 reads B1020304807000N01131000EA0080000850:
// 10:20:30, 48 deg 07.000' N, pressure altitude 800, GPS altitude 850. Each fix adds 0.011 minutes
// of latitude, about 20 m, so fix 11 stands at 10:20:41 and 07.121'. The seconds are printed as 30
// + i without a carry, so kFixes may not go above 30.
std::string FlightIgc() {
  std::string igc = "AFLA6NG\r\nHFDTE170626\r\nHFPLTPILOTINCHARGE:Anna Berg\r\n";
  for (int i = 0; i < kFixes; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "B1020%02d48%05dN01131000EA%05d%05d\r\n", 30 + i, 7000 + 11 * i, 800 + i, 850 + i);
    igc += line;
  }
  return igc + "LFLA end of flight\r\n";
}

// Quick pauses and quick polling; the answer limit still leaves a loaded machine time to
// answer, or a sweep's exchange before its fault would time out and never reach it.
FlarmTimings ShortTimings() {
  FlarmTimings t;
  t.answer = 1000;
  t.poll = 10;
  t.binarySettle = 20;
  t.pingGap = 10;
  t.baudSettle = 5;
  return t;
}

// Gives each test its own device folder, a recorder bound to port 1 and a fake FLARM with two
// recordings. The device is not attached here: a test first sets the switches and records it
// needs, then calls Attach, then Connect with its own driver.
class FlarmDriverTest : public qvtest::DeviceFolderTest {
 protected:
  // The base class goes first because it prepares the folder. A recorder that could not be set up
  // ends the test here, before a driver tries the port.
  void SetUp() override {
    DeviceFolderTest::SetUp();
    ASSERT_TRUE(recorder_.Ok());
    recorder_.BindPort(1);
    // The fields are file name, date, start time, duration, pilot and a second text. The second
    // flight runs from 23:30 for 1:15 and so crosses midnight, which the flight list test relies
    // on.
    device_.records = {{"6CHG7A01.IGC|2026-06-17|10:20:30|01:10:00|Anna Berg|D-1234|", FlightIgc()},
                       {"6CHG7A02.IGC|2026-06-17|23:30:00|01:15:00|Ben Ott|D-5678|", "AFLA6NG\r\nshort\r\n"}};
  }
  // Stops the recorder while the device attached to it still exists, and before the base class
  // takes its folder down.
  void TearDown() override {
    recorder_.Stop();
    DeviceFolderTest::TearDown();
  }
  // The timings are set before ConnectDevice so that the identification already runs with them.
  // Port 1 is the one SetUp binds; a test passes another number to reach a port with nothing
  // behind it.
  SerErrorCode Connect(CFLARMInterface& driver, int port = 1) {
    driver.Protocol().SetTimings(ShortTimings());
    CConnectParams params;
    params.port = port;
    params.baud = kBaud19200;
    params.timeout = 1;
    return driver.ConnectDevice(params, nullptr);
  }
  // Host path of a file the driver knows by its device path: \qv_Data\a.igc lies at qv_Data/a.igc
  // below root_.
  std::filesystem::path Host(const char* name) { return root_ / "qv_Data" / name; }
  // Sentences received since a count noted earlier: with 5 noted and 10 received it returns the
  // last five. The list is held in one local copy so that both iterators belong to the same
  // vector, and the clamp keeps the start from passing its end.
  std::vector<std::string> SentencesAfter(size_t first) {
    const std::vector<std::string> all = device_.Sentences();
    return std::vector<std::string>(all.begin() + static_cast<long>(std::min(first, all.size())), all.end());
  }

  FakeRecorder recorder_{1};
  FakeFlarm device_;
};

// Needs neither a device nor a connection: the row comes from the driver alone, and UploadData is
// refused in the same state.
TEST_F(FlarmDriverTest, ReportsItsRowOfTheDriverTable) {
  CFLARMInterface driver;
  CDriverInfo info;
  ASSERT_EQ(driver.DriverVersion(info), SER_ERR_Ok);
  EXPECT_EQ(info.name, L"FLARM");
  EXPECT_EQ(info.version, L"Version 1.00");
  EXPECT_EQ(info.maker, L"Keltrom Computer GmbH");
  EXPECT_EQ(info.capabilities, 60);
  EXPECT_EQ(info.baudMask, 31);
  EXPECT_EQ(info.defaultBaud, kBaud19200);
  EXPECT_EQ(info.maxTurnpoints, -1);
  EXPECT_EQ(driver.Prefix(), L"");
  CFDRDatabase database;
  EXPECT_EQ(driver.UploadData(database, nullptr), SER_ERR_NotSupported);
}

// Connecting sends a ping and four setting requests. Afterwards the number of received sentences
// is the measure: a second identification would add to it, so an equal count shows that neither
// the repeated connect nor the keep-alive sent one.
TEST_F(FlarmDriverTest, IdentifiesTheDeviceOnceAndKeepsItAliveWithoutTraffic) {
  device_.Attach(recorder_);
  CFLARMInterface driver;
  ASSERT_EQ(Connect(driver), SER_ERR_Ok);
  EXPECT_EQ(recorder_.LineSpeed(), 19200);
  EXPECT_EQ(device_.Sentences(), (std::vector<std::string>{"$PFLAP,R", "$PFLAC,R,HWVER", "$PFLAC,R,SWVER",
                                                           "$PFLAC,R,OBSTDB", "$PFLAC,R,SER"}));
  CDeviceInfo info;
  ASSERT_EQ(driver.GetDeviceInfo(info), SER_ERR_Ok);
  // 4660 is 0x1234, shown as eight hexadecimal digits with leading zeros.
  EXPECT_EQ(info.idText, L"Id=00001234");  // serial 4660
  EXPECT_EQ(info.firmware, L"HD: V1.4 SW: V6.82");
  EXPECT_EQ(info.maker, L"FLARM Technology");
  EXPECT_EQ(info.deviceId, 0);

  const size_t seen = device_.Sentences().size();
  ASSERT_EQ(Connect(driver), SER_ERR_Ok);  // identified a moment ago
  EXPECT_EQ(driver.KeepAlive(), SER_ERR_Ok);
  EXPECT_EQ(device_.Sentences().size(), seen);

  EXPECT_EQ(driver.DisconnectDevice(), 0);
  EXPECT_EQ(driver.DisconnectDevice(), 1);  // no longer connected
  // The identity goes with the connection, so asking for it after the disconnect is refused as it
  // is before a first connect.
  EXPECT_EQ(driver.GetDeviceInfo(info), SER_ERR_NotSupported);
}

// Two failures that must stay apart: on port 1 the line opens but the fake keeps silent, which is
// NoDevice; on port 7 there is no line to open, which is a parameter error. After the failed
// identification neither device information nor a flight list is to be had.
TEST_F(FlarmDriverTest, ASilentLineFindsNoDeviceAndAMissingPortIsAParameterError) {
  device_.answerText = false;
  device_.Attach(recorder_);
  CFLARMInterface driver;
  EXPECT_EQ(Connect(driver), SER_ERR_NoDevice);
  CDeviceInfo info;
  EXPECT_EQ(driver.GetDeviceInfo(info), SER_ERR_NotSupported);
  EXPECT_EQ(driver.KeepAlive(), SER_ERR_NoDevice);  // a one-second identification on the stored port
  CFlightDirList list;
  EXPECT_EQ(driver.DownloadFlightList(list, nullptr), SER_ERR_NotSupported);
  CFLARMInterface other;
  EXPECT_EQ(Connect(other, 7), SER_ERR_Parameter);  // nothing behind COM7:
}

// Connect leaves the device in text mode at 19200; asking for the list switches it to binary mode
// and raises the speed. Both ends are checked, the index the device was told and the speed the
// port really runs at, because they must agree for frames to get through.
TEST_F(FlarmDriverTest, ListsTheRecordingsInBinaryModeAtFullSpeed) {
  device_.Attach(recorder_);
  CFLARMInterface driver;
  ASSERT_EQ(Connect(driver), SER_ERR_Ok);
  CFlightDirList list;
  ASSERT_EQ(driver.DownloadFlightList(list, nullptr), SER_ERR_Ok);
  EXPECT_TRUE(device_.Binary());
  // Index 5 stands for 57600 baud, as the frame test's table of baud codes also has it.
  EXPECT_EQ(device_.BaudIndex(), 5);
  EXPECT_EQ(recorder_.LineSpeed(), 57600);
  ASSERT_EQ(list.GetCount(), 2);
  const CFlightDirEntry& first = list[0];
  EXPECT_EQ(first.GetIndex(), 0);
  EXPECT_EQ(first.GetFileName(), L"6CHG7A01.IGC");
  EXPECT_EQ(first.GetPilot(), L"Anna Berg");
  EXPECT_EQ(first.GetSecondText(), L"D-1234");
  // These are struct tm fields: years count from 1900 and months from 0, so 2026-06-17 reads 126,
  // 5, 17.
  EXPECT_EQ(first.GetDate().tm_year, 126);
  EXPECT_EQ(first.GetDate().tm_mon, 5);
  EXPECT_EQ(first.GetDate().tm_mday, 17);
  EXPECT_EQ(first.GetDate().tm_hour, 0);
  // Packs the time into one number for a single comparison: 10:20:30 becomes 102030.
  EXPECT_EQ(first.GetStartTime().tm_hour * 10000 + first.GetStartTime().tm_min * 100 + first.GetStartTime().tm_sec,
            102030);
  // Start 10:20:30 plus duration 1:10:00 gives 11:30:30.
  EXPECT_EQ(first.GetEndTime().tm_hour * 100 + first.GetEndTime().tm_min, 1130);
  // Past midnight the end shows on the start date; only the list shows it.
  const CFlightDirEntry& late = list[1];
  // 23:30 plus 1:15 is 24:45, which wraps to 00:45 while the day stays 17.
  EXPECT_EQ(late.GetEndTime().tm_mday, 17);
  EXPECT_EQ(late.GetEndTime().tm_hour * 100 + late.GetEndTime().tm_min, 45);

  // The list is kept for the connection; the disconnect takes the device out of binary mode.
  const size_t frames = device_.FrameTypes().size();
  CFlightDirList again;
  ASSERT_EQ(driver.DownloadFlightList(again, nullptr), SER_ERR_Ok);
  EXPECT_EQ(again.GetCount(), 2);
  // An unchanged frame count shows that the second list came from the driver's memory and not from
  // the device.
  EXPECT_EQ(device_.FrameTypes().size(), frames);
  EXPECT_EQ(driver.DisconnectDevice(), 0);
  EXPECT_EQ(device_.FrameTypes().back(), flarm::kMsgExit);
  EXPECT_FALSE(device_.Binary());
}

// With the information for recording 1 refused, the list holds recordings 0 and 2. A list position
// is then no longer a recording number, and the driver has to translate between them. The outdated
// acknowledgements sent ahead of the real ones must not be taken for answers, or names and file
// contents would come out wrong.
TEST_F(FlarmDriverTest, ARecordWithoutInfoIsSkippedAndStaleAcknowledgementsAreIgnored) {
  device_.records.push_back({"6CHG7A03.IGC|2026-06-18|09:00:00|00:10:00|Cleo|D-9|", "x"});
  device_.recordInfoRefused = 1;
  device_.staleAckFirst = true;
  device_.Attach(recorder_);
  CFLARMInterface driver;
  ASSERT_EQ(Connect(driver), SER_ERR_Ok);
  CFlightDirList list;
  ASSERT_EQ(driver.DownloadFlightList(list, nullptr), SER_ERR_Ok);
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list[0].GetFileName(), L"6CHG7A01.IGC");
  EXPECT_EQ(list[1].GetFileName(), L"6CHG7A03.IGC");
  ASSERT_EQ(driver.DownloadFlight(0, L"\\qv_Data\\a.igc", 0, nullptr), SER_ERR_Ok);
  EXPECT_EQ(qvtest::ReadBytes(Host("a.igc")), FlightIgc());
  // The second entry of the list is the third recording.
  ASSERT_EQ(driver.DownloadFlight(1, L"\\qv_Data\\c.igc", 0, nullptr), SER_ERR_Ok);
  EXPECT_EQ(qvtest::ReadBytes(Host("c.igc")), "x");
}

// Looks in two fixed places and returns the first program it may execute. An empty string means
// there is none, and the caller then skips its gpsbabel part.
std::string FindGpsbabel() {
  for (const char* p : {"/usr/bin/gpsbabel", "/usr/local/bin/gpsbabel"})
    if (access(p, X_OK) == 0) return p;
  return {};
}

// Runs a program and waits for it to end. The first argument must be the full path, since
// posix_spawn does not search PATH. The result is the exit code, or -1 if the program could not be
// started or was ended by a signal, so 0 means a normal, successful end.
int RunProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  // posix_spawn finds the end of the arguments by this null pointer. The other pointers lead into
  // the strings of args, which outlive the call.
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Three looks at one download: the bytes against the source text, the fixes as the replay reader
// sees them, and the track gpsbabel makes of the file. The flight is fetched directly after
// connecting, without asking for the list first.
TEST_F(FlarmDriverTest, TheDownloadedFileIsTheDevicesIgcFileAndOtherReadersTakeIt) {
  device_.Attach(recorder_);
  CFLARMInterface driver;
  ASSERT_EQ(Connect(driver), SER_ERR_Ok);
  ASSERT_EQ(driver.DownloadFlight(0, L"\\qv_Data\\6CHG7A01.IGC", 1, nullptr), SER_ERR_Ok);
  EXPECT_EQ(qvtest::ReadBytes(Host("6CHG7A01.IGC")), FlightIgc());
  EXPECT_FALSE(std::filesystem::exists(Host("6CHG7A01.IGC.part")));

  // The glide computer's replay reader finds every fix.
  CNullPositionPeers peers;
  {
    // The enclosing block ends the reader's life before gpsbabel is given the same file.
    CIgcFile reader(L"\\qv_Data\\6CHG7A01.IGC", &peers);
    ASSERT_TRUE(reader.Open(kModeRead | kShareDenyWrite, FALSE));
    reader.Reset();
    std::set<int> times;
    // Twice as many rounds as there are fixes, so a reader that never reports the end fails the
    // count below instead of hanging the test. The set counts a fix handed out repeatedly once.
    for (int i = 0; i < 2 * kFixes; ++i) {
      int time = 0, noFix = 0;
      double lat = 0, lon = 0;
      short pressure = 0, gps = 0;
      reader.GetNextFix(time, lat, lon, noFix, pressure, gps);
      if (noFix) break;
      if (times.empty()) {
        constexpr double kRad = 3.14159265358979323846 / 180;
        // The reader gives radians: 48 deg 07.000' is 48.11667 degrees or about 0.83979 rad. The
        // tolerance of 1e-9 rad is less than a centimetre on the ground.
        EXPECT_NEAR(lat, (48 + 7.0 / 60) * kRad, 1e-9);
        EXPECT_NEAR(lon, (11 + 31.0 / 60) * kRad, 1e-9);
        EXPECT_EQ(pressure, 800);
      }
      times.insert(time);
    }
    // Eleven times are expected from twelve fixes, 10:20:30 to 10:20:40.
    EXPECT_EQ(times.size(), static_cast<size_t>(kFixes - 1));  // the last one is only ever held
    // Times are seconds since midnight, here 37230.
    EXPECT_EQ(*times.begin(), 10 * 3600 + 20 * 60 + 30);
  }

  const std::string gpsbabel = FindGpsbabel();
  // The skip stands after the byte comparison and the reader's checks, so these run on a machine
  // without gpsbabel too.
  if (gpsbabel.empty()) GTEST_SKIP() << "gpsbabel is not installed";
  const std::filesystem::path gpx = root_ / "flight.gpx";
  ASSERT_EQ(RunProgram({gpsbabel, "-i", "igc", "-f", Host("6CHG7A01.IGC").string(), "-o", "gpx", "-F", gpx.string()}), 0);
  // gpsbabel makes one track of the pressure altitudes and one of the GPS altitudes.
  const std::string all = qvtest::ReadBytes(gpx);
  // Counts in the first track alone, since both tracks together would give 24 points for the 12
  // fixes.
  const std::string text = all.substr(0, all.find("</trk>"));
  int points = 0;
  for (size_t at = text.find("<trkpt"); at != std::string::npos; at = text.find("<trkpt", at + 1)) ++points;
  EXPECT_EQ(points, kFixes);
  // 7/60 of a degree is 0.11666..., so the comparison stops after five decimals, ahead of the
  // digit where gpsbabel rounds.
  EXPECT_NE(text.find("<trkpt lat=\"48.11666"), std::string::npos) << text.substr(0, 600);
  EXPECT_NE(text.find("lon=\"11.51666"), std::string::npos);
  EXPECT_NE(text.find("2026-06-17T10:20:30"), std::string::npos);
}

// The fake leaves out the block that ends a recording, so the driver cannot know that it has the
// whole file. It must then report a failure, leave the file under the final name as it was and
// remove its .part file.
TEST_F(FlarmDriverTest, ADownloadWithoutItsClosingBlockKeepsTheOldFileAndLeavesNoPart) {
  device_.closeRecording = false;
  device_.Attach(recorder_);
  // The earlier file has contents unlike the flight, so a replaced or emptied target shows up in
  // the comparison.
  qvtest::WriteBytes(Host("6CHG7A01.IGC"), "the earlier download");
  CFLARMInterface driver;
  ASSERT_EQ(Connect(driver), SER_ERR_Ok);
  EXPECT_EQ(driver.DownloadFlight(0, L"\\qv_Data\\6CHG7A01.IGC", 0, nullptr), SER_ERR_NotSupported);
  EXPECT_EQ(qvtest::ReadBytes(Host("6CHG7A01.IGC")), "the earlier download");
  EXPECT_FALSE(std::filesystem::exists(Host("6CHG7A01.IGC.part")));
  // A record the device does not have fails the same way.
  EXPECT_EQ(driver.DownloadFlight(9, L"\\qv_Data\\none.igc", 0, nullptr), SER_ERR_NotSupported);
  EXPECT_FALSE(std::filesystem::exists(Host("none.igc")));
  EXPECT_FALSE(std::filesystem::exists(Host("none.igc.part")));
}

// Each case compares the complete list of sentences, so their order and number count as much as
// their text. Both cases run on one connection.
TEST_F(FlarmDriverTest, TheDeclarationGoesOutAsSettingSentencesCutAndCleaned) {
  device_.Attach(recorder_);
  CFLARMInterface driver;
  ASSERT_EQ(Connect(driver), SER_ERR_Ok);
  // In the first case the cut after 40 characters falls inside the last name and leaves "Hohen".
  // In the second the glider type carries a line end followed by the text of another setting. With
  // the dollar, line end and commas removed it stays one value in one sentence, and the pilot
  // remains Ada.
  const struct {
    const char* name;
    const wchar_t* pilot;
    const wchar_t* compId;
    const wchar_t* gliderType;
    std::vector<std::string> sent;
  } cases[] = {
      {"a pilot of 45 characters keeps 40; an empty competition id stays empty",
       L"Maximilian Alexander Friedrich von Hohenberg", L"", L"ASG 29",
       {"$PFLAC,S,PILOT,Maximilian Alexander Friedrich von Hohen", "$PFLAC,S,GLIDERID,D-KXYZ",
        "$PFLAC,S,GLIDERTYPE,ASG 29", "$PFLAC,S,COMPID,", "$PFLAC,S,COMPCLASS,18m"}},
      {"three characters stay three; separators and line ends are taken out",
       L"Ada", L"X*,Y", L"LS 8$\r\n,PFLAC,S,PILOT,Mallory",
       {"$PFLAC,S,PILOT,Ada", "$PFLAC,S,GLIDERID,D-KXYZ", "$PFLAC,S,GLIDERTYPE,LS 8PFLACSPILOTMallory",
        "$PFLAC,S,COMPID,XY", "$PFLAC,S,COMPCLASS,18m"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CDeclaration declaration;
    declaration.SetPilot(c.pilot);
    declaration.SetGliderId(L"D-KXYZ");
    declaration.SetGliderType(c.gliderType);
    declaration.SetCompId(c.compId);
    declaration.SetCompClass(L"18m");
    // Noted anew for each case, so that the identification and the sentences of the case before
    // are left out.
    const size_t seen = device_.Sentences().size();
    ASSERT_EQ(driver.UploadDeclaration(declaration, nullptr), SER_ERR_Ok);
    EXPECT_EQ(SentencesAfter(seen), c.sent);
  }
}

// The expected texts are the fake's own settings. Downloading replaces the five text fields in the
// database's declaration; the route pointer is noted beforehand to show that the same route object
// is still there.
TEST_F(FlarmDriverTest, TheDeclarationComesBackByItsSettingNames) {
  device_.Attach(recorder_);
  CFLARMInterface driver;
  ASSERT_EQ(Connect(driver), SER_ERR_Ok);
  CFDRDatabase database;
  const RoutePtr route = database.GetDeclaration().GetRoute();
  ASSERT_EQ(driver.DownloadDeclaration(database, nullptr), SER_ERR_Ok);
  const CDeclaration& d = database.GetDeclaration();
  EXPECT_EQ(d.GetPilot(), L"Anna Berg");
  EXPECT_EQ(d.GetGliderId(), L"D-1234");
  EXPECT_EQ(d.GetGliderType(), L"LS 4");
  EXPECT_EQ(d.GetCompId(), L"AB");
  EXPECT_EQ(d.GetCompClass(), L"Standard");
  EXPECT_EQ(d.GetRoute().Get(), route.Get());  // the route stays
}

// Fetching the list is what puts the device into binary mode, where it no longer answers setting
// sentences. The same missing answer is a write error when sending a declaration and a read error
// when fetching one.
TEST_F(FlarmDriverTest, InBinaryModeTheDeclarationGetsNoAnswerAndFails) {
  device_.Attach(recorder_);
  CFLARMInterface driver;
  ASSERT_EQ(Connect(driver), SER_ERR_Ok);
  CFlightDirList list;
  ASSERT_EQ(driver.DownloadFlightList(list, nullptr), SER_ERR_Ok);
  CDeclaration declaration;
  EXPECT_EQ(driver.UploadDeclaration(declaration, nullptr), SER_ERR_Write);
  CFDRDatabase database;
  EXPECT_EQ(driver.DownloadDeclaration(database, nullptr), SER_ERR_Read);
}

// Every byte of the first IGC block's answer is cut, flipped or delayed in turn, one kind of
// fault per test (each waits out the answer limit at every byte). A damaged answer is no
// answer: the download fails, the earlier file stays and no part is left; a delay within the
// answer limit changes nothing.
struct IgcBlockFault {
  FaultKind kind;
  // What DownloadFlight must return at every offset of the sweep for this kind of fault.
  SerErrorCode code;
};

// Test names stay readable in the test list.
void PrintTo(const IgcBlockFault& f, std::ostream* os) { *os << qvtest::FaultName(f.kind); }

class FlarmIgcBlockFaults : public FlarmDriverTest, public ::testing::WithParamInterface<IgcBlockFault> {};

// Each offset gets a new recorder, device and driver, so no fault can carry over into the next
// run. The swept length adds the start byte, eight bytes of header and CRC, two bytes of
// acknowledged sequence and the first block.
TEST_P(FlarmIgcBlockFaults, AtEveryByteTheDownloadEndsAsItShould) {
  const IgcBlockFault row = GetParam();
  // The fixture's recorder makes way, because every run below brings its own.
  recorder_.Stop();
  const Bytes old = "the earlier download";
  const std::vector<flarmtest::Recording> records = device_.records;
  // The answer's length before escaping: the escapes (the device's sequence numbers need
  // them) only add bytes, so every offset below it exists in every run.
  const size_t answerLength = 1 + 8 + 2 + device_.Blocks(FlightIgc()).front().size();
  FaultPlan base;
  base.delayMs = 60;
  // Selects the exchange to be damaged: a request that decodes properly and asks for IGC data.
  // Other requests, such as the one selecting the record, pass undisturbed.
  base.target = [](const Bytes& frame) {
    const flarmtest::Decoded d = flarmtest::Decode(frame);
    return d.ok && d.type == flarm::kMsgGetIgcData;
  };
  const auto results = qvtest::SweepFaults(row.kind, answerLength, base, [&](const FaultPlan& plan, SweepResult& r) {
    qvtest::WriteBytes(Host("f.igc"), old);
    FakeRecorder recorder(1);
    FakeFlarm device;
    device.records = records;
    device.Attach(recorder);
    CFLARMInterface driver;
    // A failed assertion returns from the lambda, so it ends this run and not the whole sweep.
    ASSERT_EQ(Connect(driver), SER_ERR_Ok);
    // Set after connecting, so that the identification cannot meet the fault.
    recorder.SetFault(plan);
    r.code = driver.DownloadFlight(0, L"\\qv_Data\\f.igc", 0, nullptr);
    r.struck = recorder.FaultStruck();
    const Bytes file = qvtest::ReadBytes(Host("f.igc"));
    // A failed download must have left the old bytes and a successful one must have brought the
    // exact flight. A leftover .part file is wrong in either case, so its note is appended to the
    // one before.
    if (r.code != SER_ERR_Ok && file != old) r.note = "target changed";
    if (r.code == SER_ERR_Ok && file != FlightIgc()) r.note = "flight wrong";
    if (std::filesystem::exists(Host("f.igc.part"))) r.note += " partial file left";
    driver.DisconnectDevice();
    recorder.Stop();
  });
  for (const SweepResult& r : results) {
    EXPECT_EQ(r.code, row.code) << qvtest::Describe(results);
    // A run in which the fault never struck would prove nothing, however its download ended.
    EXPECT_TRUE(r.struck) << qvtest::Describe(results);
    EXPECT_TRUE(r.note.empty()) << qvtest::Describe(results);
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, FlarmIgcBlockFaults,
                         ::testing::Values(IgcBlockFault{FaultKind::Cut, SER_ERR_NotSupported},
                                           IgcBlockFault{FaultKind::Flip, SER_ERR_NotSupported},
                                           IgcBlockFault{FaultKind::Delay, SER_ERR_Ok}),
                         [](const ::testing::TestParamInfo<IgcBlockFault>& info) {
                           // GoogleTest builds the test name from this text, so it must be unique
                           // among the rows and made of letters, digits and underscores.
                           return std::string(qvtest::FaultName(info.param.kind));
                         });

}  // namespace
