// The Mirvald driver's WPZ turnpoint lines, written and read back through its exports on the
// host's text files.
#include "Desktop/src/tools/StdioTools.h"
#include "tests/plugin_host/host_fixture.h"

namespace {

using Mirvald = DesktopFixture;

CTpObject Point(const std::string& code, float lat, float lon, int elevation, int type, const std::string& freq,
                const std::string& comment) {
  CTpObject tp;
  tp.code = tp.name = code;
  tp.latitude = lat;
  tp.longitude = lon;
  tp.elevation = elevation;
  tp.typeFlags = type;
  tp.frequency = freq;
  tp.comment = comment;
  return tp;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

TEST_F(Mirvald, TurnpointsRoundTripThroughAWpzFile) {
  FileDriver d("Mirvald.drf");
  ASSERT_TRUE(d.module.Ok()) << d.module.Error();
  struct Case {
    CTpObject tp;
    const char* line;
    const char* nameBack;
    int typeBack;
    const char* frequencyBack;
  } cases[] = {
      {Point("HOMBERG", 47.5f, 8.25f, 12, kTpTurnpoint, "", "HILL"),
       "HOMBERG      473000N 0081500E 0012 HILL      ", "HOMBERG     ", kTpTurnpoint, ""},
      {Point("LOWLAND", -33.25f, -70.5f, -5, kTpTurnpoint, "", ""),
       "LOWLAND      331500S 0703000W -005           ", "LOWLAND     ", kTpTurnpoint, ""},
      {Point("FIELD2816", 46.0f, 7.0f, 450, kTpOutlanding, "", "FIELD"),
       "FIELD2816    460000N 0070000E 0450 2FIELD     ", "FIELD2816   ", kTpOutlanding, ""},
      {Point("BIRRFELD", 47.4433f, 8.2333f, 395, kTpAirfield, "122.500", ""),
       "BIRRFELD     472636N 0081400E 0395 122.500          ", "BIRRFELD    ", kTpAirfield, "122.500"},
      {Point("AVERYLONGNAMEX", 45.0f, 6.0f, 1000, kTpAirfield, "", "STRIP"),
       "AVERYLONGNAM 450000N 0060000E 1000 1STRIP     ", "AVERYLONGNAM", kTpAirfield, ""},
  };
  {
    CStdioFile out(L"C:\\points.wpz", CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    CFioHeader begin{0, 3};
    EXPECT_EQ(d.WriteHeader(&out, &begin), 1);
    for (Case& c : cases) EXPECT_EQ(d.WriteTP(&out, &c.tp), 1);
    out.WriteString("\n\n");  // empty lines are passed over when reading
  }
  const std::vector<std::string> lines = Lines(ReadAll(c_ / "points.wpz"));
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(lines.at(i), cases[i].line) << i;

  CCountingStdioFile in(L"C:\\points.wpz", CFile::modeRead | CFile::typeText);
  for (const Case& c : cases) {
    CTpObject back;
    back.typeFlags = c.tp.typeFlags == kTpOutlanding ? kTpOutlanding : kTpTurnpoint;  // a "2" leaves it
    ASSERT_EQ(d.ReadObject(&in, &back, nullptr), 1);
    EXPECT_EQ(back.name, c.nameBack);
    EXPECT_NEAR(back.latitude, c.tp.latitude, 1.0 / 3600);
    EXPECT_NEAR(back.longitude, c.tp.longitude, 1.0 / 3600);
    EXPECT_EQ(back.elevation, c.tp.elevation);
    EXPECT_EQ(back.typeFlags, c.typeBack) << c.line;
    EXPECT_EQ(back.frequency, c.frequencyBack);
  }
  CTpObject end;
  EXPECT_EQ(d.ReadObject(&in, &end, nullptr), -1);
}

TEST_F(Mirvald, BadLinesGiveSyntaxErrorsWithTheirRow) {
  FileDriver d("Mirvald.drf");
  const std::string good = "GOOD         473000N 0081500E 0012 HILL      ";
  WriteAll(c_ / "bad.wpz", "\n" + std::string(33, 'x') + "\n" + good + "\n" +
                               "BADLAT       47300XN 0081500E 0012 HILL      \n" +
                               "BADLON       473000N 008150QE 0012 HILL      \n" +
                               "BADALT       473000N 0081500E ALT0 HILL      \n" + std::string(201, 'y') + "\n" + good +
                               "\n");
  CCountingStdioFile in(L"C:\\bad.wpz", CFile::modeRead | CFile::typeText);
  auto next = [&] {
    CTpObject tp;
    return ErrorOf([&] { EXPECT_EQ(d.ReadObject(&in, &tp, nullptr), 1); });
  };
  EXPECT_EQ(next(), "-2:@2");
  EXPECT_EQ(next(), "none");
  EXPECT_EQ(next(), "-2:bad latitude@4");
  EXPECT_EQ(next(), "-2:bad longitude@5");
  EXPECT_EQ(next(), "-2:bad altitude@6");
  EXPECT_EQ(next(), "-2:@7");
  EXPECT_EQ(next(), "none");  // reading goes on after errors
  CTpObject tp;
  EXPECT_EQ(d.ReadObject(&in, &tp, nullptr), -1);
}

}  // namespace
