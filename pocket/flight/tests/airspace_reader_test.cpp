#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "navdata_fake_links.h"
#include "pocket/core/core_messages.h"
#include "pocket/core/geodesy.h"
#include "pocket/core/tests/core_fixture.h"
#include "pocket/flight/airspace_store.h"

namespace {

using navtest::Deg;

class AirspaceReaderTest : public coretest::RecordingDeviceTest {
 protected:
  void Load(const std::string& text) {
    coretest::WriteBytes(root_ / "qv_Data" / "airspace.txt", text);
    store->Load(L"airspace.txt");
  }
  std::vector<int> Kinds(int index) {
    std::vector<int> kinds;
    const SAirspace& r = (*store)[index];
    for (int i = 0; i < r.vertexCount; ++i) kinds.push_back(store->Vertex(r.firstVertex + i).kind);
    return kinds;
  }

  navtest::FakeLinks links;
  std::unique_ptr<CAirspace> store = std::make_unique<CAirspace>();
};

TEST(AirspaceLimits, TextsToStoredValuesAndBack) {
  struct Case {
    const char* text;
    float value;
    int ground;
    const wchar_t* shown;
  } cases[] = {
      {"GND", 0, 1, L"GND"},           {"1500ft GND", 457.3f, 1, L"1500 ft GND"}, {"FL95", -2896.3f, 0, L"FL 95"},
      {"FL 95", -2896.3f, 0, L"FL 95"}, {"095 STD", -2896.3f, 0, L"FL 95"},      {"3500 MSL", 1067.1f, 0, L"3500 ft"},
      {"UNL", -30484.76f, 0, L"UNL"},  {"3500ft", 1067.1f, 0, L"3500 ft"},      {"1000m", 1000, 0, L"3300 ft"},
      {"1000 M MSL", 1000, 0, L"3300 ft"}, {"300m AGL GND", 300, 1, L"1000 ft GND"}, {"", 0, 0, L"0 ft"},
  };
  for (const Case& c : cases) {
    int32_t ground = -1;
    const float value = CAirspace::ParseAltitude(CString(c.text), ground);
    EXPECT_NEAR(value, c.value, 0.05) << c.text;
    EXPECT_EQ(ground, c.ground) << c.text;
    EXPECT_EQ(CAirspace::FormatAltitude(value, ground, FALSE), CString(c.shown)) << c.text;
  }
  EXPECT_EQ(CAirspace::FormatAltitude(1067.07f, 0, TRUE), CString(L"3500 ft / 1067 m"));
  EXPECT_EQ(CAirspace::FormatAltitude(kMaxAltitudeCeiling, 0, FALSE), CString(L"FL 999"));
}

TEST(AirspaceCoordinates, PairsAndMissingHemispheres) {
  double lat = 0, lon = 0;
  ASSERT_TRUE(OpenAir2Co(L"48:30:00 N 011:20:30 E", lat, lon));
  EXPECT_NEAR(lat, Deg(48.5), 1e-9);
  EXPECT_NEAR(lon, Deg(11 + 20.5 / 60), 1e-9);
  ASSERT_TRUE(OpenAir2Co(L"33:15:00 s 070:30:00 w", lat, lon));
  EXPECT_NEAR(lat, Deg(-33.25), 1e-9);
  EXPECT_NEAR(lon, Deg(-70.5), 1e-9);
  for (const wchar_t* bad : {L"48:30:00 011:20:30 E", L"48:30:00 N 011:20:30", L"", L"99:00:00 N 011:00:00 E"})
    EXPECT_FALSE(OpenAir2Co(bad, lat, lon)) << bad;
}

TEST_F(AirspaceReaderTest, BlocksNamesClassesAndLimits) {
  Load("* comment\r\n"
       "AC D\r\n"
       "AN MUNICH CTR\r\n"
       "AL GND\r\n"
       "AH 3500 MSL\r\n"
       "DP 48:00:00 N 011:00:00 E\r\n"
       "DP 48:10:00 N 011:00:00 E\r\n"
       "DP 48:10:00 N 011:10:00 E\r\n"
       "AC GLIDER\r\n"
       "AN Segel SEKTOR 1\r\n"
       "AL FL65\r\n"
       "AH FL95\r\n"
       "DP 47:00:00 N 010:00:00 E\r\n"
       "DP 47:10:00 N 010:00:00 E\r\n"
       "AC Q\r\n"
       "AN Radio TMZ\r\n"
       "DP 47:00:00 N 010:00:00 E\r\n"
       "DP 47:10:00 N 010:00:00 E\r\n"
       "AC XYZ\r\n"
       "AN Strange\r\n"
       "DP 47:00:00 N 010:00:00 E\r\n"
       "DP 47:10:00 N 010:00:00 E\r\n");
  ASSERT_EQ(store->GetLastIndex(), 3);
  const SAirspace& ctr = (*store)[0];
  EXPECT_EQ(ctr.name, CString(L"D:MUNICH CTR"));
  EXPECT_EQ(ctr.cls, kClassCtr);
  EXPECT_EQ(ctr.limits, CString(L"GND-3500 ft"));
  EXPECT_EQ(ctr.floorGround, 1);
  EXPECT_NEAR(ctr.ceiling, 1067.1, 0.05);
  EXPECT_EQ(ctr.vertexCount, 3);
  EXPECT_EQ(ctr.firstVertex, 0);
  EXPECT_EQ((*store)[1].cls, kClassW);
  EXPECT_EQ((*store)[1].name, CString(L"W:Segel SEKTOR 1"));
  EXPECT_EQ((*store)[1].limits, CString(L"FL 65-FL 95"));
  EXPECT_EQ((*store)[1].firstVertex, 3);
  EXPECT_EQ((*store)[2].cls, kClassTmz);
  EXPECT_EQ((*store)[3].cls, kClassUnknown);
  EXPECT_EQ((*store)[3].name, CString(L"UKN:Strange"));
  EXPECT_FALSE(store->IsLoading());
  EXPECT_NE(LogText().find("I: airspace.txt -> \\qv_Data\\airspace.txt\r\n"), std::string::npos);
  EXPECT_EQ(links.counts.back(), std::make_pair(2, 3));
}

TEST_F(AirspaceReaderTest, ArcsCirclesAndTheirDirection) {
  Load("AC R\r\n"
       "V X=48:00:00 N 011:00:00 E\r\n"
       "DC 5\r\n"
       "AC R\r\n"
       "DP 48:00:00 N 011:00:00 E\r\n"
       "V X=48:00:00 N 011:10:00 E\r\n"
       "DB 48:00:00 N 011:00:00 E, 48:00:00 N 011:20:00 E\r\n"
       "v d=-\r\n"
       "DB 48:00:00 N 011:20:00 E, 48:05:00 N 011:10:00 E\r\n"
       "V D=+\r\n"
       "DB 48:05:00 N 011:10:00 E 48:00:00 N 011:00:00 E\r\n"
       "AC R\r\n"
       "DC 2\r\n");
  ASSERT_EQ(store->GetLastIndex(), 2);
  EXPECT_EQ(Kinds(0), (std::vector<int>{kVertexCentre, kVertexCircle}));
  const SAirspaceVertex& centre = store->Vertex(0);
  const SAirspaceVertex& north = store->Vertex(1);
  EXPECT_NEAR(GreatCircleDistance(centre.latitude, centre.longitude, north.latitude, north.longitude), 9.26, 0.01);
  EXPECT_NEAR(north.longitude, centre.longitude, 1e-7);
  EXPECT_GT(north.latitude, centre.latitude);

  // Direction lines change the following arcs; the separator is "," or the blank after E.
  EXPECT_EQ(Kinds(1), (std::vector<int>{kVertexPoint, kVertexCentre, kVertexArcCw, kVertexPoint, kVertexArcCcw,
                                        kVertexPoint, kVertexArcCw, kVertexPoint}));
  // The nearer end of an arc is moved out to the radius of the farther one.
  const int first = (*store)[1].firstVertex;
  const SAirspaceVertex& c = store->Vertex(first + 1);
  const SAirspaceVertex& start = store->Vertex(first + 6);
  const SAirspaceVertex& end = store->Vertex(first + 7);
  const double r1 = GreatCircleDistance(c.latitude, c.longitude, start.latitude, start.longitude);
  const double r2 = GreatCircleDistance(c.latitude, c.longitude, end.latitude, end.longitude);
  EXPECT_NEAR(r1, r2, 0.001);
  EXPECT_NEAR(r2, 12.4, 0.1);

  // A circle of a new airspace without its own centre line uses the last centre, added
  // into this airspace.
  EXPECT_EQ(Kinds(2), (std::vector<int>{kVertexCentre, kVertexCircle}));
  EXPECT_NEAR(store->Vertex((*store)[2].firstVertex).longitude, float(Deg(11 + 10.0 / 60)), 1e-6);
}

TEST_F(AirspaceReaderTest, StyleBlocksAndOnePointBlocksAreNotAirspaces) {
  Load("AC R\r\n"
       "SP 0,2,255,0,0\r\n"
       "SB -1,-1,-1\r\n"
       "AC P\r\n"
       "SP 0 3 00FF00\r\n"
       "SB 0000FF\r\n"
       "AC C\r\n"
       "DP 48:00:00 N 011:00:00 E\r\n"
       "AC D\r\n"
       "DP 48:00:00 N 011:00:00 E\r\n"
       "DP 48:10:00 N 011:00:00 E\r\n");
  ASSERT_EQ(store->GetLastIndex(), 0);
  EXPECT_EQ((*store)[0].cls, kClassD);
  EXPECT_EQ((*store)[0].firstVertex, 0);  // the dropped point left no vertex behind
  const AirspaceClassStyle& r = store->ClassStyle(kClassR);
  EXPECT_TRUE(r.set);
  EXPECT_EQ(r.penWidth, 2);
  EXPECT_EQ(r.penColour, COLORREF(0x0000FF));
  EXPECT_GE(r.brushColour, 0xff000000u);
  const AirspaceClassStyle& p = store->ClassStyle(kClassP);
  EXPECT_EQ(p.penWidth, 3);
  EXPECT_EQ(p.penColour, COLORREF(0x00FF00));
  EXPECT_EQ(p.brushColour, COLORREF(0x0000FF));
  EXPECT_FALSE(store->ClassStyle(kClassC).set);
}

// A class keeps a style only while the file read last gives it one.
TEST_F(AirspaceReaderTest, AFileWithoutStylesLeavesNoClassStyled) {
  Load("AC R\r\nSP 0,3,0,0,255\r\nSB -1,-1,-1\r\n");
  ASSERT_TRUE(store->ClassStyle(kClassR).set);
  Load("AC D\r\nDP 48:00:00 N 011:00:00 E\r\nDP 48:10:00 N 011:00:00 E\r\n");
  EXPECT_FALSE(store->ClassStyle(kClassR).set);
}

// A style line sets the class's pen or brush; one with a figure no colour or width can
// have (the red, green and blue figures and the width run 0..255; a hex colour fits 32
// bits) is ignored with a log line, and the style set before it stays.
TEST_F(AirspaceReaderTest, StyleLinesWithFiguresOutOfRangeAreIgnored) {
  constexpr COLORREF kNone = 0xffffffff;
  const std::string before = "AC R\r\nSP 0,2,255,0,0\r\nSB 0,0,255\r\n";
  const char* refused[] = {
      "SB 0,22222222222222222222,0", "SP 0,2,0,22222222222222222222,0", "SP 0,99999999999,255,0,0",
      "SP 0,2,255,256,0",            "SP 0,2,-1,0,0",                   "SB 300,0,0",
      "SB 0,0,-5",                   "SB -2,0,0",                       "SP 0 2 1FFFFFFFF",
      "SP 0 -3 00FF00",              "SB 123456789ABCDEF0123",
  };
  for (const char* line : refused) {
    Load(before + line + "\r\n");
    const AirspaceClassStyle& r = store->ClassStyle(kClassR);
    EXPECT_EQ(r.penWidth, 2) << line;
    EXPECT_EQ(r.penColour, COLORREF(0x0000FF)) << line;
    EXPECT_EQ(r.brushColour, COLORREF(0xFF0000)) << line;
    EXPECT_NE(LogText().find(std::string("W: Airspace style line ignored, a figure is out of range: ") + line),
              std::string::npos)
        << line;
  }
  struct Case {
    const char* line;
    int width;
    COLORREF pen, brush;
  } sound[] = {
      {"SP 0,3,0,255,0", 3, 0x00FF00, 0xFF0000},  {"SP 0 1 FF0000", 1, 0xFF0000, 0xFF0000},
      {"SB 255,255,255", 2, 0x0000FF, 0xFFFFFF},  {"SB -1,-1,-1", 2, 0x0000FF, kNone},
      {"SB -1,99999999999999999999,0", 2, 0x0000FF, kNone},  // no fill: the rest is not read
      {"SB FFFFFFFF", 2, 0x0000FF, kNone},         {"SB -1", 2, 0x0000FF, kNone},
  };
  for (const Case& c : sound) {
    Load(before + c.line + "\r\n");
    const AirspaceClassStyle& r = store->ClassStyle(kClassR);
    EXPECT_EQ(r.penWidth, c.width) << c.line;
    EXPECT_EQ(r.penColour, c.pen) << c.line;
    EXPECT_EQ(r.brushColour, c.brush) << c.line;
    EXPECT_EQ(LogText().find(std::string("ignored, a figure is out of range: ") + c.line), std::string::npos)
        << c.line;
  }
}

TEST_F(AirspaceReaderTest, CoordinateWithoutHemisphereIsDroppedAndReportedOnce) {
  Load("AC D\r\n"
       "AN Bad\r\n"
       "DP 48:00:00 N 011:00:00 E\r\n"
       "DP 48:10:00 011:00:00 E\r\n"
       "DP 48:10:00 N 011:10:00 E\r\n"
       "DP 48:20:00 N 011:10:00\r\n"
       "V X=48:00:00 011:00:00\r\n"
       "DC 3\r\n");
  ASSERT_EQ(store->GetLastIndex(), 0);
  EXPECT_EQ((*store)[0].vertexCount, 2);  // the two good points only
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], L"FATAL ERROR in OpenAir2Co: N,S,E,W not found!");
  const std::string log = LogText();
  EXPECT_NE(log.find("W: Airspace 'D:Bad': coordinate without N, S, E or W dropped: 48:10:00 011:00:00 E"),
            std::string::npos);
  EXPECT_NE(log.find("dropped: 3"), std::string::npos);  // the circle around the bad centre
}

TEST_F(AirspaceReaderTest, TooManyAirspacesKeepsTheFirst2998) {
  std::string text;
  for (int i = 0; i < 3005; ++i)
    text += "AC D\r\nAN A" + std::to_string(i) + "\r\nDP 48:00:00 N 011:00:00 E\r\nDP 48:10:00 N 011:00:00 E\r\n";
  Load(text);
  EXPECT_EQ(store->GetLastIndex(), CAirspace::kMaxFileAirspaces - 1);
  EXPECT_EQ((*store)[2997].name, CString(L"D:A2997"));
  EXPECT_EQ((*store)[2997].vertexCount, 2);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], L"ERROR: Airspace file airspace.txt too big!\r\nLast airspace: D:A2997");
  EXPECT_NE(LogText().find("E: Too many airspaces in the airspaces file!\r\n"), std::string::npos);
  store->AddMaxAltitudeAirspace(-3048.78f);
  EXPECT_EQ(store->GetLastIndex(), 2998);
  EXPECT_EQ(igMaxAltitudeAirspace, 2998);
}

TEST_F(AirspaceReaderTest, TooManyVerticesDropsTheAirspaceAndStops) {
  std::string text = "AC D\r\nAN Kept\r\nDP 48:00:00 N 011:00:00 E\r\nDP 48:10:00 N 011:00:00 E\r\n";
  text += "AC D\r\nAN Huge\r\n";
  for (int i = 0; i < 2000; ++i) text += "DP 48:00:00 N 011:00:00 E\r\n";
  text += "AC D\r\nAN After\r\nDP 48:00:00 N 011:00:00 E\r\nDP 48:10:00 N 011:00:00 E\r\n";
  Load(text);
  EXPECT_EQ(store->GetLastIndex(), 0);
  EXPECT_EQ(store->GetLastVertexIndex(), 1);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], L"ERROR: Too many coordinates in airspace!\r\nLast airspace: D:Huge");
  EXPECT_NE(LogText().find("E: Too many vertices in airspace!\r\nERROR: While saving coordinate!\r\n"), std::string::npos);
}

TEST_F(AirspaceReaderTest, TooManyVerticesInTheFile) {
  std::string text;
  for (int i = 0; i < 26; ++i) {
    text += "AC D\r\nAN S" + std::to_string(i) + "\r\n";
    for (int k = 0; k < 1000; ++k) text += "DP 48:00:00 N 011:00:00 E\r\n";
  }
  Load(text);
  EXPECT_EQ(store->GetLastIndex(), 23);  // the 25th airspace would need vertex 24999
  EXPECT_EQ(store->GetLastVertexIndex(), 23999);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], L"ERROR: Too many coordinates in airspace file 'airspace.txt'!\r\nLast airspace: D:S24");
}

TEST_F(AirspaceReaderTest, DamagedFileLoadsWhatIsValid) {
  std::string text = "DP 48:00:00 N 011:00:00 E\r\n";  // before any AC
  text += std::string("\x00\x01\xff\xfe AC\x00", 8) + "\r\n";
  text += "AC D\r\nAN Good\r\nAL GND\r\nAH FL95\r\nDP 48:00:00 N 011:00:00 E\r\nDP 48:10:00 N 011:00:00 E\r\n";
  text += "DC 1e300\r\nDB 48:00:00 N\r\nV X=\r\nSP ,,,\r\nSB\r\nAC";
  Load(text);
  ASSERT_EQ(store->GetLastIndex(), 0);
  EXPECT_EQ((*store)[0].name, CString(L"D:Good"));
  EXPECT_NE(LogText().find("W: Airspace line before the first AC line ignored"), std::string::npos);
}

// A limit no altitude can have is damage: the airspace is left out and logged, its
// neighbours load.
TEST_F(AirspaceReaderTest, AirspacesWithBadLimitsAreSkipped) {
  const char* bad[] = {"AL 1e30",   "AH FL99999999999", "AH nan ft", "AL -inf",
                       "AH 123456ft", "AH FL1000",        "AL FL-5",   "AH 1e308 M"};
  const std::string good = "AC R\r\nAN Kept\r\nAL GND\r\nAH FL95\r\nV X=48:00:00 N 011:00:00 E\r\nDC 3\r\n";
  for (const char* limit : bad) {
    Load(good + "AC D\r\nAN Broken\r\nAL GND\r\nAH 3500ft\r\n" + limit +
         "\r\nDP 48:00:00 N 011:00:00 E\r\nDP 48:10:00 N 011:00:00 E\r\nDP 48:10:00 N 011:10:00 E\r\n" + good);
    ASSERT_EQ(store->GetLastIndex(), 1) << limit;
    EXPECT_EQ((*store)[0].name, CString(L"R:Kept")) << limit;
    EXPECT_EQ((*store)[1].name, CString(L"R:Kept")) << limit;
    EXPECT_NE(LogText().find(std::string("W: Airspace 'D:Broken' skipped: limit out of range: ") + limit),
              std::string::npos)
        << limit;
  }
  for (const char* sound : {"AH UNL", "AH FL999", "AL SFC", "AH 99999ft", "AL -100 ft"})
    EXPECT_TRUE(CAirspace::LimitInRange(CString(sound + 3))) << sound;
}

TEST_F(AirspaceReaderTest, BoundingBoxesHoldTheOutlineAndItsCircles) {
  Load("AC D\r\nDP 48:00:00 N 011:00:00 E\r\nDP 48:10:00 N 011:00:00 E\r\nDP 48:10:00 N 011:10:00 E\r\n"
       "AC R\r\nV X=47:00:00 N 010:00:00 E\r\nDC 10\r\n");
  const MapPixel inside = links.LatLonToPixel(0, Deg(48.05), Deg(11.05));
  EXPECT_TRUE(store->IsInBoundingBox(0, 0, inside.x, inside.y));
  // The box grows by 0.05 degree of longitude beyond the outline.
  const MapPixel margin = links.LatLonToPixel(0, Deg(48.05), Deg(10.96));
  const MapPixel outside = links.LatLonToPixel(0, Deg(48.05), Deg(10.94));
  EXPECT_TRUE(store->IsInBoundingBox(0, 0, margin.x, margin.y));
  EXPECT_FALSE(store->IsInBoundingBox(0, 0, outside.x, outside.y));
  // The circle's box reaches its full radius (18.5 km) to the south of the centre.
  const MapPixel south = links.LatLonToPixel(3, Deg(47 - 18.0 / 111.2), Deg(10));
  EXPECT_TRUE(store->IsInBoundingBox(1, 3, south.x, south.y));
  store->AddMaxAltitudeAirspace(-3048.78f);
  EXPECT_TRUE(store->IsInBoundingBox(2, 1, 1e6f, -1e6f));
  EXPECT_EQ((*store)[2].name, CString(L"MAX. ALTITUDE"));
  EXPECT_EQ((*store)[2].limits, CString(L"FL 100"));
  EXPECT_EQ((*store)[2].cls, kClassMax);
}

}  // namespace
