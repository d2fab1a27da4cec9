// The ZS1 driver against a fake ZS1 on a pseudo-terminal: identity with its CRC, turnpoints
// and routes both ways, airports, airspace (decoded back from the sectors) and firmware, and
// a fault at every byte of the identity answer.
#include "PDA/qv_connect/src/zan/zs1_interface.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <mutex>

#include "PDA/qv_connect/src/common/tests/qv_test_device.h"
#include "PDA/qv_connect/src/common/testing/fake_recorder.h"
#include "PDA/qv_connect/src/data/airspace_manager.h"
#include "PDA/qv_connect/src/data/fdr_database.h"
#include "PDA/qv_connect/src/data/route.h"
#include "PDA/qv_connect/src/data/turnpoint.h"
#include "PDA/qv_connect/src/zan/tests/fake_zs1.h"
#include "PDA/qv_connect/src/zan/zs1_codec.h"

namespace {

using qvtest::Bytes;
using zs1test::Be16;
using zs1test::FakeZs1;
using qvtest::FakeRecorder;
using qvtest::FaultKind;
using qvtest::FaultPlan;
namespace fs = std::filesystem;

TurnpointPtr Tp(const wchar_t* shortName, double lat, double lon, double elevation = 0, int type = TP_TYPE_TURNPOINT,
                const wchar_t* description = L"", const wchar_t* frequency = L"") {
  TurnpointPtr tp(new CTurnpoint);
  tp->m_name = shortName;
  tp->m_shortName = shortName;
  tp->m_latitude = lat;
  tp->m_longitude = lon;
  tp->m_elevation = elevation;
  tp->m_type = type;
  tp->m_description = description;
  tp->m_frequency = frequency;
  return tp;
}

class Zs1DriverTest : public qvtest::DeviceFolderTest {
 protected:
  void SetUp() override {
    DeviceFolderTest::SetUp();
    ASSERT_TRUE(recorder_.Ok());
    platform::SetSerialPortDevice(1, recorder_.DeviceName());
  }
  void TearDown() override {
    recorder_.Stop();
    DeviceFolderTest::TearDown();
  }
  void Start() {
    recorder_.Start(FakeZs1::Framer, [this](const Bytes& f) { return device_.Answer(f); });
  }
  SerErrorCode Connect() {
    CConnectParams params;
    params.port = 1;
    params.timeout = 1;
    return driver_.ConnectDevice(params, nullptr);
  }
  FakeZs1 device_;
  FakeRecorder recorder_{1};
  CZS1Interface driver_;
};

TEST_F(Zs1DriverTest, IdentityWithItsCrc) {
  Start();
  ASSERT_EQ(Connect(), SER_ERR_Ok);
  CDeviceInfo info;
  ASSERT_EQ(driver_.GetDeviceInfo(info), SER_ERR_Ok);
  EXPECT_EQ(info.idText, L"SN: 401239");
  EXPECT_EQ(info.maker, L"SDI/MIRVALD");
  EXPECT_EQ(info.firmware, L"Version 4660, Com 2.5");
  EXPECT_EQ(driver_.KeepAlive(), SER_ERR_Ok);
  EXPECT_EQ(driver_.DisconnectDevice(), SER_ERR_Ok);
  EXPECT_EQ(driver_.GetDeviceInfo(info), SER_ERR_NoDevice);
}

TEST_F(Zs1DriverTest, AWrongCrcDoesNotConnectALaterGoodAnswerDoes) {
  int answers = 0;
  recorder_.Start(FakeZs1::Framer, [&](const Bytes& f) {
    Bytes id = device_.Answer(f);
    if (answers++ < 2) id[13] = char(id[13] ^ 1);
    return id;
  });
  EXPECT_EQ(Connect(), SER_ERR_Ok);
  EXPECT_GE(answers, 3);
}

TEST_F(Zs1DriverTest, TurnpointsAndRoutesRoundTrip) {
  Start();
  ASSERT_EQ(Connect(), SER_ERR_Ok);
  CFDRDatabase db;
  db.AddTurnpoint(Tp(L"Lake A", -12.5, 8.25, -5, TP_TYPE_TURNPOINT, L"shore"), false);
  db.AddTurnpoint(Tp(L"Lake B", 47.5, -8.25, 420, TP_TYPE_AIRFIELD, L"grass"), false);
  db.AddTurnpoint(Tp(L"Field", 46, 7, 500, TP_TYPE_OUTLANDING, L"wheat"), false);
  db.AddTurnpoint(Tp(L"Airport", 46.5, 7.5, 600, TP_TYPE_AIRFIELD, L"tower", L"123.500"), false);
  RoutePtr route(new CRoute);
  route->AddPoint(db.GetTurnpoint(1));
  route->AddPoint(db.GetTurnpoint(0));
  route->AddPoint(Tp(L"Nowhere", 0, 0));
  db.AddRoute(route, true, false);
  ASSERT_EQ(driver_.UploadData(db, nullptr), SER_ERR_Ok);

  const auto& sector = device_.Sector(16);
  const uint8_t* first = sector.data() + 31;
  EXPECT_EQ(first[0], ZS1CharCode('L'));
  EXPECT_EQ(first[4], 0);  // the blank
  EXPECT_EQ(first[5], ZS1CharCode('A'));
  EXPECT_EQ(std::vector<uint8_t>(first + 12, first + 22), (std::vector<uint8_t>{12, 30, 0, 1, 8, 15, 0, 0, 0xFB, 0xFF}));
  // Each route point names its own record, though the names agree up to the blank.
  const uint8_t* r = sector.data() + 0xD000;
  EXPECT_EQ(std::vector<uint8_t>(r, r + 8), (std::vector<uint8_t>{0, 0, 2, 0, 1, 0, 0, 0}));

  CFDRDatabase back;
  ASSERT_EQ(driver_.DownloadData(back, nullptr), SER_ERR_Ok);
  ASSERT_EQ(back.GetTurnpointCount(), 4);
  EXPECT_EQ(back.GetTurnpoint(0)->m_name.Str(), L"LAKE A      ");
  EXPECT_EQ(back.GetTurnpoint(0)->m_description.Str(), L"SHORE    ");
  EXPECT_DOUBLE_EQ(back.GetTurnpoint(0)->m_latitude, -12.5);
  EXPECT_DOUBLE_EQ(back.GetTurnpoint(0)->m_elevation, -5);
  EXPECT_EQ(back.GetTurnpoint(1)->m_description.Str(), L"1GRASS   ");
  EXPECT_EQ(back.GetTurnpoint(1)->m_type, TP_TYPE_AIRFIELD);
  EXPECT_DOUBLE_EQ(back.GetTurnpoint(1)->m_longitude, -8.25);
  EXPECT_EQ(back.GetTurnpoint(2)->m_description.Str(), L"2WHEAT   ");
  EXPECT_EQ(back.GetTurnpoint(3)->m_description.Str(), L"123.500  ");
  ASSERT_EQ(back.GetRouteCount(), 1);
  ASSERT_EQ(back.GetRoute(0)->GetPointCount(), 2);
  EXPECT_EQ(back.GetRoute(0)->GetPoint(0)->m_name.Str(), L"LAKE B      ");
}

TEST_F(Zs1DriverTest, FailedRouteWriteIsAFailedUpload) {
  Start();
  ASSERT_EQ(Connect(), SER_ERR_Ok);
  CFDRDatabase db;
  db.AddTurnpoint(Tp(L"A", 1, 1), false);
  // The fake refuses the block at the route offset only.
  recorder_.Stop();
  recorder_.Start(FakeZs1::Framer, [this](const Bytes& f) {
    if (f[0] == 3 && Be16(f, 3) == 0xD000) return Bytes{3, 9};
    return device_.Answer(f);
  });
  EXPECT_EQ(driver_.UploadData(db, nullptr), SER_ERR_Write);
}

TEST_F(Zs1DriverTest, AirportsFillTheirSectors) {
  Start();
  ASSERT_EQ(Connect(), SER_ERR_Ok);
  CFDRDatabase db;
  db.AddTurnpoint(Tp(L"TP", 1, 1), false);  // no airfield: left out
  for (int i = 0; i < 1001; ++i) db.AddTurnpoint(Tp(L"AF", 46, 7 + i * 0.001, 400, TP_TYPE_AIRFIELD), false);
  ASSERT_EQ(driver_.UploadAirports(db, nullptr), SER_ERR_Ok);
  EXPECT_EQ(device_.cleared, (std::vector<int>{4, 5, 7}));
  EXPECT_EQ(device_.checked, (std::vector<int>{4}));
  const auto& s4 = device_.Sector(4);
  EXPECT_EQ(s4[31], ZS1CharCode('A'));
  EXPECT_EQ(s4[32799], ZS1CharCode('A'));       // the 1001st airport
  EXPECT_EQ(s4[32799 + 31], 0xFF);
  EXPECT_EQ(ZS1Crc16(s4.data(), 65534), s4[65534] << 8 | s4[65535]);
  EXPECT_EQ(device_.Sector(5)[31], 0xFF);
}

// Decodes the airspace sectors as the device would: CRC, key, head, records.
TEST_F(Zs1DriverTest, AirspaceUploadWithKeyAndCrc) {
  Start();
  ASSERT_EQ(Connect(), SER_ERR_Ok);
  CAirspaceSet set;
  AirspaceRecord a;
  a.m_name = L"Z\u00dcRICH";
  a.m_class = 7;
  a.m_ceilingRef = AS_REF_FL;
  a.m_ceiling = 95;
  a.m_floorRef = AS_REF_GND;
  a.m_north = a.m_south = 47.5;
  a.m_east = a.m_west = 8.5;
  AirspaceElement circle;
  circle.m_kind = AS_ELEMENT_CIRCLE;
  circle.m_latitude = 47.5;
  circle.m_longitude = 8.5;
  circle.m_radius1 = 1000;
  a.m_elements = {circle};
  set.m_airspaces = {a};
  ASSERT_EQ(driver_.UploadAirspace(set, nullptr), SER_ERR_Ok);
  const auto& s9 = device_.Sector(9);
  const auto& s10 = device_.Sector(10);
  EXPECT_EQ(ZS1Crc16(s9.data(), 65534), s9[65534] << 8 | s9[65535]);
  EXPECT_EQ(ZS1Crc16(s10.data(), 65534), s10[65534] << 8 | s10[65535]);
  EXPECT_EQ(device_.checked, (std::vector<int>{9, 10}));
  const uint8_t key = ZS1SerialKey(device_.serial);
  EXPECT_EQ(s9[0] ^ key, 0x5B);
  std::string name;
  for (int i = 0; i < 12; ++i) name += ZS1CodeChar(static_cast<uint8_t>((s9[18 + i] ^ key) - (i ? 0 : 64)));
  EXPECT_EQ(name, "ZUERICH    D");
  // Head, centre, radius record, 8 points and the closing one: 16 records.
  EXPECT_EQ(((s9[18 + 26] ^ key) << 8 | (s9[18 + 27] ^ key)), 14);
  EXPECT_EQ(s9[18 + 16 * 6] ^ key, 0xFF);  // after the records: empty
  EXPECT_EQ(s10[0], 0xFF ^ key);
}

// Whole arc-seconds, as the recorder keeps coordinates.
int Seconds(double degrees) { return static_cast<int>(std::lround(degrees * 3600)); }

// An OpenAir file read by the program's import goes to the recorder; what the recorder
// reads back from its sectors is each airspace's name, class, limits and outline (polygon
// points closer than the 20 km at which the export adds points between them), inside a box
// that holds the whole outline and is no wider than the outline's whole minutes.
TEST_F(Zs1DriverTest, AnAirspaceSetReadsBackFromTheRecorder) {
  Start();
  ASSERT_EQ(Connect(), SER_ERR_Ok);
  qvtest::WriteBytes(root_ / "qv_Data" / "set.txt",
                    "AC CTR\nAN Z\xfcrich\nAL GND\nAH FL95\n"
                    "DP 47:30:00 N 008:30:00 E\nDP 47:35:10 N 008:36:20 E\nDP 47:28:05 N 008:40:00 E\n"
                    "AC R\nAN SOUTH WEST\nAL 1500m MSL\nAH UNL\n"
                    "DP 33:15:00 S 070:30:00 W\nDP 33:20:00 S 070:35:00 W\nDP 33:12:00 S 070:38:00 W\n"
                    "AC D\nAN RING\nAL 1000ft AGL\nAH 2500m\nV X=48:30:00 N 009:00:00 E\nDC 3\n"
                    "AC C\nAN HALF MOON\nAL GND\nAH FL100\nV D=+\nDA 6.6,270,90\n"
                    "AC C\nAN BACK\nAL GND\nAH FL100\nDP 48:20:00 N 009:05:00 E\nV D=-\nDA 5,90,180\n");
  CAirspaceSet set;
  ASSERT_TRUE(ImportAirspaceFile(set, L"\\qv_Data\\set.txt", nullptr));
  ASSERT_EQ(set.m_airspaces.size(), 5u);
  ASSERT_EQ(driver_.UploadAirspace(set, nullptr), SER_ERR_Ok);
  const auto back = zs1test::DecodeAirspaceSectors(device_.Sector(9), device_.Sector(10), device_.serial);
  ASSERT_EQ(back.size(), set.m_airspaces.size());

  const struct {
    const char* name;
    int upper[2], lower[2];  // reference code and tens of feet
  } expected[] = {
      {"ZUERICH    D", {2, 950}, {0, 0}},   {"SOUTHWEST  R", {1, 0}, {1, 492}},
      {"RING       D", {1, 820}, {0, 100}}, {"HALFMOON   C", {2, 1000}, {0, 0}},
      {"BACK       C", {2, 1000}, {0, 0}},
  };
  for (size_t i = 0; i < back.size(); ++i) {
    const zs1test::Zs1Airspace& got = back[i];
    const AirspaceRecord& sent = set.m_airspaces[i];
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(got.name, expected[i].name);
    EXPECT_EQ(got.upperCode, expected[i].upper[0]);
    EXPECT_EQ(got.upperTens, expected[i].upper[1]);
    EXPECT_EQ(got.lowerCode, expected[i].lower[0]);
    EXPECT_EQ(got.lowerTens, expected[i].lower[1]);

    // The outline: every point, arc and circle of the set, in order.
    size_t part = 0;
    zs1test::Zs1Point previous;
    for (const AirspaceElement& e : sent.m_elements) {
      if (e.m_kind == AS_ELEMENT_ARC && (Seconds(e.m_startLat) != previous.lat || Seconds(e.m_startLon) != previous.lon)) {
        ASSERT_LT(part, got.parts.size());
        EXPECT_EQ(got.parts[part].kind, zs1test::Zs1Part::Point);
        EXPECT_EQ(got.parts[part].at.lat, Seconds(e.m_startLat));
        EXPECT_EQ(got.parts[part].at.lon, Seconds(e.m_startLon));
        ++part;
      }
      ASSERT_LT(part, got.parts.size());
      const zs1test::Zs1Part& p = got.parts[part++];
      EXPECT_EQ(p.at.lat, Seconds(e.m_latitude));
      EXPECT_EQ(p.at.lon, Seconds(e.m_longitude));
      if (e.m_kind == AS_ELEMENT_POINT) {
        EXPECT_EQ(p.kind, zs1test::Zs1Part::Point);
        previous = p.at;
      } else {
        EXPECT_EQ(p.kind, e.m_kind == AS_ELEMENT_ARC ? zs1test::Zs1Part::Arc : zs1test::Zs1Part::Circle);
        const int radius = static_cast<int>(std::lround(e.m_radius1 * 60 / 1852));
        EXPECT_EQ(p.radius, e.m_kind == AS_ELEMENT_ARC && !e.m_clockwise ? -radius : radius);
        ASSERT_FALSE(p.drawn.empty());
        if (e.m_kind == AS_ELEMENT_ARC) {
          EXPECT_EQ(p.drawn.back().lat, Seconds(e.m_endLat));
          EXPECT_EQ(p.drawn.back().lon, Seconds(e.m_endLon));
          previous = p.drawn.back();
        } else {
          previous = {};
        }
      }
    }
    EXPECT_EQ(part, got.parts.size());

    // The box holds the outline and is no more than a minute wider on any side.
    int south = INT32_MAX, north = INT32_MIN, west = INT32_MAX, east = INT32_MIN;
    for (const zs1test::Zs1Point& q : got.Outline()) {
      EXPECT_LE(got.south * 60, q.lat);
      EXPECT_GE(got.north * 60, q.lat);
      EXPECT_LE(got.west * 60, q.lon);
      EXPECT_GE(got.east * 60, q.lon);
      south = std::min(south, q.lat), north = std::max(north, q.lat);
      west = std::min(west, q.lon), east = std::max(east, q.lon);
    }
    EXPECT_GT(got.south * 60, south - 60);
    EXPECT_LT(got.north * 60, north + 60);
    EXPECT_GT(got.west * 60, west - 60);
    EXPECT_LT(got.east * 60, east + 60);
  }
  // The clockwise half circle from west to east reaches 6.6' north of its centre.
  EXPECT_GE(back[3].north * 60, Seconds(48.5 + 6.6 / 60));
}

// Nothing to send: the recorder is not spoken to, and its airspace sectors stay as they were.
TEST_F(Zs1DriverTest, AnEmptyAirspaceSetLeavesTheRecordersAirspace) {
  Start();
  ASSERT_EQ(Connect(), SER_ERR_Ok);
  const size_t before = recorder_.Received().size();
  CAirspaceSet empty;
  EXPECT_EQ(driver_.UploadAirspace(empty, nullptr), SER_ERR_Parameter);
  EXPECT_EQ(recorder_.Received().size(), before);
  EXPECT_TRUE(device_.cleared.empty());
}

TEST_F(Zs1DriverTest, AirspaceLimitOf21597Records) {
  Start();
  ASSERT_EQ(Connect(), SER_ERR_Ok);
  // One airspace of five head records and n points gives 5 + n records.
  auto setOf = [](int records) {
    CAirspaceSet set;
    AirspaceRecord a;
    a.m_name = L"MANY";
    for (int i = 0; i < records - 5; ++i) {
      AirspaceElement p;
      p.m_latitude = 46 + (i % 100) * 0.001;
      p.m_longitude = 7;
      a.m_elements.push_back(p);
    }
    set.m_airspaces = {a};
    return set;
  };
  CAirspaceSet tooMany = setOf(21598);
  const size_t before = recorder_.Received().size();
  EXPECT_EQ(driver_.UploadAirspace(tooMany, nullptr), SER_ERR_Protocol);
  EXPECT_EQ(recorder_.Received().size(), before);
  CAirspaceSet exactly = setOf(21597);
  ASSERT_EQ(driver_.UploadAirspace(exactly, nullptr), SER_ERR_Ok);
  const uint8_t key = ZS1SerialKey(device_.serial);
  const auto& s10 = device_.Sector(10);
  EXPECT_EQ((s10[32768 + 6 * 5399] ^ key) & 0xF0, kZS1Point);  // the last record ends the keyed part
  EXPECT_EQ(s10[32768 + 6 * 5400], 0xFF);             // the date area is not keyed
}

TEST_F(Zs1DriverTest, FirmwareFiles) {
  Start();
  ASSERT_EQ(Connect(), SER_ERR_Ok);
  std::string firmware(0x50001, '\0');
  firmware[0] = 3;
  for (int block = 0; block < 5; ++block) firmware[size_t(1 + block * 65536)] = char(0x10 + block);
  qvtest::WriteBytes(root_ / "qv_Data" / "short.prg", firmware.substr(0, 0x50000));
  std::string wrongKind = firmware;
  wrongKind[0] = 4;
  qvtest::WriteBytes(root_ / "qv_Data" / "kind.prg", wrongKind);
  qvtest::WriteBytes(root_ / "qv_Data" / "good.prg", firmware);
  const size_t before = recorder_.Received().size();
  EXPECT_EQ(driver_.UploadFirmware(L"\\qv_Data\\short.prg", 9, nullptr), SER_ERR_Protocol);
  EXPECT_EQ(driver_.UploadFirmware(L"\\qv_Data\\kind.prg", 9, nullptr), SER_ERR_Protocol);
  EXPECT_EQ(driver_.UploadFirmware(L"\\qv_Data\\missing.prg", 9, nullptr), SER_ERR_Protocol);
  EXPECT_EQ(recorder_.Received().size(), before);
  for (int option : {9, 7}) {
    ASSERT_EQ(driver_.UploadFirmware(L"\\qv_Data\\good.prg", option, nullptr), SER_ERR_Ok);
    const int expected[3] = {0, option == 9 ? 1 : 3, option == 9 ? 2 : 4};
    for (int s = 1; s <= 3; ++s)
      EXPECT_EQ(device_.Sector(s)[0], ZS1FirmwareByte(uint8_t(0x10 + expected[s - 1]), 0)) << option << " " << s;
  }
  device_.failWriteSector = 2;
  EXPECT_EQ(driver_.UploadFirmware(L"\\qv_Data\\good.prg", 9, nullptr), SER_ERR_Write);
}

// The identity answer with a fault at every byte, on every answer of a connect window: a cut
// or a flipped byte never connects; a pause shorter than the time limit does.
TEST_F(Zs1DriverTest, FaultAtEveryByteOfTheIdentity) {
  Start();
  FaultPlan base;
  base.target = [](const Bytes& f) { return f == Bytes(1, '\x01'); };
  base.every = true;
  base.delayMs = 100;
  auto run = [&](const FaultPlan& plan, qvtest::SweepResult& r) {
    driver_.DisconnectDevice();
    recorder_.SetFault(plan);
    r.code = Connect();
    r.struck = recorder_.FaultStruck();
  };
  for (FaultKind kind : {FaultKind::Cut, FaultKind::Flip, FaultKind::Delay}) {
    const auto results = qvtest::SweepFaults(kind, 14, base, run);
    for (const auto& r : results) {
      EXPECT_TRUE(r.struck) << qvtest::Describe(results);
      EXPECT_EQ(r.code, kind == FaultKind::Delay ? SER_ERR_Ok : SER_ERR_NoDevice) << qvtest::Describe(results);
    }
  }
}

}  // namespace
