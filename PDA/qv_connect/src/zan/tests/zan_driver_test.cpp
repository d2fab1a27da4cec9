// The GP940/941 driver against a fake recorder on a pseudo-terminal: connection, device
// information, the flight book with its ring, every flight downloaded and converted, the
// declaration both ways, and a fault at every byte of one flight download.
#include "PDA/qv_connect/src/zan/zan_interface.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PDA/qv_connect/src/common/tests/qv_test_device.h"
#include "PDA/qv_connect/src/data/declaration.h"
#include "PDA/qv_connect/src/data/fdr_database.h"
#include "PDA/qv_connect/src/data/flight_dir.h"
#include "PDA/qv_connect/src/data/route.h"
#include "PDA/qv_connect/src/data/turnpoint.h"
#include "PDA/qv_connect/src/zan/conv_mirvald.h"
#include "PDA/qv_connect/src/zan/tests/fake_gp941.h"
#include "PDA/qv_connect/src/zan/tests/zan_stream.h"

namespace {

using qvtest::Bytes;
using qvtest::FakeRecorder;
using qvtest::FaultKind;
using qvtest::FaultPlan;
using zantest::BookEntry;
using zantest::FakeGp941;
using zantest::Units;
using zantest::ZanStream;
namespace fs = std::filesystem;

std::vector<uint8_t> MakeFlight(int fixes, int hour) {
  ZanStream z;
  z.Header("GP941", "2.03").Date(17, 12, 26, hour, 0, 0).StartPressure(400);
  z.Pilot("X7Q", "ANNA TESTER", "DISCUS", "STANDARD", "D-1234", "AT").Position(Units(47.5), Units(8.25));
  for (int i = 0; i < fixes; ++i) z.Fix(i % 20 - 10, 0, i % 7 - 3, i % 11 - 5);
  return z.End().bytes;
}

std::string AsString(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

class ZanDriverTest : public qvtest::DeviceFolderTest {
 protected:
  void SetUp() override {
    DeviceFolderTest::SetUp();
    ASSERT_TRUE(recorder_.Ok());
    // A fresh device folder forgets the port bindings: bind the fake's line again.
    platform::SetSerialPortDevice(1, recorder_.DeviceName());
    device_.SetPilot("ANNA TESTER", "D-1234");
  }
  void TearDown() override {
    recorder_.Stop();
    DeviceFolderTest::TearDown();
  }
  void Start() {
    recorder_.Start(FakeGp941::Framer, [this](const Bytes& f) { return device_.Answer(f); });
  }
  SerErrorCode Connect() {
    CConnectParams params;
    params.port = 1;
    return driver_.ConnectDevice(params, nullptr);
  }
  // Three flights, the newest across the ring end, plus entries the book leaves out.
  void FillBook() {
    const uint32_t ringEnd = device_.RingEnd();
    flights_ = {MakeFlight(40, 14), MakeFlight(25, 9), MakeFlight(5, 12)};
    const uint32_t starts[] = {ringEnd - 60, 0x40000, 0x60000};
    std::vector<uint32_t> ends;
    for (int i = 0; i < 3; ++i) ends.push_back(device_.PutFlight(starts[i], flights_[i]));
    device_.AddEntry(3, {7, 17, 12, 26, 14, 0, 0, 0, 90, starts[0], ends[0]});
    device_.AddEntry(0, {6, 17, 12, 26, 9, 0, 0, 10, 70, starts[1], ends[1]});
    device_.AddEntry(9, {5, 16, 12, 26, 12, 0, 0, 5, 50, starts[2], ends[2]});
    device_.AddEntry(5, {3, 14, 12, 26, 12, 0, 0, 30, 30, 0x70000, 0x70100});  // no time in the air
  }
  fs::path Host(const std::string& name) { return root_ / "qv_Data" / name; }
  CString Program(const std::string& name) { return CString((L"\\qv_Data\\" + std::wstring(name.begin(), name.end())).c_str()); }

  FakeGp941 device_;
  FakeRecorder recorder_{1};
  CZANInterface driver_;
  std::vector<std::vector<uint8_t>> flights_;
};

TEST_F(ZanDriverTest, ConnectsReadsPilotAndBatteryOnceAndKeepsAliveWithoutTraffic) {
  Start();
  ASSERT_EQ(Connect(), SER_ERR_Ok);
  CDeviceInfo info;
  ASSERT_EQ(driver_.GetDeviceInfo(info), SER_ERR_Ok);
  EXPECT_EQ(info.idText, L"X7Q Seal=Ok");
  EXPECT_EQ(info.maker, L"MIRVALD LiBat=3.43V 9V Block=0.00V");
  EXPECT_EQ(info.firmware, L"V2.03");
  EXPECT_EQ(device_.pilotReads, 1);
  EXPECT_EQ(device_.batteryReads, 1);

  // The same device again: no new pilot or battery reads.
  ASSERT_EQ(Connect(), SER_ERR_Ok);
  EXPECT_EQ(device_.pilotReads, 1);
  const size_t before = recorder_.Received().size();
  EXPECT_EQ(driver_.KeepAlive(), SER_ERR_Ok);
  EXPECT_EQ(recorder_.Received().size(), before);

  // After closing, the next contact counts as a new device.
  EXPECT_EQ(driver_.DisconnectDevice(), SER_ERR_Ok);
  EXPECT_EQ(driver_.DisconnectDevice(), 1);
  EXPECT_EQ(driver_.GetDeviceInfo(info), SER_ERR_NotSupported);
  ASSERT_EQ(Connect(), SER_ERR_Ok);
  EXPECT_EQ(device_.pilotReads, 2);
}

TEST_F(ZanDriverTest, BrokenSealAndNoDevice) {
  device_.identity[5] = 0;
  Start();
  ASSERT_EQ(Connect(), SER_ERR_Ok);
  CDeviceInfo info;
  driver_.GetDeviceInfo(info);
  EXPECT_EQ(info.idText, L"X7Q Seal=Broken");
  driver_.DisconnectDevice();
  recorder_.Stop();
  recorder_.Start(FakeGp941::Framer, [](const Bytes&) { return Bytes(); });
  EXPECT_EQ(Connect(), SER_ERR_NoDevice);
  CDriverInfo row;
  driver_.DriverVersion(row);
  EXPECT_EQ(row.capabilities, 60);
  EXPECT_EQ(row.name, L"GP940/941");
}

TEST_F(ZanDriverTest, FlightListNewestFirstWithIgcShortNames) {
  FillBook();
  Start();
  ASSERT_EQ(Connect(), SER_ERR_Ok);
  CFlightDirList list;
  ASSERT_EQ(driver_.DownloadFlightList(list, nullptr), SER_ERR_Ok);
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list[0].GetFileName(), L"6CHZX7Q2.ZAN");  // the second flight of 17 December
  EXPECT_EQ(list[1].GetFileName(), L"6CHZX7Q1.ZAN");
  EXPECT_EQ(list[2].GetFileName(), L"6CGZX7Q1.ZAN");
  EXPECT_EQ(list[1].GetStartTime().tm_hour, 9);
  EXPECT_EQ(list[1].GetStartTime().tm_min, 10);
  EXPECT_EQ(list[1].GetEndTime().tm_hour, 10);
  EXPECT_EQ(list[1].GetEndTime().tm_min, 10);
  EXPECT_EQ(list[1].GetDate().tm_mday, 17);
  EXPECT_EQ(list[1].GetDate().tm_hour, 0);
  EXPECT_EQ(list[0].GetPilot().Str().substr(0, 11), L"ANNA TESTER");
  // Served from the cached book afterwards.
  CFlightDirList again;
  ASSERT_EQ(driver_.DownloadFlightList(again, nullptr), SER_ERR_Ok);
  EXPECT_EQ(device_.bookReads, 1);
}

TEST_F(ZanDriverTest, EntriesOverlappingTheNewestFlightAndAllOlderOnesAreDropped) {
  device_.AddEntry(0, {9, 10, 1, 27, 12, 0, 0, 0, 10, 0x50000, 0x50100});
  device_.AddEntry(1, {8, 9, 1, 27, 12, 0, 0, 0, 10, 0x3FF00, 0x40080});  // overlaps the newest
  device_.AddEntry(2, {7, 8, 1, 27, 12, 0, 0, 0, 10, 0x60000, 0x60100});
  device_.AddEntry(3, {6, 11, 1, 27, 12, 0, 0, 0, 10, 0x40000, 0x40100});  // newest
  Start();
  ASSERT_EQ(Connect(), SER_ERR_Ok);
  CFlightDirList list;
  ASSERT_EQ(driver_.DownloadFlightList(list, nullptr), SER_ERR_Ok);
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list[0].GetFileName(), L"71BZX7Q1.ZAN");
  EXPECT_EQ(list[1].GetFileName(), L"71AZX7Q1.ZAN");
}

TEST_F(ZanDriverTest, EmptyBookGivesAnEmptyListAndIsReadAgainNextTime) {
  device_.ClearBook();
  Start();
  ASSERT_EQ(Connect(), SER_ERR_Ok);
  CFlightDirList list;
  EXPECT_EQ(driver_.DownloadFlightList(list, nullptr), SER_ERR_Ok);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(driver_.DownloadFlightList(list, nullptr), SER_ERR_Ok);
  EXPECT_EQ(device_.bookReads, 2);
}

TEST_F(ZanDriverTest, EveryFlightOfTheBookIsDownloadedAndConverted) {
  FillBook();
  Start();
  ASSERT_EQ(Connect(), SER_ERR_Ok);
  CFlightDirList list;
  ASSERT_EQ(driver_.DownloadFlightList(list, nullptr), SER_ERR_Ok);
  ASSERT_EQ(list.GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::string name(list[i].GetFileName().Str().begin(), list[i].GetFileName().Str().end());
    ASSERT_EQ(driver_.DownloadFlight(i, Program(name), 0, nullptr), SER_ERR_Ok);
    EXPECT_EQ(qvtest::ReadBytes(Host(name)), AsString(flights_[size_t(i)]));
    std::string expected;
    CConvMirvald conv;
    ASSERT_TRUE(conv.Convert(flights_[size_t(i)], expected));
    EXPECT_EQ(qvtest::ReadBytes(Host(name.substr(0, 8) + ".igc")), expected);
  }
}

TEST_F(ZanDriverTest, RingLengthAndWrap) {
  // The end address is inclusive; a start equal to the end is a flight of one byte.
  EXPECT_EQ(CSerIntMirvald::FlightLength(0x40000, 0x40000, 0x80000), 1u);
  EXPECT_EQ(CSerIntMirvald::FlightLength(0x40000, 0x400FF, 0x80000), 0x100u);
  EXPECT_EQ(CSerIntMirvald::FlightLength(0x7FFF0, 0x3000F, 0x80000), 0x20u);
  EXPECT_EQ(CSerIntMirvald::FlightLength(0xFFFFF, 0x30000, 0x100000), 2u);
}

TEST_F(ZanDriverTest, BlockEndingExactlyAtTheRingEndContinuesAtTheRingStart) {
  // A flight of two blocks whose first block ends at the ring end: the second request must
  // name the ring start, not the ring end (which is outside the ring).
  device_.identity[11] = '0';
  std::vector<uint8_t> raw = MakeFlight(700, 11);
  ASSERT_GT(raw.size(), 2048u);
  const uint32_t start = 0x80000 - 2048;
  const uint32_t end = device_.PutFlight(start, raw);
  device_.AddEntry(0, {1, 1, 2, 27, 11, 0, 0, 0, 60, start, end});
  Start();
  ASSERT_EQ(Connect(), SER_ERR_Ok);
  CFlightDirList list;
  ASSERT_EQ(driver_.DownloadFlightList(list, nullptr), SER_ERR_Ok);
  ASSERT_EQ(list.GetCount(), 1);
  ASSERT_EQ(driver_.DownloadFlight(0, Program("ring.ZAN"), 0, nullptr), SER_ERR_Ok);
  EXPECT_EQ(qvtest::ReadBytes(Host("ring.ZAN")), AsString(raw));
  bool askedRingStart = false;
  for (const auto& e : recorder_.Exchanges())
    if (e.frame.size() == 7 && e.frame[0] == 1 && e.frame.substr(1, 3) == std::string("\x03\x00\x00", 3))
      askedRingStart = true;
  EXPECT_TRUE(askedRingStart);
}

// A declaration of `points` route points, the first two named "Start" and "Turnpoint
// fourteen", the others "TP".
CDeclaration DeclarationOf(int points) {
  CDeclaration decl;
  decl.SetPilot(L"Anna Tester");
  decl.SetGliderId(L"D-1234");
  RoutePtr route(new CRoute);
  const wchar_t* names[] = {L"Start", L"Turnpoint fourteen"};
  for (int i = 0; i < points; ++i) {
    TurnpointPtr tp(new CTurnpoint);
    tp->m_name = i < 2 ? CString(names[i]) : CString(L"TP");
    tp->m_latitude = -12.5;
    tp->m_longitude = 8.25 + i / 60.0;
    route->AddPoint(tp);
  }
  decl.SetRoute(route);
  return decl;
}

TEST_F(ZanDriverTest, DeclarationUploadIsConfirmedByReadingItBack) {
  Start();
  ASSERT_EQ(Connect(), SER_ERR_Ok);
  CDeclaration decl = DeclarationOf(20);
  const size_t before = recorder_.Exchanges().size();
  ASSERT_EQ(driver_.UploadDeclaration(decl, nullptr), SER_ERR_Ok);
  recorder_.Stop();
  std::string commands;
  const auto exchanges = recorder_.Exchanges();
  for (size_t i = before; i < exchanges.size(); ++i) commands += std::to_string(uint8_t(exchanges[i].frame[0])) + " ";
  EXPECT_EQ(commands, "16 18 19 17 ");  // sent, then read back
  EXPECT_EQ(device_.pilot.substr(0, 40), "Anna Tester" + std::string(29, ' '));
  EXPECT_EQ(device_.pilot.substr(120, 10), "D-1234    ");
  const Bytes& d = device_.declaration;
  for (int i = 0; i < 20; ++i) EXPECT_EQ(uint8_t(d[24 + 24 * size_t(i)]), 20);
  EXPECT_EQ(d.substr(24 + 4, 12), "START       ");
  EXPECT_EQ(d.substr(48 + 4, 12), "TURNPOINT FO");
  EXPECT_EQ(d.substr(24 + 16, 8), std::string("\x0C\x1E\x00\x01\x08\x0F\x00\x00", 8));
}

// A route the recorder cannot hold whole: without points it would wait for their count and
// take the next request for it; past twenty it would lose the last points. Nothing is sent.
TEST_F(ZanDriverTest, ARouteTheRecorderCannotHoldWholeIsRefusedBeforeAnythingIsSent) {
  Start();
  ASSERT_EQ(Connect(), SER_ERR_Ok);
  const Bytes pilot = device_.pilot;
  for (int points : {0, 21, 25}) {
    const size_t before = recorder_.Received().size();
    CDeclaration decl = DeclarationOf(points);
    EXPECT_EQ(driver_.UploadDeclaration(decl, nullptr), SER_ERR_Parameter) << points;
    EXPECT_EQ(recorder_.Received().size(), before) << points;
  }
  CDeclaration none;  // no route at all
  EXPECT_EQ(driver_.UploadDeclaration(none, nullptr), SER_ERR_Parameter);
  // The recorder still answers, with what it held.
  CFDRDatabase db;
  ASSERT_EQ(driver_.DownloadDeclaration(db, nullptr), SER_ERR_Ok);
  EXPECT_EQ(db.GetDeclaration().GetRoute()->GetPointCount(), 0);
  recorder_.Stop();
  EXPECT_EQ(device_.pilot, pilot);
}

// The recorder goes quiet at one request of the upload: whatever it took, no read-back
// confirms the declaration, so the upload fails.
TEST_F(ZanDriverTest, ARecorderThatGoesQuietDuringTheUploadFailsIt) {
  for (int command : {16, 18, 19, 17}) {
    SCOPED_TRACE(command);
    FakeGp941 device;
    device.quietFrom = command;
    recorder_.Stop();
    recorder_.Start(FakeGp941::Framer, [&device](const Bytes& f) { return device.Answer(f); });
    CZANInterface driver;
    CConnectParams params;
    params.port = 1;
    if (driver.ConnectDevice(params, nullptr) == SER_ERR_Ok) {
      // A silent recorder is given up sooner.
      driver.Protocol().SetAnswerLimit(200);
      driver.Protocol().Port().SetReadComTimeouts(10, 0, 10);
      CDeclaration decl = DeclarationOf(5);
      EXPECT_EQ(driver.UploadDeclaration(decl, nullptr), SER_ERR_Timeout);
    } else {
      ADD_FAILURE() << "no connection";
    }
    recorder_.Stop();  // before the recorder it answers for goes
  }
}

// The read-back of a twenty-point declaration with a fault at every byte of the recorder's
// answer, one test per kind of fault.
class DeclarationReadBackSweep : public ZanDriverTest {
 protected:
  void SetUp() override {
    ZanDriverTest::SetUp();
    Start();
    ASSERT_EQ(Connect(), SER_ERR_Ok);
  }
  std::vector<qvtest::SweepResult> Sweep(FaultKind kind) {
    FaultPlan base;
    base.target = [](const Bytes& f) { return uint8_t(f[0]) == 19; };
    base.delayMs = 20;
    return qvtest::SweepFaults(kind, CSerIntMirvald::kDeclarationSize, base,
                               [&](const FaultPlan& plan, qvtest::SweepResult& r) {
                                 recorder_.SetFault(plan);
                                 CDeclaration decl = DeclarationOf(20);
                                 r.code = driver_.UploadDeclaration(decl, nullptr);
                                 // A driver that gave up may not have let the recorder answer
                                 // yet: the next run starts once it has.
                                 for (int i = 0; i < 3000 && !recorder_.FaultStruck(); ++i)
                                   std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                 r.struck = recorder_.FaultStruck();
                               });
  }
};

// A cut answer fails the upload, every time.
TEST_F(DeclarationReadBackSweep, ACutAnswerFailsTheUpload) {
  // Every run ends in the time limit: a short one, and reads that give up as soon.
  driver_.Protocol().SetAnswerLimit(50);
  ASSERT_TRUE(driver_.Protocol().Port().SetReadComTimeouts(10, 0, 10));
  const auto cuts = Sweep(FaultKind::Cut);
  for (const auto& r : cuts) {
    EXPECT_TRUE(r.struck) << qvtest::Describe(cuts);
    EXPECT_EQ(r.code, SER_ERR_Timeout) << qvtest::Describe(cuts);
  }
}

// A changed byte fails the upload where it is the count, a name or a position of a point, and
// not in the head or a point's date, which are the recorder's own.
TEST_F(DeclarationReadBackSweep, AChangedPointFailsTheUpload) {
  const auto flips = Sweep(FaultKind::Flip);
  for (const auto& r : flips) {
    const size_t inPoint = r.offset % CSerIntMirvald::kDeclPointSize;
    const bool recordersOwn = r.offset < size_t(CSerIntMirvald::kDeclPointSize) || (inPoint >= 1 && inPoint <= 3);
    EXPECT_TRUE(r.struck) << qvtest::Describe(flips);
    EXPECT_EQ(r.code, recordersOwn ? SER_ERR_Ok : SER_ERR_Write) << qvtest::Describe(flips);
  }
}

// A pause shorter than the time limit changes nothing.
TEST_F(DeclarationReadBackSweep, APauseChangesNothing) {
  const auto delays = Sweep(FaultKind::Delay);
  for (const auto& r : delays) {
    EXPECT_TRUE(r.struck) << qvtest::Describe(delays);
    EXPECT_EQ(r.code, SER_ERR_Ok) << qvtest::Describe(delays);
  }
}

TEST_F(ZanDriverTest, DeclarationFailsWithoutAConnection) {
  CDeclaration decl = DeclarationOf(1);
  EXPECT_EQ(driver_.UploadDeclaration(decl, nullptr), SER_ERR_Write);
  CFDRDatabase db;
  EXPECT_EQ(driver_.DownloadDeclaration(db, nullptr), SER_ERR_Read);
  CFlightDirList list;
  EXPECT_EQ(driver_.DownloadFlightList(list, nullptr), SER_ERR_NotSupported);
}

TEST_F(ZanDriverTest, DeclarationDownload) {
  Bytes& d = device_.declaration;
  d[0] = char(128);
  const char* names[] = {"HOME\0\0\0\0\0\0\0\0", "LAKE A      "};
  for (int i = 0; i < 2; ++i) {
    Bytes p(24, '\0');
    p[0] = 2;
    p.replace(4, 12, std::string(names[i], 12));
    p.replace(16, 8, std::string("\x0C\x1E\x00\x01\x08\x0F\x24\x00", 8));
    d.replace(24 + 24 * i, 24, p);
  }
  Start();
  ASSERT_EQ(Connect(), SER_ERR_Ok);
  CFDRDatabase db;
  ASSERT_EQ(driver_.DownloadDeclaration(db, nullptr), SER_ERR_Ok);
  const RoutePtr route = db.GetDeclaration().GetRoute();
  EXPECT_EQ(route->GetName(), L"Declared rte (X7Q Seal=Ok)");
  ASSERT_EQ(route->GetPointCount(), 2);
  EXPECT_EQ(route->GetPoint(0)->m_name.Str(), L"HOME");
  EXPECT_EQ(route->GetPoint(1)->m_name.Str(), L"LAKE A");
  EXPECT_DOUBLE_EQ(route->GetPoint(1)->m_latitude, -12.5);
  EXPECT_DOUBLE_EQ(route->GetPoint(1)->m_longitude, 8.26);
  EXPECT_EQ(db.GetDeclaration().GetGliderId().Str(), L"D-1234");
}

// One flight download with a fault at every byte of the recorder's answer: a cut answer
// leaves neither a raw nor an IGC file and keeps what was at the target; a flipped byte
// cannot be seen (the protocol has no checksum) except in the signature byte, which the
// conversion refuses; a pause shorter than the time limit changes nothing.
TEST_F(ZanDriverTest, FaultAtEveryByteOfAFlightDownload) {
  ZanStream z;
  z.Header("GP941", "2.03").End();
  const std::vector<uint8_t> raw = z.bytes;
  const uint32_t start = 0x50000;
  device_.AddEntry(0, {1, 1, 2, 27, 11, 0, 0, 0, 60, start, device_.PutFlight(start, raw)});
  Start();
  ASSERT_EQ(Connect(), SER_ERR_Ok);
  CFlightDirList list;
  ASSERT_EQ(driver_.DownloadFlightList(list, nullptr), SER_ERR_Ok);
  FaultPlan base;
  base.target = [](const Bytes& f) { return f.size() == 7 && f[0] == 1 && f[1] == 5; };
  base.delayMs = 300;
  const CString target = Program("f.ZAN");

  auto run = [&](const FaultPlan& plan, qvtest::SweepResult& r) {
    fs::remove(Host("f.ZAN"));
    fs::remove(Host("f.igc"));
    qvtest::WriteBytes(Host("f.ZAN"), "kept");
    recorder_.SetFault(plan);
    r.code = driver_.DownloadFlight(0, target, 0, nullptr);
    r.struck = recorder_.FaultStruck();
    r.note = qvtest::ReadBytes(Host("f.ZAN")) == "kept" ? "kept" : "replaced";
    if (fs::exists(Host("f.igc"))) r.note += "+igc";
  };

  const auto cuts = qvtest::SweepFaults(FaultKind::Cut, raw.size(), base, run);
  for (const auto& r : cuts) {
    EXPECT_TRUE(r.struck) << qvtest::Describe(cuts);
    EXPECT_EQ(r.code, SER_ERR_NotSupported) << qvtest::Describe(cuts);
    EXPECT_EQ(r.note, "kept") << qvtest::Describe(cuts);
  }
  const auto flips = qvtest::SweepFaults(FaultKind::Flip, raw.size(), base, run);
  for (const auto& r : flips) {
    EXPECT_EQ(r.code, r.offset == 0 ? SER_ERR_NotSupported : SER_ERR_Ok) << qvtest::Describe(flips);
    EXPECT_EQ(r.note, r.offset == 0 ? "replaced" : "replaced+igc") << qvtest::Describe(flips);
  }
  const auto delays = qvtest::SweepFaults(FaultKind::Delay, raw.size(), base, run);
  for (const auto& r : delays) {
    EXPECT_EQ(r.code, SER_ERR_Ok) << qvtest::Describe(delays);
    EXPECT_EQ(r.note, "replaced+igc") << qvtest::Describe(delays);
  }
}

}  // namespace
