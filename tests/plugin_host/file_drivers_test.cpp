// The four file drivers loaded as the desktop host loads them and driven through their plain
// FIO_ exports: the contract's answers, a DA4 database written and listed (Feniko), an LO4
// memory of three flights turned into IGC files that gpsbabel reads (TR8800), and flight
// files run through the converter (Larivex).
#include <random>

#include "Sorvane/src/FileIO/LXFileImage.h"
#include "base/codepage.h"

#include "tests/plugin_host/host_fixture.h"

namespace {

using FileDrivers = DesktopFixture;

struct DriverRow {
  const char* file;
  const char* device;
  const char* version;
  // The mask is the sum of the types the driver serves: 0x40249 is 1 + 8 + 64 + 512 + 0x40000, and
  // 0x40009 lacks 64 and 512. The extension table in the first test must agree with it.
  int mask;
  int maxTurnpoints;
  int tpNameLength;
  const char* tpExtension;
  const char* flightExtension;
  bool database64;  // serves the types 64 and 512
  bool holdsIgcCopy;
};

const DriverRow kDrivers[] = {
    {"Feniko.drf", "Feniko", "Version 1.0", 0x40249, 600, 8, "da4", "lxn", true, true},
    {"Larivex.drf", "Larivex", "Version 1.0", 0x40249, 600, 8, "da4", "sdi", true, true},
    {"TR8800.drf", "TR 8800", "Version 1.01", 0x40249, 600, 8, "da4", "lo4", true, false},
    {"Mirvald.drf", "Mirvald", "Version 1.0", 0x40009, -1, 12, "wpz", "zan", false, true},
};

TEST_F(FileDrivers, EveryDriverAnswersTheContractWithoutState) {
  for (const DriverRow& row : kDrivers) {
    SCOPED_TRACE(row.file);
    FileDriver d(row.file);
    ASSERT_TRUE(d.module.Ok()) << d.module.Error();
    // A missing export stops the test here, because the calls below go straight through these
    // pointers. holdIGCCopy is left out of the list since a driver may do without it, as TR8800
    // does.
    ASSERT_TRUE(d.DriverInfo && d.IsFileOfMyType && d.GetExtensions && d.TranslateFilename && d.InitDriver &&
                d.ExitDriver && d.ReadObject && d.WriteHeader && d.WriteTP && d.WriteRoute && d.Flight2IGC);
    EXPECT_EQ(d.holdIGCCopy != nullptr, row.holdsIgcCopy);
    if (d.holdIGCCopy) { EXPECT_EQ(d.holdIGCCopy(), 1); }

    CFioDriverInfo info;
    std::memset(&info, 0x5A, sizeof info);
    EXPECT_EQ(d.DriverInfo(&info), 1);
    EXPECT_STREQ(info.deviceName, row.device);
    EXPECT_STREQ(info.version, row.version);
    EXPECT_STREQ(info.maker, "Keltrom Computer GmbH");
    EXPECT_EQ(info.typeMask, row.mask);
    EXPECT_EQ(info.maxTurnpoints, row.maxTurnpoints);
    EXPECT_EQ(info.tpNameLength, row.tpNameLength);
    EXPECT_EQ(info.pad86[0], 0);  // the whole record was zeroed first

    char buffer[16];
    // A null extension means that the driver must refuse the type. Types 4 and 2 are refused by
    // all four drivers, 64 and 512 by the one without a database.
    const struct {
      int type;
      const char* ext;
    } types[] = {{1, row.tpExtension},  {8, row.tpExtension},       {64, row.database64 ? "da4" : nullptr},
                 {512, row.database64 ? "da4" : nullptr}, {0x40000, row.flightExtension}, {4, nullptr},
                 {2, nullptr}};
    for (const auto& t : types) {
      // The buffer is filled anew for each type, so the zeros expected after a refusal show that
      // the driver cleared all 16 bytes and left nothing of the caller's.
      std::memset(buffer, 'x', sizeof buffer);
      const int answer = d.GetExtensions(t.type, buffer, sizeof buffer);
      if (t.ext) {
        EXPECT_EQ(answer, 1) << t.type;
        EXPECT_STREQ(buffer, t.ext) << t.type;
      } else {
        EXPECT_EQ(answer, -1) << t.type;
        EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '\0')) << t.type;
      }
    }

    // The name is longer than the buffer: of 300 characters 259 are kept, and the last of the 260
    // places holds the terminator.
    const std::string longName(300, 'n');
    char name[260];
    std::memset(name, 'x', sizeof name);
    EXPECT_EQ(d.TranslateFilename(longName.c_str(), name, 260), 1);
    EXPECT_EQ(std::string(name), std::string(259, 'n'));

    int dummy = 7;
    for (FIO_Stub_t stub : d.stubs) {
      ASSERT_NE(stub, nullptr);
      EXPECT_EQ(stub(&dummy, nullptr), -1);
    }
  }
}

// DA4 types need exactly 25500 bytes, one more or less is refused. For flight files it depends on
// the driver: TR8800 insists on 98304, while Feniko accepts 17 bytes. Mirvald takes even 3 bytes
// as type 2, for which it offers no extension.
TEST_F(FileDrivers, FilesAreRecognisedByTheirExactSize) {
  struct Case {
    const char* file;
    size_t size;
    int type;
    int answer;
  } cases[] = {
      {"Feniko.drf", 25500, 1, 1},       {"Feniko.drf", 25499, 1, -1},     {"Feniko.drf", 25501, 512, -1},
      {"Feniko.drf", 17, 0x40000, 1},    {"Feniko.drf", 25500, 2, -1},     {"Larivex.drf", 25500, 64, 1},
      {"TR8800.drf", 25500, 8, 1},       {"TR8800.drf", 98304, 0x40000, 1}, {"TR8800.drf", 98303, 0x40000, -1},
      {"TR8800.drf", 98305, 0x40000, -1}, {"Mirvald.drf", 3, 2, 1},        {"Mirvald.drf", 25500, 0x40000, 1},
  };
  for (const Case& c : cases) {
    // Each case loads its driver afresh and does not call InitDriver, so the answer can rest on
    // nothing but the file and the type.
    FileDriver d(c.file);
    ASSERT_TRUE(d.module.Ok()) << d.module.Error();
    WriteAll(c_ / "probe.bin", std::string(c.size, '\0'));
    CFile f(L"C:\\probe.bin", CFile::modeRead);
    EXPECT_EQ(d.IsFileOfMyType(&f, c.type), c.answer) << c.file << " " << c.size << " " << c.type;
  }
}

CTpObject Turnpoint(const std::string& code, float lat, float lon, int type, int elevation) {
  CTpObject tp;
  tp.name = tp.code = code;
  tp.latitude = lat;
  tp.longitude = lon;
  tp.typeFlags = type;
  tp.elevation = elevation;
  return tp;
}

// Relies on InsertPoint with -1 putting the new point last, since the code is then set on
// points.back(). The code is the link to the turnpoint; the driver looks it up when the route is
// written.
void AddRoutePoint(CRteObject& route, const std::string& code, int role) {
  route.InsertPoint(0, role, -1);
  route.points.back()->code = code;
}

TEST_F(FileDrivers, FenikoWritesADa4DatabaseAndListsItsSevenHundredAnswers) {
  FileDriver d("Feniko.drf");
  ASSERT_TRUE(d.module.Ok()) << d.module.Error();
  std::vector<CTpObject> tps = {Turnpoint("BIRRFELD", 47.4433f, 8.2333f, kTpAirfield, 395),
                                Turnpoint("HOMBERG", 47.3f, 8.1f, kTpTurnpoint, 780),
                                Turnpoint("PASSWANG", 47.35f, 7.68f, kTpTurnpoint, 1204)};
  d.InitDriver();
  {
    // The inner block closes the file before its size is measured and before it is opened again
    // for reading.
    CFile out(L"C:\\db.da4", CFile::modeCreate | CFile::modeWrite);
    // Header with 3 opens the database and with 4 finishes it. The turnpoints go in before the
    // route, because the route's points are looked up among those already written.
    EXPECT_EQ(d.Header(out, 3), 1);
    for (CTpObject& tp : tps) EXPECT_EQ(d.WriteTP(&out, &tp), 1);
    CRteObject route;
    route.name = "Jura";
    AddRoutePoint(route, "BIRRFELD", kRoleTakeoffFollow);
    AddRoutePoint(route, "HOMBERG", kRoleStart);
    AddRoutePoint(route, "PASSWANG", kRoleFinishPoint);
    AddRoutePoint(route, "BIRRFELD", kRoleLanding);
    EXPECT_EQ(d.WriteRoute(&out, &route), 1);
    EXPECT_EQ(d.Header(out, 4), 1);
  }
  EXPECT_EQ(fs::file_size(c_ / "db.da4"), 25500u);

  d.InitDriver();
  CFile in(L"C:\\db.da4", CFile::modeRead);
  std::vector<int> answers;
  std::vector<CTpObject> read;
  std::vector<std::string> routeNames;
  std::vector<std::vector<int>> routePoints;
  // 800 is above the 701 answers of a whole pass, so a driver that does not stop shows up in the
  // count below instead of hanging the test.
  for (int n = 0; n < 800; ++n) {
    CTpObject tp;
    CRteObject route;  // points the driver adds are freed by the host's route
    const int answer = d.ReadObject(&in, &tp, &route);
    answers.push_back(answer);
    if (answer == 1) read.push_back(tp);
    if (answer == 2) {
      routeNames.push_back(route.name);
      routePoints.emplace_back();
      // The indexes are copied out at once, because the points belong to the route and go with it
      // at the end of this turn.
      for (const CTpObject* p : route.points) routePoints.back().push_back(p->index);
    }
    if (answer == -1) break;
  }
  ASSERT_EQ(answers.size(), 701u);
  for (size_t i = 0; i < answers.size(); ++i) {
    // Answers 0 to 2 are the turnpoints, 3 to 599 empty slots, 600 the route, 601 to 699 empty
    // again, and 700 is the end.
    const int expected = i < 3 ? 1 : i == 600 ? 2 : i == 700 ? -1 : 6;
    ASSERT_EQ(answers[i], expected) << i;
  }
  ASSERT_EQ(read.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(read[i].code, LXStoredName(tps[i].code));
    EXPECT_FLOAT_EQ(read[i].latitude, tps[i].latitude);
    EXPECT_FLOAT_EQ(read[i].longitude, tps[i].longitude);
    // The elevation may come back one unit off, so it is compared with a margin, while the
    // position must match as a float.
    EXPECT_NEAR(read[i].elevation, tps[i].elevation, 1);
    EXPECT_EQ(read[i].typeFlags, tps[i].typeFlags);
  }
  EXPECT_EQ(routeNames, std::vector<std::string>{"JURA"});
  ASSERT_EQ(routePoints.size(), 1u);
  // Takeoff and landing come back as the file stores them: each as a pair of points.
  EXPECT_EQ(routePoints[0], (std::vector<int>{1, 1, 2, 3, 1, 1}));
  // One initialisation serves one pass.
  CTpObject tp;
  CRteObject route;
  EXPECT_EQ(d.ReadObject(&in, &tp, &route), -1);
  d.ExitDriver();
  EXPECT_EQ(d.ReadObject(&in, &tp, &route), -1);  // no state: nothing to read
}

TEST_F(FileDrivers, AnEmptyDatabaseGivesSevenHundredEmptySlots) {
  FileDriver d("Larivex.drf");
  WriteAll(c_ / "empty.da4", std::string(25500, '\0'));
  CFile in(L"C:\\empty.da4", CFile::modeRead);
  d.InitDriver();
  // The loop below ends on the first answer other than 6, so both the count and that last answer
  // have to be checked: an early error would show in either.
  int empty = 0, answer = 0;
  CTpObject tp;
  CRteObject route;
  while ((answer = d.ReadObject(&in, &tp, &route)) == 6) ++empty;
  EXPECT_EQ(empty, 700);
  EXPECT_EQ(answer, -1);
}

TEST_F(FileDrivers, TurnpointsAndRoutesPastTheFileLimitsAreLoggedAndWarnedAbout) {
  FileDriver d("Feniko.drf");
  CTpObject base = Turnpoint("BASE", 47, 8, kTpTurnpoint, 500);
  // InitDriver inside the helper starts each file from zero, so what the first file used up does
  // not count against the second. Turnpoint 0 is BASE in each file, which lets every route find
  // its one point.
  auto writeFile = [&](const wchar_t* path, int turnpoints, int routes) {
    d.InitDriver();
    CFile out(path, CFile::modeCreate | CFile::modeWrite);
    d.Header(out, 3);
    for (int i = 0; i < turnpoints; ++i) {
      CTpObject tp = i == 0 ? base : Turnpoint("T" + std::to_string(i), 47, 8, kTpTurnpoint, 500);
      // Surplus objects are also answered with 1, so the host is not stopped in the middle of a
      // file. It hears of them through the one shown text.
      EXPECT_EQ(d.WriteTP(&out, &tp), 1) << i;
    }
    for (int r = 0; r < routes; ++r) {
      CRteObject route;
      route.name = "R" + std::to_string(r);
      AddRoutePoint(route, "BASE", kRoleStart);
      EXPECT_EQ(d.WriteRoute(&out, &route), 1) << r;
    }
    d.Header(out, 4);
  };
  writeFile(L"C:\\full.da4", 600, 100);
  EXPECT_TRUE(ShownTexts().empty());
  writeFile(L"C:\\over.da4", 601, 102);
  // The second file had one turnpoint and two routes too many. Equal bytes show that they were
  // dropped and did not overwrite a slot or lengthen the file.
  EXPECT_EQ(ReadAll(c_ / "over.da4"), ReadAll(c_ / "full.da4"));  // what did not fit changed nothing
  ASSERT_EQ(ShownTexts().size(), 1u);
  EXPECT_NE(ShownTexts()[0].find(L"1 turnpoint(s) and 2 route(s)"), std::wstring::npos);
}

TEST_F(FileDrivers, ARoutePointWithoutTurnpointReachesTheHostAsAnFioError) {
  FileDriver d("TR8800.drf");
  d.InitDriver();
  CFile out(L"C:\\bad.da4", CFile::modeCreate | CFile::modeWrite);
  d.Header(out, 3);
  CRteObject route;
  AddRoutePoint(route, "NOWHERE", kRoleStart);
  // No turnpoint was written before this route, so its code cannot be found. ErrorOf joins code,
  // reason and row into one text, and the row is 0 as there is no line to name.
  EXPECT_EQ(ErrorOf([&] { d.WriteRoute(&out, &route); }), "-4:rte tp idx@0");
}

TEST_F(FileDrivers, Tr8800TurnsThreeFlightsIntoIgcFilesThatGpsbabelReads) {
  FileDriver d("TR8800.drf");
  ASSERT_TRUE(d.module.Ok()) << d.module.Error();
  Lo4Builder lo4;
  // Each flight has its own number of fixes and its own first latitude, so flights that were
  // swapped or run together would be noticed.
  const int fixes[] = {30, 45, 12};
  const float lats[] = {47.25f, 46.5f, 45.125f};
  lo4.Flight("09.05.21", fixes[0], lats[0], 8.5f);
  lo4.Flight("10.05.21", fixes[1], lats[1], 7.25f);
  lo4.Flight("11.05.21", fixes[2], lats[2], 6.0f);
  WriteAll(c_ / "memory.lo4", lo4.Bytes());

  d.InitDriver();
  CFile flight(L"C:\\memory.lo4", CFile::modeRead);
  std::vector<int> answers;
  // The fourth call finds no further flight: it answers -1 and leaves its output file empty. One
  // InitDriver serves all four, since the driver keeps its place in the memory between calls.
  for (int i = 0; i < 4; ++i) {
    const std::wstring name = L"C:\\flight" + std::to_wstring(i) + L".igc";
    CStdioFile igc(name.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    answers.push_back(d.Flight2IGC(&flight, &igc));
  }
  EXPECT_EQ(answers, (std::vector<int>{1, 1, 1, -1}));
  EXPECT_EQ(fs::file_size(c_ / "flight3.igc"), 0u);
  const std::string first = ReadAll(c_ / "flight0.igc");
  EXPECT_NE(first.find("HFDTE090521"), std::string::npos) << first;
  EXPECT_EQ(first.find("\nG"), std::string::npos);  // no security lines from the file driver
  // The skip stands after the checks that need no tool, so those have been made in any case.
  if (!HaveTool("gpsbabel")) GTEST_SKIP() << "gpsbabel is not installed";
  for (int i = 0; i < 3; ++i) {
    const BabelTrack t = ReadWithGpsbabel(c_ / ("flight" + std::to_string(i) + ".igc"));
    EXPECT_GE(t.rows, fixes[i]) << t.raw;
    EXPECT_EQ(t.rows % fixes[i], 0) << t.raw;
    EXPECT_NEAR(t.firstLat, lats[i], 1e-4) << t.raw;
  }
}

TEST_F(FileDrivers, Tr8800FlightMemoryAnswers) {
  FileDriver d("TR8800.drf");
  d.InitDriver();
  WriteAll(c_ / "empty.lo4", std::string(98304, '\0'));
  WriteAll(c_ / "short.lo4", std::string(98303, '\0'));
  CStdioFile igc(L"C:\\out.igc", CFile::modeCreate | CFile::modeWrite | CFile::typeText);
  CFile empty(L"C:\\empty.lo4", CFile::modeRead);
  EXPECT_EQ(d.Flight2IGC(&empty, &igc), -1);
  CFile shortFile(L"C:\\short.lo4", CFile::modeRead);
  EXPECT_EQ(ErrorOf([&] { d.Flight2IGC(&shortFile, &igc); }), "-4:TR8800 (LO4): wrong file size@0");
}

TEST_F(FileDrivers, Tr8800LeavesItsImageAloneWhenAFlightFileIsShort) {
  FileDriver d("TR8800.drf");
  d.InitDriver();
  Lo4Builder lo4;
  lo4.Flight("09.05.21", 10, 47.25f, 8.5f);
  lo4.Flight("10.05.21", 10, 46.5f, 7.25f);
  WriteAll(c_ / "good.lo4", lo4.Bytes());
  // One byte less is enough: the size is checked as a whole, and no flight is taken from the part
  // that did arrive.
  std::string cut = lo4.Bytes();
  cut.pop_back();
  WriteAll(c_ / "short.lo4", cut);
  CStdioFile igc(L"C:\\out.igc", CFile::modeCreate | CFile::modeWrite | CFile::typeText);
  // A short file throws once; going on with it converts nothing, from no image at all.
  CFile shortFile(L"C:\\short.lo4", CFile::modeRead);
  EXPECT_EQ(ErrorOf([&] { d.Flight2IGC(&shortFile, &igc); }), "-4:TR8800 (LO4): wrong file size@0");
  EXPECT_EQ(d.Flight2IGC(&shortFile, &igc), -1);
  // The file is still open, so what was written has to be flushed before its size on disk says
  // anything.
  igc.Flush();
  EXPECT_EQ(fs::file_size(c_ / "out.igc"), 0u);
  // Nor from the image of a file read before: half through the good file, a short one comes.
  CFile good(L"C:\\good.lo4", CFile::modeRead);
  // One of the two flights is taken and the second is left over on purpose. If the short file did
  // not clear the image, the call after its error would deliver that flight with answer 1.
  EXPECT_EQ(d.Flight2IGC(&good, &igc), 1);
  CFile shortAgain(L"C:\\short.lo4", CFile::modeRead);
  EXPECT_EQ(ErrorOf([&] { d.Flight2IGC(&shortAgain, &igc); }), "-4:TR8800 (LO4): wrong file size@0");
  EXPECT_EQ(d.Flight2IGC(&shortAgain, &igc), -1);
  // The good file read again yields both flights.
  CFile goodAgain(L"C:\\good.lo4", CFile::modeRead);
  EXPECT_EQ(d.Flight2IGC(&goodAgain, &igc), 1);
  EXPECT_EQ(d.Flight2IGC(&goodAgain, &igc), 1);
  EXPECT_EQ(d.Flight2IGC(&goodAgain, &igc), -1);
}

TEST_F(FileDrivers, AReadingPassEndsAfterAWrongSizeError) {
  WriteAll(c_ / "short.da4", std::string(25499, '\0'));
  WriteAll(c_ / "good.da4", std::string(25500, '\0'));
  for (const char* driver : {"Feniko.drf", "Larivex.drf", "TR8800.drf"}) {
    SCOPED_TRACE(driver);
    FileDriver d(driver);
    d.InitDriver();
    CFile in(L"C:\\short.da4", CFile::modeRead);
    CTpObject tp;
    CRteObject route;
    EXPECT_EQ(ErrorOf([&] { d.ReadObject(&in, &tp, &route); }), "-4:wrong file size@0");
    // InitDriver is not called in between: the error itself has to end the pass, or a host that
    // retries would get the same error without end.
    EXPECT_EQ(d.ReadObject(&in, &tp, &route), -1) << "a host that goes on hears the end";
    // A new pass reads the next file.
    d.InitDriver();
    CFile good(L"C:\\good.da4", CFile::modeRead);
    EXPECT_EQ(d.ReadObject(&good, &tp, &route), 6);
  }
}

#ifdef FAKE_CONVERTER
TEST_F(FileDrivers, FlightFilesGoThroughTheirConverterOnceInARow) {
  struct Case {
    const char* file;
    const char* converter;
    const char* extension;
    const char* input;  // what the converter reads on its standard input
  } cases[] = {
      {"Feniko.drf", "conv-lxn", "lxn", ""},
      {"Larivex.drf", "conv-sdi", "sdi", ""},
      {"Mirvald.drf", "conv-zan", "zan", "\r\n\r\n"},
  };
  const fs::path bin = c_ / "Apps" / "Sorvane" / "bin";
  fs::create_directories(bin);
  // A mode left in the environment would change how the fake converter behaves.
  unsetenv("FAKE_CONVERTER_MODE");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The fake program is copied under the name each driver calls, into the bin folder beside the
    // host's other files. It is removed again at the end of the turn, so the next driver finds
    // just its own.
    fs::copy_file(FAKE_CONVERTER, bin / c.converter, fs::copy_options::overwrite_existing);
    FileDriver d(c.file);
    const std::string ext = c.extension;
    WriteAll(c_ / ("a." + ext), "flight a");
    WriteAll(c_ / ("b." + ext), "flight b");
    CFile a(platform::AnsiToWide("C:\\a." + ext).c_str(), CFile::modeRead);
    CFile b(platform::AnsiToWide("C:\\b." + ext).c_str(), CFile::modeRead);
    {
      CStdioFile igc(L"C:\\conv.igc", CFile::modeCreate | CFile::modeWrite | CFile::typeText);
      std::vector<int> answers;
      // The same file twice in a row gives 1 and then -1, which tells the host that it holds no
      // second flight. Another file in between resets this, so the last call converts the first
      // file again.
      for (CFile* f : {&a, &a, &b, &a}) answers.push_back(d.Flight2IGC(f, &igc));
      EXPECT_EQ(answers, (std::vector<int>{1, -1, 1, 1}));
    }
    const std::string text = ReadAll(c_ / "conv.igc");
    size_t runs = 0;
    // Each run of the fake leaves one "stdin=" in the output. Three of them for four calls show
    // that the call answered with -1 did not start the converter.
    for (size_t at = text.find("stdin="); at != std::string::npos; at = text.find("stdin=", at + 1)) ++runs;
    EXPECT_EQ(runs, 3u) << text;
    EXPECT_NE(text.find(std::string("stdin=") + c.input), std::string::npos) << text;
    fs::remove(bin / c.converter);
  }
}
#endif

}  // namespace
