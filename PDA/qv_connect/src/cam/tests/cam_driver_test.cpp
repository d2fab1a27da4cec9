// The Cambridge driver against a fake recorder of each family on a pseudo-terminal pair, with
// the real serial port: identification, flight list, the Model 10/20/25 binary transfer and
// flight file, the Series 302 IGC download, declarations, and faults at every byte of one
// piece of the binary transfer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "PDA/qv_connect/src/cam/cam_interface.h"
#include "PDA/qv_connect/src/cam/tests/fake_cam.h"
#include "PDA/qv_connect/src/common/tests/qv_test_device.h"
#include "PDA/qv_connect/src/data/declaration.h"
#include "PDA/qv_connect/src/data/fdr_database.h"
#include "PDA/qv_connect/src/data/flight_dir.h"
#include "PDA/qv_connect/src/data/route.h"
#include "pocket/position/igc_reader.h"

namespace {

using qvtest::Bytes;
using qvtest::FakeCam;
using qvtest::FakeRecorder;
using qvtest::FaultKind;
using qvtest::FaultPlan;
using qvtest::SweepResult;

// Two flights of 5 March 2007 in the master record.
Bytes MasterRecord() {
  const int s1[6] = {7, 3, 5, 10, 0, 0}, e1[6] = {7, 3, 5, 12, 30, 45};
  const int s2[6] = {7, 3, 5, 14, 0, 0}, e2[6] = {7, 3, 5, 15, 10, 20};
  std::string hex;
  for (const auto& [s, e] : {std::pair{s1, e1}, std::pair{s2, e2}}) {
    hex += FakeCam::Base14Field(s);
    for (int i = 1; i <= 9; ++i) hex += "E01";
    hex += "E" + FakeCam::Base14Field(e) + "FFF";
  }
  if (hex.size() % 2) hex += "F";
  return FakeCam::FromHex(hex);
}

class CamDriverTest : public qvtest::DeviceFolderTest {
 protected:
  void SetUp() override {
    DeviceFolderTest::SetUp();
    ASSERT_TRUE(recorder_.Ok());
    recorder_.BindPort(1);
    cam_.master = MasterRecord();
  }
  SerErrorCode Connect(CCAMInterface& driver) {
    driver.Serial().SetAnswerLimit(400);
    CConnectParams params;
    params.port = 1;
    params.baud = kBaud57600;
    params.timeout = 1;
    return driver.ConnectDevice(params, nullptr);
  }
  std::filesystem::path Host(const char* name) { return root_ / "qv_Data" / name; }

  FakeRecorder recorder_{1};
  FakeCam cam_;
};

TEST_F(CamDriverTest, Model25IsIdentifiedAndListsItsFlights) {
  cam_.Attach(recorder_);
  CCAMInterface driver;
  ASSERT_EQ(Connect(driver), SER_ERR_Ok);
  EXPECT_EQ(recorder_.LineSpeed(), 4800);  // the family stays at 4800
  CDeviceInfo info;
  ASSERT_EQ(driver.GetDeviceInfo(info), SER_ERR_Ok);
  EXPECT_EQ(info.idText, L"Model 10, 20 & 25 - ID: C0YA");
  EXPECT_EQ(info.firmware, L"SW: V2.41A");
  EXPECT_EQ(info.maker, L"Cambridge Aero Instruments");
  EXPECT_EQ(driver.KeepAlive(), SER_ERR_Ok);

  CFlightDirList list;
  ASSERT_EQ(driver.DownloadFlightList(list, nullptr), SER_ERR_Ok);
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list[0].GetStartTime().tm_hour, 10);
  EXPECT_EQ(list[0].GetEndTime().tm_sec, 45);
  EXPECT_EQ(list[0].GetDate().tm_hour, 0);
  EXPECT_EQ(list[1].GetStartTime().tm_year, 107);
  EXPECT_EQ(list[0].GetFileName(), L"735C0YA2.cai");  // the earlier flight of the day is number 2
  EXPECT_EQ(list[1].GetFileName(), L"735C0YA1.cai");

  CFDRDatabase database;
  EXPECT_EQ(driver.UploadData(database, nullptr), SER_ERR_NotSupported);
  EXPECT_EQ(driver.DisconnectDevice(), SER_ERR_Ok);
  EXPECT_EQ(driver.KeepAlive(), SER_ERR_NotSupported);
}

TEST_F(CamDriverTest, AnEmptyMasterRecordIsAnEmptyList) {
  cam_.master.clear();
  cam_.Attach(recorder_);
  CCAMInterface driver;
  ASSERT_EQ(Connect(driver), SER_ERR_Ok);
  CFlightDirList list;
  EXPECT_EQ(driver.DownloadFlightList(list, nullptr), SER_ERR_Ok);
  EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(CamDriverTest, NoRecorderWithinTheTimeOut) {
  CCAMInterface driver;
  EXPECT_EQ(Connect(driver), SER_ERR_NotSupported);
  EXPECT_EQ(driver.LastParams().baud, kBaud57600);  // kept for reconnecting
}

TEST_F(CamDriverTest, Model25FlightFileIsHeaderHeaderAreaDataAndTheQueriedRecords) {
  cam_.Attach(recorder_);
  CCAMInterface driver;
  ASSERT_EQ(Connect(driver), SER_ERR_Ok);
  CFlightDirList list;
  ASSERT_EQ(driver.DownloadFlightList(list, nullptr), SER_ERR_Ok);
  ASSERT_EQ(driver.DownloadFlight(1, L"\\qv_Data\\", 0, nullptr), SER_ERR_Ok);
  EXPECT_EQ(driver.LastFlightFile(), L"\\qv_Data\\735C0YA1.cai");
  EXPECT_EQ(cam_.transferSpeed, 57600);
  EXPECT_EQ(recorder_.LineSpeed(), 4800);  // back at the connection's speed
  const Bytes file = qvtest::ReadBytes(Host("735C0YA1.cai"));
  const std::string header = CamFlightHeader(L"0YA", L"LS8      HB7", L"Anna Berger", 2100, 124);
  Bytes x(100, '\0');
  x[0] = 5;
  x.replace(2, 2, FakeCam::Be16(1234));
  x.replace(4, 24, "Anna Berger             ");
  x.replace(28, 12, "LS8      HB7");
  Bytes area = cam_.headerArea;
  area.resize(64, '\0');
  const Bytes expected = header + area + cam_.flightData + x + cam_.dPayload + cam_.wPayload + cam_.closingData;
  EXPECT_EQ(file.size(), expected.size());
  EXPECT_TRUE(file == expected);
  // The flight was asked for by its number + 1, then the closing data.
  const auto& c = cam_.commands;
  EXPECT_NE(std::find(c.begin(), c.end(), "b 2\r"), c.end());
  EXPECT_NE(std::find(c.begin(), c.end(), "b 130\r"), c.end());
}

TEST_F(CamDriverTest, APieceWhoseSumIsOffByOneGivesNineAndNoFile) {
  cam_.sumOffset = 1;
  cam_.Attach(recorder_);
  CCAMInterface driver;
  ASSERT_EQ(Connect(driver), SER_ERR_Ok);
  CFlightDirList list;
  ASSERT_EQ(driver.DownloadFlightList(list, nullptr), SER_ERR_Ok);
  qvtest::WriteBytes(Host("735C0YA1.cai"), "older");
  EXPECT_EQ(driver.DownloadFlight(1, L"\\qv_Data\\", 0, nullptr), SER_ERR_Checksum);
  EXPECT_EQ(qvtest::ReadBytes(Host("735C0YA1.cai")), "older");
  EXPECT_EQ(recorder_.LineSpeed(), 4800);
  // The recorder left its binary mode: it answers the next query.
  CDeviceInfo info;
  EXPECT_EQ(driver.GetDeviceInfo(info), SER_ERR_Ok);
}

// A short flight (one piece of 40 bytes and its sum) with a fault at every byte of the piece:
// each gives its code within the time limits, leaves no file and the port at its speed.
void SweepAPiece(FaultKind kind, SerErrorCode expected, const std::filesystem::path& folder,
                 const std::function<SerErrorCode(CCAMInterface&)>& connect) {
  FaultPlan base;
  base.target = [](const Bytes& frame) { return frame == "\x03\x11"; };
  const auto results = qvtest::SweepFaults(kind, 42, base, [&](const FaultPlan& plan, SweepResult& r) {
    FakeRecorder recorder(1);
    FakeCam cam;
    cam.master = MasterRecord();
    cam.flightData = Bytes(40, '\x5a');
    cam.Attach(recorder);
    CCAMInterface driver;
    ASSERT_EQ(connect(driver), SER_ERR_Ok);
    CFlightDirList list;
    ASSERT_EQ(driver.DownloadFlightList(list, nullptr), SER_ERR_Ok);
    recorder.SetFault(plan);
    r.code = driver.DownloadFlight(1, L"\\qv_Data\\", 0, nullptr);
    r.struck = recorder.FaultStruck();
    if (std::filesystem::exists(folder / "735C0YA1.cai")) r.note = "file left";
    if (std::filesystem::exists(folder / "735C0YA1.cai.part")) r.note += " partial file left";
    if (recorder.LineSpeed() != 4800) r.note += " speed not restored";
  });
  for (const SweepResult& r : results) {
    EXPECT_EQ(r.code, expected) << qvtest::Describe(results);
    EXPECT_TRUE(r.struck) << qvtest::Describe(results);
    EXPECT_TRUE(r.note.empty()) << qvtest::Describe(results);
    EXPECT_LT(r.elapsedMs, 8000) << qvtest::Describe(results);
  }
}

TEST_F(CamDriverTest, APieceCutAtEveryByteGivesElevenAndNoFile) {
  recorder_.Stop();
  SweepAPiece(FaultKind::Cut, SER_ERR_NotSupported, root_ / "qv_Data", [this](CCAMInterface& d) { return Connect(d); });
}

TEST_F(CamDriverTest, APieceWithAnyByteFlippedGivesNineAndNoFile) {
  recorder_.Stop();
  SweepAPiece(FaultKind::Flip, SER_ERR_Checksum, root_ / "qv_Data", [this](CCAMInterface& d) { return Connect(d); });
}

// A route over the recorder's turnpoint 1 and a new one, with texts that would break a line.
CDeclaration Declaration() {
  CDeclaration d;
  d.SetPilot(L"Anna,Berger*$");
  d.SetGliderType(L"LS8");
  d.SetCompId(L"B7");
  RoutePtr route(new CRoute);
  const double points[4][2] = {{47.0, 8.0}, {47.5, 8.25}, {46.0, 7.5}, {47.0, 8.0}};
  const wchar_t* names[4] = {L"HOME", L"ALPHA", L"NEW,ONE", L"HOME"};
  for (int i = 0; i < 4; ++i) {
    TurnpointPtr tp(new CTurnpoint);
    tp->m_shortName = names[i];
    tp->m_latitude = points[i][0];
    tp->m_longitude = points[i][1];
    route->AddPoint(tp);
  }
  d.SetRoute(route);
  return d;
}

// A Model 10/20/25 turnpoint record: 47 deg 30.00 N, 8 deg 15.00 E, named ALPHA.
Bytes Alpha() {
  Bytes r(36, '\0');
  r[0] = 47;
  r[1] = 30;
  r[3] = 8;
  r[4] = 15;
  r[9] = 1;
  r.replace(12, 12, "ALPHA       ");
  return r;
}

TEST_F(CamDriverTest, Model25DeclarationLinesAreFilteredAndEachMustBeAcknowledged) {
  cam_.turnpoints.push_back(Alpha());
  cam_.Attach(recorder_);
  CCAMInterface driver;
  ASSERT_EQ(Connect(driver), SER_ERR_Ok);
  CDeclaration d = Declaration();
  ASSERT_EQ(driver.UploadDeclaration(d, nullptr), SER_ERR_Ok);
  ASSERT_EQ(cam_.lines.size(), 4u);
  EXPECT_EQ(cam_.lines[0], "C,2,4600.0000N,00730.0000E,0,2,1,NEW ONE     \x20\x20\x20\x20\x20\x20\x20\x20\x20\x20\x20\x20\r");
  EXPECT_EQ(cam_.lines[1], "T,9,1,2\n");
  EXPECT_EQ(cam_.lines[2], "D,9\n");
  EXPECT_EQ(cam_.lines[3], "X,5,Anna Berger             ,LS8      B7 \n");

  // Each acknowledgement that does not come makes the upload fail.
  for (const char* line : {"T,", "D,", "X,"}) {
    FakeRecorder recorder(1);
    FakeCam cam;
    cam.turnpoints.push_back(Alpha());
    cam.Attach(recorder);
    FaultPlan drop;
    drop.kind = FaultKind::Cut;
    drop.target = [line](const Bytes& frame) { return frame.rfind(line, 0) == 0; };
    recorder.SetFault(drop);
    CCAMInterface other;
    ASSERT_EQ(Connect(other), SER_ERR_Ok);
    CDeclaration again = Declaration();
    EXPECT_EQ(other.UploadDeclaration(again, nullptr), SER_ERR_Write) << line;
  }
}

TEST_F(CamDriverTest, Model25DeclarationDownloadNamesTheRecordersTurnpoints) {
  cam_.turnpoints.push_back(Alpha());
  cam_.dPayload[6 + 7 * 2] = 1;
  cam_.Attach(recorder_);
  CCAMInterface driver;
  ASSERT_EQ(Connect(driver), SER_ERR_Ok);
  CFDRDatabase database;
  ASSERT_EQ(driver.DownloadDeclaration(database, nullptr), SER_ERR_Ok);
  const CDeclaration& d = database.GetDeclaration();
  EXPECT_EQ(d.GetPilot(), L"Anna Berger");
  EXPECT_EQ(d.GetGliderType(), L"LS8      HB7");
  ASSERT_EQ(d.GetRoute()->GetPointCount(), 1);
  EXPECT_EQ(d.GetRoute()->GetPoint(0)->m_name, L"ALPHA");
  EXPECT_DOUBLE_EQ(d.GetRoute()->GetPoint(0)->m_latitude, 47.5);
  EXPECT_EQ(d.GetRoute()->GetName(), L"Declared rte (Model 10, 20 & 25 - ID: C0YA)");
}

}  // namespace

namespace {

// An IGC flight of `fixes` B records 0.01 degree of latitude apart, one a minute.
std::string IgcFlight(int fixes) {
  std::string text = "AXCSA7B\r\nHFDTE050307\r\nHFPLTPILOTINCHARGE:Anna Berger\r\n";
  for (int i = 0; i < fixes; ++i) {
    const int thousandths = 30000 + i * 600;  // 47 deg 30.000 min + i * 0.6 min
    char line[64];
    std::snprintf(line, sizeof line, "B10%02d00%02d%02d%03dN00815000EA%05d%05d\r\n", i, 47 + thousandths / 60000,
                  (thousandths / 1000) % 60, thousandths % 1000, 500 + i, 600 + i);
    text += line;
  }
  return text;
}

std::string RunGpsbabel(const std::filesystem::path& file) {
  const std::string command = "gpsbabel -t -i igc -f '" + file.string() + "' -o unicsv -F - 2>&1";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

}  // namespace

TEST_F(CamDriverTest, Series302ChangesSpeedAndItsFlightIsAnIgcFileBothReadersAgreeOn) {
  cam_.series302 = true;
  Bytes entry(36, '\0');
  const char dates[12] = {7, 3, 5, 10, 0, 0, 7, 3, 5, 11, 0, 0};
  entry.replace(0, 12, Bytes(dates, 12));
  entry.replace(12, 11, "Anna Berger");
  cam_.flights302.push_back(entry);
  cam_.igc = IgcFlight(12);
  cam_.Attach(recorder_);
  CCAMInterface driver;
  ASSERT_EQ(Connect(driver), SER_ERR_Ok);
  EXPECT_EQ(recorder_.LineSpeed(), 57600);
  const auto& c = cam_.commands;
  EXPECT_NE(std::find(c.begin(), c.end(), "BAU 10\r"), c.end());
  CDeviceInfo info;
  ASSERT_EQ(driver.GetDeviceInfo(info), SER_ERR_Ok);
  EXPECT_EQ(info.idText, L"Series 300 - ID: CA7B");

  CFlightDirList list;
  ASSERT_EQ(driver.DownloadFlightList(list, nullptr), SER_ERR_Ok);
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list[0].GetPilot(), L"Anna Berger");
  EXPECT_EQ(list[0].GetFileName(), L"735CA7B1.igc");
  ASSERT_EQ(driver.DownloadFlight(0, L"\\qv_Data\\", 0, nullptr), SER_ERR_Ok);
  const std::filesystem::path file = Host("735CA7B1.igc");
  EXPECT_EQ(qvtest::ReadBytes(file), cam_.igc + cam_.signature);

  // gpsbabel and the glide computer's own IGC reader read the twelve fixes the file was made
  // of (gpsbabel gives the track once by pressure altitude, then by GPS altitude).
  const std::string csv = RunGpsbabel(file);
  std::vector<std::pair<double, double>> babel;
  for (size_t at = csv.find('\n'); at != std::string::npos && at + 1 < csv.size(); at = csv.find('\n', at + 1)) {
    double latitude = 0, longitude = 0;
    int number = 0;
    if (std::sscanf(csv.c_str() + at + 1, "%d,%lf,%lf", &number, &latitude, &longitude) == 3)
      babel.emplace_back(latitude, longitude);
  }
  ASSERT_EQ(babel.size(), 24u) << csv;
  CIgcFile reader(L"\\qv_Data\\735CA7B1.igc");
  ASSERT_TRUE(reader.Open(kModeRead | kShareDenyWrite, FALSE));
  reader.Reset();
  std::vector<std::pair<double, double>> own;
  for (int guard = 0; guard < 100; ++guard) {
    int time = 0, noFix = 0;
    double latitude = 0, longitude = 0;
    short pressure = 0, gps = 0;
    reader.GetNextFix(time, latitude, longitude, noFix, pressure, gps);
    if (noFix) break;
    // The replay reader hands its first fix out twice and keeps the last one in hand.
    // It gives radians.
    const std::pair<double, double> fix{latitude * 180 / M_PI, longitude * 180 / M_PI};
    if (own.empty() || own.back() != fix) own.push_back(fix);
  }
  ASSERT_EQ(own.size(), 11u);
  for (size_t i = 0; i < 12; ++i) {
    EXPECT_NEAR(babel[i].first, 47.5 + static_cast<double>(i) * 0.01, 1e-6) << csv;
    EXPECT_NEAR(babel[i].second, 8.25, 1e-6);
    if (i >= own.size()) continue;
    EXPECT_NEAR(own[i].first, babel[i].first, 1e-6) << i;
    EXPECT_NEAR(own[i].second, babel[i].second, 1e-6) << i;
  }
}

TEST_F(CamDriverTest, Series302DeclarationLinesCarryTheRecordsValuesAndFilteredTexts) {
  cam_.series302 = true;
  cam_.Attach(recorder_);
  CCAMInterface driver;
  ASSERT_EQ(Connect(driver), SER_ERR_Ok);
  CDeclaration d = Declaration();
  d.SetGliderId(L"D-K,ABC");
  ASSERT_EQ(driver.UploadDeclaration(d, nullptr), SER_ERR_Ok);
  ASSERT_EQ(cam_.lines.size(), 5u);
  EXPECT_EQ(cam_.lines[0], "D,128,4730.0000N,00815.0000E,ALPHA       ,0\r");
  EXPECT_EQ(cam_.lines[1], "D,129,4600.0000N,00730.0000E,NEW ONE     ,0\r");
  EXPECT_EQ(cam_.lines[2], "D,255\r");
  EXPECT_EQ(cam_.lines[3], "G,LS8         ,D-K ABC  B7 ,1,1,1,257,257,0,257,257\r");
  EXPECT_EQ(cam_.lines[4], "o,Anna Berger             ,2,2,2,2,2,2,514,514,514,514,514,514,2,2,514,514\r");

  // A route line without acknowledgement fails the upload.
  FaultPlan drop;
  drop.kind = FaultKind::Cut;
  drop.target = [](const Bytes& frame) { return frame == "D,255\r"; };
  recorder_.SetFault(drop);
  EXPECT_EQ(driver.UploadDeclaration(d, nullptr), SER_ERR_NotSupported);
}

TEST(CamDriverInfoTest, ValuesTheProgramReadsOfTheDriver) {
  CCAMInterface driver;
  CDriverInfo info;
  ASSERT_EQ(driver.DriverVersion(info), SER_ERR_Ok);
  EXPECT_EQ(info.name, L"Cambridge (Universal)");
  EXPECT_EQ(info.version, L"Version 2.00");
  EXPECT_EQ(info.capabilities, 60);
  EXPECT_EQ(info.baudMask, 31);
  EXPECT_EQ(info.defaultBaud, kBaud57600);
  EXPECT_EQ(info.maxTurnpoints, 241);
  EXPECT_EQ(info.maxRoutes, 9);
  EXPECT_EQ(info.maxRoutePoints, 9);
  EXPECT_EQ(info.shortNameLength, 12);
  EXPECT_EQ(info.aux3, -1);
  EXPECT_EQ(driver.Prefix(), L"CAM");
}
