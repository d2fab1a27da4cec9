// The pocket turnpoint file: each field read and written, the limits of a written file,
// and a failed write reported as one.
#include <gtest/gtest.h>

#include "PDA/qv_connect/src/data/file_filter_qv.h"
#include "file_lists.h"
#include "scratch_device.h"

namespace {

bool Read(const std::string& text, Lists& lists) {
  CFileTokenizer reader(text);
  return CFileFilterQV().Read(reader, lists.turnpoints, lists.routes);
}

std::string Write(const Lists& lists, CFileFilterQV* filter = nullptr) {
  CFileFilterQV own;
  CMemoryTextStream out;
  EXPECT_TRUE((filter ? *filter : own).Write(out, lists.turnpoints, lists.routes));
  return out.Bytes();
}

TurnpointPtr NumberedTp(int id, const wchar_t* name, double lat = 0, double lon = 0) {
  TurnpointPtr t(new CTurnpoint);
  t->m_id = id;
  t->m_name = name;
  t->m_latitude = lat;
  t->m_longitude = lon;
  return t;
}

// The line of one turnpoint in a written file.
std::string TurnpointLine(const std::string& file) {
  const size_t start = file.find("\n1;") + 1;
  return file.substr(start, file.find('\n', start) - start);
}

TEST(PocketFile, ReadsEveryFieldOfATurnpointLine) {
  Lists l;
  ASSERT_TRUE(Read("* comment\n\n1; 00042 ;Gipfel H\xfctte;5030123N;00956840W;1234;AG;123.500;25/07;CODE;800;3;7;a comment\n",
                   l));
  ASSERT_EQ(l.turnpoints.GetCount(), 1);
  const CTurnpoint& t = *l.turnpoints.GetAt(0);
  EXPECT_EQ(t.m_id, 42);
  EXPECT_EQ(t.m_name, CString(L"Gipfel Hütte"));
  EXPECT_EQ(t.m_shortName, t.m_name);
  EXPECT_NEAR(t.m_latitude, 50.50205, 1e-9);
  EXPECT_NEAR(t.m_longitude, -9.947333, 1e-6);
  EXPECT_EQ(t.m_elevation, 1234);
  EXPECT_EQ(t.m_type, TP_TYPE_GLIDER_SITE);
  EXPECT_EQ(t.m_frequency, CString(L"123.500"));
  EXPECT_EQ(t.m_runwayDirection, 250);
  EXPECT_EQ(t.m_code, CString(L"CODE"));
  EXPECT_EQ(t.m_runwayLength, 800);
  EXPECT_EQ(t.m_runwaySurface, 3);
  EXPECT_EQ(t.m_auxCode, 7);
  EXPECT_EQ(t.m_description, CString(L"a comment"));
  EXPECT_EQ(l.turnpoints.GetNextId(), 42);
}

TEST(PocketFile, KindLettersReadAsTheGlideComputerReadsThemAndWrittenBackAsTheyWere) {
  // The glide computer takes "M" for a pass too, and reads letters in either case.
  struct Case {
    const char* letters;
    int type;
  } cases[] = {
      {"W", TP_TYPE_TURNPOINT},   {"", TP_TYPE_TURNPOINT},         {"X", TP_TYPE_TURNPOINT},
      {"F", TP_TYPE_TURNPOINT},   {"L", TP_TYPE_OUTLANDING},       {"l", TP_TYPE_OUTLANDING},
      {"P", TP_TYPE_PASS},        {"M", TP_TYPE_PASS},             {"m", TP_TYPE_PASS},
      {"A", TP_TYPE_AIRFIELD},    {"a", TP_TYPE_AIRFIELD},         {"AB", TP_TYPE_BALLOON},
      {"AC", TP_TYPE_AIRFIELD_CLOSED}, {"AG", TP_TYPE_GLIDER_SITE}, {"ag", TP_TYPE_GLIDER_SITE},
      {"aG", TP_TYPE_GLIDER_SITE}, {"AH", TP_TYPE_HELIPORT},       {"AI", TP_TYPE_AIRPORT},
      {"AM", TP_TYPE_AIRPORT_MIL}, {"am", TP_TYPE_AIRPORT_MIL},    {"AP", TP_TYPE_PARACHUTE},
      {"AU", TP_TYPE_ULTRALIGHT}, {"AZ", TP_TYPE_AIRFIELD},
  };
  for (const Case& c : cases) {
    Lists l;
    const std::string line = std::string("1;00001;n;5000000N;00800000E;0;") + c.letters + ";;;;0;;1;";
    ASSERT_TRUE(Read(line + "\n", l));
    EXPECT_EQ(l.turnpoints.GetAt(0)->m_type, c.type) << c.letters;
    EXPECT_EQ(TurnpointLine(Write(l)), line) << c.letters;
  }
  // A point whose type was changed after reading gets the letters of its new type; one from
  // elsewhere (a recorder, another format) the letters of its type.
  struct Changed {
    int type;
    const char* written;
  } changed[] = {
      {TP_TYPE_OUTLANDING, "L"}, {TP_TYPE_PASS, "P"}, {TP_TYPE_AIRFIELD, "A"}, {TP_TYPE_GLIDER_SITE, "AG"},
      {TP_TYPE_BALLOON, "AB"},   {TP_TYPE_AIRPORT_CIVIL, "A"}, {TP_TYPE_SUMMIT, "W"}, {TP_TYPE_TURNPOINT, "W"},
  };
  for (const Changed& c : changed) {
    Lists read;
    ASSERT_TRUE(Read("1;00001;n;5000000N;00800000E;0;ac;;;;0;;1;\n", read));
    read.turnpoints.GetAt(0)->m_type = c.type;
    EXPECT_EQ(TurnpointLine(Write(read)), std::string("1;00001;n;5000000N;00800000E;0;") + c.written + ";;;;0;;1;")
        << c.type;
    Lists made;
    made.turnpoints.Add(NumberedTp(1, L"n", 50, 8), false)->m_type = c.type;
    EXPECT_EQ(TurnpointLine(Write(made)), std::string("1;00001;n;5000000N;00800000E;0;") + c.written + ";;;;0;;1;")
        << c.type;
  }
}

// A field is written back as it was read while the point keeps the value it gave (an empty
// elevation is the terrain's to the glide computer, an empty preference no preference, a
// coordinate in another form the same position); a value changed since is written afresh.
TEST(PocketFile, FieldsReadAreWrittenBackAsTheyWereUnlessTheirValueChanged) {
  const std::string asRead = "1;00007;Mill;46 30.500N;010:15:15 E;;W;122,5;00/18;;;5;;\"old\"";
  Lists kept;
  ASSERT_TRUE(Read(asRead + "\n", kept));
  EXPECT_EQ(TurnpointLine(Write(kept)), asRead);

  Lists changed;
  ASSERT_TRUE(Read(asRead + "\n", changed));
  CTurnpoint& t = *changed.turnpoints.GetAt(0);
  t.m_latitude = 46.5;
  t.m_longitude = 10.25;
  t.m_elevation = 400;
  t.m_runwayDirection = 90;
  t.m_runwayLength = 800;
  t.m_runwaySurface = 1;
  t.m_auxCode = 2;
  EXPECT_EQ(TurnpointLine(Write(changed)), "1;00007;Mill;4630000N;01015000E;400;W;122,5;09/27;;800;1;2;\"old\"");
}

TEST(PocketFile, WritesTheTurnpointLine) {
  struct Case {
    const char* what;
    double runwayLength;
    int runwayDirection;
    const wchar_t* name;
    const wchar_t* frequency;
    const wchar_t* code;
    int surface;
    int aux;
    const wchar_t* comment;
    std::string line;
  } cases[] = {
      {"runway 250", 800, 250, L"Alpha", L"123.500", L"", 5, 1, L"",
       "1;00012;Alpha;5030123N;00956840W;432;W;123.500;25/07;;800;;1;"},
      {"runway 180", 800, 180, L"Alpha", L"", L"", 5, 1, L"", "1;00012;Alpha;5030123N;00956840W;432;W;;18/00;;800;;1;"},
      {"no runway", 0, 0, L"Alpha", L"", L"", 5, 1, L"", "1;00012;Alpha;5030123N;00956840W;432;W;;;;0;;1;"},
      {"a direction without a length", 0, 250, L"Alpha", L"", L"", 5, 1, L"",
       "1;00012;Alpha;5030123N;00956840W;432;W;;25/07;;0;;1;"},
      {"code, surface, preference and comment", 590, 40, L"Alpha", L"123.650", L"ALP", 1, 2, L"Rabbit holes",
       "1;00012;Alpha;5030123N;00956840W;432;W;123.650;04/22;ALP;590;1;2;Rabbit holes"},
      {"surface 0 is written", 590, 40, L"Alpha", L"", L"", 0, 0, L"", "1;00012;Alpha;5030123N;00956840W;432;W;;04/22;;590;0;0;"},
      {"; in the name goes", 0, 0, L"Al;ph;a", L"", L"", 5, 1, L"", "1;00012;Alpha;5030123N;00956840W;432;W;;;;0;;1;"},
      {"; in the frequency goes", 800, 250, L"Alpha", L"12;3", L"", 5, 1, L"",
       "1;00012;Alpha;5030123N;00956840W;432;W;123;25/07;;800;;1;"},
      {"; and line breaks in code and comment go", 0, 0, L"Alpha", L"", L"A;B", 5, 1, L"one;\r\ntwo",
       "1;00012;Alpha;5030123N;00956840W;432;W;;;AB;0;;1;onetwo"},
      {"line breaks go", 0, 0, L"Al\r\npha", L"123\n", L"", 5, 1, L"", "1;00012;Alpha;5030123N;00956840W;432;W;123;;;0;;1;"},
  };
  for (const Case& c : cases) {
    Lists l;
    const TurnpointPtr t = l.turnpoints.Add(NumberedTp(12, c.name, 50 + 30.123 / 60, -(9 + 56.84 / 60)), false);
    t->m_elevation = 432.9;
    t->m_runwayLength = c.runwayLength;
    t->m_runwayDirection = c.runwayDirection;
    t->m_frequency = c.frequency;
    t->m_code = c.code;
    t->m_runwaySurface = c.surface;
    t->m_auxCode = c.aux;
    t->m_description = c.comment;
    EXPECT_EQ(TurnpointLine(Write(l)), c.line) << c.what;
  }
}

TEST(PocketFile, ASeparatorInATextDoesNotShiftTheFieldsReadBack) {
  Lists l;
  const TurnpointPtr t = l.turnpoints.Add(NumberedTp(12, L"Al;pha"), false);
  t->m_frequency = L"122;5";
  t->m_runwayLength = 800;
  t->m_runwayDirection = 250;
  RoutePtr route(new CRoute);
  route->SetName(L"Out;and;return");
  route->AddPoint(t);
  route->AddPoint(t);
  l.routes.Add(route, true);
  Lists back;
  ASSERT_TRUE(Read(Write(l), back));
  ASSERT_EQ(back.turnpoints.GetCount(), 1);
  EXPECT_EQ(back.turnpoints.GetAt(0)->m_frequency, CString(L"1225"));
  EXPECT_EQ(back.turnpoints.GetAt(0)->m_runwayDirection, 250);
  ASSERT_EQ(back.routes.GetCount(), 1);
  EXPECT_EQ(back.routes.GetAt(0)->GetName(), CString(L"Outandreturn"));
  EXPECT_EQ(back.routes.GetAt(0)->GetPointCount(), 2);
}

TEST(PocketFile, WritesRoutesWithTheirZones) {
  Lists l;
  for (int i = 1; i <= 4; ++i) l.turnpoints.Add(NumberedTp(i, L"p", 50 + i * 0.1, 8), false);
  RoutePtr three(new CRoute), two(new CRoute);
  three->SetId(3);
  three->SetName(L"Tri;angle");
  for (int i = 0; i < 3; ++i) three->AddPoint(l.turnpoints.GetAt(i));
  CRoutePoint& mid = three->GetRoutePoint(1);
  mid.m_radius1 = 500;
  mid.m_radius2 = 10000;
  mid.m_zoneKind = 2;
  mid.m_zone1 = 45;
  mid.m_zone2 = 90;
  mid.m_flag1 = L'T';
  two->SetId(4);
  two->SetName(L"Out");
  two->AddPoint(l.turnpoints.GetAt(0));
  two->AddPoint(l.turnpoints.GetAt(3));
  l.routes.Add(three, false);
  l.routes.Add(two, false);
  const std::string file = Write(l);
  const std::string routes = file.substr(file.find("\n* route file"));
  EXPECT_EQ(routes,
            "\n* route file generated by qvConnect (version 1.80)\n*\n"
            "2;00003;Triangle;22.2;00001;00002;00003\n"
            "3;00003;0;0.5000;10.0000;2;45;90;T;F\n"
            "*\n"
            "2;00004;Out;33.4;00001;00004\n");
  EXPECT_EQ(file.substr(0, file.find('\n') + 3),
            "* pocketSorvane turnpoint file generated by qvConnect (version 1.80)\n*\n");

  Lists back;
  ASSERT_TRUE(Read(file, back));
  ASSERT_EQ(back.routes.GetCount(), 2);
  const CRoute& r = *back.routes.GetAt(0);
  EXPECT_EQ(r.GetId(), 3);
  EXPECT_EQ(r.GetPointCount(), 3);
  EXPECT_NEAR(r.GetLength(), three->GetLength(), 1);
  const CRoutePoint& p = r.GetRoutePoint(1);
  EXPECT_EQ(p.m_radius1, 500);
  EXPECT_EQ(p.m_radius2, 10000);
  EXPECT_EQ(p.m_zoneKind, 2);
  EXPECT_EQ(p.m_zone1, 45);
  EXPECT_EQ(p.m_zone2, 90);
  EXPECT_EQ(p.m_flag1, L'T');
  EXPECT_EQ(p.m_flag2, L'F');
}

TEST(PocketFile, RouteAndZoneLinesThatNameNothingKnown) {
  qvtest::LogCapture log;
  Lists l;
  ASSERT_TRUE(Read("2;00001;Early;12.5;00001;00002\n"
                   "1;00001;A;5000000N;00800000E;0;W;;\n"
                   "1;00002;B;5100000N;00800000E;0;W;;\n"
                   "2;00002;Gap;99.0;00001;00077;00002\n"
                   "3;00009;0;1;1;1;1;1;T;T\n"
                   "3;00002;1;1;1;1;1;1;T;T\n",
                   l));
  ASSERT_EQ(l.routes.GetCount(), 2);
  EXPECT_EQ(l.routes.GetAt(0)->GetPointCount(), 0);  // placed before its turnpoints
  EXPECT_EQ(l.routes.GetAt(0)->GetLength(), 12500);  // as read from the file
  EXPECT_EQ(l.routes.GetAt(1)->GetPointCount(), 2);  // the unknown number is skipped
  EXPECT_NEAR(l.routes.GetAt(1)->GetLength(), 111195, 1);
  EXPECT_TRUE(log.Has(L"E: q*V: illegal route key 9 "));
  EXPECT_TRUE(log.Has(L"E: q*V: illegal route point index 1 "));
  EXPECT_TRUE(log.Has(L"I: \tretVal=1 numTp=2 numRte=2"));
}

TEST(PocketFile, BadLinesAndCoordinates) {
  qvtest::LogCapture log;
  Lists l;
  EXPECT_TRUE(Read("*9;not a record\n1;00001;A;50N;00800000E;0;W;;\n", l));
  EXPECT_EQ(l.turnpoints.GetCount(), 1);  // still added, latitude 0
  EXPECT_EQ(l.turnpoints.GetAt(0)->m_latitude, 0);
  EXPECT_NEAR(l.turnpoints.GetAt(0)->m_longitude, 8, 1e-9);
  EXPECT_TRUE(log.Has(L"E: reading lat 50N"));

  Lists stop;
  EXPECT_FALSE(Read("1;00001;A;5000000N;00800000E;0;W;;\n9;whatever\n1;00002;B;5000000N;00800000E;0;W;;\n", stop));
  EXPECT_EQ(stop.turnpoints.GetCount(), 1);
  EXPECT_TRUE(log.Has(L"E: syntax error: 9;whatever"));
  EXPECT_TRUE(log.Has(L"I: \tretVal=0 numTp=1 numRte=0"));

  // A line too long for the reader ends the file like its end.
  Lists longLine;
  EXPECT_TRUE(Read("1;00001;A;5000000N;00800000E;0;W;;\n1;00002;" + std::string(1100, 'x') +
                       ";5000000N;00800000E;0;W;;\n1;00003;C;5000000N;00800000E;0;W;;\n",
                   longLine));
  EXPECT_EQ(longLine.turnpoints.GetCount(), 1);
}

TEST(PocketFile, LeavesOutWhatTheFileCannotHoldAndSaysSo) {
  qvtest::LogCapture log;
  Lists l;
  for (int i = 1; i <= 6000; ++i) l.turnpoints.Add(NumberedTp(i, L"t", 50, 8), false);
  for (int r = 1; r <= 52; ++r) {
    RoutePtr route(new CRoute);
    route->SetId(r);
    route->SetName(L"r");
    for (int i = 0; i < (r == 1 ? 23 : 2); ++i) route->AddPoint(l.turnpoints.GetAt(i));
    l.routes.Add(route, false);
  }
  CFileFilterQV filter;
  const std::string file = Write(l, &filter);
  Lists back;
  ASSERT_TRUE(Read(file, back));
  EXPECT_EQ(back.turnpoints.GetCount(), 5000);
  EXPECT_EQ(back.routes.GetCount(), 50);
  // The long route: twenty numbers with no ";" after the last, zone lines for points 1 to 19.
  const size_t start = file.find("2;00001;");
  const std::string line = file.substr(start, file.find('\n', start) - start);
  EXPECT_EQ(line.substr(line.size() - 12), ";00019;00020");
  EXPECT_EQ(back.routes.GetAt(0)->GetPointCount(), 20);
  EXPECT_NE(file.find("3;00001;18;"), std::string::npos);
  EXPECT_EQ(file.find("3;00001;19;"), std::string::npos);
  EXPECT_EQ(filter.GetWriteWarning(),
            CString(L"1000 of 6000 turnpoints were not saved: the file holds at most 5000.\n"
                    L"2 of 52 routes were not saved: the file holds at most 50.\n"
                    L"1 routes were cut to their first 20 points.\n"));
  EXPECT_TRUE(log.Has(L"E: 1000 of 6000 turnpoints left out"));
  EXPECT_TRUE(log.Has(L"E: route r: 3 of its 23 points left out"));
}

TEST(PocketFile, AFailedWriteIsReported) {
  Lists l;
  l.turnpoints.Add(NumberedTp(1, L"A"), false);
  const size_t whole = Write(l).size();
  for (size_t failAt : {size_t(0), whole / 2, whole - 1}) {
    CMemoryTextStream out(failAt);
    EXPECT_FALSE(CFileFilterQV().Write(out, l.turnpoints, l.routes)) << failAt;
  }
}

}  // namespace
