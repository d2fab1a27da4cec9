// The recorder interface: driver registry and choice, the monitor cycle (driven step by step,
// its sleep read from the step's answer), the thread's start and stop, the caches and the
// wrappers' checks.
#include <gtest/gtest.h>

#include <vector>

#include "PDA/qv_connect/src/app/fdr_interface.h"
#include "PDA/qv_connect/src/common/ini_store.h"
#include "PDA/qv_connect/src/common/ser_error.h"
#include "fake_driver.h"
#include "kernel/sync.h"
#include "PDA/qv_connect/src/common/tests/qv_test_device.h"
#include "ui/message_box.h"
#include "ui/string_table.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a settings file, the message texts and a hidden window that receives the
// monitor's notices. Most tests build the interface with false, which starts no thread, and call
// MonitorStep themselves; the state then changes only at known points.
class InterfaceTest : public qvtest::DeviceFolderTest {
 protected:
  void SetUp() override {
    DeviceFolderTest::SetUp();
    OpenGlobalIni(L"\\qv_Prog\\qv_conn.ini.txt");
    // The texts are registered with their placeholders, so the tests can compare the finished
    // messages with names and numbers filled in.
    platform::ui::RegisterStrings({{IDS_FILE_EXISTS_OVERWRITE, L"The file %s does exist. Overwrite?"},
                                   {IDS_TOO_MANY_TURNPOINTS,
                                    L"This device supports only %d turnpoints, but your file contains %d. The "
                                    L"additional turnpoints are ignored."}});
    // Notices are posted to a window's queue, so a real window is needed even though it is never
    // shown.
    window_ = CreateWindow(L"STATIC", L"sheet", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    if (window_) DestroyWindow(window_);
    platform::ui::ClearMessageBoxAnswers();
    CloseGlobalIni();
    DeviceFolderTest::TearDown();
  }
  // The WM_CHECK_FDR notices posted to the window so far, in order.
  std::vector<WPARAM> Notices() {
    // Each call removes what it returns, so the next call reports only newer notices. The filter
    // leaves other messages of the window in the queue.
    std::vector<WPARAM> got;
    MSG msg;
    while (PeekMessage(&msg, window_, WM_CHECK_FDR, WM_CHECK_FDR, PM_REMOVE)) got.push_back(msg.wParam);
    return got;
  }
  // An interface without its thread, with one fake driver chosen and monitoring on.
  FakeDriver* Monitored(CFDRInterface& fdr) {
    // The interface owns the driver from RegisterDriver on and deletes it; the pointer returned
    // here is only for scripting and must not outlive the interface.
    auto* driver = new FakeDriver;
    fdr.RegisterDriver(driver);
    fdr.SelectDriver(0);
    EXPECT_TRUE(fdr.StartFDRMonitor(window_));
    return driver;
  }
  HWND window_ = nullptr;
};

// The stored name is compared at each registration, so the choice is made as soon as the matching
// driver arrives, whatever was registered before it.
TEST_F(InterfaceTest, RegisteringSelectsTheStoredDriverByItsExactName) {
  GetGlobalIni()->SetString(L"common", L"FDR", L"Second");
  CFDRInterface fdr(false);
  fdr.RegisterDriver(new FakeDriver(L"First"));
  fdr.RegisterDriver(new FakeDriver(L"second"));  // case matters
  // Two drivers are registered and still none is chosen, since "second" differs from "Second" in
  // case.
  EXPECT_EQ(fdr.GetCurrentIndex(), -1);
  fdr.RegisterDriver(new FakeDriver(L"Second"));
  EXPECT_EQ(fdr.GetCurrentIndex(), 2);
  EXPECT_EQ(fdr.FindDriver(L"First"), 0);
  EXPECT_EQ(fdr.FindDriver(L"Third"), -1);
  EXPECT_EQ(fdr.GetDriverName(0), CString(L"First"));
  // Index 17 is outside the registry of three and gives the name of the chosen driver.
  EXPECT_EQ(fdr.GetDriverName(17), CString(L"Second"));  // outside: the current one
}

TEST_F(InterfaceTest, ChoosingAnotherDriverDisconnectsTheOldOneAndStoresTheName) {
  CFDRInterface fdr(false);
  auto* first = new FakeDriver(L"First");
  auto* second = new FakeDriver(L"Second");
  fdr.RegisterDriver(first);
  fdr.RegisterDriver(second);
  // GetCurrentDriver falls back to the first entry, although no choice has been made or stored
  // yet.
  EXPECT_EQ(fdr.GetCurrentDriver(), first);  // none chosen: the first one
  EXPECT_EQ(fdr.SelectDriver(1), 1);
  // At least one call is asked for, so an additional disconnect does not break the test.
  EXPECT_GE(first->Calls("disconnect"), 1);
  CString stored;
  ASSERT_TRUE(GetGlobalIni()->GetString(L"common", L"FDR", stored));
  EXPECT_EQ(stored, CString(L"Second"));
  // The answer is the index in effect, so a refused choice shows as the old index 1.
  EXPECT_EQ(fdr.SelectDriver(5), 1);  // outside the registry: ignored
  // With nothing registered there is no first driver to fall back on: callers get null and an
  // empty name.
  CFDRInterface empty(false);
  EXPECT_EQ(empty.GetCurrentDriver(), nullptr);
  EXPECT_TRUE(empty.GetDriverName(0).IsEmpty());
}

TEST_F(InterfaceTest, WithoutMonitoringTheCycleNeverCallsADriver) {
  CFDRInterface fdr(false);
  auto* driver = new FakeDriver;
  fdr.RegisterDriver(driver);
  EXPECT_EQ(fdr.MonitorStep(), CFDRInterface::kIdlePeriodMs);
  // Counts are never negative, so a sum of zero proves that none of the three calls was made.
  EXPECT_EQ(driver->Calls("connect") + driver->Calls("keepalive") + driver->Calls("info"), 0);
}

// Follows one connection through its states. Each MonitorStep makes one attempt or one check, and
// its return value is the wait before the next one.
TEST_F(InterfaceTest, ConnectKeepAliveLossAndReconnect) {
  CFDRInterface fdr(false);
  FakeDriver* driver = Monitored(fdr);
  // Connected: ConnectDefault on port 1, the driver's default speed, 1 s, flag 1.
  EXPECT_EQ(fdr.MonitorStep(), CFDRInterface::kConnectedPeriodMs);
  EXPECT_TRUE(fdr.IsConnected());
  EXPECT_EQ(driver->connectParams.port, 1);
  EXPECT_EQ(driver->connectParams.baud, kBaud19200);
  EXPECT_EQ(driver->connectParams.timeout, 1);
  EXPECT_EQ(driver->connectParams.flag, 1);
  // Notice 1 means connected and notice 0, further down, means lost. A notice is posted only on a
  // change.
  EXPECT_EQ(Notices(), (std::vector<WPARAM>{1}));
  // Still there: one keep-alive per cycle, nothing posted.
  EXPECT_EQ(fdr.MonitorStep(), CFDRInterface::kConnectedPeriodMs);
  EXPECT_EQ(driver->Calls("keepalive"), 1);
  EXPECT_TRUE(Notices().empty());
  // The cable pulled: state 1, notice 0, then a connect try every idle period.
  driver->present = false;
  EXPECT_EQ(fdr.MonitorStep(), CFDRInterface::kIdlePeriodMs);
  EXPECT_EQ(fdr.State(), CFDRInterface::kConnectionLost);
  EXPECT_EQ(Notices(), (std::vector<WPARAM>{0}));
  // Remembered so that the next check counts this one attempt, however many came before.
  const int connects = driver->Calls("connect");
  EXPECT_EQ(fdr.MonitorStep(), CFDRInterface::kIdlePeriodMs);
  EXPECT_EQ(driver->Calls("connect"), connects + 1);
  driver->present = true;
  EXPECT_EQ(fdr.MonitorStep(), CFDRInterface::kConnectedPeriodMs);
  EXPECT_EQ(Notices(), (std::vector<WPARAM>{1}));
}

// Connecting alone is not enough: without an identity the interface stays unconnected, posts
// nothing and starts again with a full connect at each step.
TEST_F(InterfaceTest, ADeviceWithoutIdentityIsNeverReportedConnected) {
  CFDRInterface fdr(false);
  FakeDriver* driver = Monitored(fdr);
  driver->identifies = false;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(fdr.MonitorStep(), CFDRInterface::kIdlePeriodMs);
  EXPECT_EQ(driver->Calls("connect"), 3);
  EXPECT_FALSE(fdr.IsConnected());
  EXPECT_TRUE(Notices().empty());
}

// Stopping only pauses the cycle. The old state is kept, so after a restart the first step asks
// with a keep-alive whether the recorder is still there, and does not connect again.
TEST_F(InterfaceTest, StoppingKeepsTheStateAndARestartChecksWithKeepAlive) {
  CFDRInterface fdr(false);
  FakeDriver* driver = Monitored(fdr);
  fdr.MonitorStep();
  ASSERT_TRUE(fdr.IsConnected());
  EXPECT_TRUE(fdr.StopFDRMonitor());
  EXPECT_TRUE(fdr.IsConnected());
  fdr.MonitorStep();
  // The step above ran while monitoring was off and must not have reached the driver.
  EXPECT_EQ(driver->Calls("keepalive"), 0);
  ASSERT_TRUE(fdr.StartFDRMonitor(window_));
  fdr.MonitorStep();
  EXPECT_EQ(driver->Calls("keepalive"), 1);
}

// No MonitorStep has run, so the interface is monitoring but not connected. Each wrapper must
// refuse before it touches the driver or the caller's data.
TEST_F(InterfaceTest, EveryWrapperAnswersNoDeviceWhileNotConnected) {
  CFDRInterface fdr(false);
  FakeDriver* driver = Monitored(fdr);
  const auto before = driver->calls;  // choosing the driver disconnected it once
  CFDRDatabase database;
  CFlightDirList list;
  CDeviceInfo info;
  // A marker: if it is still there after the call, the refused wrapper has not written into the
  // caller's structure.
  info.idText = L"untouched";
  CString path;
  CFlightDirEntry entry(1, {}, {}, {}, L"", L"", L"x.igc");
  EXPECT_EQ(fdr.GetDeviceInfo(info), SER_ERR_NoDevice);
  EXPECT_EQ(info.idText, CString(L"untouched"));
  EXPECT_EQ(fdr.DownloadFlightList(list, nullptr), SER_ERR_NoDevice);
  EXPECT_EQ(fdr.DownloadFlight(entry, L"\\qv_Data\\", path, nullptr), SER_ERR_NoDevice);
  EXPECT_EQ(fdr.UploadDeclaration(database, nullptr), SER_ERR_NoDevice);
  EXPECT_EQ(fdr.DownloadDeclaration(database, nullptr), SER_ERR_NoDevice);
  EXPECT_EQ(fdr.UploadTpAndRte(database, nullptr), SER_ERR_NoDevice);
  EXPECT_EQ(fdr.DownloadTpAndRte(database, nullptr), SER_ERR_NoDevice);
  EXPECT_EQ(fdr.UploadAirports(database, nullptr), SER_ERR_NoDevice);
  EXPECT_EQ(fdr.DownloadAirports(database, nullptr), SER_ERR_NoDevice);
  EXPECT_EQ(fdr.UploadFirmware(L"\\x.prg", 9, nullptr), SER_ERR_NoDevice);
  // Compares the whole map, so a call to an operation not named here would show as well.
  EXPECT_EQ(driver->calls, before);
}

// The cache belongs to the device id that was read with it. It serves repeated requests and goes
// when the id differs or the connection is lost.
TEST_F(InterfaceTest, TheFlightListIsCachedPerDeviceAndDroppedWithTheConnection) {
  CFDRInterface fdr(false);
  FakeDriver* driver = Monitored(fdr);
  fdr.MonitorStep();
  CFlightDirList list;
  ASSERT_EQ(fdr.DownloadFlightList(list, nullptr), SER_ERR_Ok);
  EXPECT_EQ(list.GetCount(), 2);
  CFlightDirList again;
  ASSERT_EQ(fdr.DownloadFlightList(again, nullptr), SER_ERR_Ok);
  EXPECT_EQ(again.GetCount(), 2);
  EXPECT_EQ(driver->Calls("flightlist"), 1);  // the second came from the cache
  driver->deviceId = 99;  // another recorder on the line: read afresh
  ASSERT_EQ(fdr.DownloadFlightList(again, nullptr), SER_ERR_Ok);
  EXPECT_EQ(driver->Calls("flightlist"), 2);
  // The driver appends to the list it is given, so a list that was not emptied first would hold
  // four entries here.
  EXPECT_EQ(again.GetCount(), 2);  // not doubled by the old cache
  driver->deviceId = 4711;
  driver->present = false;
  // The keep-alive fails in this step; that is where the connection is given up.
  fdr.MonitorStep();  // lost: the cache goes
  driver->present = true;
  fdr.MonitorStep();
  ASSERT_EQ(fdr.DownloadFlightList(again, nullptr), SER_ERR_Ok);
  EXPECT_EQ(driver->Calls("flightlist"), 3);
}

// The driver adds its two entries before it reports the error. Neither the caller nor the cache
// may keep them, or the next request would be served an incomplete list.
TEST_F(InterfaceTest, AFlightListBrokenOffIsNotCached) {
  CFDRInterface fdr(false);
  FakeDriver* driver = Monitored(fdr);
  fdr.MonitorStep();
  driver->operationAnswer = SER_ERR_Read;  // the driver had filled two entries when the line broke
  CFlightDirList list;
  EXPECT_EQ(fdr.DownloadFlightList(list, nullptr), SER_ERR_Read);
  EXPECT_EQ(list.GetCount(), 0);
  driver->operationAnswer = SER_ERR_Ok;
  ASSERT_EQ(fdr.DownloadFlightList(list, nullptr), SER_ERR_Ok);
  EXPECT_EQ(driver->Calls("flightlist"), 2);  // read again, not the half list from before
}

// Starts each test with a connected interface. The device id of that connection, 4711, is what
// later operations compare with.
class DownloadFlightTest : public InterfaceTest {
 protected:
  void SetUp() override {
    InterfaceTest::SetUp();
    driver_ = Monitored(fdr_);
    fdr_.MonitorStep();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // connection.
    ASSERT_TRUE(fdr_.IsConnected());
  }
  SerErrorCode Download(const wchar_t* name, CString& path) {
    return fdr_.DownloadFlight(CFlightDirEntry(3, {}, {}, {}, L"", L"", name), L"\\qv_Data\\", path, nullptr);
  }
  // Built without a thread. It is a member and so lives on through TearDown, where the window is
  // destroyed before it.
  CFDRInterface fdr_{false};
  FakeDriver* driver_ = nullptr;
};

TEST_F(DownloadFlightTest, WritesIntoTheFlightFolder) {
  CString path;
  EXPECT_EQ(Download(L"2024-05-01.igc", path), SER_ERR_Ok);
  EXPECT_EQ(path, CString(L"\\qv_Data\\2024-05-01.igc"));
  // The path handed to the driver and the path reported to the caller are the same here, because
  // this driver converts nothing.
  EXPECT_EQ(driver_->writtenPath, L"\\qv_Data\\2024-05-01.igc");
}

// With No the driver is not called at all, so nothing can be lost. With Yes only the call is
// checked, as the fake driver writes no file.
TEST_F(DownloadFlightTest, AnExistingFileIsOverwrittenOnlyAfterYes) {
  qvtest::WriteBytes(root_ / "qv_Data" / "old.igc", "kept");
  platform::ui::PushMessageBoxAnswer(IDNO);
  CString path;
  EXPECT_EQ(Download(L"old.igc", path), SER_ERR_Cancelled);
  EXPECT_EQ(driver_->Calls("flight"), 0);
  EXPECT_EQ(qvtest::ReadBytes(root_ / "qv_Data" / "old.igc"), "kept");
  platform::ui::PushMessageBoxAnswer(IDYES);
  EXPECT_EQ(Download(L"old.igc", path), SER_ERR_Ok);
  EXPECT_EQ(driver_->Calls("flight"), 1);
}

// A recorder whose flights are read raw and converted into an IGC file beside the raw file.
class ConvertingDriver : public FakeDriver {
 public:
  // Cuts at the last dot, so "6CHZX7Q1.ZAN" becomes "6CHZX7Q1.igc" in the same folder.
  CString FlightFileFor(const CString& path) override { return path.Left(path.ReverseFind(L'.')) + L".igc"; }
};

// The pilot's file is the IGC file: the question names it whenever it is there, the raw file
// when only that is; No keeps both and reads nothing.
TEST_F(InterfaceTest, TheQuestionNamesTheFileThePilotGets) {
  CFDRInterface fdr(false);
  auto* driver = new ConvertingDriver;
  fdr.RegisterDriver(driver);
  fdr.SelectDriver(0);
  ASSERT_TRUE(fdr.StartFDRMonitor(window_));
  fdr.MonitorStep();
  const fs::path raw = root_ / "qv_Data" / "6CHZX7Q1.ZAN", igc = root_ / "qv_Data" / "6CHZX7Q1.igc";
  struct Case {
    bool raw, igc;
    const wchar_t* named;
  };
  // One case for each way a file can be in the way. When both are there, the IGC file is the one
  // named, and a single question covers the two.
  for (const Case& c : {Case{false, true, L"6CHZX7Q1.igc"}, Case{true, false, L"6CHZX7Q1.ZAN"},
                        Case{true, true, L"6CHZX7Q1.igc"}}) {
    SCOPED_TRACE(std::to_string(c.raw) + std::to_string(c.igc));
    // Both are removed first, so files from the case before cannot decide the question.
    fs::remove(raw);
    fs::remove(igc);
    if (c.raw) qvtest::WriteBytes(raw, "raw");
    if (c.igc) qvtest::WriteBytes(igc, "pilot's");
    platform::ui::ClearShownMessageBoxes();
    platform::ui::PushMessageBoxAnswer(IDNO);
    CString path;
    EXPECT_EQ(fdr.DownloadFlight(CFlightDirEntry(0, {}, {}, {}, L"", L"", L"6CHZX7Q1.ZAN"), L"\\qv_Data\\", path,
                                 nullptr),
              SER_ERR_Cancelled);
    const auto shown = platform::ui::ShownMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, L"The file \\qv_Data\\" + std::wstring(c.named) + L" does exist. Overwrite?");
    EXPECT_EQ(driver->Calls("flight"), 0);
    // A file that is not there reads as an empty text, so the same check also proves that no file
    // was created.
    EXPECT_EQ(qvtest::ReadBytes(igc), c.igc ? "pilot's" : "");
    EXPECT_EQ(qvtest::ReadBytes(raw), c.raw ? "raw" : "");
  }
  // Both files of the last case are still on disk, so the question is asked once more and this
  // time answered with Yes.
  platform::ui::PushMessageBoxAnswer(IDYES);
  CString path;
  EXPECT_EQ(fdr.DownloadFlight(CFlightDirEntry(0, {}, {}, {}, L"", L"", L"6CHZX7Q1.ZAN"), L"\\qv_Data\\", path,
                               nullptr),
            SER_ERR_Ok);
  // The caller is given the converted file's path, although the directory entry names the raw
  // file.
  EXPECT_EQ(path, CString(L"\\qv_Data\\6CHZX7Q1.igc"));
  EXPECT_EQ(driver->Calls("flight"), 1);
}

TEST_F(DownloadFlightTest, ANameFromTheRecorderMayNotLeaveTheFlightFolder) {
  // Refused are an empty name, one that climbs out of the folder, a subfolder, a drive prefix, the
  // parent folder itself and a wildcard character. The name comes from the device and is appended
  // to the folder, so it has to be a plain file name.
  for (const wchar_t* name : {L"", L"..\\qv_Prog\\qv_conn.exe", L"sub\\x.igc", L"C:x.igc", L"..", L"a?.igc"}) {
    CString path;
    EXPECT_EQ(Download(name, path), SER_ERR_Parameter) << CString(name).Str().size();
  }
  EXPECT_EQ(driver_->Calls("flight"), 0);
}

TEST_F(DownloadFlightTest, AnotherRecorderOnTheLineAnswersDeviceChanged) {
  // The connection was made with id 4711. The identity is read again before the download, and a
  // different id stops it.
  driver_->deviceId = 1;
  CString path;
  EXPECT_EQ(Download(L"x.igc", path), SER_ERR_DeviceChanged);
  driver_->identifies = false;
  // When the identity cannot be read, nobody knows whether the device changed, so the read error
  // is passed on.
  EXPECT_EQ(Download(L"x.igc", path), SER_ERR_Read);  // the identity's own answer
  EXPECT_EQ(driver_->Calls("flight"), 0);
}

TEST_F(DownloadFlightTest, TheDeclarationIsReadOnceForTheSameDevice) {
  CFDRDatabase database;
  ASSERT_EQ(fdr_.DownloadDeclaration(database, nullptr), SER_ERR_Ok);
  EXPECT_EQ(database.GetDeclaration().GetPilot(), CString(L"From the recorder"));
  ASSERT_EQ(fdr_.DownloadDeclaration(database, nullptr), SER_ERR_Ok);
  EXPECT_EQ(driver_->Calls("downdecl"), 1);
  // The cached declaration is used only while the database still agrees with it. This edit breaks
  // the agreement, so the next read goes to the recorder and the driver's count rises to 2.
  database.GetDeclaration().SetPilot(L"Changed here");  // differs from the cache: read again
  ASSERT_EQ(fdr_.DownloadDeclaration(database, nullptr), SER_ERR_Ok);
  EXPECT_EQ(driver_->Calls("downdecl"), 2);
}

TEST_F(DownloadFlightTest, UploadsWarnAboutTheDevicesLimitsAndStillRun) {
  CFDRDatabase database;
  for (int i = 0; i < 3; ++i) {
    TurnpointPtr tp(new CTurnpoint);
    tp->m_name.Format(L"Point %d", i);
    database.AddTurnpoint(tp, true);
  }
  // Three turnpoints stand against a limit of 2, and of 1 for airports, so each upload gives its
  // own warning.
  driver_->maxTurnpoints = 2;
  driver_->maxAirports = 1;
  platform::ui::ClearShownMessageBoxes();
  platform::ui::PushMessageBoxAnswer(IDOK);
  // The warning offers no refusal: after OK the upload runs and answers as usual.
  EXPECT_EQ(fdr_.UploadTpAndRte(database, nullptr), SER_ERR_Ok);
  EXPECT_EQ(driver_->Calls("updata"), 1);
  platform::ui::PushMessageBoxAnswer(IDOK);
  EXPECT_EQ(fdr_.UploadAirports(database, nullptr), SER_ERR_Ok);
  EXPECT_EQ(driver_->Calls("upairports"), 1);
  const auto shown = platform::ui::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text,
            L"This device supports only 2 turnpoints, but your file contains 3. The additional turnpoints are ignored.");
  EXPECT_NE(shown[1].text.find(L"only 1 turnpoints"), std::wstring::npos);
}

// Each read of the recorder into the database: the driver has put a turnpoint (and for the
// turnpoint read a route) into what it was given when the line breaks.
struct DatabaseRead {
  const char* name;
  // A pointer to a member function, which lets one test body run the three reads with their common
  // signature.
  SerErrorCode (CFDRInterface::*read)(CFDRDatabase&, IDriverProgress*);
};
const DatabaseRead kDatabaseReads[] = {
    {"turnpoints and routes", &CFDRInterface::DownloadTpAndRte},
    {"airports", &CFDRInterface::DownloadAirports},
    {"declaration", &CFDRInterface::DownloadDeclaration},
};

TEST_F(DownloadFlightTest, AReadThatStopsPartWayLeavesTheDatabaseAsItWas) {
  for (const DatabaseRead& read : kDatabaseReads) {
    SCOPED_TRACE(read.name);
    // One turnpoint and one route that uses it twice. The file is written anew for each read, so
    // each starts from the same unmodified database.
    qvtest::WriteBytes(root_ / "qv_Data" / "turnpoint.txt",
                       "1;00001;Alpha;4830000N;00930000E;500;W;;\n2;00001;Task;0.0;00001;00001\n");
    CFDRDatabase database;
    ASSERT_TRUE(database.Load(L"\\qv_Data\\turnpoint.txt"));
    // Declaring a route gives the declaration something to lose if a failed read replaced it.
    ASSERT_TRUE(database.SetDeclaredRoute(database.GetRoute(0)->GetId()));
    database.GetDeclaration().SetPilot(L"The pilot");
    CFDRDatabase loaded;
    // A copy from before the read, to compare the counts and the declared route with.
    loaded.AssignContents(database);

    driver_->operationAnswer = SER_ERR_Read;
    EXPECT_EQ((fdr_.*read.read)(database, nullptr), SER_ERR_Read);
    EXPECT_FALSE(database.IsModified()) << "the failed read arms a save";
    EXPECT_EQ(database.GetTurnpointCount(), loaded.GetTurnpointCount());
    EXPECT_EQ(database.GetRouteCount(), loaded.GetRouteCount());
    EXPECT_EQ(database.GetDeclaration().GetPilot(), CString(L"The pilot"));
    // Compares the pointers: the declaration must still hold the very same route object and not an
    // equal copy.
    EXPECT_EQ(database.GetDeclaration().GetRoute().Get(), loaded.GetDeclaration().GetRoute().Get());

    // The same database is used again, which shows that the failed attempt does not stand in the
    // way of a good one.
    driver_->operationAnswer = SER_ERR_Ok;
    EXPECT_EQ((fdr_.*read.read)(database, nullptr), SER_ERR_Ok);
    EXPECT_TRUE(database.IsModified());
    // The driver adds this turnpoint in each of its reads, so one name serves the three cases.
    EXPECT_TRUE(database.FindTurnpointByName(L"Read from the recorder")) << "what was read is not there";
  }
}

// The recorder's turnpoints and airports are replaced whole: a database without turnpoints
// never reaches the driver.
TEST_F(DownloadFlightTest, AnEmptyDatabaseIsNotSent) {
  CFDRDatabase database;
  EXPECT_EQ(fdr_.UploadTpAndRte(database, nullptr), SER_ERR_Parameter);
  EXPECT_EQ(fdr_.UploadAirports(database, nullptr), SER_ERR_Parameter);
  EXPECT_EQ(driver_->Calls("updata") + driver_->Calls("upairports"), 0);
}

// The only test here with the real thread: the default constructor starts it, and no MonitorStep
// is called from the test.
TEST_F(InterfaceTest, TheThreadConnectsNotifiesAndStopsWithTheObject) {
  auto fdr = std::make_unique<CFDRInterface>();
  // Short periods of 5 ms keep the wait for the first connection small.
  fdr->SetPeriodsForTests(5, 5);
  auto* driver = new FakeDriver;
  fdr->RegisterDriver(driver);
  ASSERT_TRUE(fdr->StartFDRMonitor(window_));
  MSG msg;
  // The notice is posted by the monitor thread; GetMessage waits for it (no sleep of ours).
  ASSERT_GT(GetMessage(&msg, window_, WM_CHECK_FDR, WM_CHECK_FDR), 0);
  EXPECT_EQ(msg.wParam, 1u);
  // Destroyed while monitoring is still on, and before TearDown removes the window. If the thread
  // did not end, the test would hang here.
  fdr.reset();  // joins the thread, then deletes the driver
  SUCCEED();
}

}  // namespace
