// The LX driver against a fake LX logger on a pseudo-terminal pair, with the real serial
// port and its time-outs: connect and identity, flight list, flight download through the
// memory ring, declarations both ways, the three-attempt CRC retry, and faults at every byte
// of one answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "PDA/qv_connect/src/common/testing/null_progress.h"
#include "PDA/qv_connect/src/common/flight_file.h"
#include "PDA/qv_connect/src/common/tests/qv_test_device.h"
#include "PDA/qv_connect/src/data/declaration.h"
#include "PDA/qv_connect/src/data/fdr_database.h"
#include "PDA/qv_connect/src/data/flight_dir.h"
#include "PDA/qv_connect/src/data/route.h"
#include "PDA/qv_connect/src/data/turnpoint.h"
#include "PDA/qv_connect/src/lx/lx_interface.h"
#include "PDA/qv_connect/src/lx/tests/fake_lx.h"

namespace {

using qvtest::Bytes;
using qvtest::FakeLX;
using qvtest::FakeRecorder;
using qvtest::FaultKind;
using qvtest::FaultPlan;
using qvtest::SweepResult;

// Start and end of the test flight: it wraps from the last page of the ring into the first.
constexpr int kStart = 3 * 32768 + 20000;
constexpr int kEnd = 1 * 32768 + 5000;

class LXDriverTest : public qvtest::DeviceFolderTest {
 protected:
  void SetUp() override {
    DeviceFolderTest::SetUp();
    ASSERT_TRUE(recorder_.Ok());
    recorder_.BindPort(1);
    logger_.directory.push_back(FakeLX::Record(kStart, kEnd, "05.03.07", "10:00:00", "12:30:00", 1234, 1, "Pilot A"));
    logger_.Attach(recorder_);
  }
  // Short limits keep a silent line from holding a test for half a minute.
  SerErrorCode Connect(CLXInterface& driver) {
    driver.Raw().SetBlockLimit(400);
    CConnectParams params;
    params.port = 1;
    params.baud = kBaud19200;
    return driver.ConnectDevice(params, nullptr);
  }
  std::filesystem::path Host(const char* name) { return root_ / "qv_Data" / name; }

  FakeRecorder recorder_{1};
  FakeLX logger_;
};

TEST_F(LXDriverTest, ConnectsReadsTheIdentityAndListsTheFlights) {
  CLXInterface driver(2);
  ASSERT_EQ(Connect(driver), SER_ERR_Ok);
  CDeviceInfo info;
  ASSERT_EQ(driver.GetDeviceInfo(info), SER_ERR_Ok);
  EXPECT_EQ(info.firmware, L"LX20 5.2");
  EXPECT_EQ(info.idText, L"1234");
  EXPECT_EQ(recorder_.LineSpeed(), 19200);

  CFlightDirList list;
  ASSERT_EQ(driver.DownloadFlightList(list, nullptr), SER_ERR_Ok);
  ASSERT_EQ(list.GetCount(), 1);
  const CFlightDirEntry& e = list[0];
  EXPECT_EQ(e.GetIndex(), 0);
  EXPECT_EQ(e.GetDate().tm_mday, 5);
  EXPECT_EQ(e.GetDate().tm_hour, 0);
  EXPECT_EQ(e.GetStartTime().tm_hour, 10);
  EXPECT_EQ(e.GetEndTime().tm_min, 30);
  EXPECT_EQ(e.GetStartTime().tm_mon, 2);
  EXPECT_EQ(e.GetStartTime().tm_year, 107);
  EXPECT_EQ(e.GetPilot(), L"Pilot A");
  EXPECT_EQ(e.GetFileName(), L"735F0YA1.fil");

  // The directory is read once per connection.
  CFlightDirList again;
  ASSERT_EQ(driver.DownloadFlightList(again, nullptr), SER_ERR_Ok);
  EXPECT_EQ(again.GetCount(), 1);
  EXPECT_EQ(logger_.requests[LX_CMD_FLIGHT_DIR], 1);

  EXPECT_EQ(driver.KeepAlive(), SER_ERR_Ok);
  logger_.silent = true;
  EXPECT_EQ(driver.KeepAlive(), SER_ERR_NoDevice);
  EXPECT_EQ(driver.GetDeviceInfo(info), SER_ERR_NotSupported);  // the device is forgotten
}

TEST_F(LXDriverTest, NoDeviceNoPortAndAnEmptyDirectory) {
  {
    logger_.silent = true;
    CLXInterface driver(0);
    driver.Raw().SetConnectTime(2000);
    EXPECT_EQ(Connect(driver), SER_ERR_NotSupported);
    CDeviceInfo info;
    EXPECT_EQ(driver.GetDeviceInfo(info), SER_ERR_NotSupported);
    CString path = L"\\qv_Data\\";
    EXPECT_EQ(driver.DownloadFlight(0, path, 0, nullptr), SER_ERR_NotSupported);  // no directory yet
    // Type 0 alternates one and three SYN bytes between tries.
    EXPECT_EQ(recorder_.Received().substr(0, 4), std::string(4, '\x16'));
    logger_.silent = false;
  }
  {
    CLXInterface driver(1);
    CConnectParams params;
    params.port = 6;  // nothing behind it
    EXPECT_EQ(driver.ConnectDevice(params, nullptr), SER_ERR_OpenPort);
  }
  logger_.directory.clear();
  logger_.identity = "LX20 5.2\r\n1234\r\n";  // fewer than 26 bytes: connected, identity not taken
  CLXInterface driver(2);
  ASSERT_EQ(Connect(driver), SER_ERR_Ok);
  CDeviceInfo info;
  ASSERT_EQ(driver.GetDeviceInfo(info), SER_ERR_Ok);
  EXPECT_TRUE(info.firmware.IsEmpty());
  EXPECT_TRUE(info.idText.IsEmpty());
  CFlightDirList list;
  EXPECT_EQ(driver.DownloadFlightList(list, nullptr), SER_ERR_Ok);
  EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(LXDriverTest, FlightDownloadWrapsThroughTheRingAndNamesTheFile) {
  CLXInterface driver(2);
  ASSERT_EQ(Connect(driver), SER_ERR_Ok);
  CFlightDirList list;
  ASSERT_EQ(driver.DownloadFlightList(list, nullptr), SER_ERR_Ok);
  ASSERT_EQ(driver.DownloadFlight(0, L"\\qv_Data\\", 0, nullptr), SER_ERR_Ok);
  EXPECT_EQ(driver.LastFlightFile(), L"\\qv_Data\\735F0YA1.fil");
  const Bytes expected = logger_.Between(kStart, kEnd) + logger_.closing;
  ASSERT_EQ(expected.size(), static_cast<size_t>(kEnd + 3 * 32768 - kStart + 256));
  EXPECT_TRUE(qvtest::ReadBytes(Host("735F0YA1.fil")) == expected);
  EXPECT_FALSE(std::filesystem::exists(Host("735F0YA1.fil.part")));
  // 17768 bytes take three range selections of at most 8192.
  EXPECT_EQ(logger_.requests[LX_CMD_SELECT_RANGE], 3);

  // The program's own target name is used as given.
  ASSERT_EQ(driver.DownloadFlight(0, L"\\qv_Data\\other.fil", 0, nullptr), SER_ERR_Ok);
  EXPECT_TRUE(qvtest::ReadBytes(Host("other.fil")) == expected);
}

TEST_F(LXDriverTest, AFlightOfNoLengthHoldsOnlyTheClosingBlock) {
  logger_.directory[0] = FakeLX::Record(kEnd, kEnd, "05.03.07", "10:00:00", "10:00:00", 7, 2);
  CLXInterface driver(2);
  ASSERT_EQ(Connect(driver), SER_ERR_Ok);
  CFlightDirList list;
  ASSERT_EQ(driver.DownloadFlightList(list, nullptr), SER_ERR_Ok);
  ASSERT_EQ(driver.DownloadFlight(0, L"\\qv_Data\\", 0, nullptr), SER_ERR_Ok);
  EXPECT_EQ(driver.LastFlightFile(), L"\\qv_Data\\735F0072.fil");
  EXPECT_TRUE(qvtest::ReadBytes(Host("735F0072.fil")) == logger_.closing);
  EXPECT_EQ(logger_.requests[LX_CMD_SELECT_RANGE], 0);
}

TEST_F(LXDriverTest, DeclarationDownloadChecksTheMarkAndFillsTheDeclaration) {
  BYTE block[kLXDeclarationSize];
  BYTE cls[kLXClassSize];
  CDeclaration sent;
  sent.SetPilot(L"Pilot B");
  RoutePtr route(new CRoute);
  for (int i = 0; i < 5; ++i) {
    TurnpointPtr tp(new CTurnpoint);
    tp->m_shortName.Format(L"T%d", i);
    tp->m_latitude = 45 + i;
    route->AddPoint(tp);
  }
  sent.SetRoute(route);
  ASSERT_TRUE(BuildLXDeclaration(sent, std::tm{}, block, cls));
  block[LXD_MARK] = 0;  // as written: not a block the device marks
  logger_.declaration.assign(reinterpret_cast<char*>(block), kLXDeclarationSize);

  CLXInterface driver(2);
  ASSERT_EQ(Connect(driver), SER_ERR_Ok);
  CFDRDatabase database;
  EXPECT_EQ(driver.DownloadDeclaration(database, nullptr), SER_ERR_Read);
  EXPECT_EQ(logger_.requests[LX_CMD_READ_CLASS], 0);
  EXPECT_EQ(database.GetDeclaration().GetPilot(), L"");

  logger_.declaration[LXD_MARK] = kLXDeclarationMark;
  ASSERT_EQ(driver.DownloadDeclaration(database, nullptr), SER_ERR_Ok);
  EXPECT_EQ(database.GetDeclaration().GetPilot(), L"Pilot B");
  EXPECT_EQ(database.GetDeclaration().GetRoute()->GetPointCount(), 5);
  EXPECT_EQ(database.GetDeclaration().GetRoute()->GetName(), L"Declared rte (1234)");

  logger_.declaration[LXD_COUNT] = 9;  // thirteen points cannot be in the block
  EXPECT_EQ(driver.DownloadDeclaration(database, nullptr), SER_ERR_Read);
  EXPECT_EQ(database.GetDeclaration().GetRoute()->GetPointCount(), 5);
}

TEST_F(LXDriverTest, DeclarationUploadSendsBothBlocksAndEachIsAcknowledged) {
  CDeclaration d;
  d.SetPilot(L"Pilot C");
  d.SetCompClass(L"Club");
  RoutePtr route(new CRoute);
  for (int i = 0; i < 4; ++i) route->AddPoint(TurnpointPtr(new CTurnpoint));
  d.SetRoute(route);
  CLXInterface driver(2);
  ASSERT_EQ(Connect(driver), SER_ERR_Ok);
  ASSERT_EQ(driver.UploadDeclaration(d, nullptr), SER_ERR_Ok);
  ASSERT_EQ(logger_.writtenDeclarations.size(), 1u);
  const Bytes& written = logger_.writtenDeclarations[0];
  ASSERT_EQ(written.size(), static_cast<size_t>(kLXDeclarationSize + 1));
  EXPECT_EQ(written[0], '\0');  // the lead byte
  EXPECT_EQ(written.substr(1 + LXD_PILOT, 8), "Pilot C ");
  EXPECT_EQ(written[1 + LXD_COUNT], 0);
  ASSERT_EQ(logger_.writtenClasses.size(), 1u);
  EXPECT_EQ(logger_.writtenClasses[0], std::string("Club    ") + '\0');

  // Routes the block cannot hold whole reach the recorder not at all.
  for (int points : {0, 1, 3, 13}) {
    RoutePtr other(new CRoute);
    for (int i = 0; i < points; ++i) other->AddPoint(TurnpointPtr(new CTurnpoint));
    CDeclaration refused = d;
    refused.SetRoute(other);
    EXPECT_EQ(driver.UploadDeclaration(refused, nullptr), SER_ERR_Parameter) << points;
  }
  EXPECT_EQ(logger_.writtenDeclarations.size(), 1u);
  EXPECT_EQ(logger_.requests[LX_CMD_WRITE_DECLARATION], 1);

  // A declaration block the device does not acknowledge.
  FaultPlan drop;
  drop.kind = FaultKind::Cut;
  drop.target = [](const Bytes& frame) { return frame.size() > 2 && static_cast<BYTE>(frame[1]) == LX_CMD_WRITE_CLASS; };
  recorder_.SetFault(drop);
  EXPECT_EQ(driver.UploadDeclaration(d, nullptr), SER_ERR_Write);
}

// Cancels once the position has passed a mark; keeps the texts it was given.
class CancellingProgress : public qvtest::NullProgress {
 public:
  int cancelAt = 1 << 30;
  int pos = 0;
  std::vector<std::wstring> texts;
  int GetPos() override { return pos; }
  int SetPos(int p) override { return std::exchange(pos, p); }
  void SetText(LPCTSTR text) override { texts.emplace_back(text); }
  int StepIt() override { return pos++; }
  bool IsCancelled() override { return pos >= cancelAt; }
};

TEST_F(LXDriverTest, CancellingDuringAFlightBlockStopsWithFiveAndLeavesNoFile) {
  CLXInterface driver(2);
  ASSERT_EQ(Connect(driver), SER_ERR_Ok);
  CFlightDirList list;
  ASSERT_EQ(driver.DownloadFlightList(list, nullptr), SER_ERR_Ok);
  CancellingProgress progress;
  progress.cancelAt = 9000;  // inside the second range of flight memory
  EXPECT_EQ(driver.DownloadFlight(0, L"\\qv_Data\\", 0, &progress), SER_ERR_Cancelled);
  EXPECT_FALSE(std::filesystem::exists(Host("735F0YA1.fil")));
  EXPECT_FALSE(std::filesystem::exists(Host("735F0YA1.fil.part")));
  EXPECT_EQ(logger_.requests[LX_CMD_SELECT_RANGE], 2);
  ASSERT_GE(progress.texts.size(), 2u);
  EXPECT_EQ(progress.texts[1], L"\\qv_Data\\735F0YA1.fil: block 2");
}

// Frames that ask for the ring description.
bool IsMemoryInfo(const Bytes& frame) { return frame == std::string("\x02\xD1", 2); }

TEST_F(LXDriverTest, ABadCrcIsRetriedTwiceAndTheThirdGivesUp) {
  CLXInterface driver(2);
  ASSERT_EQ(Connect(driver), SER_ERR_Ok);
  CFlightDirList list;
  ASSERT_EQ(driver.DownloadFlightList(list, nullptr), SER_ERR_Ok);
  // The fake spoils the first two answers, then answers well: the third attempt succeeds.
  int spoiled = 0;
  FaultPlan plan;
  plan.kind = FaultKind::Flip;
  plan.offset = 6;  // the CRC byte
  plan.every = true;
  plan.target = [&spoiled](const Bytes& frame) { return IsMemoryInfo(frame) && ++spoiled <= 2; };
  recorder_.SetFault(plan);
  EXPECT_EQ(driver.DownloadFlight(0, L"\\qv_Data\\", 0, nullptr), SER_ERR_Ok);
  EXPECT_EQ(logger_.requests[LX_CMD_MEMORY_INFO], 3);

  plan.target = IsMemoryInfo;  // every answer spoiled
  recorder_.SetFault(plan);
  EXPECT_EQ(driver.DownloadFlight(0, L"\\qv_Data\\x.fil", 0, nullptr), SER_ERR_Checksum);
  EXPECT_EQ(logger_.requests[LX_CMD_MEMORY_INFO], 6);
  EXPECT_FALSE(std::filesystem::exists(Host("x.fil")));
}

// One download of the flight with a fault at every byte of the ring-description answer
// (6 bytes and the CRC): each gives its code within the time limits, and the target, which
// holds an older file, keeps it.
TEST_F(LXDriverTest, FaultAtEveryByteOfAnAnswerGivesItsCodeAndLeavesTheTargetIntact) {
  recorder_.Stop();
  const std::string old = "an older flight";
  struct Row {
    FaultKind kind;
    bool every;
    SerErrorCode code;
  };
  for (const Row row : {Row{FaultKind::Cut, false, SER_ERR_Timeout}, Row{FaultKind::Flip, true, SER_ERR_Checksum},
                        Row{FaultKind::Flip, false, SER_ERR_Ok}}) {
    FaultPlan base;
    base.target = IsMemoryInfo;
    base.every = row.every;
    const auto results = qvtest::SweepFaults(row.kind, 7, base, [&](const FaultPlan& plan, SweepResult& r) {
      qvtest::WriteBytes(Host("735F0YA1.fil"), old);
      FakeRecorder recorder(1);
      FakeLX logger;
      logger.directory = logger_.directory;
      logger.Attach(recorder);
      CLXInterface driver(2);
      ASSERT_EQ(Connect(driver), SER_ERR_Ok);
      CFlightDirList list;
      ASSERT_EQ(driver.DownloadFlightList(list, nullptr), SER_ERR_Ok);
      recorder.SetFault(plan);
      r.code = driver.DownloadFlight(0, L"\\qv_Data\\", 0, nullptr);
      r.struck = recorder.FaultStruck();
      const Bytes file = qvtest::ReadBytes(Host("735F0YA1.fil"));
      if (r.code != SER_ERR_Ok && file != old) r.note = "target changed";
      if (r.code == SER_ERR_Ok && file != logger.Between(kStart, kEnd) + logger.closing) r.note = "flight wrong";
      if (std::filesystem::exists(Host("735F0YA1.fil.part"))) r.note += " partial file left";
    });
    for (const SweepResult& r : results) {
      EXPECT_EQ(r.code, row.code) << qvtest::Describe(results);
      EXPECT_TRUE(r.struck) << qvtest::Describe(results);
      EXPECT_TRUE(r.note.empty()) << qvtest::Describe(results);
      // Three attempts of at most the block limit, the CRC wait and the handshakes.
      EXPECT_LT(r.elapsedMs, 15000) << qvtest::Describe(results);
    }
  }
}

TEST(LXDriverInfoTest, TheThreeTypesDifferOnlyInTheirNames) {
  const wchar_t* names[] = {L"Feniko", L"Larivex", L"LX20, TR8800, LX7000, LX7007"};
  for (int type = 0; type < 3; ++type) {
    CLXInterface driver(type);
    CDriverInfo info;
    ASSERT_EQ(driver.DriverVersion(info), SER_ERR_Ok);
    EXPECT_EQ(info.name, names[type]);
    EXPECT_EQ(info.version, L"Version 2.10");
    EXPECT_EQ(info.capabilities, 60);
    EXPECT_EQ(info.baudMask, 15);
    EXPECT_EQ(info.defaultBaud, 4);
    EXPECT_EQ(info.maxTurnpoints, 600);
    EXPECT_EQ(info.shortNameLength, 8);
    EXPECT_EQ(info.aux3, 37);
    CFDRDatabase database;
    EXPECT_EQ(driver.UploadData(database, nullptr), SER_ERR_NotSupported);
    EXPECT_EQ(driver.GetPort(), 1);
  }
}

}  // namespace
