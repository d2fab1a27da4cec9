// The ZS1 codec (alphabet, CRC) and the airspace records built from the program's airspaces.
#include "PDA/qv_connect/src/zan/zs1_airspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "PDA/qv_connect/src/common/geo.h"
#include "PDA/qv_connect/src/zan/zs1_codec.h"

namespace {

TEST(ZS1Codec, CrcCheckValue) {
  const char* check = "123456789";
  EXPECT_EQ(ZS1Crc16(reinterpret_cast<const uint8_t*>(check), std::strlen(check)), 0xD64E);
}

TEST(ZS1Codec, Alphabet) {
  const struct {
    char c;
    uint8_t code;
  } cases[] = {{' ', 0}, {'A', 1}, {'Z', 26}, {'-', 27}, {'/', 28}, {':', 29},
               {'#', 30}, {'.', 31}, {'0', 32}, {'9', 41}, {'*', 42}, {'a', 42}, {'_', 42}};
  for (const auto& c : cases) EXPECT_EQ(ZS1CharCode(c.c), c.code) << c.c;
  EXPECT_EQ(ZS1CodeChar(1), 'A');
  EXPECT_EQ(ZS1CodeChar(42), '*');
  EXPECT_EQ(ZS1CodeChar(0), ' ');
  EXPECT_EQ(ZS1CodeChar(43), ' ');
}

// Decodes a point record back into signed arc-seconds.
void Decode(const ZS1Record& r, int& lat, int& lon) {
  lat = (r[0] & 0x0F) << 16 | r[1] << 8 | r[2];
  if (lat & 0x80000) lat -= 0x100000;
  lon = r[3] << 16 | r[4] << 8 | r[5];
  if (lon & 0x800000) lon -= 0x1000000;
}

TEST(ZS1Airspace, PointRecordsCarryCodeAndSignedArcSeconds) {
  const ZS1Record r = ZS1PointRecord(-12.5, -70.25, kZS1Point);
  EXPECT_EQ(r[0] & 0xF0, 0xA0);
  int lat, lon;
  Decode(r, lat, lon);
  EXPECT_EQ(lat, -45000);
  EXPECT_EQ(lon, -252900);
}

TEST(ZS1Airspace, AltitudeFields) {
  const struct {
    int kind;
    double altitude;
    std::array<uint8_t, 3> field;
  } cases[] = {
      {AS_REF_FL, 95, {2, 0x03, 0xB6}},           // FL 95: 950 tens of feet
      {AS_REF_UNLIMITED, 0, {1, 0, 0}},
      {AS_REF_GND, 300, {0, 0, 98}},              // 984.25 ft -> 984 -> 98
      {AS_REF_MSL, 1500, {1, 0x01, 0xEC}},        // 4921.26 ft -> 492
  };
  for (const auto& c : cases) EXPECT_EQ(ZS1AltitudeField(c.kind, c.altitude), c.field) << c.kind;
}

TEST(ZS1Airspace, NamesAndClassLetters) {
  EXPECT_EQ(ZS1AirspaceName(L"Z\u00dcRICH S\u00dcD"), "ZUERICHSUED ");
  EXPECT_EQ(ZS1AirspaceName(L"ctr bern_1"), "CTRBERN1    ");
  EXPECT_EQ(ZS1AirspaceName(L"Stra\u00dfe"), "STRASSE     ");
  const char expected[] = "ABCDEFGDRPDTPOSX";
  for (int c = 0; c <= 15; ++c) EXPECT_EQ(ZS1ClassLetter(c), expected[c]) << c;
  EXPECT_EQ(ZS1ClassLetter(-1), 'X');
}

AirspaceRecord Space(const wchar_t* name, int cls) {
  AirspaceRecord a;
  a.m_name = name;
  a.m_class = cls;
  a.m_floorRef = AS_REF_GND;
  a.m_ceilingRef = AS_REF_FL;
  a.m_ceiling = 95;
  a.m_north = 47.5;
  a.m_south = 47.25;
  a.m_east = 8.75;
  a.m_west = 8.5;
  return a;
}

AirspaceElement Point(double lat, double lon) {
  AirspaceElement e;
  e.m_kind = AS_ELEMENT_POINT;
  e.m_latitude = lat;
  e.m_longitude = lon;
  return e;
}

AirspaceElement Circle(double lat, double lon, double radius) {
  AirspaceElement e = Point(lat, lon);
  e.m_kind = AS_ELEMENT_CIRCLE;
  e.m_radius1 = radius;
  return e;
}

TEST(ZS1Airspace, HeadRecords) {
  AirspaceRecord a = Space(L"Z\u00dcRICH S\u00dcD", 7);
  a.m_elements = {Point(47.25, 8.5), Point(47.3, 8.5), Point(47.25, 8.5)};
  std::vector<ZS1Record> records;
  EXPECT_TRUE(ZS1AirspaceRecords(records, a));
  ASSERT_EQ(records.size(), 8u);
  std::string name;
  for (int i = 0; i < 12; ++i) name += ZS1CodeChar(static_cast<uint8_t>(records[size_t(i / 6)][size_t(i % 6)] - (i ? 0 : 64)));
  EXPECT_EQ(name, "ZUERICHSUE D");
  EXPECT_EQ(records[0][0], ZS1CharCode('Z') + 64);
  EXPECT_EQ(records[2][0], 2);     // upper: flight level
  EXPECT_EQ(records[2][1] << 8 | records[2][2], 950);
  EXPECT_EQ(records[2][3], 0);     // lower: ground 0
  EXPECT_EQ(records[3][0] << 8 | records[3][1], 2850);  // north 47.5 deg in arc-minutes
  EXPECT_EQ(records[3][2] << 8 | records[3][3], 2835);
  EXPECT_EQ(records[3][4] << 8 | records[3][5], 525);   // east
  EXPECT_EQ(records[4][0] << 8 | records[4][1], 510);   // west
  EXPECT_EQ(records[4][2] << 8 | records[4][3], 6);     // 8 records - 2
  EXPECT_EQ(records[5][0] & 0xF0, kZS1FirstPoint);
  a.m_output = 0;
  records.clear();
  ZS1AirspaceRecords(records, a);
  EXPECT_EQ(records[5][0] & 0xF0, kZS1FirstPointClear);
}

TEST(ZS1Airspace, FarApartPolygonPointsAreSubdivided) {
  // Along a meridian: 1 degree of latitude is 111195 m on the program's sphere.
  const struct {
    double km;
    size_t records;
  } cases[] = {{20, 1}, {45, 2}, {50, 2}, {65, 3}};
  for (const auto& c : cases) {
    AirspaceRecord a = Space(L"P", 0);
    const double dLat = c.km * 1000 / 111194.93;
    a.m_elements = {Point(46, 8), Point(46 + dLat, 8)};
    std::vector<ZS1Record> records;
    ZS1AirspaceRecords(records, a);
    EXPECT_EQ(records.size() - 6, c.records) << c.km << " km";
    int lat, lon;
    Decode(records.back(), lat, lon);
    EXPECT_NEAR(lat, (46 + dLat) * 3600, 1) << c.km << " km";
  }
}

TEST(ZS1Airspace, CirclesOfOneAndOneHundredKilometres) {
  const struct {
    double radius;
    int points;      // computed points
    int radiusSecs;
  } cases[] = {{1000, 8, 32}, {100000, 50, 3240}};
  for (const auto& c : cases) {
    AirspaceRecord a = Space(L"C", 0);
    a.m_elements = {Circle(47, 8, c.radius)};
    std::vector<ZS1Record> records;
    ZS1AirspaceRecords(records, a);
    ASSERT_EQ(records.size(), size_t(5 + 2 + c.points + 1)) << c.radius;
    EXPECT_EQ(records[5][0] & 0xF0, kZS1CircleCentre);
    EXPECT_EQ(records[6][0] << 8 | records[6][1], c.radiusSecs);
    EXPECT_EQ(records[6][2], c.points + 1);
    EXPECT_EQ(records.back(), records[7]);  // closed by the first point
    // Every computed point lies on the circle, within the arc-second rounding and the flat
    // offsets (111120 m a degree) the device's outline is built with.
    for (size_t i = 7; i < records.size(); ++i) {
      int lat, lon;
      Decode(records[i], lat, lon);
      EXPECT_NEAR(GeoDistance(47, 8, lat / 3600.0, lon / 3600.0), c.radius, 60 + 0.004 * c.radius) << c.radius << " #" << i;
    }
  }
}

// A point's offset from the centre in metres, in the flat frame the device's outline is built
// in: 111120 m a degree of latitude, a degree of longitude shrunk by the centre's cosine.
struct Offset {
  double x, y;
};

Offset FlatOffset(const ZS1Record& r, double lat, double lon) {
  int pLat, pLon;
  Decode(r, pLat, pLon);
  return {(pLon / 3600.0 - lon) * 111120 * std::cos(lat * M_PI / 180), (pLat / 3600.0 - lat) * 111120};
}

// Circles and arcs of every size are drawn through evenly spaced points: each chord as long as
// the others (the closing one of a circle too), none longer than 20 km, none further inside
// the curve than about 200 m, and every step turning the way the curve goes.
TEST(ZS1Airspace, CurvesAreDrawnThroughEvenlySpacedPoints) {
  const struct {
    double radius;
    double sweep;  // degrees; 360: a circle, which the recorder gets counter-clockwise from the east
    int clockwise;
  } cases[] = {
      {1000, 360, 0},  {5000, 360, 0},  {10000, 360, 0}, {30000, 360, 0},  {100000, 360, 0},
      {150000, 360, 0}, {199000, 360, 0}, {1000, 90, 1},  {10000, 90, 1},   {10000, 270, 0},
      {10000, 10, 1},  {30000, 90, 1},  {30000, 350, 0}, {100000, 180, 1}, {100000, 180, 0},
  };
  constexpr double kLat = 47, kLon = 8;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.radius)) + " m, " + std::to_string(int(c.sweep)) + " degrees");
    AirspaceRecord a = Space(L"CURVE", 3);
    std::vector<Offset> points;
    std::vector<ZS1Record> records;
    if (c.sweep == 360) {
      a.m_elements = {Circle(kLat, kLon, c.radius)};
      ZS1AirspaceRecords(records, a);
      for (size_t i = 7; i < records.size(); ++i) points.push_back(FlatOffset(records[i], kLat, kLon));
    } else {
      // From north of the centre, round by the sweep.
      AirspaceElement arc = Point(kLat, kLon);
      arc.m_kind = AS_ELEMENT_ARC;
      arc.m_clockwise = static_cast<BYTE>(c.clockwise);
      arc.m_radius1 = arc.m_radius2 = c.radius;
      const double end = (c.clockwise ? c.sweep : -c.sweep) * M_PI / 180;
      arc.m_startLat = kLat + c.radius / 111120;
      arc.m_startLon = kLon;
      arc.m_endLat = kLat + std::cos(end) * c.radius / 111120;
      arc.m_endLon = kLon + std::sin(end) * c.radius / (111120 * std::cos(kLat * M_PI / 180));
      a.m_elements = {Point(arc.m_startLat, arc.m_startLon), arc};
      ZS1AirspaceRecords(records, a);
      points.push_back(FlatOffset(records[5], kLat, kLon));
      for (size_t i = 8; i < records.size(); ++i) points.push_back(FlatOffset(records[i], kLat, kLon));
    }
    ASSERT_GE(points.size(), 3u);
    std::vector<double> chords;
    for (size_t i = 1; i < points.size(); ++i) {
      const Offset& p = points[i - 1];
      const Offset& q = points[i];
      chords.push_back(std::hypot(q.x - p.x, q.y - p.y));
      EXPECT_LE(chords.back(), 20000 + 40) << "chord " << i;
      EXPECT_LE(c.radius - std::hypot((p.x + q.x) / 2, (p.y + q.y) / 2), 200 + 40) << "chord " << i;
      // Clockwise (x east, y north) turns the cross product negative.
      const double cross = p.x * q.y - p.y * q.x;
      EXPECT_TRUE(c.clockwise ? cross < 0 : cross > 0) << "chord " << i << " turns the wrong way";
    }
    const auto [shortest, longest] = std::minmax_element(chords.begin(), chords.end());
    EXPECT_LE(*longest - *shortest, 60 + 0.005 * *longest) << "chords from " << *shortest << " to " << *longest << " m";
  }
}

TEST(ZS1Airspace, TooLargeCircleIsLeftOut) {
  AirspaceRecord a = Space(L"BIG", 0);
  a.m_elements = {Circle(47, 8, 200000)};
  std::vector<ZS1Record> records;
  EXPECT_TRUE(ZS1AirspaceRecords(records, a));
  EXPECT_EQ(records.size(), 5u);
}

TEST(ZS1Airspace, ArcsFromTheirStartToTheirEnd) {
  AirspaceRecord a = Space(L"ARC", 8);
  AirspaceElement arc;
  arc.m_kind = AS_ELEMENT_ARC;
  arc.m_latitude = 47;
  arc.m_longitude = 8;
  arc.m_radius1 = 10000;
  const double dLat = 10000 / 111120.0, dLon = 10000 / (111120.0 * std::cos(47 * M_PI / 180));
  arc.m_startLat = 47 + dLat;  // north of the centre
  arc.m_startLon = 8;
  arc.m_endLat = 47;           // east of the centre
  arc.m_endLon = 8 + dLon;
  for (int clockwise : {1, 0}) {
    arc.m_clockwise = static_cast<BYTE>(clockwise);
    // Starting where the polygon stands: no start record.
    a.m_elements = {Point(arc.m_startLat, arc.m_startLon), arc};
    std::vector<ZS1Record> records;
    ZS1AirspaceRecords(records, a);
    EXPECT_EQ(records[6][0] & 0xF0, kZS1ArcCentre) << clockwise;
    const int16_t radius = static_cast<int16_t>(records[7][0] << 8 | records[7][1]);
    EXPECT_EQ(radius, clockwise ? 324 : -324);
    const int n = records[7][2];
    ASSERT_EQ(records.size(), size_t(8 + n)) << clockwise;
    // A quarter circle clockwise, three quarters the other way round, in even steps of at
    // most 0.395 rad (the sagitta rule for 10 km).
    EXPECT_EQ(n, clockwise ? 4 : 12);
    int lat, lon;
    EXPECT_EQ(records.back(), ZS1PointRecord(arc.m_endLat, arc.m_endLon, kZS1Computed));
    Decode(records[8], lat, lon);
    EXPECT_NEAR(GeoBearing(47, 8, lat / 3600.0, lon / 3600.0), clockwise ? 22.5 : 337.5, 0.5);
  }
  // Starting elsewhere: the start point comes first.
  a.m_elements = {Point(46, 8), arc};
  std::vector<ZS1Record> records;
  ZS1AirspaceRecords(records, a);
  EXPECT_EQ(records[6][0] & 0xF0, kZS1Point);
  EXPECT_EQ(records[7][0] & 0xF0, kZS1ArcCentre);
}

}  // namespace

// The box is kept in whole minutes: each side is rounded away from the airspace, so a point
// of the outline in the last minute is still inside, north and south of the equator and on
// both sides of the prime meridian.
TEST(ZS1Airspace, TheBoxIsRoundedOutward) {
  const struct {
    double north, south, east, west;
    int minutes[4];  // north, south, east, west
  } cases[] = {
      {47.51, 47.249, 8.759, 8.501, {2851, 2834, 526, 510}},
      {-33.249, -33.351, -70.49, -70.51, {-1994, -2002, -4229, -4231}},
      {0.001, -0.001, 0.001, -0.001, {1, -1, 1, -1}},
      {47.5, 47.25, 8.75, 8.5, {2850, 2835, 525, 510}},  // whole minutes stay as they are
  };
  for (const auto& c : cases) {
    AirspaceRecord a = Space(L"BOX", 3);
    a.m_north = c.north, a.m_south = c.south, a.m_east = c.east, a.m_west = c.west;
    a.m_elements = {Point(c.south, c.west)};
    std::vector<ZS1Record> records;
    ZS1AirspaceRecords(records, a);
    const int got[4] = {int16_t(records[3][0] << 8 | records[3][1]), int16_t(records[3][2] << 8 | records[3][3]),
                        int16_t(records[3][4] << 8 | records[3][5]), int16_t(records[4][0] << 8 | records[4][1])};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(got[k], c.minutes[k]) << c.north << " side " << k;
  }
}
