#include <signal.h>
#include <sys/resource.h>

#include <cfloat>

#include "fix_store_fixture.h"
#include "kernel/free_space.h"
#include "pocket/core/device_identity.h"
#include "pocket/core/md5.h"
#include "pocket/core/settings_vars.h"
#include "pocket/core/shared_helpers.h"
#include "pocket/flight/task.h"
#include "pocket/flight/wind_store.h"
#include "pocket/position/flight_date.h"
#include "pocket/position/igc_file_name.h"
#include "pocket/position/igc_records.h"
#include "pocket/position/igc_save.h"
#include "pocket/position/igc_security.h"

namespace {
using fixtest::FixStoreTest;
using fixtest::kDeg;
using fixtest::kLon;
using fixtest::LatAt;
using postest::Narrow;
namespace fs = std::filesystem;
using postest::Wide;

std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The digests of the A, H, C and B lines, 500 to a block, computed here line by line.
std::vector<std::string> ExpectedDigests(const std::vector<std::string>& lines) {
  std::vector<std::string> digests;
  std::string block;
  int count = 0;
  for (const std::string& line : lines) {
    if (line.empty() || line[0] == 'L' || line[0] == 'G') continue;
    block += line;
    if (++count == 500) {
      CMd5 md5;
      digests.emplace_back(md5.DigestString(block.c_str()));
      block.clear();
      count = 0;
    }
  }
  if (count > 0) {
    CMd5 md5;
    digests.emplace_back(md5.DigestString(block.c_str()));
  }
  return digests;
}

TEST(IgcRecordB, FieldsAndLengths) {
  const double lat = (48 + 30.123 / 60) * kDeg, lon = -(11 + 5.5 / 60) * kDeg;
  struct Case {
    int32_t t;
    int16_t baro, gps;
    float climbAvg, vario;
    bool wind;
    const char* expected;
  } cases[] = {
      {36000, 1234, 1250, 0, 0, false, "B1000004830123N01105500WA012340125050050 0"},
      {86400 + 3661, -999, 800, 1.25f, -2.0f, false, "B0101014830123N01105500WA008000080051248 0"},
      {0, 450, -999, 50.0f, -50.0f, false, "B0000004830123N01105500WA00450-0999999000"},
      {0, 450, 460, 49.9f, -49.95f, false, "B0000004830123N01105500WA0045000460999000"},
      {0, 450, 460, 0.05f, -0.01f, true, "B0000004830123N01105500WA0045000460500499145270"},
  };
  const IgcWind wind{14.56f, 4.72f};  // 145, 270 degrees
  for (const Case& c : cases) {
    std::string expected = c.expected;
    expected.erase(std::remove(expected.begin(), expected.end(), ' '), expected.end());
    const std::string b = Narrow(IgcRecordB(c.t, lat, lon, c.baro, c.gps, c.climbAvg, c.vario, c.wind ? &wind : nullptr));
    EXPECT_EQ(b, expected);
    EXPECT_EQ(b.size(), size_t(c.wind ? kIgcBWindLength : kIgcBLength));
  }
}

TEST(IgcFileName, DateCodeAndPath) {
  struct Case {
    int day, month, year;
    const char* code;
  } cases[] = {{31, 12, 2009, "9cv"}, {1, 1, 2010, "011"}, {9, 9, 2011, "199"}, {10, 10, 2012, "2aa"}};
  for (const Case& c : cases)
    EXPECT_EQ(Narrow(FormatIgcDateCode(std::time_t(FlightDateFrom(c.day, c.month, c.year)))), c.code);
  EXPECT_EQ(Narrow(IgcFilePath(L"\\Storage Card\\qv_Data", L"9cv", L"k3p", 1)), "\\Storage Card\\qv_Data\\9cvxk3p1.igc");
  EXPECT_EQ(Narrow(IgcFilePath(L"\\qv_Prog\\", L"9cv", L"k3p", 2)), "\\qv_Prog\\9cvxk3p2.igc");
}

class IgcFileTest : public FixStoreTest {
 protected:
  void SetUp() override {
    FixStoreTest::SetUp();
    wcscpy(gDeclaration.pilot, L"Anna Muster");
    wcscpy(gDeclaration.gliderType, L"Ls 4");
    wcscpy(gDeclaration.callSign, L"d-1234");
    savedTasks_ = pgTasks;
    pgTasks = tasks_.get();
    // The device's own data folder has room: the IGC file goes there.
    fs::create_directories(scratch_ / "qv_Data");
    platform::SetFreeSpaceOverride(platform::PathNamespace::Pocket, L"\\", 9000000);
  }
  void TearDown() override {
    platform::ClearFreeSpaceOverrides(platform::PathNamespace::Pocket);
    pgTasks = savedTasks_;
    FixStoreTest::TearDown();
  }
  void SetTask(const std::vector<std::pair<const wchar_t*, double>>& points) {
    STask& t = tasks_->tasks[0];
    tasks_->iCurrent = 0;
    t.count = int(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      t.points[i].waypoint.name = points[i].first;
      t.points[i].waypoint.latitude = float(points[i].second * kDeg);
      t.points[i].waypoint.longitude = float(11.25 * kDeg);
    }
  }
  fs::path Host(const CString& path) {
    std::string p = Narrow(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    return scratch_ / p.substr(1);
  }

  std::unique_ptr<CTasks> tasks_ = std::make_unique<CTasks>();
  CTasks* savedTasks_ = nullptr;
};

TEST_F(IgcFileTest, FlightFileByteForByte) {
  SetTask({{L"Start", 48.5}, {L"Goal", 48.75}});
  Fly(8);
  recorder_.answers = {IDNO};
  CString stored;
  ASSERT_EQ(SaveIgcFile(rec_.get(), &stored), IgcSaveResult::Stored);
  const std::string id = Narrow(GetIgcLoggerId());
  EXPECT_EQ(Narrow(stored), "\\qv_Data\\9cvx" + id + "1.igc");
  EXPECT_FALSE(fs::exists(scratch_ / "qv_Prog" / "Rec.txt"));
  const std::string text = ReadHost(Host(stored));
  const auto lines = Lines(text);
  const std::vector<std::string> head = {
      "AXQZ" + Upper(id),
      "HFDTE311209",
      "HFFXA100",
      "HFPLTPILOT:ANNA MUSTER",
      "HFGTYGLIDERTYPE:LS 4",
      "HFGIDGLIDERID:D-1234",
      "HFDTM100GPSDATUM:WGS84",
      "HFFTYFR TYPE:POCKET SORVANE",
      "C311209000000000000000102",
      "C4830000N01115000EStart",
      "C4830000N01115000EStart",
      "C4845000N01115000EGoal",
      "C4845000N01115000EGoal",
      "B1000054830050N01115000EA0051000520500500",
      "B1000064830060N01115000EA0051200522520520",
      "B1000074830070N01115000EA0051400524520520",
  };
  ASSERT_GE(lines.size(), head.size() + 2);
  for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(lines[i], head[i]) << i;
  const std::string& l = lines[head.size()];
  EXPECT_EQ(l.substr(0, 44), "LXJV pocket*Sorvane V4.00c; IGC file stored ");
  EXPECT_EQ(l.size(), 63u);
  const auto digests = ExpectedDigests(lines);
  ASSERT_EQ(digests.size(), 1u);
  EXPECT_EQ(lines[head.size() + 1], "G" + digests[0]);
  EXPECT_EQ(lines.size(), head.size() + 2);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST(IgcHeader, TaskPointsGiveCRecords) {
  struct Case {
    int points;
    size_t cLines;
  } cases[] = {{0, 0}, {1, 0}, {2, 5}, {3, 6}};
  for (const Case& c : cases) {
    std::vector<IgcTaskPoint> task;
    for (int i = 0; i < c.points; ++i) task.push_back({L"P", 0, 0});
    const auto lines = IgcHeaderLines(L"k3p", 31, 12, 2009, {}, c.points >= 2 ? task : std::vector<IgcTaskPoint>{});
    size_t count = 0;
    for (const CString& line : lines) count += line.GetAt(0) == L'C';
    EXPECT_EQ(count, c.cLines) << c.points;
  }
}

TEST(IgcSecurity, OneDigestPer500CoveredLines) {
  struct Case {
    int lines;
    size_t digests;
  } cases[] = {{1, 1}, {500, 1}, {1000, 2}, {1001, 3}};
  for (const Case& c : cases) {
    std::string bytes;
    std::vector<std::string> lines;
    for (int i = 0; i < c.lines; ++i) {
      const std::string line =
          std::string("B").append(std::to_string(100000 + i)).append("4830000N01115000EA0050000510500500");
      lines.push_back(line);
      bytes += line + "\r\n";
      if (i % 100 == 0) bytes += "LXJV comment\r\n\r\nG0123\r\n";  // not covered
    }
    const auto got = ComputeIgcDigestsOf(bytes);
    EXPECT_EQ(got.size(), c.digests) << c.lines;
    EXPECT_EQ(got, ExpectedDigests(lines)) << c.lines;
  }
}

TEST_F(IgcFileTest, BRecordsNeedEightMetresOfMovement) {
  const double step = 0.005 / 6371.0;  // 5 m
  rec_->StartRecording(36000, LatAt(0), kLon, 500, 500);
  const size_t start = Lines(RecText()).size();
  const float zero = 0;
  const int32_t no = 0;
  for (int i = 1; i <= 3; ++i) rec_->WriteBRecord(36000 + i, LatAt(0) + i * step, kLon, 500, 500, zero, zero, no);
  // 5 m and 10 m from the first: only the 10 m one; 15 m is 5 m from it.
  EXPECT_EQ(Lines(RecText()).size(), start + 1);
  // A new flight starting where the last one ended still gets its first B record.
  const size_t before = Lines(RecText()).size();
  rec_->StartRecording(37000, LatAt(0) + 2 * step, kLon, 500, 500);
  const auto lines = Lines(RecText());
  EXPECT_EQ(lines.back().substr(0, 7), "B101640");
  EXPECT_GT(lines.size(), before + 8);
}

TEST_F(IgcFileTest, WindPartWhenANewWindWasMeasured) {
  CWind wind;
  wind.fCurSpeed = 22.5f;
  wind.fCurDirection = float(90.5 * kDeg);
  CWind* saved = pgWind;
  pgWind = &wind;
  const float climb = 1.0f;
  const int32_t yes = 1;
  rec_->WriteBRecord(36000, LatAt(0), kLon, 500, 500, climb, climb, yes);
  pgWind = saved;
  EXPECT_EQ(Lines(RecText()).back(), "B1000004830000N01115000EA0050000500510510225090");
}

TEST_F(IgcFileTest, AnswerYesKeepsTheFileForRecovery) {
  Fly(8);
  const std::string before = RecText();
  recorder_.answers = {IDYES};
  EXPECT_EQ(SaveIgcFile(rec_.get()), IgcSaveResult::KeptForRecovery);
  EXPECT_EQ(RecText(), before);
  EXPECT_EQ(recorder_.stops, 1);
}

TEST_F(IgcFileTest, NoFlightEmptiesTheFileAndLogsWhy) {
  bogIgcOnlyAfterFlight = TRUE;
  Fly(8);
  users_.freeDistance = 10;
  fixes_->fGsMax = 19.9f;
  fixes_->shAltBaroMax = 900;
  EXPECT_EQ(SaveIgcFile(rec_.get()), IgcSaveResult::Nothing);
  EXPECT_TRUE(recorder_.asked.empty());
  EXPECT_TRUE(RecText().empty());
  EXPECT_NE(LogText().find("I: IGC file not written! Max. GS=19.9 km/h, max. alt. diff=400/14 m, OLC dist=10.0 km\r\n"),
            std::string::npos);
}

TEST_F(IgcFileTest, FlightTestPassesWithSpeedClimbAndDistance) {
  bogIgcOnlyAfterFlight = TRUE;
  Fly(8);
  users_.freeDistance = 4.0f;
  fixes_->shAltGpsMax = fixes_->shAltGpsMin + 150;
  recorder_.answers = {IDYES};
  EXPECT_EQ(SaveIgcFile(rec_.get()), IgcSaveResult::KeptForRecovery);
  EXPECT_EQ(recorder_.asked.size(), 1u);
}

TEST_F(IgcFileTest, AllNineNamesTakenIsReportedAndTheFlightKept) {
  Fly(8);
  const std::string id = Narrow(GetIgcLoggerId());
  fs::create_directories(scratch_ / "qv_Data");
  for (int n = 1; n <= 9; ++n) std::ofstream(scratch_ / "qv_Data" / ("9cvx" + id + std::to_string(n) + ".igc")) << "x";
  const std::string flight = RecText();
  recorder_.answers = {IDNO};
  EXPECT_EQ(SaveIgcFile(rec_.get()), IgcSaveResult::Failed);
  ASSERT_EQ(recorder_.errors.size(), 1u);
  EXPECT_NE(recorder_.errors[0].find(L"the nine flight numbers of the day are taken"), std::wstring::npos);
  EXPECT_EQ(ReadHost(scratch_ / "qv_Data" / ("9cvx" + id + "9.igc")), "x");
  // The flight stays as it was: the L and G records of the store that failed would be
  // there twice once a later store completes it.
  EXPECT_EQ(RecText(), flight);
  EXPECT_NE(LogText().find("E: IGC file"), std::string::npos);
  // The second free number is taken when the first is used.
  fs::remove(scratch_ / "qv_Data" / ("9cvx" + id + "2.igc"));
  EXPECT_EQ(IgcFlightNumber(L"\\qv_Data", L"9cv", Wide(id)), 2);
}

// While it lives, no file of this process grows beyond `bytes`: the storage under the
// recovery file is full there. (The file-size limit, with SIGXFSZ ignored so that a write
// is refused, partly written, instead of ending the process.)
class StorageFullAt {
 public:
  explicit StorageFullAt(size_t bytes) : previousSignal_(signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    const rlimit limit{rlim_t(bytes), previous_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~StorageFullAt() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    signal(SIGXFSZ, previousSignal_);
  }
  StorageFullAt(const StorageFullAt&) = delete;
  StorageFullAt& operator=(const StorageFullAt&) = delete;

 private:
  sighandler_t previousSignal_;
  rlimit previous_{};
};

TEST_F(IgcFileTest, RecordsTheStorageRefusesWaitWholeUntilItTakesThem) {
  Fly(10);  // a header and the records of 10:00:05 to 10:00:09
  const std::string before = RecText();
  {
    // Room for half a record: each is refused, and none is left torn.
    StorageFullAt full(before.size() + 20);
    for (int i = 10; i < 15; ++i) ASSERT_EQ(AddStep(i), 1);
    EXPECT_EQ(RecText(), before);
    EXPECT_EQ(rec_->KeptLines(), 5u);
  }
  ASSERT_EQ(recorder_.told.size(), 1u);  // told once, not at every record
  EXPECT_NE(recorder_.told[0].find(L"cannot write the flight to"), std::wstring::npos);
  // Room again: the kept records come first, in their order.
  ASSERT_EQ(AddStep(15), 1);
  const std::vector<std::string> lines = Lines(RecText());
  ASSERT_EQ(lines.size(), Lines(before).size() + 6);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(lines[Lines(before).size() + size_t(k)].substr(0, 7), "B10001" + std::to_string(k));
  EXPECT_EQ(rec_->KeptLines(), 0u);
  EXPECT_NE(LogText().find("is written again; records lost meanwhile: 0"), std::string::npos);
}

TEST_F(IgcFileTest, AFlightThatCannotBeCompletedIsNeitherStoredNorChanged) {
  Fly(10);
  const std::string before = RecText();
  const struct {
    const char* what;
    size_t room;    // beyond the flight's records
    int refused;    // records flown onto the full storage
    const wchar_t* told;
  } cases[] = {
      {"records kept in memory", 20, 3, L"could not be stored: Rec.txt cannot be written (storage full or taken out?), "
                                        L"and the last 3 records of the flight are lost"},
      {"no room for the L record", 30, 0, L"could not be stored: its L and G records cannot be written"},
      {"no room for the G record", 90, 0, L"could not be stored: its L and G records cannot be written"},
  };
  for (const auto& c : cases) {
    recorder_.errors.clear();
    recorder_.answers = {IDNO};
    {
      StorageFullAt full(before.size() + c.room);
      for (int i = 0; i < c.refused; ++i) ASSERT_EQ(AddStep(10 + i), 1);
      EXPECT_EQ(SaveIgcFile(rec_.get()), IgcSaveResult::Failed) << c.what;
    }
    ASSERT_EQ(recorder_.errors.size(), 1u) << c.what;
    EXPECT_NE(recorder_.errors[0].find(c.told), std::wstring::npos) << c.what << ": " << Narrow(CString(recorder_.errors[0].c_str()));
    EXPECT_EQ(RecText(), before) << c.what;
    for (const auto& file : fs::recursive_directory_iterator(scratch_))
      EXPECT_NE(file.path().extension(), ".igc") << c.what << ": " << file.path();
    rec_->Empty();
    ASSERT_TRUE(rec_->Open(CRecoveryFile::kOpenMode, TRUE));
    std::ofstream(scratch_ / "qv_Prog" / "Rec.txt", std::ios::binary | std::ios::trunc) << before;
  }
}

TEST_F(IgcFileTest, EmptyFileAsksNothing) {
  EXPECT_EQ(SaveIgcFile(rec_.get()), IgcSaveResult::Nothing);
  EXPECT_TRUE(recorder_.asked.empty());
}

}  // namespace
