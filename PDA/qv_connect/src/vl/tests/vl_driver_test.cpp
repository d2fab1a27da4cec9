// The Volkslogger driver against a fake kit: the result mapping, the base-36 id, waypoint
// attribute bits both ways, connect parameters, the flight list and download (with cancel and
// the temporary file), declarations both ways with the route sliced into takeoff, start,
// turnpoints and finish, and turnpoints and routes both ways.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string_view>

#include "PDA/qv_connect/src/common/testing/null_progress.h"
#include "PDA/qv_connect/src/common/tests/qv_test_device.h"
#include "PDA/qv_connect/src/data/declaration.h"
#include "PDA/qv_connect/src/data/fdr_database.h"
#include "PDA/qv_connect/src/data/flight_dir.h"
#include "PDA/qv_connect/src/data/route.h"
#include "PDA/qv_connect/src/data/turnpoint.h"
#include "PDA/qv_connect/src/vl/vl_interface.h"
#include "PDA/qv_connect/src/vl/vla_sys.h"
#include "kernel/file_io.h"

namespace {

VlaWaypoint Wpt(const char* name, float lat, float lon, uint8_t attributes = 0) {
  VlaWaypoint w;
  std::string_view(name).copy(w.name, sizeof w.name - 1);  // the zeroed array keeps the terminator
  w.latitude = lat;
  w.longitude = lon;
  w.attributes = attributes;
  return w;
}

// Answers each call with a chosen result and records what it was given.
class FakeVlaKit : public VLAPI {
 public:
  int result = VLA_OK;      // for every call but open
  int openResult = VLA_OK;
  bool cancelWhenAsked = false;  // fail a call when the system layer reports a cancel
  std::string flightBytes = "AGCS001\r\nB1200004807000N01131000EA0050000550\r\n";
  bool flightBroken = false;     // write part of the flight, then fail

  std::vector<std::string> calls;
  int openTimeout = 0, openFlag = 0, openPort = 0, closeArg = 0, secureArg = -1, flightIndex = -1;
  long openBaud = 0;
  std::string flightFile;
  bool progressDuringCall = false;
  VlaDatabase written;

  int open(int port, int timeout, int flag, long baud) override {
    calls.push_back("open");
    openPort = port, openTimeout = timeout, openFlag = flag, openBaud = baud;
    return openResult;
  }
  int send_cancel() override {
    calls.push_back("send_cancel");
    return VLA_OK;
  }
  int close(int closing) override {
    calls.push_back("close");
    closeArg = closing;
    return VLA_OK;
  }
  int read_device_info() override { return Call("read_device_info"); }
  int read_database() override { return Call("read_database"); }
  int write_database() override {
    written = database;
    return Call("write_database");
  }
  int read_flight_directory() override { return Call("read_flight_directory"); }
  int read_flight_to_igc(const char* file, int index, int secure) override {
    flightFile = file, flightIndex = index, secureArg = secure;
    const int r = Call("read_flight_to_igc");
    if (r != VLA_OK && !flightBroken) return r;
    HANDLE h = CreateFile(CString(file), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return VLA_FILE_ERROR;
    DWORD n = 0;
    const DWORD count = static_cast<DWORD>(flightBroken ? flightBytes.size() / 2 : flightBytes.size());
    WriteFile(h, flightBytes.data(), count, &n, nullptr);
    CloseHandle(h);
    return flightBroken ? VLA_NO_ANSWER : r;
  }

 private:
  int Call(const char* name) {
    calls.push_back(name);
    progressDuringCall = VlaSystem().progress() != nullptr;
    if (cancelWhenAsked && VlaSystem().user_cancelled()) return VLA_NO_ANSWER;
    return result;
  }
};

class CancelProgress : public qvtest::NullProgress {
 public:
  bool cancelled = false;
  bool IsCancelled() override { return cancelled; }
};

class VLDriverTest : public qvtest::DeviceFolderTest {
 protected:
  void SetUp() override {
    DeviceFolderTest::SetUp();
    auto kit = std::make_unique<FakeVlaKit>();
    kit_ = kit.get();
    driver_ = std::make_unique<CVLInterface>(std::move(kit));
  }
  std::filesystem::path Host(const char* name) { return root_ / "qv_Data" / name; }
  FakeVlaKit* kit_ = nullptr;
  std::unique_ptr<CVLInterface> driver_;
};

TurnpointPtr Tp(const wchar_t* name, double lat = 47.5, double lon = 11.25, int type = TP_TYPE_TURNPOINT) {
  TurnpointPtr tp(new CTurnpoint);
  tp->m_name = name;
  tp->m_shortName = name;
  tp->m_latitude = lat;
  tp->m_longitude = lon;
  tp->m_type = type;
  return tp;
}

RoutePtr RouteOf(int points) {
  RoutePtr route(new CRoute);
  for (int i = 0; i < points; ++i) {
    CString name;
    name.Format(L"P%02d", i);
    route->AddPoint(Tp(name, 47 + i * 0.01, 11));
  }
  return route;
}

TEST(VlMappingTest, KitResultsBecomeTheProgramsCodes) {
  const std::pair<int, SerErrorCode> cases[] = {{0, SER_ERR_Ok},         {1, SER_ERR_Other},     {2, SER_ERR_OpenPort},
                                                {4, SER_ERR_Checksum},   {8, SER_ERR_Cancelled}, {9, SER_ERR_Protocol},
                                                {13, SER_ERR_Timeout},   {3, SER_ERR_NotSupported},
                                                {-1, SER_ERR_NotSupported}};
  for (const auto& [kit, code] : cases) EXPECT_EQ(VlaErrorToSerError(kit), code) << kit;
}

TEST(VlMappingTest, SerialNumbersBecomeThreeBase36Digits) {
  const std::pair<unsigned, const wchar_t*> cases[] = {
      {0, L"000"}, {35, L"00Z"}, {36, L"010"}, {1295, L"0ZZ"}, {1296, L"100"}, {46655, L"ZZZ"}, {46656, L"ZZZ"}, {900000, L"ZZZ"}};
  for (const auto& [serial, id] : cases) EXPECT_EQ(VlaSerialToIdText(serial), id) << serial;
}

TEST(VlMappingTest, AttributeBitsOfTurnpointsAndBack) {
  const struct {
    const char* name;
    int type, surface, use;
    uint8_t bits;
  } cases[] = {
      {"plain turnpoint", TP_TYPE_TURNPOINT, 0, 2, 0},
      {"checkpoint", TP_TYPE_TURNPOINT, 1, 3, 8},
      {"airfield on grass", TP_TYPE_AIRFIELD, 3, 2, 1 | 4},
      {"airport, hard runway", TP_TYPE_AIRPORT_CIVIL, 1, 2, 1 | 4 | 2},
      {"surface code 0 counts as hard", TP_TYPE_GLIDER_SITE, 0, 2, 1 | 4 | 2},
      {"outlanding field", TP_TYPE_OUTLANDING, 3, 2, 1},
      {"hard outlanding field, checkpoint", TP_TYPE_OUTLANDING, 1, 3, 1 | 2 | 8},
  };
  for (const auto& c : cases) {
    CTurnpoint tp;
    tp.m_type = c.type;
    tp.m_runwaySurface = c.surface;
    tp.m_pointUse = c.use;
    EXPECT_EQ(VlaAttributesOf(tp), c.bits) << c.name;
  }
  const struct {
    uint8_t bits;
    int type;
    double runway;
    int surface, use;
  } back[] = {{0, TP_TYPE_TURNPOINT, 0, 5, 1},  {1, TP_TYPE_AIRFIELD, 0, 5, 1}, {4, TP_TYPE_AIRFIELD, 0, 5, 1},
              {2, TP_TYPE_TURNPOINT, 1.0, 1, 1}, {8, TP_TYPE_TURNPOINT, 0, 5, 3}, {15, TP_TYPE_AIRFIELD, 1.0, 1, 3}};
  for (const auto& b : back) {
    CTurnpoint tp;
    VlaTurnpointFromWaypoint(Wpt("ABCDEF", 48.5f, -3.25f, b.bits), tp);
    EXPECT_EQ(tp.m_type, b.type) << int(b.bits);
    EXPECT_EQ(tp.m_runwayLength, b.runway) << int(b.bits);
    EXPECT_EQ(tp.m_runwaySurface, b.surface) << int(b.bits);
    EXPECT_EQ(tp.m_pointUse, b.use) << int(b.bits);
    EXPECT_EQ(tp.m_name, L"ABCDEF");
    EXPECT_EQ(tp.m_shortName, L"ABCDEF");
    EXPECT_DOUBLE_EQ(tp.m_latitude, 48.5);
    EXPECT_DOUBLE_EQ(tp.m_longitude, -3.25);
  }
}

TEST_F(VLDriverTest, ReportsItsRowOfTheDriverTable) {
  CDriverInfo info;
  ASSERT_EQ(driver_->DriverVersion(info), SER_ERR_Ok);
  EXPECT_EQ(info.name, L"Volkslogger");
  EXPECT_EQ(info.version, L"Version 2.00");
  EXPECT_EQ(info.capabilities, 63);
  EXPECT_EQ(info.baudMask, 62);
  EXPECT_EQ(info.defaultBaud, kBaud115200);
  EXPECT_EQ(info.maxTurnpoints, 500);
  EXPECT_EQ(info.maxRoutes, 25);
  EXPECT_EQ(info.maxRoutePoints, 10);
  EXPECT_EQ(info.shortNameLength, 6);
  EXPECT_EQ(driver_->Prefix(), L"GCS");
  CFDRDatabase database;
  EXPECT_EQ(driver_->UploadAirports(database, nullptr), SER_ERR_NotSupported);
}

TEST_F(VLDriverTest, ConnectPassesTheKitItsRateTimeoutAndFlagAndCancelsAFailedAttempt) {
  const struct {
    int baudCode, timeout;
    long rate;
    int timeoutSent;
  } cases[] = {{kBaud9600, 1, 9600, 2},       {kBaud19200, 2, 19200, 2}, {kBaud38400, 5, 38400, 5},
               {kBaud57600, 10, 57600, 10},   {kBaud115200, 3, 115200, 3}, {kBaud4800, 3, 115200, 3},
               {kBaudAuto, 3, 115200, 3}};
  for (const auto& c : cases) {
    CConnectParams params;
    params.port = 4;
    params.baud = c.baudCode;
    params.timeout = c.timeout;
    params.flag = 0;
    ASSERT_EQ(driver_->ConnectDevice(params, nullptr), SER_ERR_Ok);
    EXPECT_EQ(kit_->openBaud, c.rate) << c.baudCode;
    EXPECT_EQ(kit_->openTimeout, c.timeoutSent) << c.timeout;
    EXPECT_EQ(kit_->openPort, 1);
    EXPECT_EQ(kit_->openFlag, 0);
    EXPECT_EQ(VlaSystem().port(), 4);
  }
  kit_->calls.clear();
  kit_->openResult = VLA_NO_ANSWER;
  CConnectParams params;
  EXPECT_EQ(driver_->ConnectDevice(params, nullptr), SER_ERR_Timeout);
  EXPECT_EQ(kit_->calls, (std::vector<std::string>{"open", "send_cancel"}));

  // The keep-alive is a whole new connect on port 1 with the stored code, 2 s and flag 1.
  kit_->openResult = VLA_OK;
  ASSERT_EQ(driver_->KeepAlive(), SER_ERR_Ok);
  EXPECT_EQ(kit_->openBaud, 115200);  // the stored code is "auto": the driver's default
  EXPECT_EQ(kit_->openTimeout, 2);
  EXPECT_EQ(kit_->openFlag, 1);
  EXPECT_EQ(VlaSystem().port(), 1);

  EXPECT_EQ(driver_->DisconnectDevice(), SER_ERR_Ok);
  EXPECT_EQ(kit_->closeArg, 1);
}

TEST_F(VLDriverTest, DeviceInfoShowsTheSerialInBase36) {
  kit_->deviceInfo = {1295, 3, 4, 7};
  CDeviceInfo info;
  ASSERT_EQ(driver_->GetDeviceInfo(info), SER_ERR_Ok);
  EXPECT_EQ(info.idText, L"0ZZ");
  EXPECT_EQ(info.deviceId, 1295);
  EXPECT_EQ(info.firmware, L"3.4, Subrelease 7");
  EXPECT_EQ(info.maker, L"Garrecht Avionik GmbH");
  kit_->result = VLA_CHECKSUM;
  EXPECT_EQ(driver_->GetDeviceInfo(info), SER_ERR_Checksum);
}

TEST_F(VLDriverTest, FlightListWithTheProgressHandedToTheKitOnlyForItsCall) {
  VlaDirEntry e;
  e.first.tm_year = 126, e.first.tm_mon = 5, e.first.tm_mday = 17, e.first.tm_hour = 10, e.first.tm_min = 5;
  e.last = e.first;
  e.last.tm_hour = 14;
  std::strcpy(e.pilot, "Anna Berg");
  std::strcpy(e.secondText, "D-1234");
  std::strcpy(e.fileName, "66HG0011.IGC");
  kit_->directory = {e, e};
  CancelProgress progress;
  CFlightDirList list;
  list.PushBack(CFlightDirEntry());  // an earlier list is replaced
  ASSERT_EQ(driver_->DownloadFlightList(list, &progress), SER_ERR_Ok);
  EXPECT_TRUE(kit_->progressDuringCall);
  EXPECT_EQ(VlaSystem().progress(), nullptr);
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list[1].GetIndex(), 1);
  EXPECT_EQ(list[0].GetDate().tm_mday, 17);
  EXPECT_EQ(list[0].GetStartTime().tm_hour, 10);
  EXPECT_EQ(list[0].GetEndTime().tm_hour, 14);
  EXPECT_EQ(list[0].GetPilot(), L"Anna Berg");
  EXPECT_EQ(list[0].GetSecondText(), L"D-1234");
  EXPECT_EQ(list[0].GetFileName(), L"66HG0011.IGC");

  // A kit call that fails while the user cancelled ends as cancelled, whatever the kit said.
  kit_->cancelWhenAsked = true;
  progress.cancelled = true;
  EXPECT_EQ(driver_->DownloadFlightList(list, &progress), SER_ERR_Cancelled);
  CFDRDatabase database;
  EXPECT_EQ(driver_->DownloadData(database, &progress), SER_ERR_Cancelled);
  EXPECT_EQ(VlaSystem().progress(), nullptr);
}

TEST_F(VLDriverTest, AFlightIsWrittenUnderATemporaryNameAndRenamedWhenWhole) {
  qvtest::WriteBytes(Host("f.igc"), "earlier");
  kit_->flightBroken = true;
  EXPECT_EQ(driver_->DownloadFlight(3, L"\\qv_Data\\f.igc", 0, nullptr), SER_ERR_Timeout);
  EXPECT_EQ(kit_->flightFile, "\\qv_Data\\f.igc.part");
  EXPECT_EQ(kit_->flightIndex, 3);
  EXPECT_EQ(kit_->secureArg, 1);  // the driver's flag inverted
  EXPECT_EQ(qvtest::ReadBytes(Host("f.igc")), "earlier");
  EXPECT_FALSE(std::filesystem::exists(Host("f.igc.part")));

  kit_->flightBroken = false;
  ASSERT_EQ(driver_->DownloadFlight(3, L"\\qv_Data\\f.igc", 1, nullptr), SER_ERR_Ok);
  EXPECT_EQ(kit_->secureArg, 0);
  EXPECT_EQ(qvtest::ReadBytes(Host("f.igc")), kit_->flightBytes);
  EXPECT_FALSE(std::filesystem::exists(Host("f.igc.part")));

  // A path the kit cannot take whole is refused, not cut.
  EXPECT_EQ(driver_->DownloadFlight(3, CString(L'x', 260), 0, nullptr), SER_ERR_Parameter);
}

TEST_F(VLDriverTest, TheDeclaredRouteIsSlicedIntoTakeoffStartTurnpointsAndFinish) {
  const struct {
    int points;
    SerErrorCode code;
    int turnpoints;  // -1: the kit's route stays as read
  } cases[] = {{3, SER_ERR_Ok, -1}, {4, SER_ERR_Ok, 0}, {6, SER_ERR_Ok, 2}, {14, SER_ERR_Ok, 10},
               {15, SER_ERR_Parameter, -1}, {16, SER_ERR_Parameter, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    kit_->calls.clear();
    kit_->database = VlaDatabase{};
    kit_->database.declaration.takeoff = Wpt("OLD", 1, 1);
    kit_->database.declaration.turnpointCount = 1;
    kit_->written = VlaDatabase{};
    CDeclaration declaration;
    declaration.SetPilot(L"Anna Berg");
    declaration.SetGliderId(L"D-1234");
    declaration.SetGliderType(L"LS 4");
    declaration.SetCompClass(L"Standard");
    declaration.SetCompId(L"AB");
    declaration.SetRoute(RouteOf(c.points));
    ASSERT_EQ(driver_->UploadDeclaration(declaration, nullptr), c.code);
    if (c.code != SER_ERR_Ok) {
      EXPECT_TRUE(kit_->calls.empty());  // refused before the recorder is touched
      continue;
    }
    EXPECT_EQ(kit_->calls, (std::vector<std::string>{"read_database", "write_database"}));
    const VlaDeclaration& d = kit_->written.declaration;
    EXPECT_STREQ(d.pilot, "Anna Berg");
    EXPECT_STREQ(d.gliderId, "D-1234");
    EXPECT_STREQ(d.gliderType, "LS 4");
    EXPECT_STREQ(d.compClass, "Standard");
    EXPECT_STREQ(d.compId, "AB");
    if (c.turnpoints < 0) {
      EXPECT_STREQ(d.takeoff.name, "OLD");
      EXPECT_EQ(d.turnpointCount, 1);
      continue;
    }
    EXPECT_STREQ(d.takeoff.name, "P00");
    EXPECT_STREQ(d.start.name, "P01");
    EXPECT_EQ(d.turnpointCount, c.turnpoints);
    for (int i = 0; i < c.turnpoints; ++i) EXPECT_EQ(d.turnpoints[i].name, "P" + std::string(i + 2 < 10 ? "0" : "") + std::to_string(i + 2));
    EXPECT_EQ(std::string(d.finish.name), "P" + std::string(c.points - 2 < 10 ? "0" : "") + std::to_string(c.points - 2));
    EXPECT_FLOAT_EQ(d.start.latitude, 47.01f);
  }
  kit_->result = VLA_PROTOCOL;
  CDeclaration declaration;
  EXPECT_EQ(driver_->UploadDeclaration(declaration, nullptr), SER_ERR_Protocol);
}

TEST_F(VLDriverTest, TheDownloadedDeclarationGetsARouteOfTheDeclaredPoints) {
  kit_->deviceInfo.serial = 1295;
  VlaDeclaration& d = kit_->database.declaration;
  std::strcpy(d.pilot, "Ben Ott");
  std::strcpy(d.gliderId, "D-5678");
  std::strcpy(d.gliderType, "ASW 28");
  std::strcpy(d.compClass, "Club");
  std::strcpy(d.compId, "BO");
  d.takeoff = Wpt("HOME", 48, 11, VLA_WPT_LANDABLE | VLA_WPT_AIRPORT | VLA_WPT_HARD_SURFACE);
  d.start = Wpt("START", 48.1f, 11);
  d.turnpointCount = 2;
  d.turnpoints[0] = Wpt("TP1", 48.5f, 11.5f, VLA_WPT_CHECKPOINT);
  d.turnpoints[1] = Wpt("TP2", 48.2f, 12);
  d.finish = Wpt("FINISH", 48, 11.1f);
  CFDRDatabase database;
  ASSERT_EQ(driver_->DownloadDeclaration(database, nullptr), SER_ERR_Ok);
  const CDeclaration& got = database.GetDeclaration();
  EXPECT_EQ(got.GetPilot(), L"Ben Ott");
  EXPECT_EQ(got.GetGliderId(), L"D-5678");
  EXPECT_EQ(got.GetGliderType(), L"ASW 28");
  EXPECT_EQ(got.GetCompClass(), L"Club");
  EXPECT_EQ(got.GetCompId(), L"BO");
  const RoutePtr route = got.GetRoute();
  EXPECT_EQ(route->GetName(), L"Declared rte (0ZZ)");
  const wchar_t* names[] = {L"HOME", L"START", L"TP1", L"TP2", L"FINISH", L"FINISH"};
  ASSERT_EQ(route->GetPointCount(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(route->GetPoint(i)->m_name, names[i]);
  EXPECT_EQ(route->GetPoint(0)->m_type, TP_TYPE_AIRFIELD);
  EXPECT_EQ(route->GetPoint(0)->m_runwaySurface, 1);
  EXPECT_EQ(route->GetPoint(2)->m_pointUse, 3);
  EXPECT_NE(route->GetPoint(4).Get(), route->GetPoint(5).Get());  // the landing is its own point
  kit_->result = VLA_NO_ANSWER;
  EXPECT_EQ(driver_->DownloadDeclaration(database, nullptr), SER_ERR_Timeout);
}

TEST_F(VLDriverTest, TurnpointsAndRoutesGoUpWithinTheRecordersLimits) {
  CFDRDatabase database;
  for (int i = 0; i < 502; ++i) {
    CString name;
    name.Format(L"W%03d", i);
    database.AddTurnpoint(Tp(name, 47 + i * 0.001, 11, i == 0 ? TP_TYPE_AIRFIELD : TP_TYPE_TURNPOINT), true);
  }
  for (int r = 0; r < 27; ++r) {
    RoutePtr route = RouteOf(r == 0 ? 12 : 3);
    route->SetName(r == 0 ? CString(L"A very long route name") : CString(L"R"));
    database.AddRoute(route, true, false);
  }
  ASSERT_EQ(driver_->UploadData(database, nullptr), SER_ERR_Ok);
  const VlaDatabase& image = kit_->written;
  ASSERT_EQ(image.waypoints.size(), 500u);
  EXPECT_STREQ(image.waypoints[0].name, "W000");
  EXPECT_EQ(image.waypoints[0].attributes, VLA_WPT_LANDABLE | VLA_WPT_AIRPORT);
  ASSERT_EQ(image.routes.size(), 25u);
  EXPECT_STREQ(image.routes[0].name, "A very long ro");
  EXPECT_STREQ(image.routes[0].waypoints[9].name, "P09");  // twelve points: the first ten
  // A route of three points: the name's bytes are zero after it, the free slots all 0xFF.
  const VlaRoute& shortRoute = image.routes[1];
  for (size_t i = 1; i < sizeof shortRoute.name; ++i) EXPECT_EQ(shortRoute.name[i], 0);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&shortRoute.waypoints[3]);
  for (size_t i = 0; i < sizeof(VlaWaypoint) * 7; ++i) ASSERT_EQ(bytes[i], 0xFF) << i;
}

TEST_F(VLDriverTest, DownloadedRoutesSkipEmptySlotsAndBindToTheDatabasesTurnpoints) {
  kit_->database.waypoints = {Wpt("HOME", 48, 11, VLA_WPT_LANDABLE), Wpt("TP1", 48.5f, 11.5f)};
  VlaRoute route;
  std::strcpy(route.name, "Triangle");
  route.waypoints[0] = Wpt("HOME", 48, 11);
  route.waypoints[1] = Wpt("NOLAT", 0, 11.5f);
  route.waypoints[2] = Wpt("TP1", 48.5f, 11.5f);
  route.waypoints[3] = Wpt("NOLON", 48.5f, 0);
  route.waypoints[4] = Wpt("HOME", 48, 11);
  VlaRoute filled;  // as an upload leaves the free slots
  std::memset(static_cast<void*>(&filled), 0xFF, sizeof filled);
  std::memset(filled.name, 0, sizeof filled.name);
  std::strcpy(filled.name, "Out and back");
  filled.waypoints[0] = Wpt("HOME", 48, 11);
  filled.waypoints[1] = Wpt("TP1", 48.5f, 11.5f);
  kit_->database.routes = {route, filled};
  CFDRDatabase database;
  ASSERT_EQ(driver_->DownloadData(database, nullptr), SER_ERR_Ok);
  ASSERT_EQ(database.GetTurnpointCount(), 2);
  EXPECT_EQ(database.GetTurnpoint(0)->m_type, TP_TYPE_AIRFIELD);
  ASSERT_EQ(database.GetRouteCount(), 2);
  const RoutePtr got = database.GetRoute(0);
  EXPECT_EQ(got->GetName(), L"Triangle");
  ASSERT_EQ(got->GetPointCount(), 3);
  EXPECT_EQ(got->GetPoint(0).Get(), database.GetTurnpoint(0).Get());
  EXPECT_EQ(got->GetPoint(1).Get(), database.GetTurnpoint(1).Get());
  EXPECT_EQ(database.GetRoute(1)->GetPointCount(), 2);
}

}  // namespace
