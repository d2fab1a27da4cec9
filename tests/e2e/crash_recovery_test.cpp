// Crash recovery of the glide computer, end to end: pSorvane records a flight from the
// GPS test file "\NMEA.txt" into \qv_Prog\Rec.txt, is killed with SIGKILL in the middle of
// the flight, and started again; it offers the interrupted flight back, and every record
// written before the kill must be in the restored flight: read back into the fix store
// (the recovery's log line counts them) and still at the head of Rec.txt, from which the
// flight's IGC file is made later.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"

namespace {

using namespace e2e;

constexpr auto kRecordingWait = std::chrono::seconds(120);
constexpr size_t kRecordsBeforeKill = 20;

class CrashRecovery : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = MakeScratchFolder("crash");
    device_ = scratch_ / "device";
    ASSERT_NO_FATAL_FAILURE(LayOutDemoDevice(scratch_, device_));
    ASSERT_NO_FATAL_FAILURE(PutFlightAsGpsInput(scratch_, device_));
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(scratch_, ec);
  }

  std::vector<std::string> Program(int seconds, bool answerYes) const {
    std::vector<std::string> args{SORVANE_PROGRAM, "--device", device_.string(), "--headless", "--run-seconds",
                                  std::to_string(seconds)};
    if (answerYes) args.push_back("--answer-yes");
    return args;
  }

  fs::path Rec() const { return device_ / "qv_Prog" / "Rec.txt"; }
  fs::path Log() const { return device_ / "qv_Prog" / "Log.txt"; }

  fs::path scratch_;
  fs::path device_;
};

TEST_F(CrashRecovery, EveryFixRecordedBeforeAKillIsInTheRestoredFlight) {
  // The first run records the flight until it is killed.
  const std::string atKill = FlyUntilKilled(device_, kRecordsBeforeKill, scratch_ / "run1.txt");
  ASSERT_FALSE(HasFailure());
  const std::vector<std::string> lines = CompleteLines(atKill);
  const std::vector<std::string> records = BRecords(lines);
  ASSERT_GE(records.size(), kRecordsBeforeKill);
  std::string complete;
  for (const std::string& line : lines) complete += line + "\r\n";
  ASSERT_EQ(atKill.compare(0, complete.size(), complete), 0);

  // The second run: no GPS any more; the pilot accepts the offer to recover the flight,
  // and the run ends once the log says the flight came back, however long the start-up
  // takes (a run bounded in seconds could end before the start-up offered it).
  fs::remove(device_ / "NMEA.txt");
  const size_t logBefore = ReadFile(Log()).size();
  WriteFile(scratch_ / "recovered.txt", "waitlog 200000 I: Just recovered \n");
  std::vector<std::string> args = Program(600, true);
  args.insert(args.end(), {"--script", (scratch_ / "recovered.txt").string()});
  Child restarted(args, scratch_ / "run2.txt");
  ASSERT_TRUE(restarted.Started());
  ASSERT_TRUE(restarted.WaitForEnd(kStartUpWait)) << "pSorvane did not end:\n" << restarted.Output();
  const std::string output = restarted.Output();
  ASSERT_TRUE(WIFEXITED(restarted.Status()) && WEXITSTATUS(restarted.Status()) == 0) << output;
  EXPECT_NE(output.find("Recover flight made so far NOW?"), std::string::npos) << output;

  // Every complete line went back into the fix store, beginning with the first fix.
  const std::string log = ReadFile(Log()).substr(logBefore);
  EXPECT_NE(log.find("I: Just recovered " + std::to_string(lines.size()) + " fixes.\r\n"), std::string::npos) << log;
  const std::string& first = records.front();
  const std::string firstFix = "I: First fix @ " + first.substr(1, 2) + ":" + first.substr(3, 2) + ":" + first.substr(5, 2);
  EXPECT_NE(log.find(firstFix), std::string::npos) << log;
  EXPECT_EQ(log.find("Rec.txt record"), std::string::npos) << "no record was refused:\n" << log;

  // The restored flight's file still begins with every record written before the kill.
  const std::string after = ReadFile(Rec());
  ASSERT_GE(after.size(), complete.size());
  EXPECT_EQ(after.substr(0, complete.size()), complete);
}

TEST_F(CrashRecovery, AKillWhileTheHeaderIsWrittenLeavesOneHeader) {
  // The first run is killed as soon as the recording has begun: most often inside the
  // header or just behind it.
  {
    Child flying(Program(100, false), scratch_ / "run1.txt");
    ASSERT_TRUE(flying.Started());
    const auto until = Clock::now() + kRecordingWait;
    while (!fs::exists(Rec()) || fs::file_size(Rec()) == 0) {
      ASSERT_FALSE(flying.Ended()) << "pSorvane ended before recording:\n" << flying.Output();
      ASSERT_LT(Clock::now(), until) << "no recording within the bound:\n" << flying.Output();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    flying.Kill();
  }
  // The second run takes the flight back and records on from the GPS until a few records
  // are behind the header.
  Child restarted(Program(100, true), scratch_ / "run2.txt");
  ASSERT_TRUE(restarted.Started());
  const auto until = Clock::now() + kRecordingWait;
  while (BRecords(CompleteLines(ReadFile(Rec()))).size() < 3) {
    ASSERT_FALSE(restarted.Ended()) << "pSorvane ended before recording:\n" << restarted.Output();
    ASSERT_LT(Clock::now(), until) << "no recording within the bound:\n" << restarted.Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  restarted.Kill();

  // One header first, its A and H lines each once (a task's C lines repeat by design);
  // then only B records.
  const std::vector<std::string> lines = CompleteLines(ReadFile(Rec()));
  size_t header = 0;
  while (header < lines.size() && lines[header][0] != 'B') ++header;
  ASSERT_GE(header, 8u);
  EXPECT_EQ(lines[0].substr(0, 4), "AXQZ");
  for (size_t i = 0; i < header; ++i) {
    EXPECT_TRUE(lines[i][0] == 'A' || lines[i][0] == 'H' || lines[i][0] == 'C') << "line " << i << ": " << lines[i];
    for (size_t j = i + 1; j < header && lines[i][0] != 'C'; ++j)
      EXPECT_NE(lines[i], lines[j]) << "line " << j << " repeats line " << i;
  }
  for (size_t i = header; i < lines.size(); ++i) EXPECT_EQ(lines[i][0], 'B') << "line " << i << ": " << lines[i];
}

}  // namespace
