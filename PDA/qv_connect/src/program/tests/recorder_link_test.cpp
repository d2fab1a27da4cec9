// qv_conn run as a program, scripted, against fake recorders on pseudo-terminal pairs: what a
// pilot does with a recorder, and what the program has kept when it is started again.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <thread>

#include "lx_declared.h"
#include "PDA/qv_connect/src/zan/tests/fake_gp941.h"
#include "PDA/qv_connect/src/zan/tests/fake_zs1.h"
#include "PDA/qv_connect/src/zan/tests/zan_stream.h"
#include "program_fixture.h"

namespace {

using namespace qvprogram;
using qvtest::FakeLX;
using qvtest::FakeRecorder;

// Screen positions of the headless 240 x 320 screen. Each step that leaves work to the monitor
// thread or a recorder is followed by a wait for what the log or the window in front says
// once it is done; the limits only bound a run that went wrong.
constexpr const char* kDeclarationTab = "tap 105 283\nwaitwindow 60000 Callsign\n";
// Read, then the log's line of the read: the read runs on the user-interface thread, so the
// script goes on once it and its message are over.
constexpr const char* kReadDeclaration = "tap 60 228\nwaitlog 60000 DownloadDeclaration...\n";
// File, then Exit.
constexpr const char* kExit = "tap 14 307\nwait 300\ntap 30 286\n";
// The monitor looks for the recorder every other second and logs when it answered.
std::string WaitForRecorder(const std::string& driver) { return "waitlog 60000 connected to " + driver + "\n"; }
// The declaration page's timer enables Transfer once it sees the recorder: the tap waits for that.
constexpr const char* kTransferDeclaration = "waitlog 60000 declaration Transfer and Read enabled\n";
constexpr const char* kTapTransfer = "tap 175 228\n";
constexpr const char* kFlightsTab = "tap 50 283\n";
constexpr const char* kInfoTab = "tap 14 283\n";
// Transfer on the declaration page once the recorder is there, up to the refusal of the route
// the page shows; `picture` keeps the message, which is closed then.
std::string TransferRefused(const std::string& driver, const std::string& picture) {
  return WaitForRecorder(driver) + kDeclarationTab + kTransferDeclaration + kTapTransfer +
         "waitwindow 60000 takes a declared route\nscreenshot " + picture + "\nkey 13\n";
}

class RecorderLinkTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_TRUE(recorder_.Ok());
    std::ofstream(root_ / "device.conf") << "COM1=" << recorder_.DeviceName() << "\n";
  }
  void TearDown() override {
    recorder_.Stop();
    ProgramTest::TearDown();
  }
  // Runs qv_conn with `script`; screenshots named in it go to the scratch folder. With
  // `stopWhen` the program is sent SIGTERM once its log holds that text.
  Outcome RunScript(const std::string& script, const char* stopWhen = nullptr) {
    const fs::path file = root_ / "steps.txt";
    std::ofstream(file) << script;
    return Run("qv_conn", {"--script", file.string(), "--screenshots", root_.string()}, stopWhen);
  }
  std::wstring Log() { return ReadUtf16(root_ / "qv_Prog" / "qv_conn.log"); }
  std::string Keep(const std::string& picture) {
    // A run that stopped early took no picture: its own failure says why.
    if (const char* keep = std::getenv("QV_CONN_KEEP_PICTURES"); keep && fs::exists(root_ / picture))
      fs::copy_file(root_ / picture, fs::path(keep) / picture, fs::copy_options::overwrite_existing);
    return picture;
  }

  FakeRecorder recorder_{1};
};

class LXLinkTest : public RecorderLinkTest {
 protected:
  void SetUp() override {
    RecorderLinkTest::SetUp();
    std::ofstream(root_ / "qv_Prog" / "pSorvane.ini.txt") << "logger_name=Filser\r\n";
    DeclareFivePoints(logger_);
    logger_.Attach(recorder_);
  }
  FakeLX logger_;
};

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Read the declaration twice: the second read is answered from the cache and must not list
// the route again. Exit with Yes: no turnpoint file was loaded, so the turnpoints go to the
// data folder's turnpoint file, and the next start has them.
TEST_F(LXLinkTest, ADeclarationReadTwiceListsItsRouteOnceAndExitWithYesKeepsTheTurnpoints) {
  std::string script = WaitForRecorder("LX20");
  script += kDeclarationTab;
  script += "answer 1\n";
  script += kReadDeclaration;
  script += "answer 1\n";
  script += kReadDeclaration;
  script += "screenshot read_twice.png\nanswer 6\n";
  script += kExit;
  const Outcome first = RunScript(script);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  Keep("read_twice.png");
  EXPECT_NE(Log().find(L"connected to LX20"), std::wstring::npos);
  EXPECT_EQ(Count(first.out, "transferred successful"), 0u) << first.out;  // answered by the script
  const fs::path saved = root_ / "qv_Data" / "turnpoint.txt";
  ASSERT_TRUE(fs::exists(saved)) << "the Yes at exit saved nothing";
  const std::string file = ReadBytes(saved);
  EXPECT_EQ(Count(file, "\n2;"), 1u) << file;
  EXPECT_EQ(Count(file, "\n1;"), 5u) << file;
  EXPECT_NE(ReadUtf16(root_ / "qv_Prog" / "qv_conn.ini.txt").find(L"tp_file_name=\\qv_Data\\turnpoint.txt\r\n"),
            std::wstring::npos);

  recorder_.Stop();
  const Outcome second = RunScript("wait 200\n");
  ASSERT_EQ(second.exitCode, 0) << second.err;
  // The database's own lines reach the program's log.
  EXPECT_NE(Log().find(L"numTp=5 numRte=1"), std::wstring::npos) << "the turnpoints are not there again";
}

// A declaration without a route would reach the recorder as four nameless points at 0 N 0 E:
// it is refused with a message and the recorder is sent nothing.
TEST_F(LXLinkTest, AnEmptyRouteIsRefusedAndTheRecorderIsSentNothing) {
  const Outcome run = RunScript(TransferRefused("LX20", "lx_empty_route.png") + kExit);
  Keep("lx_empty_route.png");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::wstring log = Log();
  EXPECT_NE(log.find(L"declaration refused"), std::wstring::npos) << std::string(log.begin(), log.end());
  EXPECT_EQ(logger_.requests[LX_CMD_WRITE_DECLARATION], 0);
  EXPECT_EQ(logger_.requests[LX_CMD_WRITE_CLASS], 0);
  EXPECT_TRUE(logger_.writtenDeclarations.empty());
}

// The cable comes out while another page is in front and goes back in: the flight list read
// before is gone with the connection, the next visit reads the directory again, and the
// flight downloads.
class LXReconnectTest : public LXLinkTest {
 protected:
  void SetUp() override {
    LXLinkTest::SetUp();
    logger_.directory.push_back(
        FakeLX::Record(3 * 32768 + 20000, 1 * 32768 + 5000, "05.03.07", "10:00:00", "12:30:00", 1234, 1, "Pilot A"));
  }
  // Waits until the program's log holds `text` after `from`; npos once `done` is set first.
  size_t WaitInLog(const std::wstring& text, size_t from, const std::atomic<bool>& done) {
    for (;;) {
      const size_t at = Log().find(text, from);
      if (at != std::wstring::npos || done) return at;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
};

TEST_F(LXReconnectTest, ALostConnectionEmptiesTheFlightListWhicheverPageIsInFront) {
  std::string script = WaitForRecorder("LX20");
  script += kFlightsTab;
  script += "waitlog 60000 flight 1 at\nscreenshot flights_before.png\n";
  script += kInfoTab;
  script += "waitlog 60000 numPages\n";
  // The cable is pulled now and put back once the program has noticed (the thread below).
  script += "waitlog 60000 disconnected from LX20\nwaitlog 60000 connected to LX20\n";
  script += kFlightsTab;
  script += "waitlog 60000 reading flightdirectory...\nwaitlog 60000 flight 1 at\n";
  script += "tap 40 33\ntap 170 207\nwaitwindow 60000 was saved in\nscreenshot flights_after.png\nkey 13\n";
  script += kExit;
  std::atomic<bool> done{false};
  std::thread cable([&] {
    size_t at = WaitInLog(L"flight 1 at", 0, done);
    if (at != std::wstring::npos) at = WaitInLog(L"numPages", at, done);
    if (at == std::wstring::npos) return;
    logger_.silent = true;
    WaitInLog(L"disconnected from LX20", at, done);
    logger_.silent = false;
  });
  const Outcome run = RunScript(script);
  done = true;
  cable.join();
  Keep("flights_before.png");
  Keep("flights_after.png");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::wstring log = Log();
  EXPECT_EQ(log.find(L"An unknown error occured"), std::wstring::npos);
  size_t flights = 0;
  for (const auto& entry : fs::directory_iterator(root_ / "qv_Data"))
    if (entry.path().extension() == ".fil") ++flights;
  EXPECT_EQ(flights, 1u) << std::string(log.begin(), log.end());
}

// The options as a pilot uses them, with no recorder attached.
class OptionsProgramTest : public ProgramTest {
 protected:
  Outcome RunScript(const std::string& script) {
    const fs::path file = root_ / "steps.txt";
    std::ofstream(file) << script;
    return Run("qv_conn", {"--script", file.string()});
  }
  std::wstring Settings() { return ReadUtf16(root_ / "qv_Prog" / "qv_conn.ini.txt"); }
  std::wstring Log() { return ReadUtf16(root_ / "qv_Prog" / "qv_conn.log"); }
};

constexpr const char* kOpenOptions = "tap 14 307\nwait 200\ntap 30 265\nwait 300\n";
constexpr const char* kOptionsOk = "tap 12 307\nwait 300\n";

// A SeeYou file chosen with its type row loads, and the next start reads it with the same
// reader: the reader's name is stored beside the file's.
TEST_F(OptionsProgramTest, ASeeYouFileChosenInTheOptionsIsThereAtTheNextStart) {
  std::ofstream(root_ / "qv_Data" / "alps.cup")
      << "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\n"
         "\"Alpha\",\"ALP\",DE,4830.000N,00930.000E,500m,1,,,,\n"
         "\"Bravo\",\"BRV\",DE,4831.000N,00931.000E,600m,1,,,,\n";
  std::string script = kOpenOptions;
  script += "tap 211 127\nwait 300\n";  // the turnpoint file's "..."
  script += "tap 66 49\nwait 300\n";    // \qv_Data in the folder tree
  script += "tap 120 282\nwait 300\ntap 60 265\nwait 300\n";  // type row "SeeYou (*.cup)"
  script += "tap 40 132\nwait 300\ntap 12 307\nwait 300\n";   // alps.cup, OK
  script += kOptionsOk;
  const Outcome first = RunScript(script + kExit);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_NE(Settings().find(L"tp_filter=SeeYou\r\n"), std::wstring::npos);
  EXPECT_NE(Settings().find(L"tp_file_name=\\qv_Data\\alps.cup\r\n"), std::wstring::npos) << Log();

  ASSERT_EQ(RunScript("wait 200\n").exitCode, 0);
  EXPECT_NE(Log().find(L"load tp and rte: \\qv_Data\\alps.cup with driver SeeYou"), std::wstring::npos) << Log();
  EXPECT_NE(Log().find(L"numTp=2"), std::wstring::npos) << "the file's turnpoints are not there";
}

// Only the speed is changed: the stored port is the one the driver connects on, not "auto".
TEST_F(OptionsProgramTest, ChangingTheBaudRateStoresTheDriversPortAndTheChosenSpeed) {
  std::ofstream(root_ / "qv_Prog" / "pSorvane.ini.txt") << "logger_name=Filser\r\n";
  std::string script = kOpenOptions;
  script += "tap 90 283\nwait 300\n";                     // the "Logger" page
  script += "tap 160 57\nwait 300\ntap 120 119\nwait 300\n";  // Baudrate: 38400
  script += kOptionsOk;
  const Outcome run = RunScript(script + kExit);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(Settings().find(L"LXbaud=8\r\n"), std::wstring::npos) << Settings();
  EXPECT_NE(Settings().find(L"LXport=1\r\n"), std::wstring::npos) << Settings();
}

// The turnpoint file loaded at start has lines its reader rejects: the program's log names them.
TEST_F(OptionsProgramTest, TheLogNamesTheBadLinesOfTheTurnpointFile) {
  std::ofstream(root_ / "qv_Data" / "turnpoint.txt") << "1;00001;Alpha;4830000N;00930000E;500;W;;\n"
                                                        "2;00009;Lost;1.0;00001;00077\n"
                                                        "this is no turnpoint line\n";
  ASSERT_EQ(RunScript("wait 200\n").exitCode, 0);
  const std::wstring log = Log();
  EXPECT_NE(log.find(L"syntax error: this is no turnpoint line"), std::wstring::npos) << log;
  EXPECT_NE(log.find(L"*** Error *** - "), std::wstring::npos);
  EXPECT_NE(log.find(L"loading tp and rte: \\qv_Data\\turnpoint.txt"), std::wstring::npos);
}

// A GP941 flight is read as raw bytes and converted: the message names the IGC file the pilot
// gets, not the raw file.
class Gp941LinkTest : public RecorderLinkTest {
 protected:
  void SetUp() override {
    RecorderLinkTest::SetUp();
    const std::u16string settings = u"\r\n[common]\r\nFDR=GP940/941\r\n";
    std::ofstream out(root_ / "qv_Prog" / "qv_conn.ini.txt", std::ios::binary);
    out << "\xFF\xFE";
    for (char16_t c : settings) out << static_cast<char>(c & 0xFF) << static_cast<char>(c >> 8);
    out.close();
    zantest::ZanStream z;
    z.Header("GP941", "2.03").Date(17, 12, 26, 14, 0, 0).StartPressure(400);
    z.Pilot("X7Q", "ANNA TESTER", "DISCUS", "STANDARD", "D-1234", "AT")
        .Position(zantest::Units(47.5), zantest::Units(8.25));
    for (int i = 0; i < 20; ++i) z.Fix(i % 20 - 10, 0, i % 7 - 3, i % 11 - 5);
    const std::vector<uint8_t> flight = z.End().bytes;
    device_.SetPilot("ANNA TESTER", "D-1234");
    const uint32_t end = device_.PutFlight(0x40000, flight);
    device_.AddEntry(0, {6, 17, 12, 26, 14, 0, 0, 10, 70, 0x40000, end});
    recorder_.Start(zantest::FakeGp941::Framer, [this](const qvtest::Bytes& f) { return device_.Answer(f); });
  }
  zantest::FakeGp941 device_;
};

TEST_F(Gp941LinkTest, TheDownloadMessageNamesTheIgcFile) {
  std::string script = WaitForRecorder("GP940/941");
  // The flight page reads the flight book when it comes up, then the entries.
  script += "tap 50 283\nwaitlog 60000 read flight book - finished\nscreenshot flights.png\n";
  script += "tap 40 33\nanswer 1\ntap 170 207\nwaitlog 60000 was saved in\nscreenshot downloaded.png\n";
  script += kExit;
  const Outcome run = RunScript(script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Keep("flights.png");
  Keep("downloaded.png");
  std::vector<std::string> igc;
  for (const auto& entry : fs::directory_iterator(root_ / "qv_Data"))
    if (entry.path().extension() == ".igc") igc.push_back(entry.path().filename().string());
  ASSERT_EQ(igc.size(), 1u) << Log().size();
  ASSERT_EQ(igc[0].size(), 12u) << igc[0];
  const std::wstring named = L"The flightlog " + std::wstring(igc[0].begin(), igc[0].end()) + L" was saved in \\qv_data\\.";
  const std::wstring log = Log();
  EXPECT_NE(log.find(named), std::wstring::npos) << std::string(log.begin(), log.end());
  EXPECT_EQ(log.find(L".ZAN was saved"), std::wstring::npos);
}

// A declaration without points would leave the recorder waiting for its point count: it is
// refused with a message, nothing is sent, and the recorder still answers the next request.
TEST_F(Gp941LinkTest, AnEmptyRouteIsRefusedAndTheRecorderStillAnswers) {
  const qvtest::Bytes before = device_.declaration;
  std::string script = TransferRefused("GP940/941", "gp941_empty_route.png");
  script += kFlightsTab;
  script += "waitlog 60000 read flight book - finished\n";
  script += kExit;
  const Outcome run = RunScript(script);
  Keep("gp941_empty_route.png");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const auto& e : recorder_.Exchanges()) {
    EXPECT_NE(static_cast<uint8_t>(e.frame[0]), 16) << "the pilot record was sent";
    EXPECT_NE(static_cast<uint8_t>(e.frame[0]), 18) << "the declaration was sent";
  }
  EXPECT_EQ(device_.declaration, before);
}

// The recorder goes quiet as the declaration is sent. Nothing it answers confirms the
// declaration, so the transfer fails with a message instead of reporting success.
TEST_F(Gp941LinkTest, ADeclarationToARecorderThatWentQuietIsNotReportedSent) {
  for (int i = 0; i < 2; ++i) {  // a declared route of two points, read first
    qvtest::Bytes p(24, '\0');
    p[0] = 2;
    p.replace(4, 12, i == 0 ? "HOME        " : "LAKE        ");
    p.replace(16, 8, std::string("\x2F\x1E\x00\x00\x08\x0F\x00\x00", 8));
    device_.declaration.replace(24 + 24 * static_cast<size_t>(i), 24, p);
  }
  device_.quietFrom = 16;
  std::string script = WaitForRecorder("GP940/941");
  script += kDeclarationTab;
  script += kTransferDeclaration;
  script += kReadDeclaration;
  script += "waitwindow 60000 successful to the PDA\nkey 13\n";
  script += kTapTransfer;
  script += "waitwindow 60000 no device was found\nscreenshot gp941_quiet.png\nkey 13\n";
  // The declared route read is new to the database: Yes to saving it at exit.
  script += std::string(kExit) + "waitwindow 60000 Save changes?\nkey 13\n";
  const Outcome run = RunScript(script);
  Keep("gp941_quiet.png");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::wstring log = Log();
  EXPECT_NE(log.find(L"upload declaration, not confirmed"), std::wstring::npos) << std::string(log.begin(), log.end());
  EXPECT_EQ(log.find(L"upload declaration, finish"), std::wstring::npos);
}

// The pilot's IGC file of a flight is already in the flight folder: the download asks before
// writing over it, and No keeps it and stores nothing.
TEST_F(Gp941LinkTest, AnExistingIgcFileIsKeptWhenThePilotSaysNo) {
  const fs::path pilots = root_ / "qv_Data" / "6CHZX7Q1.igc";
  std::ofstream(pilots) << "the pilot's own file\n";
  std::string script = WaitForRecorder("GP940/941");
  script += kFlightsTab;
  script += "waitlog 60000 read flight book - finished\n";
  script += "tap 40 33\ntap 170 207\nwaitwindow 60000 does exist. Overwrite?\nscreenshot overwrite.png\n";
  script += "tap 160 185\nwaitwindow 60000 cancelled by the user\nscreenshot overwrite_no.png\nkey 13\n";
  script += kExit;
  const Outcome run = RunScript(script);
  Keep("overwrite.png");
  Keep("overwrite_no.png");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadBytes(pilots), "the pilot's own file\n");
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(root_ / "qv_Data")) files.push_back(entry.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"6CHZX7Q1.igc"});
  const std::wstring log = Log();
  EXPECT_NE(log.find(L"already at system: \\qv_data\\6CHZX7Q1.igc"), std::wstring::npos)
      << std::string(log.begin(), log.end());
  EXPECT_EQ(log.find(L"was saved in"), std::wstring::npos);
}

// A ZS1 whose airspace sectors already hold an airspace set; the airspace page sends the
// file named in the settings.
class Zs1LinkTest : public RecorderLinkTest {
 protected:
  void SetUp() override {
    RecorderLinkTest::SetUp();
    const std::u16string settings = u"\r\n[common]\r\nFDR=ZS1\r\nairspace_file_name=\\qv_Data\\airspace.txt\r\n";
    std::ofstream out(root_ / "qv_Prog" / "qv_conn.ini.txt", std::ios::binary);
    out << "\xFF\xFE";
    for (char16_t c : settings) out << static_cast<char>(c & 0xFF) << static_cast<char>(c >> 8);
    out.close();
    for (int sector : {9, 10}) std::fill_n(device_.Sector(sector).begin(), 64, uint8_t(0x42));
    recorder_.Start(zs1test::FakeZs1::Framer, [this](const qvtest::Bytes& f) { return device_.Answer(f); });
  }
  // Opens the airspace page once the recorder is there and taps Transfer.
  static std::string TapTransfer(const std::string& picture) {
    std::string script = WaitForRecorder("ZS1");
    script += "tap 95 283\nwaitwindow 60000 Airspace file:\nscreenshot " + picture + "_page.png\n";
    return script + "tap 172 145\n";
  }
  zs1test::FakeZs1 device_;
};

// A file with no airspace in it is refused with a message, and the recorder's airspace is
// not touched.
TEST_F(Zs1LinkTest, AJunkAirspaceFileIsRefusedAndTheRecordersAirspaceKept) {
  std::ofstream(root_ / "qv_Data" / "airspace.txt") << "<html><body>Not found</body></html>\n";
  // The file is read at once, without a word to the recorder: the message is up once the
  // log has the refusal.
  const Outcome run =
      RunScript(TapTransfer("junk") + "waitlog 60000 Could not load file\nscreenshot junk.png\nkey 13\n" + kExit);
  Keep("junk_page.png");
  Keep("junk.png");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::wstring log = Log();
  EXPECT_NE(log.find(L"connected to ZS1"), std::wstring::npos) << std::string(log.begin(), log.end());
  EXPECT_NE(log.find(L"Could not load file \\qv_Data\\airspace.txt"), std::wstring::npos)
      << std::string(log.begin(), log.end());
  EXPECT_TRUE(device_.cleared.empty());
  for (int sector : {9, 10}) EXPECT_EQ(device_.Sector(sector)[0], 0x42) << sector;
}

// The box the recorder gets holds the whole outline: a clockwise half circle from west to
// east reaches 6.6' north of its centre.
TEST_F(Zs1LinkTest, TheRecordersBoxHoldsTheWholeArc) {
  std::ofstream(root_ / "qv_Data" / "airspace.txt")
      << "AC C\nAN HALF MOON\nAL GND\nAH FL100\nV X=48:30:00 N 009:00:00 E\nV D=+\nDA 6.6,270,90\n";
  // The program is stopped once the driver has answered, however long the transfer takes.
  const Outcome run = RunScript(TapTransfer("arc") + "wait 600000\n", "UploadAirspace - EXIT rv=");
  Keep("arc_page.png");
  ASSERT_EQ(run.exitCode, 128 + SIGTERM) << run.err;
  EXPECT_NE(Log().find(L"UploadAirspace - EXIT rv=0"), std::wstring::npos);
  ASSERT_EQ(device_.checked, (std::vector<int>{9, 10})) << "the airspace was not written";
  const auto back = zs1test::DecodeAirspaceSectors(device_.Sector(9), device_.Sector(10), device_.serial);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].name, "HALFMOON   C");
  EXPECT_GE(back[0].north, 48 * 60 + 37);  // 48 deg 36.6', in whole minutes rounded outward
  for (const zs1test::Zs1Point& p : back[0].Outline()) EXPECT_LE(p.lat, back[0].north * 60);
}

// A coordinate out of range is refused with a log line: the rest of the airspace goes to the
// recorder, and neither its outline nor its box reaches beyond the points that were read.
TEST_F(Zs1LinkTest, ACoordinateOutOfRangeIsRefusedAndTheRestOfTheAirspaceSent) {
  std::ofstream(root_ / "qv_Data" / "airspace.txt")
      << "AC R\nAN BAD POINT\nAL GND\nAH FL100\nDP 48:00:00 N 009:00:00 E\nDP 48:10:00 N 009:00:00 E\n"
         "DP 99:99:99 N 999:00:00 E\nDP 48:10:00 N 009:10:00 E\n";
  const Outcome run = RunScript(TapTransfer("range") + "wait 600000\n", "UploadAirspace - EXIT rv=");
  Keep("range_page.png");
  ASSERT_EQ(run.exitCode, 128 + SIGTERM) << run.err;
  const std::wstring log = Log();
  EXPECT_NE(log.find(L"coordinate out of range: 99:99:99 N 999:00:00 E"), std::wstring::npos)
      << std::string(log.begin(), log.end());
  EXPECT_NE(log.find(L"UploadAirspace - EXIT rv=0"), std::wstring::npos);
  const auto back = zs1test::DecodeAirspaceSectors(device_.Sector(9), device_.Sector(10), device_.serial);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].north, 48 * 60 + 10);
  EXPECT_EQ(back[0].south, 48 * 60);
  EXPECT_EQ(back[0].east, 9 * 60 + 10);
  EXPECT_EQ(back[0].west, 9 * 60);
  const std::vector<zs1test::Zs1Point> outline = back[0].Outline();
  EXPECT_EQ(std::count_if(outline.begin(), outline.end(),
                          [](const zs1test::Zs1Point& p) {
                            return p.lat < 48 * 3600 || p.lat > (48 * 60 + 10) * 60 || p.lon < 9 * 3600 ||
                                   p.lon > (9 * 60 + 10) * 60;
                          }),
            0)
      << "of " << outline.size() << " points outside the three that were read";
}

// Metres east and north of `centre`, in the flat frame the recorder's outline is built in.
std::pair<double, double> FlatMetres(const zs1test::Zs1Point& p, const zs1test::Zs1Point& centre) {
  const double cosLat = std::cos(centre.lat / 3600.0 * M_PI / 180);
  return {(p.lon - centre.lon) / 3600.0 * 111120 * cosLat, (p.lat - centre.lat) / 3600.0 * 111120};
}

// Circles of 10 and 100 km and an arc of 30 km reach the recorder drawn through evenly spaced
// points: the closing chord of a circle is as long as the others and no chord is longer than
// 20 km or further inside the curve than about 200 m.
TEST_F(Zs1LinkTest, CirclesAndArcsReachTheRecorderThroughEvenlySpacedPoints) {
  std::ofstream(root_ / "qv_Data" / "airspace.txt")
      << "AC D\nAN TEN\nAL GND\nAH FL100\nV X=48:30:00 N 009:00:00 E\nDC 5.3995680\n"
         "AC D\nAN HUNDRED\nAL GND\nAH FL100\nV X=47:00:00 N 010:00:00 E\nDC 53.995680\n"
         "AC R\nAN QUARTER\nAL GND\nAH FL100\nV X=48:00:00 N 008:00:00 E\nV D=+\nDA 16.198704,0,90\n";
  const Outcome run = RunScript(TapTransfer("curves") + "wait 600000\n", "UploadAirspace - EXIT rv=");
  Keep("curves_page.png");
  ASSERT_EQ(run.exitCode, 128 + SIGTERM) << run.err;
  EXPECT_NE(Log().find(L"UploadAirspace - EXIT rv=0"), std::wstring::npos);
  const auto back = zs1test::DecodeAirspaceSectors(device_.Sector(9), device_.Sector(10), device_.serial);
  ASSERT_EQ(back.size(), 3u);
  int curves = 0;
  for (const zs1test::Zs1Airspace& a : back) {
    zs1test::Zs1Point last;
    for (const zs1test::Zs1Part& part : a.parts) {
      if (part.kind == zs1test::Zs1Part::Point) {
        last = part.at;
        continue;
      }
      ++curves;
      std::vector<zs1test::Zs1Point> points;
      if (part.kind == zs1test::Zs1Part::Arc) points.push_back(last);  // an arc starts where the outline stands
      points.insert(points.end(), part.drawn.begin(), part.drawn.end());
      ASSERT_GE(points.size(), 3u) << a.name;
      const double radius = std::abs(part.radius) * 1852 / 60.0;
      std::vector<double> chords;
      for (size_t i = 1; i < points.size(); ++i) {
        const auto [px, py] = FlatMetres(points[i - 1], part.at);
        const auto [qx, qy] = FlatMetres(points[i], part.at);
        chords.push_back(std::hypot(qx - px, qy - py));
        EXPECT_LE(chords.back(), 20000 + 40) << a.name << " chord " << i;
        EXPECT_LE(radius - std::hypot((px + qx) / 2, (py + qy) / 2), 200 + 60) << a.name << " chord " << i;
      }
      const auto [shortest, longest] = std::minmax_element(chords.begin(), chords.end());
      EXPECT_LE(*longest - *shortest, 60 + 0.005 * *longest)
          << a.name << ": chords from " << *shortest << " to " << *longest << " m";
      last = points.back();
    }
  }
  EXPECT_EQ(curves, 3);
}

}  // namespace
