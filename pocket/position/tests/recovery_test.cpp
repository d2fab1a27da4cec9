#include <cfloat>

#include "fix_store_fixture.h"
#include "pocket/flight/wind_store.h"
#include "pocket/position/flight_date.h"

namespace {
using fixtest::FixStoreTest;
using fixtest::kLon;
using fixtest::LatAt;
using postest::Narrow;

// A B record as the recorder writes it, for hand-made recovery files.
std::string RecorderB(const std::string& hhmmss, int i, const std::string& tail = "0051000520523488") {
  char lat[16];
  const int thousandths = 30000 + 10 * i;
  std::snprintf(lat, sizeof lat, "48%05dN", thousandths);
  return "B" + hhmmss + lat + "01115000EA" + tail;
}

class RecoveryTest : public FixStoreTest {
 protected:
  void WriteRec(const std::string& bytes) {
    rec_->Close();
    std::ofstream(scratch_ / "qv_Prog" / "Rec.txt", std::ios::binary | std::ios::trunc) << bytes;
    ASSERT_TRUE(rec_->Open(CRecoveryFile::kOpenMode, TRUE));
  }
  // Recovers into a fresh store, answering Yes.
  int RecoverYes() {
    recorder_.answers = {IDYES};
    fixes_->Reset();
    return rec_->Recover();
  }
  // The times of day the recovery should take from complete B lines: one every >= 4 s,
  // wind lines always.
  static std::vector<int32_t> ExpectedTimes(const std::vector<std::string>& lines) {
    std::vector<int32_t> times;
    int32_t last = 0;
    bool first = true;
    for (const std::string& l : lines) {
      if (l.size() < 38 || l[0] != 'B') continue;
      const int32_t t = std::stoi(l.substr(1, 2)) * 3600 + std::stoi(l.substr(3, 2)) * 60 + std::stoi(l.substr(5, 2));
      const int32_t compared = t < last ? t + 86400 : t;
      if (l.size() != 47 && !first && compared < last + 4) continue;
      times.push_back(t);
      last = t;
      first = false;
    }
    return times;
  }
  // The program starts again on the bytes a crash left: a new recorder on the file. The
  // crash is made by cutting the file, so its lines need not reach the disk one by one.
  void Restart(const std::string& bytes) {
    rec_->Close();
    std::ofstream(scratch_ / "qv_Prog" / "Rec.txt", std::ios::binary | std::ios::trunc) << bytes;
    rec_ = std::make_unique<CRecoveryFile>(CString(L"\\qv_Prog\\Rec.txt"));
    ASSERT_TRUE(rec_->Open(CRecoveryFile::kOpenMode, FALSE));
    rec_->pFixes = fixes_.get();
    fixes_->pRecorder = rec_.get();
  }
  // The flight goes on after the recovery: ten fixes from 10:01:40, 0.010' apart, the
  // first of them the store's first fix when nothing came back.
  void ContinueFlight() {
    for (int i = 100; i < 110; ++i) {
      if (fixes_->iLastFix < 0) {
        fixes_->AddFirstFix(36000 + i, LatAt(i), kLon, 700, 710);
        fixes_->tFlightDate = FlightDateFrom(31, 12, 2009);
      } else {
        ASSERT_EQ(fixes_->AddFix(36000 + i, LatAt(i), kLon, 700, 710, -1, -1, -1, FLT_MAX), 1) << i;
      }
    }
  }
  // The lines a cut text holds whole, each ended by its CR, without their line ends.
  static std::vector<std::string> WholeLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t cr; (cr = text.find('\r', start)) != std::string::npos; start = cr + 1) {
      const size_t from = start < cr && text[start] == '\n' ? start + 1 : start;
      lines.push_back(text.substr(from, cr - from));
    }
    return lines;
  }
  // The file the continued flight left: `head` line for line, then only B records of the
  // continued flight, every line whole.
  ::testing::AssertionResult ContinuedAfter(const std::vector<std::string>& head) {
    const std::string text = RecText();
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0)
      return ::testing::AssertionFailure() << "the file does not end with a whole line";
    const std::vector<std::string> lines = Lines(text);
    if (lines.size() <= head.size()) return ::testing::AssertionFailure() << "nothing recorded after the recovery";
    for (size_t i = 0; i < head.size(); ++i)
      if (lines[i] != head[i])
        return ::testing::AssertionFailure() << "line " << i << " is '" << lines[i] << "', not '" << head[i] << "'";
    for (size_t i = head.size(); i < lines.size(); ++i)
      if (lines[i].size() != 41 || lines[i].compare(0, 5, "B1001") != 0)
        return ::testing::AssertionFailure() << "line " << i << " '" << lines[i] << "' is no record of the continued flight";
    return ::testing::AssertionSuccess();
  }
  std::vector<int32_t> StoredTimesOfDay() const {
    std::vector<int32_t> times;
    for (int i = 0; i <= fixes_->iLastFix; ++i) times.push_back((fixes_->lTimeFirst + fixes_->lTime[i]) % 86400);
    return times;
  }
};

TEST_F(RecoveryTest, InterruptedFlightComesBackEveryFourSeconds) {
  Fly(40);
  const std::string file = RecText();
  const auto lines = Lines(file);
  ASSERT_EQ(lines.size(), 8u + 35u);
  const int read = RecoverYes();
  EXPECT_EQ(read, int(lines.size()));
  EXPECT_EQ(recorder_.resets, 1);
  EXPECT_TRUE(recorder_.keptRecovered);
  EXPECT_EQ(StoredTimesOfDay(), ExpectedTimes(lines));
  EXPECT_EQ(fixes_->iLastFix, 8);  // 10:00:05, :09, ... :37
  EXPECT_NEAR(fixes_->dLat[1], LatAt(9), 1e-9);
  EXPECT_EQ(fixes_->shAltBaro[1], 518);
  EXPECT_EQ(fixes_->shAltGps[1], 528);
  EXPECT_EQ(fixes_->iSoaringEnd, fixes_->iLastFix);
  EXPECT_NE(LogText().find("I: Just recovered 43 fixes.\r\n"), std::string::npos);
  // Recording continues behind the recovered records, without a second header.
  const float climb = 0;
  const int32_t no = 0;
  rec_->WriteBRecord(36100, LatAt(100), kLon, 700, 700, climb, climb, no);
  const std::string after = RecText();
  EXPECT_EQ(after.substr(0, file.size()), file);
  EXPECT_EQ(Lines(after).back().substr(0, 7), "B100140");
}

TEST_F(RecoveryTest, AShortRecoveredFlightGoesOnWithoutASecondHeader) {
  Fly(12);  // fixes 5..11 are recorded: a header and seven B records
  const std::string file = RecText();
  RecoverYes();
  ASSERT_LE(fixes_->iLastFix, 4);  // one fix per 4 s: fewer than six come back
  // The flight goes on: the store reaches its sixth fix again.
  for (int i = 20; i < 30; ++i) ASSERT_EQ(AddStep(i), 1) << i;
  const std::string after = RecText();
  EXPECT_EQ(after.substr(0, file.size()), file);
  int headers = 0;
  for (const std::string& line : Lines(after)) headers += line[0] == 'A';
  EXPECT_EQ(headers, 1);
  EXPECT_EQ(Lines(after).back().substr(0, 7), "B100029");
}

TEST_F(RecoveryTest, RecordsMadeBeforeTheTaskIsSelectedFollowTheirHeader) {
  rec_->HoldUntilTaskSelected();
  Fly(12);  // fixes 5..11: a header and seven B records, held
  EXPECT_EQ(RecText(), "");
  rec_->TaskSelected();
  const std::vector<std::string> lines = Lines(RecText());
  ASSERT_EQ(lines.size(), 8u + 7u);
  EXPECT_EQ(lines[0].substr(0, 4), "AXQZ");
  for (size_t i = 1; i < 8; ++i) EXPECT_EQ(lines[i][0], 'H') << i;
  for (int k = 0; k < 7; ++k) {  // the fixes of 10:00:05 to 10:00:11, in order
    char expected[8];
    std::snprintf(expected, sizeof expected, "B1000%02d", 5 + k);
    EXPECT_EQ(lines[size_t(8 + k)].substr(0, 7), expected);
  }
  // From then on every record goes to the file at once.
  ASSERT_EQ(AddStep(20), 1);
  EXPECT_EQ(Lines(RecText()).back().substr(0, 7), "B100020");
}

TEST_F(RecoveryTest, ARecoveredFlightHeldAtStartUpGoesOnWithoutASecondHeader) {
  Fly(12);
  const std::string file = RecText();
  rec_->HoldUntilTaskSelected();
  RecoverYes();
  for (int i = 20; i < 30; ++i) ASSERT_EQ(AddStep(i), 1) << i;
  EXPECT_EQ(RecText(), file);
  rec_->TaskSelected();
  const std::string after = RecText();
  EXPECT_EQ(after.substr(0, file.size()), file);
  int headers = 0;
  for (const std::string& line : Lines(after)) headers += line[0] == 'A';
  EXPECT_EQ(headers, 1);
  EXPECT_EQ(Lines(after).back().substr(0, 7), "B100029");
}

TEST_F(RecoveryTest, ARestoredFlightCountsAsFlownOnItsOwnDay) {
  Fly(40);  // 10:00:05 to 10:00:39 recorded; 18.5 m a second, 2 m higher each second
  RecoverYes();
  ASSERT_EQ(fixes_->iLastFix, 8);  // 10:00:05, :09, ... :37
  // The figures that decide at QUIT whether a flight was flown are those of the records.
  EXPECT_EQ(fixes_->shAltBaroMin, 510);
  EXPECT_EQ(fixes_->shAltBaroMax, 574);
  EXPECT_EQ(fixes_->shAltGpsMin, 520);
  EXPECT_EQ(fixes_->shAltGpsMax, 584);
  EXPECT_NEAR(fixes_->fGsMax, 0.010 * 1.852 * 3600, 0.5);
  // The header's day, not the clock's, names and dates the flight.
  int day = 0, month = 0, year = 0;
  FlightDateParts(fixes_->tFlightDate, day, month, year);
  EXPECT_EQ(day * 10000 + month * 100 + year % 100, 311209);
  // The flight goes on from the last restored fix: its next fix is no leap.
  ASSERT_EQ(AddStep(41), 1);
  EXPECT_NEAR(fixes_->fGsMax, 0.010 * 1.852 * 3600, 0.5);
}

TEST_F(RecoveryTest, TheRecordsOfAStoreThatDidNotEndAreNotPartOfTheFlight) {
  Fly(12);  // a header and seven B records
  const std::string flight = RecText();
  const std::string stored = "LXJV pocket*Sorvane V4.00c; IGC file stored 12-31-2009 18:30:00\r\n";
  const std::string security = "G0123456789ABCDEF0123456789ABCDEF\r\n";
  const struct {
    const char* what;
    std::string tail;
  } cases[] = {
      {"L and G records", stored + security},
      {"L record only", stored},
      {"cut in the G record", stored + security.substr(0, 20)},
      {"cut between CR and LF", stored + security.substr(0, security.size() - 1)},
  };
  for (const auto& c : cases) {
    Restart(flight + c.tail);
    RecoverYes();
    ContinueFlight();
    EXPECT_TRUE(ContinuedAfter(Lines(flight))) << c.what;
  }
}

TEST_F(RecoveryTest, BothClimbFieldsComeBackAsWritten) {
  WriteRec(RecorderB("100000", 0) + "\r\n" + RecorderB("100004", 1, "0051000520523488") + "\r\n");
  RecoverYes();
  ASSERT_EQ(fixes_->iLastFix, 1);
  EXPECT_EQ(fixes_->shClimbAvg10[1], 23);
  EXPECT_EQ(fixes_->shVario10[1], -12);
}

TEST_F(RecoveryTest, CrashAtAnyByteLosesAtMostTheLineInHand) {
  Fly(30);
  const std::string full = RecText();
  const size_t lineStart = full.find("\r\nB100010") + 2;
  struct Case {
    const char* what;
    size_t cut;
  } cases[] = {
      {"inside the header", 30},
      {"just after a line end", lineStart},
      {"inside a B record", lineStart + 20},
      {"between CR and LF", lineStart - 1},
      {"last byte missing", full.size() - 1},
      {"whole file", full.size()},
  };
  int next = 200;
  for (const Case& c : cases) {
    next += 50;  // far enough from the last B record of every round
    const std::string part = full.substr(0, c.cut);
    WriteRec(part);
    std::vector<std::string> complete = Lines(part.substr(0, part.find_last_of("\r\n") + 1));
    if (part.find_last_of("\r\n") == std::string::npos) complete.clear();
    RecoverYes();
    EXPECT_EQ(StoredTimesOfDay().size(), ExpectedTimes(complete).size()) << c.what;
    if (fixes_->iLastFix >= 0) {
      EXPECT_EQ(StoredTimesOfDay(), ExpectedTimes(complete)) << c.what;
    }
    // The next record starts on a line of its own.
    const float climb = 0;
    const int32_t no = 0;
    rec_->WriteBRecord(37000, LatAt(next), kLon, 700, 700, climb, climb, no);
    const auto lines = Lines(RecText());
    EXPECT_EQ(lines.back().substr(0, 7), "B101640") << c.what;
    EXPECT_EQ(lines.back().size(), 41u) << c.what;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
      if (!lines[i].empty() && lines[i][0] == 'B') {
        EXPECT_EQ(lines[i].size(), 41u) << c.what << " line " << i;
      }
    }
  }
}

TEST_F(RecoveryTest, ACrashAtAnyByteLeavesOneHeaderAndEveryWholeRecord) {
  Fly(12);  // a header and seven B records
  const std::string full = RecText();
  const std::vector<std::string> lines = Lines(full);
  const std::vector<std::string> header(lines.begin(), lines.begin() + 8);
  ASSERT_EQ(lines[8][0], 'B');
  // The log is not looked at here: without it, no cut waits for log lines to reach the disk.
  struct LogOff {
    CLogFile* const saved = pgLogFile;
    LogOff() { pgLogFile = nullptr; }
    ~LogOff() { pgLogFile = saved; }
  } logOff;
  for (size_t cut = 0; cut <= full.size(); ++cut) {
    const std::string part = full.substr(0, cut);
    Restart(part);
    RecoverYes();
    ContinueFlight();
    // The header once and whole, the records that were whole at the crash, then the
    // continued flight; the torn line is gone.
    std::vector<std::string> head = header;
    for (const std::string& line : WholeLines(part))
      if (line[0] == 'B') head.push_back(line);
    ASSERT_TRUE(ContinuedAfter(head)) << "cut at byte " << cut << " of " << full.size();
  }
}

TEST_F(RecoveryTest, WhatAFileHoldsBeforeItsFirstFixIsNeverASecondHeader) {
  Fly(8);
  const std::vector<std::string> lines = Lines(RecText());
  const std::vector<std::string> header(lines.begin(), lines.begin() + 8);
  std::string headerText;
  for (const std::string& line : header) headerText += line + "\r\n";
  auto with = [&](std::vector<std::string> head, const std::string& line) {
    head.push_back(line);
    return head;
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> head;
  } cases[] = {
      {"a header begun on another day is written anew", header[0] + "\r\nHFDTE010109\r\nHFFXA100\r\n", header},
      {"zeros left by a crash give way to the header", std::string(20, '\0') + "\r\n", header},
      {"a whole header with no record yet", headerText, header},
      {"behind a damaged record the header is whole", headerText + "B10000\r\n", with(header, "B10000")},
  };
  for (const Case& c : cases) {
    Restart(c.bytes);
    RecoverYes();
    ContinueFlight();
    EXPECT_TRUE(ContinuedAfter(c.head)) << c.what;
  }
}

TEST_F(RecoveryTest, APositionOffTheEarthIsNotReadBack) {
  const struct {
    const char* position;  // DDMMmmmN DDDMMmmmE
    bool taken;
  } cases[] = {
      {"9000000N01115000E", true},   {"9000001N01115000E", false}, {"9059000N01115000E", false},
      {"9059999S01115000E", false},  {"8959999S01115000E", true},  {"4830000N18000000W", true},
      {"4830000N18000001E", false},  {"4830000N18059000E", false}, {"4830000N17959999E", true},
  };
  for (const auto& c : cases) {
    WriteRec(RecorderB("100000", 0) + "\r\n" + "B100004" + c.position + "A0051000520523488\r\n");
    RecoverYes();
    EXPECT_EQ(fixes_->iLastFix, c.taken ? 1 : 0) << c.position;
  }
  EXPECT_NE(LogText().find("E: Rec.txt record damaged: B1000049059000N"), std::string::npos);
}

TEST_F(RecoveryTest, MidnightRollOver) {
  WriteRec(RecorderB("235958", 0) + "\r\n" + RecorderB("235959", 1) + "\r\n" + RecorderB("000002", 2) + "\r\n" +
           RecorderB("000005", 3) + "\r\n" + RecorderB("000006", 4) + "\r\n");
  RecoverYes();
  ASSERT_EQ(fixes_->iLastFix, 2);
  EXPECT_EQ(fixes_->lTime[1], 4);
  EXPECT_EQ(fixes_->lTime[2], 8);
  EXPECT_EQ(fixes_->lDayOffset, 86400);
  EXPECT_NE(LogText().find("Time went across midnight"), std::string::npos);
}

TEST_F(RecoveryTest, DamagedLinesAreSkippedAndTheRestRestored) {
  std::string bytes = "AXQZABC\r\nHFDTE311209\r\n";
  bytes += RecorderB("100000", 0) + "\r\n";
  bytes += "B10000\r\n";                                      // too short
  bytes += RecorderB("1x0004", 1) + "\r\n";                           // time damaged
  bytes += std::string(60, '\0') + "\r\n";                    // zeros left by a crash
  bytes += "\r\n\r\n";                                        // empty lines
  bytes += "B1000084830020N01115000EA005100052052348x\r\n";   // climb rate damaged
  bytes += "B1000124830030N0111500?EA0051000520523488\r\n";   // longitude damaged
  bytes += "B1000139003510N01115000EA0051000520523488\r\n";   // beyond the pole
  bytes += "B1000149000000N18000010EA0051000520523488\r\n";   // beyond the date line
  bytes += RecorderB("100016", 4) + "\r\n";
  bytes += "LXJV pocket*Sorvane V4.00c; IGC file stored 12-31-2009 18:30:00\r\nGABCDEF\r\n";
  bytes += RecorderB("100020", 5) + "\r\n";
  bytes += "B1000249000000S18000000WA0051000520523488\r\n";   // the pole and the date line
  WriteRec(bytes);
  RecoverYes();
  EXPECT_EQ(StoredTimesOfDay(), (std::vector<int32_t>{36000, 36016, 36020, 36024}));
  EXPECT_NEAR(fixes_->dLat[3], -kPi / 2, 1e-6);
  EXPECT_NEAR(std::fabs(fixes_->dLon[3]), kPi, 1e-6);
  const std::string log = LogText();
  EXPECT_NE(log.find("E: Rec.txt record too short: B10000\r\n"), std::string::npos);
  EXPECT_NE(log.find("E: Rec.txt record damaged: B1x0004"), std::string::npos);
}

TEST_F(RecoveryTest, WindRecordsAreAlwaysTaken) {
  CWind wind;
  wind.SetFixSource(fixes_.get());
  CWind* saved = pgWind;
  pgWind = &wind;
  WriteRec(RecorderB("100000", 0) + "\r\n" + RecorderB("100001", 1, "0051000520523488225090") + "\r\n" +
           RecorderB("100002", 2) + "\r\n");
  RecoverYes();
  pgWind = saved;
  EXPECT_EQ(StoredTimesOfDay(), (std::vector<int32_t>{36000, 36001}));
}

TEST_F(RecoveryTest, DeclinedRecoveryEmptiesTheFile) {
  Fly(10);
  recorder_.answers = {IDNO};
  fixes_->Reset();
  EXPECT_EQ(rec_->Recover(), 0);
  EXPECT_TRUE(RecText().empty());
  EXPECT_EQ(fixes_->iLastFix, -1);
  EXPECT_EQ(recorder_.selections, 1);
  EXPECT_TRUE(recorder_.keptRecovered);
}

TEST_F(RecoveryTest, EmptyFileAsksNothing) {
  EXPECT_EQ(rec_->Recover(), 0);
  EXPECT_TRUE(recorder_.asked.empty());
  EXPECT_EQ(recorder_.selections, 1);
  EXPECT_FALSE(recorder_.keptRecovered);
}

TEST_F(RecoveryTest, TestModeStillAsksBeforeEmptying) {
  std::ofstream(scratch_ / "NMEA.txt") << "$GPRMC\r\n";
  Fly(10);
  const int read = RecoverYes();
  EXPECT_EQ(recorder_.asked.size(), 1u);
  EXPECT_GT(read, 0);
  EXPECT_GE(fixes_->iLastFix, 0);
}

TEST_F(RecoveryTest, StartUpOpensTheProgramFolderFile) {
  std::ofstream(scratch_ / "qv_Prog" / "Rec.txt", std::ios::binary | std::ios::app) << RecorderB("100000", 0) << "\r\n";
  recorder_.answers = {IDYES};
  CRecoveryFile* saved = pgRecoveryFile;
  pgRecoveryFile = nullptr;
  rec_->Close();  // the start-up opens its own
  gFixes.Reset();
  EXPECT_EQ(RecoverInterruptedFlight(), 1);
  EXPECT_EQ(gFixes.iLastFix, 0);
  pgRecoveryFile->Close();
  delete pgRecoveryFile;
  pgRecoveryFile = saved;
  gFixes.Reset();
}

}  // namespace
