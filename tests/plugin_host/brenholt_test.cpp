// The Brenholt serial driver loaded by the host and run against the fake LX logger on a
// pseudo-terminal pair: identity, the DA4 database up and down, the LO4 flight memory to IGC
// files and a flight list, and the flight declaration both ways.
#include <algorithm>
#include <regex>
#include <utility>

#include "Desktop/src/tools/DebugLog.h"
#include "PDA/qv_connect/src/common/driver_progress.h"
#include "PDA/qv_connect/src/common/testing/null_progress.h"
#include "Sorvane/src/FileIO/LXFileImage.h"
#include "Sorvane/src/FileIO/drivers/Brenholt/SioContract.h"
#include "tests/plugin_host/fake_desktop_lx.h"
#include "tests/plugin_host/host_fixture.h"
#include "ui/version_info.h"

namespace {

using qvtest::FakeDesktopLX;
using qvtest::FakeRecorder;

// The recorder is bound to this port and Connect asks for it. It differs from the driver's default
// port 1, so a driver that ignored the parameters would find no line.
constexpr int kPort = 7;

// A progress object that records what the driver asks of it; it can cancel.
class TestProgress : public qvtest::NullProgress {
 public:
  void Show() override { ++shows; }
  int SetRange(int, int high) override {
    this->high = high;
    return 1;
  }
  // The high end comes first here, while SetRange takes it second. Swapping the two would hand the
  // driver an empty range.
  void GetRange(int& h, int& l) override { h = high, l = 0; }
  int GetPos() override { return pos; }
  int SetPos(int p) override { return std::exchange(pos, p); }
  void SetText(LPCTSTR t) override { text = t; }
  // One place is kept for the terminator, so capacity must be at least 1. With capacity 5 the text
  // "kept" fits whole: four characters are copied and the zero goes to index 4.
  int GetText(LPTSTR buffer, int capacity) override {
    const size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
    std::wmemcpy(buffer, text.c_str(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
  }
  int StepIt() override { return pos++; }
  // A cancelAt of -1 turns cancelling off. Otherwise the answer turns true once the position the
  // driver itself reports reaches it, so a test picks the moment by progress and not by time.
  bool IsCancelled() override { return cancelAt >= 0 && pos >= cancelAt; }

  int shows = 0, high = 0, pos = 0, cancelAt = -1;
  std::wstring text = L"kept";
};

// Loads the plug-in and looks up its exports by name. The constructor reports nothing itself: the
// user checks module.Ok() before calling through the pointers, and they are good just as long as
// the module member lives.
struct SerialDriver {
  SerialDriver() : module(PluginPath("Brenholt.drs")) {
    DriverVersion = module.Bind<SIO_DriverVersion_t>("SIO_DriverVersion");
    ConnectDevice = module.Bind<SIO_ConnectDevice_t>("SIO_ConnectDevice");
    DisconnectDevice = module.Bind<SIO_DisconnectDevice_t>("SIO_DisconnectDevice");
    KeepAlive = module.Bind<SIO_KeepAlive_t>("SIO_KeepAlive");
    GetDeviceInfo = module.Bind<SIO_GetDeviceInfo_t>("SIO_GetDeviceInfo");
    GetParameterRanges = module.Bind<SIO_GetParameterRanges_t>("SIO_GetParameterRanges");
    UploadData = module.Bind<SIO_UploadData_t>("SIO_UploadData");
    DownloadData = module.Bind<SIO_DownloadData_t>("SIO_DownloadData");
    DownloadFlightList = module.Bind<SIO_DownloadFlightList_t>("SIO_DownloadFlightList");
    DownloadFlight = module.Bind<SIO_DownloadFlight_t>("SIO_DownloadFlight");
    UploadDeclaration = module.Bind<SIO_UploadDeclaration_t>("SIO_UploadDeclaration");
    DownloadDeclaration = module.Bind<SIO_DownloadDeclaration_t>("SIO_DownloadDeclaration");
  }
  PluginModule module;
  SIO_DriverVersion_t DriverVersion;
  SIO_ConnectDevice_t ConnectDevice;
  SIO_DisconnectDevice_t DisconnectDevice;
  SIO_KeepAlive_t KeepAlive;
  SIO_GetDeviceInfo_t GetDeviceInfo;
  SIO_GetParameterRanges_t GetParameterRanges;
  SIO_UploadData_t UploadData;
  SIO_DownloadData_t DownloadData;
  SIO_DownloadFlightList_t DownloadFlightList;
  SIO_DownloadFlight_t DownloadFlight;
  SIO_UploadDeclaration_t UploadDeclaration;
  SIO_DownloadDeclaration_t DownloadDeclaration;
};

class Brenholt : public DesktopFixture {
 protected:
  // The order matters: the base fixture comes first because c_ is used right after it, the
  // settings file is written before the driver is loaded, and the fake logger is listening on the
  // port before any test can connect.
  void SetUp() override {
    DesktopFixture::SetUp();
    fs::create_directories(c_ / "Down");
    std::ofstream(c_ / "Apps" / "Sorvane" / "host.ini") << "[settings]\nlog_path=C:\\Temp\\\n";
    ASSERT_TRUE(recorder_.Ok());
    recorder_.BindPort(kPort);
    logger_.Attach(recorder_);
    driver_ = std::make_unique<SerialDriver>();
    ASSERT_TRUE(driver_->module.Ok()) << driver_->module.Error();
  }
  void TearDown() override {
    // The driver goes first, while the port it may still hold has a recorder behind it. The base
    // fixture goes last, since it was set up first.
    driver_.reset();
    recorder_.Stop();
    DesktopFixture::TearDown();
  }
  // Returns the driver's own answer, 0 for a connection, so that tests can also expect a refusal.
  // The folder given here is where the flight list and the IGC files are later found.
  int Connect() {
    CSioConnectParams params;
    params.port = kPort;
    params.baudCode = 4;
    params.timeoutSeconds = 3;
    std::strcpy(params.downloadFolder, "C:\\Down\\");
    return driver_->ConnectDevice(&params, &progress_);
  }

  FakeRecorder recorder_{kPort};
  FakeDesktopLX logger_;
  std::unique_ptr<SerialDriver> driver_;
  TestProgress progress_;
};

TEST_F(Brenholt, AnswersWithoutADevice) {
  SerialDriver& d = *driver_;
  CSioVersionInfo info;
  // The record is filled with a pattern first, so the zero found in its padding below must come
  // from the driver and not from fresh memory. The parameter ranges get the same treatment with
  // another pattern.
  std::memset(&info, 0x5A, sizeof info);
  EXPECT_EQ(d.DriverVersion(&info), 0);
  EXPECT_STREQ(info.version, "Version 2.17");
  EXPECT_STREQ(info.device, "TR8800 (LO4, DA4) SW < 6.0");
  EXPECT_STREQ(info.maker, "Brenholt");
  EXPECT_EQ(info.capabilities, 15);
  EXPECT_EQ(info.baudMask, 79);
  EXPECT_EQ(info.maxTurnpoints, 600);
  EXPECT_EQ(info.pad130[0], 0);
  EXPECT_EQ(std::vector<uint8_t>(info.flags, info.flags + 4), (std::vector<uint8_t>{1, 1, 1, 0}));

  unsigned char ranges[kSioParameterRangesSize];
  std::memset(ranges, 0x33, sizeof ranges);
  EXPECT_EQ(d.GetParameterRanges(ranges), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(ranges), sizeof ranges), std::string(sizeof ranges, '\0'));

  for (const char* name : {"SIO_ValidateFlight", "SIO_SetDeviceParameter", "SIO_GetDeviceParameter",
                           "SIO_CustomizeDevice"})
    EXPECT_EQ(d.module.Bind<SIO_NotOffered_t>(name)(), 13) << name;
  EXPECT_EQ(d.module.Bind<SIO_NotOffered_t>("SIO_TestDevice")(), 1);

  // No flight list has been fetched yet, so even index 0 names no flight. The refusal must leave
  // the caller's buffer as it was.
  char path[64] = "unchanged";
  EXPECT_EQ(d.DownloadFlight(0, path, sizeof path), 12);
  EXPECT_STREQ(path, "unchanged");
  EXPECT_EQ(d.KeepAlive(42, 4), 0);  // no such port
  CSioDeviceInfo device;
  EXPECT_EQ(d.GetDeviceInfo(&device), 2);  // before a connect: the default port 1, which has no line
  EXPECT_NE(ReadAll(c_ / "Temp" / "lx_com5000.log").find("starting lx serial driver --- (Version 2.17)"),
            std::string::npos);
}

TEST_F(Brenholt, ConnectsAndReportsTheIdentity) {
  ASSERT_EQ(Connect(), 0);
  EXPECT_EQ(progress_.text, L"kept");  // the text shown before the connect is back
  CSioDeviceInfo device;
  ASSERT_EQ(driver_->GetDeviceInfo(&device), 0);
  EXPECT_STREQ(device.serial, "1234");
  EXPECT_STREQ(device.firmware, "LX20 5.2");
  EXPECT_EQ(driver_->KeepAlive(kPort, 4), 1);  // present and known
  EXPECT_EQ(driver_->DisconnectDevice(), 0);
  // KeepAlive is given the port and works after the disconnect too. Silence gives 0, and the first
  // answer afterwards is 2 and not 1, because the identity had to be read again.
  logger_.lx.silent = true;
  EXPECT_EQ(driver_->KeepAlive(kPort, 4), 0);
  logger_.lx.silent = false;
  EXPECT_EQ(driver_->KeepAlive(kPort, 4), 2);  // identified anew
}

TEST_F(Brenholt, PortAndDriverLinesGoToTheDriversLogNamingTheirSource) {
  // Both logs are open in one process at the same time. The test shows that the lines of the
  // driver's port code reach the driver's log and do not leak into this one.
  OpenDebugLog("C:\\Temp\\host.log", kLogDebug);  // the host's own log
  ASSERT_EQ(Connect(), 0);
  EXPECT_EQ(driver_->DisconnectDevice(), 0);
  CloseDebugLog();
  const std::string driverLog = ReadAll(c_ / "Temp" / "lx_com5000.log");
  for (const char* line : {R"(Info - BrenholtExports\.cpp \([0-9]+\) - starting lx serial driver)",
                           R"(Info - SerFile\.cpp \([0-9]+\) - CSerFile::Open port \\\\\.\\COM7)",
                           R"(Info - LXSerInterface\.cpp \([0-9]+\) - sending [0-9]+ SYN chars)"})
    EXPECT_TRUE(std::regex_search(driverLog, std::regex(line))) << line << "\n" << driverLog;
  // The number in brackets is the source line, so a zero there would mean a message that lost its
  // place of origin.
  EXPECT_EQ(driverLog.find(" (0) - "), std::string::npos) << driverLog;
  // The host's log has to exist before the next check means anything: finding no CSerFile in a log
  // that was not written would prove nothing.
  ASSERT_TRUE(fs::exists(c_ / "Temp" / "host.log"));
  EXPECT_EQ(ReadAll(c_ / "Temp" / "host.log").find("CSerFile"), std::string::npos);
}

CTpObject Point(const std::string& code, float lat, float lon) {
  CTpObject tp;
  tp.name = tp.code = code;
  tp.latitude = lat;
  tp.longitude = lon;
  tp.elevation = 500;
  return tp;
}

TEST_F(Brenholt, DatabaseGoesUpAndComesBack) {
  ASSERT_EQ(Connect(), 0);
  CTpRteSet set;
  // 700 turnpoints and 150 routes go past the limits of 600 and 100. Each turnpoint has its own
  // longitude, so the one in the last slot can be told from its neighbours when it comes back.
  for (int i = 0; i < 700; ++i) set.turnpoints.push_back(new CTpObject(Point(std::string("P").append(std::to_string(i)), 47, 8 + i * 0.001f)));
  for (int r = 0; r < 150; ++r) {
    auto* route = new CRteObject;
    route->name = std::string("R").append(std::to_string(r));
    route->InsertPoint(0, kRoleStart, -1);
    route->points.back()->code = "P1";
    route->InsertPoint(0, kRoleFinishPoint, -1);
    route->points.back()->code = "P2";
    set.routes.push_back(route);
  }
  ASSERT_EQ(driver_->UploadData(&set, &progress_), 0);
  const auto written = logger_.WrittenDatabases();
  ASSERT_EQ(written.size(), 1u);
  // The transfer is 600 turnpoints of 31 bytes and then 100 routes of 32 bytes: 18600 + 3200 =
  // 21800. The last turnpoint therefore starts at 18569 and the last route at 21768, and a 1 in
  // the first byte marks the slot as used.
  ASSERT_EQ(written[0].size(), 21800u);
  // The first 600 turnpoints and the first 100 routes fill every slot.
  EXPECT_EQ(written[0][599 * 31], 1);
  EXPECT_EQ(written[0][18600 + 99 * 32], 1);

  // The fake keeps written databases apart from the one it sends, so the upload has to be put in
  // place by hand before it can be read back.
  logger_.database = written[0];
  CTpRteSet* back = nullptr;
  ASSERT_EQ(driver_->DownloadData(&back, &progress_), 0);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->turnpoints.size(), 600u);
  ASSERT_EQ(back->routes.size(), 100u);
  EXPECT_EQ(back->turnpoints[599]->code, LXStoredName("P599"));
  EXPECT_FLOAT_EQ(back->turnpoints[599]->longitude, 8 + 599 * 0.001f);
  EXPECT_EQ(back->routes[99]->name, "99");  // route names are not part of the transfer
  // The progress range is that of the DA4 file image, 25500, although just 21800 bytes travel over
  // the line.
  EXPECT_EQ(progress_.high, 25500);
}

TEST_F(Brenholt, ADamagedDatabaseIsShownAndAnswered12) {
  ASSERT_EQ(Connect(), 0);
  // Slot 5 begins at byte 155, and its first byte is the kind. The rest of the fake's database is
  // zero, so five empty slots are passed before the reading fails.
  logger_.database[5 * 31] = 9;  // slot 5: no such kind
  CTpRteSet* back = nullptr;
  EXPECT_EQ(driver_->DownloadData(&back, &progress_), 12);
  // The set is handed over even though the call failed, so the host must go by the answer and not
  // by the pointer.
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->turnpoints.size(), 0u);  // the empty slots before it
  ASSERT_EQ(ShownTexts().size(), 1u);
  EXPECT_NE(ShownTexts()[0].find(L"converting waypoints from logger"), std::wstring::npos);
}

TEST_F(Brenholt, FlightMemoryBecomesIgcFilesAndAListKeepingEarlierFiles) {
  platform::ui::VersionResource hostVersion;
  // The last group of this version, 0931, is the build number looked for in the IGC files below.
  // It is registered before the download, because the driver writes it into each file.
  hostVersion.strings = {{L"FileVersion", L"5.2.0.0931"}};
  platform::ui::RegisterVersionResource(hostVersion);
  Lo4Builder lo4;
  const int fixes[] = {20, 35, 8};
  const float lats[] = {47.25f, 46.5f, 45.125f};
  lo4.Flight("09.05.21", fixes[0], lats[0], 8.5f);
  lo4.Flight("10.05.21", fixes[1], lats[1], 7.25f);
  lo4.Flight("11.05.21", fixes[2], lats[2], 6.0f);
  logger_.memory = lo4.Bytes();
  // This file takes number 1, so the three new flights get the numbers 2 to 4. Flight index 0
  // therefore belongs to lo4_2.igc, and index 3 is already past the end.
  WriteAll(c_ / "Down" / "lo4_1.igc", "an earlier download\n");
  ASSERT_EQ(Connect(), 0);

  char list[64] = "";
  ASSERT_EQ(driver_->DownloadFlightList(list, sizeof list, &progress_), 0);
  EXPECT_STREQ(list, "C:\\Down\\dir.fd");
  EXPECT_EQ(ReadAll(c_ / "Down" / "lo4_1.igc"), "an earlier download\n");
  // Twenty fixes have 19 gaps of 4 s between them, 76 s in all, which is why the landing stands at
  // 10:01:16 and not at 10:01:20.
  const std::string dir = ReadAll(c_ / "Down" / "dir.fd");
  // Times in 24-hour form with seconds, whatever the locale: the first flight's 20 fixes run
  // from 10:00:00 every 4 s.
  EXPECT_NE(dir.find("flight 1 {\r\n\tpilot = \"-\"\r\n\tdate = 2021/05/09\r\n\ttakeoff = 10:00:00\r\n"
                     "\tlanding = 10:01:16\r\n}\r\n"),
            std::string::npos)
      << dir;
  EXPECT_NE(dir.find("flight 3 {"), std::string::npos) << dir;
  EXPECT_EQ(dir.find("flight 4 {"), std::string::npos) << dir;

  char path[64] = {};
  ASSERT_EQ(driver_->DownloadFlight(0, path, sizeof path), 0);
  EXPECT_STREQ(path, "C:\\Down\\lo4_2.igc");
  ASSERT_EQ(driver_->DownloadFlight(2, path, sizeof path), 0);
  EXPECT_STREQ(path, "C:\\Down\\lo4_4.igc");
  EXPECT_EQ(driver_->DownloadFlight(3, path, sizeof path), 12);
  // Eight bytes hold seven characters and the terminator, which is exactly "C:\Down". The answer
  // is still 0, so the caller is not told that the path was cut.
  char tiny[8];
  ASSERT_EQ(driver_->DownloadFlight(0, tiny, sizeof tiny), 0);
  EXPECT_STREQ(tiny, "C:\\Down");  // cut inside the buffer

  for (int i = 0; i < 3; ++i) {
    const fs::path igc = c_ / "Down" / ("lo4_" + std::to_string(i + 2) + ".igc");
    EXPECT_NE(ReadAll(igc).find("\nG"), std::string::npos);  // security lines
    // The build named is the host program's, from its version block.
    EXPECT_NE(ReadAll(igc).find("LXJV Sorvane build 0931, stored at "), std::string::npos);
    // Without the tool just the track check is left out. Skipping the whole test here would also
    // drop the text checks on the remaining files.
    if (!HaveTool("gpsbabel")) continue;
    const BabelTrack t = ReadWithGpsbabel(igc);
    EXPECT_GE(t.rows, fixes[i]) << t.raw;
    // The tool may list the track more than once, so any whole multiple of the fixes is accepted.
    // A lost or added fix would break the division.
    EXPECT_EQ(t.rows % fixes[i], 0) << t.raw;
    EXPECT_NEAR(t.firstLat, lats[i], 1e-4) << t.raw;
  }
}

// The names are sorted because a directory iterator gives them in no set order, and the tests
// compare the whole list at once.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(Brenholt, AFlightThatFailsLeavesNoFileAndItsNumberIsFreeNextTime) {
  Lo4Builder lo4;
  lo4.Flight("09.05.21", 20, 47.25f, 8.5f);
  lo4.Date("xx.05.21");  // a flight with a date the driver cannot read
  lo4.Fix(46.5f, 7.25f, 1000, 36000, 48);
  lo4.End();
  logger_.memory = lo4.Bytes();
  ASSERT_EQ(Connect(), 0);
  char list[64] = "";
  // The answer is 12, yet the list is written and usable: DownloadFlight below still serves index
  // 0 from it and refuses index 1, the flight that failed.
  EXPECT_EQ(driver_->DownloadFlightList(list, sizeof list, &progress_), 12);
  // The good flight arrived whole and is listed; of the failing one nothing is left.
  EXPECT_EQ(FilesIn(c_ / "Down"), (std::vector<std::string>{"dir.fd", "lo4_1.igc"}));
  EXPECT_NE(ReadAll(c_ / "Down" / "lo4_1.igc").find("\nG"), std::string::npos);
  const std::string dir = ReadAll(c_ / "Down" / "dir.fd");
  EXPECT_NE(dir.find("flight 1 {"), std::string::npos) << dir;
  EXPECT_EQ(dir.find("flight 2 {"), std::string::npos) << dir;
  char path[64] = {};
  ASSERT_EQ(driver_->DownloadFlight(0, path, sizeof path), 0);
  EXPECT_STREQ(path, "C:\\Down\\lo4_1.igc");
  EXPECT_EQ(driver_->DownloadFlight(1, path, sizeof path), 12);

  // The second download replaces the list, so index 0 now means this flight. Its file gets number
  // 2 because lo4_1.igc is still in the folder.
  Lo4Builder mended;
  mended.Flight("10.05.21", 12, 46.5f, 7.25f);
  logger_.memory = mended.Bytes();
  ASSERT_EQ(driver_->DownloadFlightList(list, sizeof list, &progress_), 0);
  ASSERT_EQ(driver_->DownloadFlight(0, path, sizeof path), 0);
  EXPECT_STREQ(path, "C:\\Down\\lo4_2.igc") << "the number the failed flight had is free";
  EXPECT_EQ(FilesIn(c_ / "Down"), (std::vector<std::string>{"dir.fd", "lo4_1.igc", "lo4_2.igc"}));
}

TEST_F(Brenholt, AFirstFlightThatFailsWritesNoFileAtAll) {
  Lo4Builder lo4;
  lo4.Date("x1.05.21");
  lo4.End();
  logger_.memory = lo4.Bytes();
  // With no good flight at all the earlier list must survive unchanged, unlike the case where one
  // flight arrived and a new list was written.
  WriteAll(c_ / "Down" / "dir.fd", "the list of an earlier download\n");
  ASSERT_EQ(Connect(), 0);
  char list[64] = "";
  EXPECT_EQ(driver_->DownloadFlightList(list, sizeof list, &progress_), 12);
  EXPECT_EQ(FilesIn(c_ / "Down"), std::vector<std::string>{"dir.fd"});
  EXPECT_EQ(ReadAll(c_ / "Down" / "dir.fd"), "the list of an earlier download\n");
}

// The points argument counts takeoff, landing and the turns between them, but not the finish
// point, which the upload leaves out. With 5 the route holds six points: takeoff, SKIPPED, TP0 to
// TP2 and landing. It should be at least 2, as takeoff and landing are added in any case.
void FillDeclaration(CDeclObject& decl, int points) {
  decl.pilot = "Anna Muster";
  decl.gliderType = "Discus 2b";
  decl.gliderId = "HB-3456";
  decl.competitionId = "AM";
  decl.competitionClass = "Standard";
  decl.route.AddPoint("BIRRFELD", 47.4433f, 8.2333f, kRoleTakeoff);
  decl.route.AddPoint("SKIPPED", 1, 1, kRoleFinishPoint);
  for (int i = 0; i < points - 2; ++i) decl.route.AddPoint("TP" + std::to_string(i), 47 + i * 0.1f, 8, kRoleTurn);
  decl.route.AddPoint("BIRRFELD", 47.4433f, 8.2333f, kRoleLandingFollow);
}

TEST_F(Brenholt, DeclarationGoesUpAndComesBack) {
  ASSERT_EQ(Connect(), 0);
  CDeclObject decl;
  FillDeclaration(decl, 5);
  ASSERT_EQ(driver_->UploadDeclaration(&decl, nullptr, &progress_), 0);
  ASSERT_EQ(logger_.lx.writtenDeclarations.size(), 1u);
  ASSERT_EQ(logger_.lx.writtenClasses.size(), 1u);
  // The first byte sent is not part of the block, so it is cut off to make the LXD_ offsets fit.
  const std::string block = logger_.lx.writtenDeclarations[0].substr(1);
  EXPECT_EQ(block.substr(LXD_PILOT, 19), std::string("Anna Muster       ") + '\0');
  // The count byte is four less than the number of points: 1 stands for 5 here, and further down 8
  // stands for 12 and 9 for 13.
  EXPECT_EQ(block[LXD_COUNT], 1);  // five points written, the role-3 point left out
  // The length is given because the last byte is zero and would otherwise be lost. The first five
  // types are takeoff, three turns and landing; the sixth belongs to an unused place.
  EXPECT_EQ(block.substr(LXD_TYPES, 6), std::string("\3\1\1\1\2\0", 6));
  EXPECT_EQ(block.substr(LXD_NAMES + 9, 9), std::string("TP0     ") + '\0');
  // 47.4433 degrees are 2846597.9 sixty-thousandths, cut toward zero.
  EXPECT_EQ(GetBigEndian32(reinterpret_cast<const BYTE*>(block.data()) + LXD_LATITUDES), 2846597);
  EXPECT_EQ(logger_.lx.writtenClasses[0], std::string("Standard") + '\0');

  // The uploaded block becomes what the logger sends, with the mark byte set by hand, so the
  // download is checked against the driver's own output.
  logger_.lx.declaration = block;
  logger_.lx.declaration[LXD_MARK] = kLXDeclarationMark;
  logger_.lx.classBlock = logger_.lx.writtenClasses[0];
  CDeclObject* back = nullptr;
  ASSERT_EQ(driver_->DownloadDeclaration(&back, &progress_), 0);
  ASSERT_NE(back, nullptr);
  // Texts come back as the block holds them, padded to their field.
  EXPECT_EQ(back->pilot, "Anna Muster       ");
  EXPECT_EQ(back->gliderType, "Discus 2b  ");
  EXPECT_EQ(back->gliderId, "HB-3456");
  EXPECT_EQ(back->competitionId, "AM ");
  EXPECT_EQ(back->competitionClass, "Standard");
  EXPECT_EQ(back->setting, 1) << "the LX family's declarations";
  EXPECT_EQ(back->route.points[2]->name, "TP1     ");
  ASSERT_EQ(back->route.points.size(), 5u);
  EXPECT_EQ(back->route.points[0]->role, kRoleTakeoff);
  EXPECT_EQ(back->route.points[4]->role, kRoleLandingFollow);
  EXPECT_NEAR(back->route.points[0]->latitude, 47.4433, 1e-4);
  // A second download starts from an empty route.
  ASSERT_EQ(driver_->DownloadDeclaration(&back, &progress_), 0);
  EXPECT_EQ(back->route.points.size(), 5u);
}

TEST_F(Brenholt, DeclarationsPastTwelvePointsAreRefusedBothWays) {
  ASSERT_EQ(Connect(), 0);
  CDeclObject twelve;
  FillDeclaration(twelve, 12);
  EXPECT_EQ(driver_->UploadDeclaration(&twelve, nullptr, &progress_), 0);
  CDeclObject thirteen;
  FillDeclaration(thirteen, 13);
  EXPECT_EQ(driver_->UploadDeclaration(&thirteen, nullptr, &progress_), 12);
  // The one declaration counted is that of the twelve points. The limit is checked before anything
  // goes over the line.
  EXPECT_EQ(logger_.lx.writtenDeclarations.size(), 1u);  // nothing sent for the long route

  logger_.lx.declaration[LXD_COUNT] = 9;  // announces 13 points
  CDeclObject* back = nullptr;
  EXPECT_EQ(driver_->DownloadDeclaration(&back, &progress_), 3);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->route.points.empty());
  logger_.lx.declaration[LXD_COUNT] = 8;
  EXPECT_EQ(driver_->DownloadDeclaration(&back, &progress_), 0);
  EXPECT_EQ(back->route.points.size(), 12u);
}

// Each on a logger of its own: the logger goes on sending the rest of a part whose read was
// cancelled, and how soon it is done is no business of the next transfer's test.
TEST_F(Brenholt, AFlightMemoryReadStopsWhenTheUserCancels) {
  ASSERT_EQ(Connect(), 0);
  // The first part ends at 32768, so 40000 lies 7232 bytes into the second one. A part has then
  // already arrived whole, and still no list is written.
  progress_.cancelAt = 40000;  // during the second part of the flight memory: the read failed
  char list[64] = "";
  EXPECT_EQ(driver_->DownloadFlightList(list, sizeof list, &progress_), 3);
  EXPECT_FALSE(fs::exists(c_ / "Down" / "dir.fd"));
}

TEST_F(Brenholt, ADatabaseWriteStopsWhenTheUserCancels) {
  ASSERT_EQ(Connect(), 0);
  CTpRteSet set;
  set.turnpoints.push_back(new CTpObject(Point("ONE", 47, 8)));
  progress_.cancelAt = 5000;  // during the database write
  EXPECT_EQ(driver_->UploadData(&set, &progress_), 5);
  // The fake waits for the whole frame of 21803 bytes and a matching checksum before it keeps a
  // database, so a write broken off at 5000 leaves nothing.
  EXPECT_TRUE(logger_.WrittenDatabases().empty());
}

TEST_F(Brenholt, ASilentLoggerIsNoDevice) {
  logger_.lx.silent = true;
  EXPECT_EQ(Connect(), 1);
  // After the failed connect a download gives the same answer 1. A null progress object is
  // accepted here.
  CTpRteSet* back = nullptr;
  EXPECT_EQ(driver_->DownloadData(&back, nullptr), 1);
}

}  // namespace
