// DA4 turnpoint and route images and the LO4 flight ring.
#include <cstring>

#include "Desktop/src/tools/tests/desktop_fixture.h"
#include "Sorvane/src/FileIO/FIOError.h"
#include "Sorvane/src/FileIO/LXFileImage.h"
#include "mfc/file.h"

namespace {

using LXImage = DesktopFixture;

uint8_t* Slot(CLXFileImage& img, int slot) { return img.DA4() + slot * CLXFileImage::kTpSlotSize; }
uint8_t* RouteSlot(CLXFileImage& img, int r) {
  return img.DA4() + CLXFileImage::kRoutesOffset + r * CLXFileImage::kRouteSlotSize;
}

CTpObject Point(const std::string& code, float lat, float lon, int type, int elevation, const std::string& freq,
                int rwy, int surface) {
  CTpObject tp;
  tp.name = tp.code = code;
  tp.latitude = lat;
  tp.longitude = lon;
  tp.typeFlags = type;
  tp.elevation = elevation;
  tp.frequency = freq;
  tp.runwayDirection = rwy;
  tp.runwaySurface = surface;
  return tp;
}

std::string ReasonOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const FIO_Error& e) {
    return e.reason + "@" + std::to_string(e.row);
  }
  return "no error";
}

TEST(LXTurnpoints, ALandableSlotWithoutAirfieldDataDecodes) {
  CLXFileImage img;
  uint8_t* s = Slot(img, 7);
  s[0] = 2;
  std::memcpy(s + 1, "ABC     ", 8);
  s[18] = 1000 >> 8, s[19] = 1000 & 0xFF;
  CTpObject tp;
  ASSERT_TRUE(img.DecodeTP(7, tp));
  EXPECT_EQ(tp.index, 8);
  EXPECT_EQ(tp.typeFlags, 768);
  EXPECT_EQ(tp.name, "ABC     ");
  EXPECT_EQ(tp.code, "ABC     ");
  EXPECT_EQ(tp.elevation, 305);
  EXPECT_EQ(tp.frequency, "");
  EXPECT_EQ(tp.runwaySurface, 5);
  CTpObject untouched;
  untouched.name = "keep";
  EXPECT_FALSE(img.DecodeTP(8, untouched));
  EXPECT_EQ(untouched.name, "keep");
}

TEST(LXTurnpoints, EncodingStoresKindsSurfacesAndRunwayTens) {
  struct Case {
    int type, surface, rwy;
    uint8_t kind;
    char letter;
    int rwyBack, surfaceBack;
  } cases[] = {
      {1, 5, 275, 1, 'G', 270, 3},
      {768, 1, 90, 2, 'C', 90, 0},
      {2816, 0, 360, 3, 'C', 0, 0},  // 36 tens read back modulo 36
      {0x0100, 3, 10, 2, 'G', 10, 3},
  };
  for (const Case& c : cases) {
    CLXFileImage img;
    img.EncodeTP(0, Point("lowcase12", 47.5f, -8.25f, c.type, 1000, "123.45", c.rwy, c.surface));
    const uint8_t* s = Slot(img, 0);
    EXPECT_EQ(s[0], c.kind);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s + 1), 9), std::string("LOWCASE1\0", 9));
    EXPECT_EQ(s[27], c.letter);
    EXPECT_EQ(s[26], c.rwy / 10);
    EXPECT_EQ((s[18] << 8) | s[19], 3281);
    CTpObject back;
    ASSERT_TRUE(img.DecodeTP(0, back));
    EXPECT_EQ(back.runwayDirection, c.rwyBack);
    EXPECT_EQ(back.runwaySurface, c.surfaceBack);
    EXPECT_EQ(back.frequency, "123.450");
    EXPECT_EQ(back.elevation, 1000);
    EXPECT_EQ(back.latitude, 47.5f);
    EXPECT_EQ(back.longitude, -8.25f);
  }
}

TEST(LXTurnpoints, DamagedSlotsRaiseWithTheirSlotNumber) {
  CLXFileImage img;
  CTpObject tp;
  Slot(img, 3)[0] = 5;
  EXPECT_EQ(ReasonOf([&] { img.DecodeTP(3, tp); }), "tp type@3");
  Slot(img, 4)[0] = 1;
  Slot(img, 4)[9] = 'X';
  EXPECT_EQ(ReasonOf([&] { img.DecodeTP(4, tp); }), "tp name@4");
  Slot(img, 5)[0] = 1;
  Slot(img, 5)[26] = 9;
  Slot(img, 5)[27] = 'X';
  EXPECT_EQ(ReasonOf([&] { img.DecodeTP(5, tp); }), "rwy type@5");
}

TEST(LXTurnpoints, FindTpSlotComparesTheWholeStoredName) {
  CLXFileImage img;
  img.EncodeTP(0, Point("ABCDEFGH", 1, 1, 1, 0, "", 0, 5));
  img.EncodeTP(1, Point("ABC", 1, 1, 1, 0, "", 0, 5));
  img.EncodeTP(2, Point("LONGNAME", 1, 1, 1, 0, "", 0, 5));
  struct Case {
    std::string name;
    int slot;
  } cases[] = {{"ABC", 1}, {"abc", 1}, {"ABCD", -1}, {"abcdefgh", 0}, {"LONGNAME-EXTRA", 2}, {"", -1}, {"X", -1}};
  for (const Case& c : cases) EXPECT_EQ(img.FindTpSlot(c.name), c.slot) << c.name;
}

TEST(LXRoutes, PresentBytesDecodeIntoTakeoffTurnAndLandingEntries) {
  struct Case {
    std::vector<int> present;
    std::vector<int> roles;
  } cases[] = {
      {{1, 1, 1, 0}, {6, 4, 1, 7, 5}},
      {{1}, {6, 4}},
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {6, 4, 1, 1, 1, 1, 1, 1, 1, 1, 7, 5}},
  };
  for (const Case& c : cases) {
    CLXFileImage img;
    uint8_t* r = RouteSlot(img, 4);
    r[0] = 1;
    for (size_t i = 0; i < c.present.size(); ++i) {
      r[2 + i] = static_cast<uint8_t>(c.present[i]);
      r[13 + 2 * i] = static_cast<uint8_t>(i + 10);
    }
    CRteObject route;
    ASSERT_TRUE(img.DecodeRoute(4, route));
    EXPECT_EQ(route.name, "4");  // a blank name shows the slot number
    std::vector<int> roles;
    for (const CTpObject* p : route.points) roles.push_back(p->role);
    EXPECT_EQ(roles, c.roles);
    EXPECT_EQ(route.points[0]->index, 11);
  }
}

TEST(LXRoutes, BadReferencesAndNamesRaise) {
  CLXFileImage img;
  uint8_t* r = RouteSlot(img, 2);
  r[0] = 1;
  r[2] = 1;
  r[12] = 600 >> 8, r[13] = 600 & 0xFF;
  CRteObject route;
  EXPECT_EQ(ReasonOf([&] { img.DecodeRoute(2, route); }), "tp idx@2");
  img.DA4()[CLXFileImage::kRouteNamesOffset + 2 * 37 + 36] = 'x';
  EXPECT_EQ(ReasonOf([&] { img.DecodeRoute(2, route); }), "rte name@2");
  CRteObject unknown;
  unknown.InsertPoint(1, kRoleStart, -1);
  unknown.points[0]->code = "NOWHERE";
  EXPECT_EQ(ReasonOf([&] { img.EncodeRoute(7, unknown); }), "rte tp idx@7");
  EXPECT_FALSE(img.EncodeRoute(100, unknown));
}

TEST_F(LXImage, TurnpointsAndRoutesRoundTripThroughADa4File) {
  CLXFileImage img;
  std::vector<CTpObject> tps = {Point("BIRRFELD", 47.4433f, 8.2333f, 768, 395, "122.950", 260, 3),
                                Point("HOMBERG", 47.3f, 8.1f, 1, 780, "", 0, 5),
                                Point("PASSWANG", 47.35f, 7.68f, 1, 1204, "", 0, 5),
                                Point("GRENCHEN", 47.1817f, 7.4167f, 2816, 430, "120.100", 70, 0)};
  for (size_t i = 0; i < tps.size(); ++i) img.EncodeTP(static_cast<int>(i) * 10, tps[i]);
  CRteObject route;
  route.name = "Jura triangle";
  const int roles[] = {kRoleTakeoffFollow, kRoleStart, kRoleTurn, kRoleFinishPoint, kRoleLanding};
  const char* codes[] = {"BIRRFELD", "HOMBERG", "PASSWANG", "GRENCHEN", "BIRRFELD"};
  for (int i = 0; i < 5; ++i) {
    route.InsertPoint(0, roles[i], -1);
    route.points.back()->code = codes[i];
  }
  ASSERT_TRUE(img.EncodeRoute(3, route));
  {
    CFile f(L"C:\\tp.da4", CFile::modeCreate | CFile::modeWrite);
    img.WriteDA4(f);
  }
  EXPECT_EQ(fs::file_size(c_ / "tp.da4"), 25500u);
  CLXFileImage back;
  CFile f(L"C:\\tp.da4", CFile::modeRead);
  back.ReadDA4(f);
  EXPECT_EQ(std::memcmp(back.DA4(), img.DA4(), CLXFileImage::kDA4Size), 0);
  for (size_t i = 0; i < tps.size(); ++i) {
    CTpObject tp;
    ASSERT_TRUE(back.DecodeTP(static_cast<int>(i) * 10, tp));
    EXPECT_EQ(tp.code, LXStoredName(tps[i].code));
    EXPECT_EQ(tp.latitude, tps[i].latitude);
    EXPECT_EQ(tp.longitude, tps[i].longitude);
    EXPECT_EQ(tp.typeFlags, tps[i].typeFlags);
    EXPECT_NEAR(tp.elevation, tps[i].elevation, 1);
    EXPECT_EQ(tp.frequency, tps[i].frequency.empty() ? "" : tps[i].frequency);
  }
  CRteObject decoded;
  ASSERT_TRUE(back.DecodeRoute(3, decoded));
  EXPECT_EQ(decoded.name, "JURA TRIANGLE");
  // The turn point of role 1 is left out; start, finish point, takeoff and landing stay.
  std::vector<int> numbers;
  for (const CTpObject* p : decoded.points) numbers.push_back(p->index);
  EXPECT_EQ(numbers, (std::vector<int>{1, 1, 11, 31, 1, 1}));
}

TEST_F(LXImage, AShortFileIsRefused) {
  WriteAll(c_ / "short.da4", std::string(25499, '\0'));
  CLXFileImage img;
  CFile f(L"C:\\short.da4", CFile::modeRead);
  EXPECT_EQ(ReasonOf([&] { img.ReadDA4(f); }), "wrong file size@0");
  WriteAll(c_ / "short.lo4", std::string(100, '\0'));
  CFile g(L"C:\\short.lo4", CFile::modeRead);
  EXPECT_EQ(ReasonOf([&] { img.ReadLO4(g); }), "TR8800 (LO4): wrong file size@0");
}

TEST(LXFlights, FirstFlightNeedsAnEmptyRecordAndAFlight) {
  CLXFileImage img;
  EXPECT_FALSE(img.FirstFlight());  // only empty records
  std::memset(img.LO4(), 14, CLXFileImage::kLO4Size);
  EXPECT_FALSE(img.FirstFlight());  // no empty record at all
  std::memset(img.LO4(), 0, CLXFileImage::kLO4Size);
  img.LO4()[100 * 16] = 50;
  EXPECT_TRUE(img.FirstFlight());
  EXPECT_EQ(img.Cursor(), 100);
}

}  // namespace
