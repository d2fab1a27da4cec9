// The IGC writer: records, C and B lines, G lines checked against md5sum, files read back
// by gpsbabel, and LO4 flights turned into IGC files.
#include <cstring>
#include <sstream>

#include "Desktop/src/tools/tests/desktop_fixture.h"
#include "Sorvane/src/FileIO/FIOError.h"
#include "Sorvane/src/FileIO/IGCFlight.h"
#include "Sorvane/src/FileIO/LXFileImage.h"
#include "Sorvane/src/FileIO/MD5Digest.h"
#include "mfc/file.h"

namespace {

class IgcWriter : public DesktopFixture {
 protected:
  std::vector<std::string> WriteAndReadLines(CIGCFlight& flight) {
    EXPECT_TRUE(flight.WriteToFile("C:\\flight.igc"));
    return SplitCrLf(ReadAll(c_ / "flight.igc"));
  }
  static std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
      lines.push_back(text.substr(start, at - start));
    EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
    return lines;
  }
  static std::string Run(const std::string& cmd) {
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
  }
  static bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " > /dev/null").c_str()) == 0; }
};

IGCFix Fix(float lat, float lon, int time, int alt, bool valid = true, int enl = 0) {
  IGCFix f;
  f.latitude = lat, f.longitude = lon, f.time = time, f.pressureAltitude = alt, f.gpsAltitude = alt + 10;
  f.valid = valid ? 1 : 0;
  f.engineNoise = enl;
  return f;
}

CTpObject TaskPoint(float lat, float lon) {
  CTpObject tp;
  tp.latitude = lat, tp.longitude = lon;
  return tp;
}

TEST_F(IgcWriter, HeaderTaskAndFixLines) {
  CIGCFlight flight(false);
  flight.date.tm_year = 104, flight.date.tm_mon = 6, flight.date.tm_mday = 21;
  flight.pilot = "Anna Muster";
  flight.gliderType = "Std15";
  flight.recorderType = "LXV9";
  flight.recorderSerial = "A12";
  flight.competitionId = "XY";
  for (int i = 0; i < 5; ++i) flight.task.push_back(TaskPoint(47.5f + i * 0.01f, -8.25f));
  flight.fixes = {Fix(47.5125f, 8.25f, 90061, 1234), Fix(-33.875f, -151.2f, 36000, 50, false, 700)};
  std::vector<std::string> lines = WriteAndReadLines(flight);
  ASSERT_GE(lines.size(), 17u);
  std::vector<std::string> head(lines.begin(), lines.begin() + 16);
  EXPECT_EQ(head, (std::vector<std::string>{
                      "ALXVA12", "HFDTE210704", "HFFXA100", "HPPLTPILOT:Anna Muster", "HPGTYGLIDERTYPE:Std15",
                      "HFDTM100GPSDATUM:WGS84", "HFFTYFR TYPE:LXV9", "HPCIDCOMPETITIONID:XY", "I023638FXA3941ENL",
                      "C210704" "0000000000000001" "03", "C4730000N00815000WTAKEOFF", "C4730600N00815000WSTART",
                      "C4731200N00815000WTURN", "C4731800N00815000WFINISH", "C4732400N00815000WLANDING",
                      "B0101014730750N00815000EA0123401244000000"}));
  EXPECT_EQ(lines[16], "B1000003352500S15112000WV0005000060000700");
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[17].substr(0, 26), "LXJV Sorvane build 0001, s");
  EXPECT_EQ(flight.GetDuration(), 36000 - 90061);
}

TEST_F(IgcWriter, WithoutSerialTheARecordCarriesTheComputerIdAndShortTasksWriteNoCRecords) {
  CIGCFlight flight(false);
  flight.task = {TaskPoint(1, 1)};
  std::vector<std::string> lines = WriteAndReadLines(flight);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].substr(0, 4), "AXJV");
  EXPECT_GE(lines[0].size(), 5u);
  EXPECT_LE(lines[0].size(), 8u);
  for (const std::string& l : lines) EXPECT_NE(l[0], 'C') << l;

  flight.task = {TaskPoint(1, 1), TaskPoint(2, 2)};
  lines = WriteAndReadLines(flight);
  std::vector<std::string> c;
  for (const std::string& l : lines)
    if (l[0] == 'C') c.push_back(l);
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0].substr(c[0].size() - 2), "00");
  EXPECT_EQ(c[1], "C0100000N00100000ETAKEOFF");
  EXPECT_EQ(c[2], "C0200000N00200000ESTART");
  EXPECT_EQ(c[3], "C0100000N00100000EFINISH");
  EXPECT_EQ(c[4], "C0200000N00200000ELANDING");
}

TEST_F(IgcWriter, GLinesDigestEach500CountedLinesAndMatchMd5sum) {
  CIGCFlight flight(true);
  // A, the HFDTE, HFFXA and HFDTM lines, the I line and 996 fixes make 1001 counted lines
  // (the L line is not counted).
  for (int i = 0; i < 996; ++i) flight.fixes.push_back(Fix(47, 8, 36000 + i, 1000 + i));
  std::vector<std::string> lines = WriteAndReadLines(flight);
  std::vector<std::string> counted, g;
  for (const std::string& l : lines) {
    if (l.empty() || l[0] == 'L') continue;
    if (l[0] == 'G') g.push_back(l.substr(1));
    else counted.push_back(l);
  }
  ASSERT_EQ(counted.size(), 1001u);
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(lines.back()[0], 'G');
  const size_t groups[][2] = {{0, 500}, {500, 1000}, {1000, 1001}};
  for (int k = 0; k < 3; ++k) {
    std::string bytes;
    for (size_t i = groups[k][0]; i < groups[k][1]; ++i) bytes += counted[i];
    CMD5Digest md5;
    EXPECT_EQ(g[k], md5.HexOfText(bytes.c_str()));
    if (Have("md5sum")) {
      WriteAll(c_ / "group.txt", bytes);
      std::string sum = Run("md5sum " + (c_ / "group.txt").string()).substr(0, 32);
      for (char& ch : sum) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      EXPECT_EQ(g[k], sum) << k;
    }
  }
}

TEST_F(IgcWriter, GpsbabelReadsTheFileWithItsFixes) {
  if (!Have("gpsbabel")) GTEST_SKIP() << "gpsbabel is not installed";
  CIGCFlight flight(true);
  flight.date.tm_year = 121, flight.date.tm_mon = 4, flight.date.tm_mday = 9;
  flight.pilot = "Anna Muster";
  for (int i = 0; i < 60; ++i) flight.fixes.push_back(Fix(47.25f + i * 0.001f, 8.5f - i * 0.002f, 43200 + i * 4, 900 + i));
  ASSERT_TRUE(flight.WriteToFile("C:\\flight.igc"));
  std::string csv = Run("gpsbabel -t -i igc -f " + (c_ / "flight.igc").string() + " -o unicsv -F - 2>&1");
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  EXPECT_NE(line.find("Latitude"), std::string::npos) << csv;
  int rows = 0;
  double firstLat = 0, firstLon = 0;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (rows == 0) {
      std::istringstream row(line);
      std::string no, lat, lon;
      std::getline(row, no, ',');
      std::getline(row, lat, ',');
      std::getline(row, lon, ',');
      firstLat = std::stod(lat), firstLon = std::stod(lon);
    }
    ++rows;
  }
  // gpsbabel gives the pressure and the GPS track; each holds every fix.
  EXPECT_EQ(rows % 60, 0) << csv;
  EXPECT_GE(rows, 60);
  EXPECT_NEAR(firstLat, 47.25, 1e-4);
  EXPECT_NEAR(firstLon, 8.5, 1e-4);
}

TEST(Md5, TheRfc1321SuiteInUpperCase) {
  struct Case {
    const char* text;
    const char* digest;
  } cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
  };
  CMD5Digest md5;
  for (const Case& c : cases) EXPECT_EQ(md5.HexOfText(c.text), c.digest) << c.text;
}

TEST_F(IgcWriter, FileDigestsMatchMd5sumAndAMissingFileGivesNothing) {
  std::string bytes;
  for (int i = 0; i < 2500000; ++i) bytes += static_cast<char>((static_cast<unsigned>(i) * 7919u) >> 3);
  WriteAll(c_ / "big.bin", bytes);
  CMD5Digest md5;
  std::string digest = md5.HexOfFile("C:\\big.bin");
  EXPECT_EQ(digest.size(), 32u);
  if (Have("md5sum")) {
    std::string sum = Run("md5sum " + (c_ / "big.bin").string()).substr(0, 32);
    for (char& ch : sum) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(digest, sum);
  }
  EXPECT_EQ(md5.HexOfFile("C:\\missing.bin"), "");
}

TEST(IgcDateCodes, CodesAndTheirReading) {
  std::tm d{};
  d.tm_year = 104, d.tm_mon = 6, d.tm_mday = 21;
  EXPECT_EQ(MakeIgcDateCode(d), "47L");
  std::tm back = ParseIgcDateCode("47L", 2006);
  EXPECT_EQ(back.tm_year, 104);
  EXPECT_EQ(back.tm_mon, 6);
  EXPECT_EQ(back.tm_mday, 21);
  EXPECT_EQ(back.tm_hour, 12);
  EXPECT_EQ(ParseIgcDateCode("9c1", 2020).tm_year + 1900, 2019);
  EXPECT_EQ(ParseIgcDateCode("0Z?", 2020).tm_mon + 1, 12);  // months stop at 12
  EXPECT_EQ(ParseIgcDateCode("0Z?", 2020).tm_mday, 0);
  EXPECT_EQ(ToBase36(46655), "zzz");
}

// An LO4 ring with records written in order from a start index.
class Lo4Ring {
 public:
  explicit Lo4Ring(CLXFileImage& img, int start) : img_(img), at_(start) {}
  void Fix(int type, float lat, float lon, int feet, uint32_t time) {
    uint8_t* r = Next(type);
    std::memcpy(r + 1, &lon, 4);
    std::memcpy(r + 5, &lat, 4);
    r[9] = static_cast<uint8_t>(feet >> 8), r[10] = static_cast<uint8_t>(feet);
    r[11] = static_cast<uint8_t>(time >> 24), r[12] = static_cast<uint8_t>(time >> 16);
    r[13] = static_cast<uint8_t>(time >> 8), r[14] = static_cast<uint8_t>(time);
  }
  void Date(const char* text) { std::memcpy(Next(50) + 1, text, std::strlen(text)); }
  void TaskPoint(int k, const char* name8, float lat, float lon) {
    Next(15 + 3 * k);
    Next(16 + 3 * k)[15] = static_cast<uint8_t>(name8[0]);
    uint8_t* r = Next(17 + 3 * k);
    std::memcpy(r + 1, name8 + 1, 7);
    std::memcpy(r + 8, &lat, 4);
    std::memcpy(r + 12, &lon, 4);
  }
  uint8_t* Next(int type) {
    uint8_t* r = img_.LO4() + at_ * 16;
    std::memset(r, 0, 16);
    r[0] = static_cast<uint8_t>(type);
    at_ = (at_ + 1) % CLXFileImage::kLO4Records;
    return r;
  }

 private:
  CLXFileImage& img_;
  int at_;
};

TEST_F(IgcWriter, LO4FlightsComeOutOldestFirstAsIgcFiles) {
  CLXFileImage img;
  // The older flight wraps round the end of the ring; the newer follows it.
  Lo4Ring ring(img, 6140);
  ring.Date("05.07.89");
  ring.TaskPoint(0, "BIRRFELD", 47.4433f, 8.2333f);
  ring.TaskPoint(1, "HOMBERG ", 47.3f, 8.1f);
  ring.TaskPoint(2, "        ", 0, 0);  // empty points are left out
  ring.Fix(1, 47.44f, 8.23f, 1300, 36000);
  ring.Fix(48, 47.45f, 8.24f, 1400, 36004);
  ring.Fix(129, 47.46f, 8.25f, 1500, 36008);
  ring.Fix(49, 47.47f, 8.26f, 1600, 36012);
  ring.Next(14);
  ring.Next(55);
  ring.Date("06/07/91");
  ring.Fix(2, 46.0f, 7.0f, 3281, 40000);
  ring.Next(55);

  ASSERT_TRUE(img.FirstFlight());
  EXPECT_EQ(img.Cursor(), 6140);
  LXFlightSummary summary;
  CStdioFile f;
  ASSERT_TRUE(f.Open(L"C:\\one.igc", CFile::modeCreate | CFile::modeWrite | CFile::typeText));
  EXPECT_EQ(img.FlightToIGC(f, summary, false), 1);
  f.Close();
  EXPECT_EQ(summary.date.tm_year + 1900, 2089);
  EXPECT_EQ(summary.date.tm_mon + 1, 7);
  EXPECT_EQ(summary.date.tm_mday, 5);
  EXPECT_EQ(summary.earliest, 36000);
  EXPECT_EQ(summary.latest, 36012);
  std::vector<std::string> lines = SplitCrLf(ReadAll(c_ / "one.igc"));
  std::vector<std::string> b, c;
  for (const std::string& l : lines) {
    if (l[0] == 'B') b.push_back(l);
    if (l[0] == 'C') c.push_back(l);
  }
  EXPECT_EQ(lines[1], "HFDTE050789");
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(b[0].substr(24, 1), "V");  // before the first validity record
  EXPECT_EQ(b[1].substr(24, 1), "A");
  EXPECT_EQ(b[2].substr(24, 1), "A");
  EXPECT_EQ(b[2].substr(35), "000700");  // engine noise
  EXPECT_EQ(b[3].substr(24, 1), "V");
  EXPECT_EQ(b[0].substr(25, 5), "00396");  // 1300 ft cut to whole metres
  ASSERT_EQ(c.size(), 5u);  // two points: takeoff, start, finish, landing
  EXPECT_EQ(c[1].substr(c[1].size() - 7), "TAKEOFF");

  CStdioFile g;
  ASSERT_TRUE(g.Open(L"C:\\two.igc", CFile::modeCreate | CFile::modeWrite | CFile::typeText));
  EXPECT_EQ(img.FlightToIGC(g, summary, false), 1);
  EXPECT_EQ(summary.date.tm_year + 1900, 1991);
  EXPECT_EQ(summary.earliest, 40000);
  EXPECT_EQ(img.FlightToIGC(g, summary, false), -1);  // the empty record after the newest
}

TEST(LO4Flights, BrokenRingsRaise) {
  auto reason = [](CLXFileImage& img) {
    CStdioFile none;
    LXFlightSummary s;
    try {
      img.FlightToIGC(none, s, false);
    } catch (const FIO_Error& e) {
      return e.reason;
    }
    return std::string("no error");
  };
  CLXFileImage full;
  std::memset(full.LO4(), 1, CLXFileImage::kLO4Size);  // fixes all round, no end record
  EXPECT_EQ(reason(full), "TR8800 (LO4): overflow");
  CLXFileImage badDate;
  Lo4Ring(badDate, 0).Date("5.7");
  EXPECT_EQ(reason(badDate), "TR8800 (LO4): illegal date");
  CLXFileImage badType;
  Lo4Ring(badType, 0).Next(99);
  EXPECT_EQ(reason(badType), "TR8800 (LO4): bad record id - 0 ");
  CLXFileImage emptyInside;
  Lo4Ring(emptyInside, 0).Next(1);
  EXPECT_EQ(reason(emptyInside), "TR8800 (LO4): bad record id - 0");
}

TEST_F(IgcWriter, TwoDigitYearsUpTo90CountFrom2000) {
  struct Case {
    const char* text;
    int year;
    const char* header;
  } cases[] = {{"05.07.89", 2089, "HFDTE050789"}, {"01.01.90", 2090, "HFDTE010190"}, {"01-01-91", 1991, "HFDTE010191"}};
  for (const Case& c : cases) {
    CLXFileImage img;
    Lo4Ring ring(img, 0);
    ring.Date(c.text);
    ring.Next(55);
    CStdioFile f;
    ASSERT_TRUE(f.Open(L"C:\\y.igc", CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    LXFlightSummary s;
    EXPECT_EQ(img.FlightToIGC(f, s, false), 1);
    f.Close();
    EXPECT_EQ(s.date.tm_year + 1900, c.year);
    EXPECT_EQ(SplitCrLf(ReadAll(c_ / "y.igc"))[1], c.header);
  }
}

}  // namespace
