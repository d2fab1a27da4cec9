// OpenAir airspace files: coordinate and altitude texts, each record kind, the bounding
// box, and the import manager's choice of reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "PDA/qv_connect/src/data/airspace_manager.h"
#include "PDA/qv_connect/src/data/openair_converter.h"
#include "PDA/qv_connect/src/data/openair_parse.h"
#include "scratch_device.h"

namespace {

CAirspaceSet Import(const std::string& text) {
  CAirspaceSet set;
  CFileTokenizer reader(text);
  EXPECT_TRUE(COpenAirspaceConverter().Import(reader, set));
  return set;
}

const std::string kSquare =
    "AC D\nAN TEST\nAL GND\nAH FL65\n"
    "DP 50:00:00 N 008:00:00 E\nDP 50:00:00 N 009:00:00 E\nDP 51:00:00 N 009:00:00 E\nDP 51:00:00 N 008:00:00 E\n";

TEST(OpenAirCoordinate, Forms) {
  struct Case {
    const wchar_t* text;
    double lat, lon;
  } cases[] = {
      {L"50:30:30 N 008:10:30 E", 50.5 + 0.5 / 60, 8 + 10.5 / 60},
      {L"50:30:30N,008:10:30W", 50.5 + 0.5 / 60, -(8 + 10.5 / 60)},
      {L"50:30.5 N 008:10.5 E", 50.5 + 0.5 / 60, 8 + 10.5 / 60},
      {L"50:30.500 S 008:10.500 E", -(50.5 + 0.5 / 60), 8 + 10.5 / 60},
      {L"50:30.50 N 008:10.5 E", 50.5 + 0.5 / 60, 8 + 10.5 / 60},    // each value by its own digits
      {L"50:30.1234 N 008:10.1234 E", 50.5 + 0.1234 / 60, 8 + 10.1234 / 60},
      {L"50:30.05 N 008:10.05 E", 50.5 + 0.05 / 60, 8 + 10.05 / 60},
      {L"50:30:30:50 N 008:10:30:50 E", 50.5 + 0.508 / 60, 8 + 10.508 / 60},  // 500 + 8 thousandths of a minute
      {L"50.25 N 8.5 W", 50.25, -8.5},
      {L"50:30:30 s 008:10:30 w", 50.5 + 0.5 / 60, 8 + 10.5 / 60},  // lower case counts as north and east
  };
  for (const Case& c : cases) {
    double lat = 0, lon = 0;
    ASSERT_TRUE(ParseOpenAirCoordinate(c.text, lat, lon)) << CString(c.text).GetLength();
    EXPECT_NEAR(lat, c.lat, 1e-9) << std::wstring(c.text).size();
    EXPECT_NEAR(lon, c.lon, 1e-9) << std::wstring(c.text).size();
  }
  qvtest::LogCapture log;
  double lat = 7, lon = 7;
  for (const wchar_t* bad : {L"", L"50:30 N", L"north", L"50:30:30 N"}) EXPECT_FALSE(ParseOpenAirCoordinate(bad, lat, lon));
  EXPECT_EQ(lat, 7);
  EXPECT_TRUE(log.Has(L"E: syntax error in coordinate north"));
}

// A coordinate off the globe, or with a part out of its range, is refused with a log line in
// every form; the edges of the globe are on it.
TEST(OpenAirCoordinate, OutOfRangeIsRefusedWithALogLine) {
  const wchar_t* const refused[] = {
      L"99:99:99 N 999:00:00 E",    L"91:00:00 N 008:00:00 E",   L"45:00:00 N 181:00:00 W",
      L"45:60:00 N 008:00:00 E",    L"45:00:60 N 008:00:00 E",   L"45:00:00 N 008:-5:00 E",
      L"-45:30:00 N 008:00:00 E",   L"45:75.5 N 008:00.0 E",     L"90:00.001 S 008:00.0 E",
      L"45:00:00:100 N 008:00:00:00 E", L"45:00:60:00 N 008:00:00:00 E", L"90.5 N 8 E",
      L"45 N 180.25 W",
  };
  for (const wchar_t* text : refused) {
    qvtest::LogCapture log;
    double lat = 7, lon = 7;
    EXPECT_FALSE(ParseOpenAirCoordinate(text, lat, lon)) << std::wstring(text).size();
    EXPECT_EQ(lat, 7);
    EXPECT_EQ(lon, 7);
    EXPECT_TRUE(log.Has(std::wstring(L"E: coordinate out of range: ") + text)) << std::wstring(text).size();
  }
  const struct {
    const wchar_t* text;
    double lat, lon;
  } edges[] = {{L"90:00:00 N 180:00:00 W", 90, -180}, {L"90:00.0 S 180:00.0 E", -90, 180}, {L"90 N 180 W", 90, -180}};
  for (const auto& e : edges) {
    double lat = 0, lon = 0;
    ASSERT_TRUE(ParseOpenAirCoordinate(e.text, lat, lon)) << std::wstring(e.text).size();
    EXPECT_EQ(lat, e.lat);
    EXPECT_EQ(lon, e.lon);
  }
}

TEST(OpenAirAltitude, Forms) {
  struct Case {
    const wchar_t* text;
    int ref;
    double value;
  } cases[] = {
      {L"GND", AS_REF_GND, 0},         {L"SFC", AS_REF_GND, 0},        {L"MSL", AS_REF_MSL, 0},
      {L"UNL", AS_REF_UNLIMITED, 0},   {L"unltd.", AS_REF_UNLIMITED, 0}, {L"FL65", AS_REF_FL, 65},
      {L"FL 95", AS_REF_FL, 95},       {L"2500ft MSL", AS_REF_MSL, 762}, {L"2500 FT AMSL", AS_REF_MSL, 762},
      {L"1500m", AS_REF_MSL, 1500},    {L"1500m MSL", AS_REF_MSL, 1500}, {L"1000 AGL", AS_REF_GND, 304.8},
      {L"1000ft GND", AS_REF_GND, 304.8}, {L"FT3000", AS_REF_MSL, 914.4}, {L"GND1000", AS_REF_MSL, 304.8},
  };
  for (const Case& c : cases) {
    int ref = -1;
    double value = -1;
    EXPECT_TRUE(ParseOpenAirAltitude(c.text, ref, value)) << std::wstring(c.text).size();
    EXPECT_EQ(ref, c.ref) << CString(c.text).Str().size();
    EXPECT_NEAR(value, c.value, 1e-9) << std::wstring(c.text).size();
  }
  qvtest::LogCapture log;
  int ref = AS_REF_NONE;
  double value = 0;
  EXPECT_FALSE(ParseOpenAirAltitude(L"high", ref, value));
  EXPECT_EQ(ref, AS_REF_NONE);  // the limit stays as it was
  EXPECT_TRUE(log.Has(L"E: syntax error in AL/AH record high"));
}

TEST(OpenAirFile, APolygonWithItsLimitsClassAndBox) {
  const CAirspaceSet set = Import("* a comment\nXX before the first AC\n" + kSquare);
  ASSERT_EQ(set.m_airspaces.size(), 1u);
  const AirspaceRecord& a = set.m_airspaces[0];
  EXPECT_EQ(a.m_class, 3);
  EXPECT_EQ(a.m_name, CString(L"TEST"));
  EXPECT_EQ(a.m_floorRef, AS_REF_GND);
  EXPECT_EQ(a.m_floor, 0);
  EXPECT_EQ(a.m_ceilingRef, AS_REF_FL);
  EXPECT_EQ(a.m_ceiling, 65);
  EXPECT_EQ(a.m_output, 1);
  ASSERT_EQ(a.m_elements.size(), 5u);  // the first point closes the outline
  EXPECT_EQ(a.m_elements[4].m_latitude, 50);
  EXPECT_EQ(a.m_elements[4].m_longitude, 8);
  EXPECT_EQ(a.m_south, 50);
  EXPECT_EQ(a.m_north, 51);
  EXPECT_EQ(a.m_west, 8);
  EXPECT_EQ(a.m_east, 9);

  // Already closed: nothing is added.
  const CAirspaceSet closed = Import(kSquare + "DP 50:00:00 N 008:00:00 E\n");
  EXPECT_EQ(closed.m_airspaces[0].m_elements.size(), 5u);

  // A point off the globe is refused: the outline and the box are those of the others.
  qvtest::LogCapture log;
  const CAirspaceSet off = Import(kSquare + "DP 99:99:99 N 999:00:00 E\n");
  ASSERT_EQ(off.m_airspaces.size(), 1u);
  EXPECT_EQ(off.m_airspaces[0].m_elements.size(), 5u);
  EXPECT_EQ(off.m_airspaces[0].m_north, 51);
  EXPECT_EQ(off.m_airspaces[0].m_east, 9);
  EXPECT_TRUE(log.Has(L"E: coordinate out of range: 99:99:99 N 999:00:00 E"));
}

TEST(OpenAirFile, ClassesByText) {
  struct Case {
    const char* text;
    int id;
  } cases[] = {{"A", 0}, {"b", 1}, {"C", 2}, {"E", 4}, {"CTA", 4}, {"F", 5}, {"G", 6}, {"CTR", 7}, {"TCA", 7},
               {"MTCA", 7}, {"ctlz", 7}, {"R", 8}, {"TRA", 8}, {"P", 9}, {"Q", 10}, {"TMZ", 11}, {"GP", 12}, {"W", 14}};
  for (const Case& c : cases) {
    const CAirspaceSet set = Import(std::string("AC ") + c.text + "\nAN X\nDP 50:00:00 N 008:00:00 E\n");
    ASSERT_EQ(set.m_airspaces.size(), 1u) << c.text;
    EXPECT_EQ(set.m_airspaces[0].m_class, c.id) << c.text;
  }
}

TEST(OpenAirFile, CirclesAndArcsAroundTheCentre) {
  qvtest::LogCapture log;
  const CAirspaceSet set = Import(
      "AC C\nAN NO CENTRE\nDC 5\n"  // no V X= yet in the file: nothing
      "AC C\nAN CIRCLE\nV X=50:00:00 N 008:00:00 E\nDC 5\nDC many\n"
      "AC C\nAN ARC\nV D=-\nDA 10,270,290\nDA ten,1,2\n"
      "AC C\nAN SPOT\nDA 6,90,90\n"
      "AC C\nAN BY POINTS\nDB 50:10:00 N 008:00:00 E, 50:00:00 N 008:10:00 E\nDB nonsense\n");
  ASSERT_EQ(set.m_airspaces.size(), 4u);
  EXPECT_TRUE(log.Has(L"E: 3 need V X= record before DC record"));
  EXPECT_TRUE(log.Has(L"E: 8 syntax error in DC record"));
  EXPECT_TRUE(log.Has(L"E: 13 syntax error in DA record"));
  EXPECT_TRUE(log.Has(L"E: 20 syntax error in DB record"));

  const AirspaceRecord& circle = set.m_airspaces[0];
  ASSERT_EQ(circle.m_elements.size(), 1u);
  EXPECT_EQ(circle.m_elements[0].m_kind, AS_ELEMENT_CIRCLE);
  EXPECT_EQ(circle.m_elements[0].m_radius1, 9260);
  EXPECT_EQ(circle.m_elements[0].m_latitude, 50);

  const AirspaceRecord& arc = set.m_airspaces[1];
  ASSERT_EQ(arc.m_elements.size(), 1u);  // the centre stays for later airspaces
  const AirspaceElement& e = arc.m_elements[0];
  EXPECT_EQ(e.m_kind, AS_ELEMENT_ARC);
  EXPECT_EQ(e.m_clockwise, 0);
  EXPECT_EQ(e.m_radius1, 18520);
  EXPECT_EQ(e.m_radius2, 18520);
  EXPECT_NEAR(e.m_startLat, 50, 1e-9);  // due west of the centre
  EXPECT_NEAR(e.m_startLon, 8 - 10 / (60 * std::cos(50 * M_PI / 180)), 1e-9);
  EXPECT_GT(e.m_endLat, 50);

  const AirspaceRecord& spot = set.m_airspaces[2];  // equal angles give a point; direction back to clockwise
  ASSERT_EQ(spot.m_elements.size(), 1u);
  EXPECT_EQ(spot.m_elements[0].m_kind, AS_ELEMENT_POINT);
  EXPECT_NEAR(spot.m_elements[0].m_longitude, 8 + 0.1 / std::cos(50 * M_PI / 180), 1e-9);

  const AirspaceElement& db = set.m_airspaces[3].m_elements[0];
  EXPECT_EQ(db.m_kind, AS_ELEMENT_ARC);
  EXPECT_EQ(db.m_clockwise, 1);
  EXPECT_NEAR(db.m_radius1, 18532, 1);  // 10' of latitude on the sphere of 12742 km
  EXPECT_NEAR(db.m_endLon, 8 + 10.0 / 60, 1e-9);
  EXPECT_LT(db.m_radius2, db.m_radius1);
}

// Records that say nothing about the outline or the limits (labels, styles, the radio
// frequencies of newer files, lines the reader does not know) are logged and skipped: the
// airspace around them is kept whole.
TEST(OpenAirFile, RecordsItDoesNotKnowAreSkippedAndTheAirspaceKept) {
  qvtest::LogCapture log;
  const CAirspaceSet set = Import(
      "AC R\nAN STYLED\nSP 0,1,0,0,255\nSB -1,-1,-1\nDP 50:00:00 N 008:00:00 E\nDP 50:10:00 N 008:00:00 E\n"
      "AC D\nAN LABELLED\nAT 50:00:00 N 008:00:00 E\nTX text\nDP 50:00:00 N 008:00:00 E\nAT 50:05:00 N 008:05:00 E\n"
      "AC C\nAN WITH RADIO\nAR 122.500\nAF 123.450\nAY TWR\nAG MUNICH\nDP 50:00:00 N 008:00:00 E\n"
      "AC R\nAN GARBLED\nDP 50:00:00 N 008:00:00 E\nQQQQ\nDP 50:00:00 N 009:00:00 E\n");
  std::vector<std::wstring> names;
  for (const auto& a : set.m_airspaces) names.push_back(a.m_name.Str());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"STYLED", L"LABELLED", L"WITH RADIO", L"GARBLED"}));
  EXPECT_EQ(set.m_airspaces[0].m_elements.size(), 3u);  // both points and the closing one
  EXPECT_EQ(set.m_airspaces[3].m_elements.size(), 3u);
  EXPECT_EQ(set.m_airspaces[3].m_class, 8);
  EXPECT_TRUE(log.Has(L"I: 3 record skipped: SP 0,1,0,0,255"));
  EXPECT_TRUE(log.Has(L"I: 15 record skipped: AR 122.500"));
  EXPECT_TRUE(log.Has(L"E: no valid record identifier at 15"));
  EXPECT_TRUE(log.Has(L"I: 23 record skipped: QQQQ"));
}

TEST(OpenAirFile, IncompleteAirspacesAndUnknownClasses) {
  qvtest::LogCapture log;
  const CAirspaceSet set = Import(
      "AC R\nAN KEPT\nDP 50:00:00 N 008:00:00 E\nTO\nAN IGNORED\nDP 51:00:00 N 008:00:00 E\n"
      "AC R\nDP 50:00:00 N 008:00:00 E\n"  // no name
      "AC R\nAN EMPTY\n"                  // no element
      "AC UNKNOWN\nAN SKIPPED\nDP 50:00:00 N 008:00:00 E\n"
      "AC R\nAN AIRWAY\nV W=5\nDY 50:00:00 N 008:00:00 E\nDY 51:00:00 N 008:00:00 E\n"
      "AC Q\nAN LAST\nDP 52:00:00 N 008:00:00 E\nV\nV Y=1\nV W=x\n");
  std::vector<std::wstring> names;
  for (const auto& a : set.m_airspaces) names.push_back(a.m_name.Str());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"KEPT", L"LAST"}));
  EXPECT_EQ(set.m_airspaces[0].m_elements.size(), 1u);
  EXPECT_TRUE(log.Has(L"E: 11 unknown airspace class UNKNOWN"));
  EXPECT_TRUE(log.Has(L"I: airways are not yet supported..."));
  EXPECT_TRUE(log.Has(L"E: 22 syntax error in V record"));
  EXPECT_TRUE(log.Has(L"E: 23 syntax error in V record"));
  EXPECT_TRUE(log.Has(L"E: 24 syntax error in V record"));
}

TEST(AirspaceBox, PointsArcsAndCircles) {
  AirspaceRecord a;
  AirspaceElement circle;
  circle.m_kind = AS_ELEMENT_CIRCLE;
  circle.m_latitude = 60;
  circle.m_longitude = 10;
  circle.m_radius1 = 1852;
  AddAirspaceElement(a, circle);
  // One minute of latitude north and south; a minute of longitude at 60 degrees is half a
  // nautical mile, so the circle spans two minutes east and west.
  EXPECT_NEAR(a.m_north, 60 + 1.0 / 60, 1e-9);
  EXPECT_NEAR(a.m_south, 60 - 1.0 / 60, 1e-9);
  EXPECT_NEAR(a.m_east, 10 + 1.0 / 30, 1e-9);
  EXPECT_NEAR(a.m_west, 10 - 1.0 / 30, 1e-9);

}

// An arc's box holds its whole curve: the points where it passes north, east, south or west
// of its centre as well as its ends, whichever way it turns.
TEST(AirspaceBox, ArcsReachBeyondTheirEnds) {
  const double r = 6.6 / 60;  // 6.6 nautical miles in degrees of latitude
  const double lonR = r / std::cos(48.5 * M_PI / 180);
  const struct {
    const char* text;
    double south, north, west, east;
  } cases[] = {
      {"V D=+\nDA 6.6,270,90", 48.5, 48.5 + r, 9 - lonR, 9 + lonR},      // west, north, east
      {"V D=-\nDA 6.6,90,270", 48.5, 48.5 + r, 9 - lonR, 9 + lonR},      // the same half, turning back
      {"V D=+\nDA 6.6,90,270", 48.5 - r, 48.5, 9 - lonR, 9 + lonR},      // east, south, west
      {"V D=+\nDA 6.6,45,135", 48.5 - r * M_SQRT1_2, 48.5 + r * M_SQRT1_2, 9, 9 + lonR},
      {"V D=-\nDA 6.6,45,135", 48.5 - r, 48.5 + r, 9 - lonR, 9 + lonR * M_SQRT1_2},  // the long way
      {"V D=+\nDB 48:36:36 N 009:00:00 E, 48:23:24 N 009:00:00 E", 48.5 - r, 48.5 + r, 9, 9 + lonR},
  };
  for (const auto& c : cases) {
    const CAirspaceSet set = Import(std::string("AC D\nAN ARC\nV X=48:30:00 N 009:00:00 E\n") + c.text + "\n");
    ASSERT_EQ(set.m_airspaces.size(), 1u) << c.text;
    const AirspaceRecord& a = set.m_airspaces[0];
    EXPECT_NEAR(a.m_south, c.south, 3e-4) << c.text;
    EXPECT_NEAR(a.m_north, c.north, 3e-4) << c.text;
    EXPECT_NEAR(a.m_west, c.west, 3e-4) << c.text;
    EXPECT_NEAR(a.m_east, c.east, 3e-4) << c.text;
  }
}

// Arcs of every size, direction and sweep, north and south of the equator: every point of
// the curve lies inside the box.
TEST(AirspaceBox, HoldsEveryPointOfRandomArcs) {
  std::mt19937 rng(58);
  std::uniform_real_distribution<double> angle(0, 360), radius(0.5, 60), latitude(-70, 70), longitude(-179, 179);
  for (int i = 0; i < 300; ++i) {
    const double lat = latitude(rng), lon = longitude(rng), r = std::round(radius(rng) * 1000) / 1000;
    const double a1 = std::round(angle(rng)), a2 = std::round(angle(rng));
    if (a1 == a2) continue;
    const bool clockwise = i % 2 == 0;
    char text[200];
    std::snprintf(text, sizeof text, "AC D\nAN ARC\nV X=%.6f %c %.6f %c\nV D=%c\nDA %.3f,%.0f,%.0f\n", std::fabs(lat),
                  lat < 0 ? 'S' : 'N', std::fabs(lon), lon < 0 ? 'W' : 'E', clockwise ? '+' : '-', r, a1, a2);
    const CAirspaceSet set = Import(text);
    ASSERT_EQ(set.m_airspaces.size(), 1u) << text;
    const AirspaceRecord& a = set.m_airspaces[0];
    const AirspaceElement& e = a.m_elements.at(0);
    // Degrees the arc turns from its start, in its own direction.
    const double sweep = std::fmod((clockwise ? a2 - a1 : a1 - a2) + 720, 360);
    for (int k = 0; k <= 90; ++k) {
      const double b = (a1 + (clockwise ? 1 : -1) * sweep * k / 90) * M_PI / 180;
      const double pLat = e.m_latitude + r * std::cos(b) / 60;
      const double pLon = e.m_longitude + r * std::sin(b) / (60 * std::cos(e.m_latitude * M_PI / 180));
      ASSERT_GE(pLat, a.m_south - 1e-9) << text << k;
      ASSERT_LE(pLat, a.m_north + 1e-9) << text << k;
      ASSERT_GE(pLon, a.m_west - 1e-9) << text << k;
      ASSERT_LE(pLon, a.m_east + 1e-9) << text << k;
    }
  }
}

TEST(AirspaceManager, PicksTheReaderByExtension) {
  qvtest::LogCapture log;
  qvtest::WriteFile("SPACE.TXT", kSquare);
  qvtest::WriteFile("space.air", kSquare);
  CAirspaceSet set;
  set.m_airspaces.resize(3);
  EXPECT_TRUE(ImportAirspaceFile(set, L"\\qv_Data\\SPACE.TXT", nullptr));
  EXPECT_EQ(set.m_airspaces.size(), 1u);  // replaces what the set held
  EXPECT_TRUE(log.Has(L"I: Import airspace, using filter Open Airspace"));

  EXPECT_FALSE(ImportAirspaceFile(set, L"\\qv_Data\\space.air", nullptr));
  EXPECT_TRUE(set.m_airspaces.empty());
  EXPECT_TRUE(log.Has(L"E: Import \\qv_Data\\space.air, no filter found"));
  EXPECT_FALSE(ImportAirspaceFile(set, L"\\qv_Data\\missing.txt", nullptr));
  EXPECT_TRUE(log.Has(L"E: Import \\qv_Data\\missing.txt, no filter found"));
}

// A file with text but no airspace in it is not taken as "no airspace": the import fails,
// so nothing can replace a recorder's airspace with an empty set. An empty file is read
// without complaint and gives no airspace.
TEST(AirspaceManager, AFileWithTextButNoAirspaceIsRejected) {
  const struct {
    const char* file;
    const char* text;
    bool imported;
  } cases[] = {
      {"junk.txt", "This is not an airspace file.\nNeither is this line.\n", false},
      {"nameless.txt", "* only airspaces without a name\nAC D\nDP 50:00:00 N 008:00:00 E\n", false},
      {"comments.txt", "* a header and nothing else\n\n", false},
      {"empty.txt", "", true},
      {"one.txt", "AC D\nAN ONE\nDP 50:00:00 N 008:00:00 E\n", true},
  };
  for (const auto& c : cases) {
    qvtest::LogCapture log;
    qvtest::WriteFile(c.file, c.text);
    CAirspaceSet set;
    const CString path = CString(L"\\qv_Data\\") + CString(std::wstring(c.file, c.file + strlen(c.file)).c_str());
    EXPECT_EQ(ImportAirspaceFile(set, path, nullptr), c.imported) << c.file;
    if (!c.imported) {
      EXPECT_TRUE(set.m_airspaces.empty()) << c.file;
      EXPECT_TRUE(log.Has(L"E: Import " + path.Str() + L", no airspace found")) << c.file;
    }
  }
}

}  // namespace
