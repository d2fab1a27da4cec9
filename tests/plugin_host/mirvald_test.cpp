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

// The lines as the recorder's files have them.
TEST_F(Mirvald, WpzLinesAsWritten) {
  FileDriver d("Mirvald.drf");
  ASSERT_TRUE(d.module.Ok()) << d.module.Error();
  struct Case {
    CTpObject tp;
    const char* line;
  } cases[] = {
      {Point("HOMBERG", 47.5f, 8.25f, 12, kTpTurnpoint, "", "HILL"), "HOMBERG      473000N 0081500E 0012 HILL      "},
      {Point("LOWLAND", -33.25f, -70.5f, -5, kTpTurnpoint, "", ""), "LOWLAND      331500S 0703000W -005           "},
      {Point("FIELD2816", 46.0f, 7.0f, 450, kTpOutlanding, "", "FIELD"),
       "FIELD2816    460000N 0070000E 0450 2FIELD     "},
      {Point("BIRRFELD", 47.4433f, 8.2333f, 395, kTpAirfield, "122.500", ""),
       "BIRRFELD     472636N 0081400E 0395 122.500          "},
      {Point("GRASSTRIP", 47.0f, 8.0f, 150, kTpAirfield, "122.500", "GRASS"),
       "GRASSTRIP    470000N 0080000E 0150 122.500GRASS     "},
      {Point("AVERYLONGNAMEX", 45.0f, 6.0f, 1000, kTpAirfield, "", "STRIP"),
       "AVERYLONGNAM 450000N 0060000E 1000 1STRIP     "},
      // A turnpoint's comment that would read as a mark, and a comment after a frequency that
      // would read as part of it, are set off by a blank.
      {Point("TOWER", 47.0f, 8.0f, 150, kTpTurnpoint, "", "122.5ABC"), "TOWER        470000N 0080000E 0150  122.5ABC  "},
      {Point("DISTANCE", 47.0f, 8.0f, 150, kTpAirfield, "122.500", "5KM"),
       "DISTANCE     470000N 0080000E 0150 122.500 5KM       "},
  };
  {
    CStdioFile out(L"C:\\lines.wpz", CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    for (Case& c : cases) EXPECT_EQ(d.WriteTP(&out, &c.tp), 1);
  }
  const std::vector<std::string> lines = Lines(ReadAll(c_ / "lines.wpz"));
  ASSERT_EQ(lines.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(lines[i], cases[i].line) << i;
}

// Every point the driver writes reads back as it was, over kinds, frequencies and comments,
// whatever the object read into held before. What the line has no room for is named: the
// name and comment are cut to 12 and 9 characters (the name keeps its blanks, the comment
// loses its trailing ones), positions to the second, and only airfields carry a frequency.
TEST_F(Mirvald, EveryPointWrittenReadsBackEqual) {
  FileDriver d("Mirvald.drf");
  ASSERT_TRUE(d.module.Ok()) << d.module.Error();
  const int kinds[] = {kTpTurnpoint, kTpAirfield, kTpOutlanding};
  const char* frequencies[] = {"", "122.500", "118.05", "136.975", "123.4"};
  const char* comments[] = {"", "GRASS", "MY FIELD", "122.5ABC", "1ABC", "2ABC", " LEAD", "5KM", ".5", "123.450",
                            "A VERY LONG COMMENT", "9", "0120"};
  std::vector<CTpObject> written;
  for (int kind : kinds)
    for (const char* frequency : frequencies)
      for (const char* comment : comments) {
        // A frequency belongs to an airfield; the other kinds are written without one.
        if (*frequency && kind != kTpAirfield) continue;
        const int n = static_cast<int>(written.size());
        written.push_back(Point("P" + std::to_string(n), 47 + n * 0.01f, -(8 + n * 0.02f), n * 7 - 20, kind, frequency,
                                comment));
      }
  {
    CStdioFile out(L"C:\\all.wpz", CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    EXPECT_EQ(d.Header(out, 3), 1);
    for (CTpObject& tp : written) EXPECT_EQ(d.WriteTP(&out, &tp), 1);
  }
  CCountingStdioFile in(L"C:\\all.wpz", CFile::modeRead | CFile::typeText);
  for (const CTpObject& tp : written) {
    // What the previous line left, or something else: the line alone decides.
    CTpObject back = Point("STALE", 1, 1, 1, tp.typeFlags == kTpOutlanding ? kTpAirfield : kTpOutlanding, "999.999",
                           "STALE");
    ASSERT_EQ(d.ReadObject(&in, &back, nullptr), 1);
    std::string comment = tp.comment.substr(0, 9);
    while (!comment.empty() && comment.back() == ' ') comment.pop_back();
    std::string name = tp.code;
    name.resize(12, ' ');
    const std::string what = tp.code + " kind " + std::to_string(tp.typeFlags) + " frequency \"" + tp.frequency +
                             "\" comment \"" + tp.comment + "\"";
    EXPECT_EQ(back.name, name) << what;
    EXPECT_NEAR(back.latitude, tp.latitude, 0.51 / 3600) << what;
    EXPECT_NEAR(back.longitude, tp.longitude, 0.51 / 3600) << what;
    EXPECT_EQ(back.elevation, tp.elevation) << what;
    EXPECT_EQ(back.typeFlags, tp.typeFlags) << what;
    EXPECT_EQ(back.frequency, tp.frequency) << what;
    EXPECT_EQ(back.comment, comment) << what;
  }
  CTpObject end;
  EXPECT_EQ(d.ReadObject(&in, &end, nullptr), -1);
}

// An outlanding field keeps its kind; its line has no room for a frequency as well.
TEST_F(Mirvald, AnOutlandingFieldWithAFrequencyStaysAnOutlandingField) {
  FileDriver d("Mirvald.drf");
  CTpObject field = Point("MEADOW", 47, 8, 400, kTpOutlanding, "122.500", "FIELD");
  {
    CStdioFile out(L"C:\\field.wpz", CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    EXPECT_EQ(d.WriteTP(&out, &field), 1);
  }
  CCountingStdioFile in(L"C:\\field.wpz", CFile::modeRead | CFile::typeText);
  CTpObject back;
  ASSERT_EQ(d.ReadObject(&in, &back, nullptr), 1);
  EXPECT_EQ(back.typeFlags, kTpOutlanding);
  EXPECT_EQ(back.comment, "FIELD");
  EXPECT_EQ(back.frequency, "");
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
