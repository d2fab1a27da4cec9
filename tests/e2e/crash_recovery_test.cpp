// Crash recovery of the glide computer, end to end: pSorvane records a flight from the
// GPS test file "\NMEA.txt" into \qv_Prog\Rec.txt, is killed with SIGKILL in the middle of
// the flight, and started again; it offers the interrupted flight back, and every record
// written before the kill must be in the restored flight: read back into the fix store
// (the recovery's log line counts them) and still at the head of Rec.txt, from which the
// flight's IGC file is made later.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Bounds for a loaded two-core machine under the sanitizers; the usual run takes a
// fraction of them.
constexpr auto kRecordingWait = std::chrono::seconds(120);
constexpr auto kExitWait = std::chrono::seconds(120);
constexpr int kRecordsBeforeKill = 20;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The lines that end in CR LF, without it; a line cut short by the kill is not among them.
std::vector<std::string> CompleteLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

std::vector<std::string> BRecords(const std::vector<std::string>& lines) {
  std::vector<std::string> records;
  for (const std::string& line : lines)
    if (!line.empty() && line[0] == 'B') records.push_back(line);
  return records;
}

// A child process with its standard output and error in a file.
class Child {
 public:
  Child(const std::vector<std::string>& args, const fs::path& output) : output_(output) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() { Kill(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Started() const { return pid_ > 0; }
  // True once the process has ended; its wait status in `status`.
  bool Ended() {
    if (pid_ <= 0) return true;
    if (waitpid(pid_, &status_, WNOHANG) != pid_) return false;
    pid_ = -1;
    return true;
  }
  // Waits for the end within the bound; false when the process is still running.
  bool WaitForEnd(Clock::duration bound) {
    const auto until = Clock::now() + bound;
    while (!Ended()) {
      if (Clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
  }
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
    pid_ = -1;
  }
  int Status() const { return status_; }
  std::string Output() const { return ReadFile(output_); }

 private:
  pid_t pid_ = -1;
  int status_ = 0;
  fs::path output_;
};

class CrashRecovery : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = fs::temp_directory_path() / ("sorvane_e2e_" + std::to_string(getpid()));
    fs::remove_all(scratch_);
    device_ = scratch_ / "device";
    fs::create_directories(device_);
    // The demo device as the run command lays it out: maps, terrain, navigation data and
    // the sample settings file.
    Child layout({SORVANE_DEMO_DATA, device_.string()}, scratch_ / "demo-data.txt");
    ASSERT_TRUE(layout.Started());
    ASSERT_TRUE(layout.WaitForEnd(kExitWait));
    ASSERT_TRUE(WIFEXITED(layout.Status()) && WEXITSTATUS(layout.Status()) == 0) << layout.Output();
    fs::copy_file(fs::path(SORVANE_SOURCE_DIR) / "samples" / "pSorvane.ini.txt", device_ / "qv_Prog" / "pSorvane.ini.txt");

    Child nmea({SORVANE_DEMO_DATA, "--nmea", (scratch_ / "flight.nmea").string()}, scratch_ / "demo-nmea.txt");
    ASSERT_TRUE(nmea.Started());
    ASSERT_TRUE(nmea.WaitForEnd(kExitWait));
    ASSERT_TRUE(WIFEXITED(nmea.Status()) && WEXITSTATUS(nmea.Status()) == 0) << nmea.Output();
    WriteFile(device_ / "NMEA.txt", FromTakeOff(ReadFile(scratch_ / "flight.nmea")));
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(scratch_, ec);
  }

  // The glider stands for a minute before the tow; a fix that does not move writes no
  // B record, so the test starts the stream at the first second with some speed.
  static std::string FromTakeOff(const std::string& nmea) {
    std::istringstream in(nmea);
    std::string line, kept;
    bool moving = false;
    while (std::getline(in, line)) {
      if (!moving && line.rfind("$GPRMC,", 0) == 0) {
        std::vector<std::string> fields;
        std::istringstream f(line);
        for (std::string field; std::getline(f, field, ',');) fields.push_back(field);
        moving = fields.size() > 7 && std::stod(fields[7]) >= 5.0;
      }
      if (moving) kept += line + "\n";  // getline left the CR in place
    }
    return kept;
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
  std::string atKill;
  {
    Child flying(Program(100, false), scratch_ / "run1.txt");
    ASSERT_TRUE(flying.Started());
    const auto until = Clock::now() + kRecordingWait;
    while (BRecords(CompleteLines(ReadFile(Rec()))).size() < size_t(kRecordsBeforeKill)) {
      ASSERT_FALSE(flying.Ended()) << "pSorvane ended before recording enough:\n" << flying.Output();
      ASSERT_LT(Clock::now(), until) << "no recording within the bound:\n" << flying.Output();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    flying.Kill();
    ASSERT_TRUE(WIFSIGNALED(flying.Status()) && WTERMSIG(flying.Status()) == SIGKILL);
    atKill = ReadFile(Rec());
  }
  const std::vector<std::string> lines = CompleteLines(atKill);
  const std::vector<std::string> records = BRecords(lines);
  ASSERT_GE(records.size(), size_t(kRecordsBeforeKill));
  std::string complete;
  for (const std::string& line : lines) complete += line + "\r\n";
  ASSERT_EQ(atKill.compare(0, complete.size(), complete), 0);

  // The second run: no GPS any more; the pilot accepts the offer to recover the flight,
  // and the run ends by itself.
  fs::remove(device_ / "NMEA.txt");
  const size_t logBefore = ReadFile(Log()).size();
  Child restarted(Program(2, true), scratch_ / "run2.txt");
  ASSERT_TRUE(restarted.Started());
  ASSERT_TRUE(restarted.WaitForEnd(kExitWait)) << "pSorvane did not end:\n" << restarted.Output();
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
