/*
 * Runs the program under test and its data generator as child processes, and gives the tests
 * readers for what those leave on disk. Child starts a process with its output sent to files, and
 * the waiting helpers poll the process and those files instead of talking to it. Device
 * preparation builds on this: LayOutDemoDevice fills the folder, and PutFlightAsGpsInput and
 * FlyUntilKilled then work inside it. The text helpers feed one another, as CompleteLines splits a
 * file for both BRecords and the IGC check, so a half-written line is never taken for a record.
 */
#include "e2e_support.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

// POSIX leaves this declaration to the program; Child passes it on when the caller gives no
// environment.
extern char** environ;

namespace e2e {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& text) {
  // The temporary stream is closed at the end of the statement, so the text is in the file before
  // a child started next reads it.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

::testing::AssertionResult SavedThenClosed(const std::string& log) {
  // Searching from the end takes the last occurrence of each message, so in a log holding several
  // runs the latest one counts.
  const size_t saved = log.rfind("I: INI file saved to ");
  const size_t terminating = log.rfind("I: Terminating pocket*Sorvane ");
  if (saved == std::string::npos || terminating == std::string::npos || saved > terminating ||
      !log.ends_with("---\r\n"))
    return ::testing::AssertionFailure() << "no settings saved before the end of the run:\n" << log;
  return ::testing::AssertionSuccess();
}

std::vector<std::string> CompleteLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // "a\r\nb" gives only "a": after the first end, start is 3, no further CR LF is found, and "b"
  // is dropped.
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

Child::Child(const std::vector<std::string>& args, const fs::path& output, const fs::path& errors,
             const std::vector<std::string>& environment)
    : output_(output), errors_(errors) {
  // The pointers borrow the strings of args and environment, which outlive the spawn call. Both
  // arrays must end in a null pointer.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in the order they were added, so descriptor 1 is already the output file when
  // it is duplicated onto 2.
  if (errors.empty())
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  else
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // posix_spawn does not search PATH, so the first argument must be the path of the program.
  if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environment.empty() ? environ : envp.data()) != 0)
    pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

bool Child::Ended() {
  if (pid_ <= 0) return true;
  // With WNOHANG waitpid returns 0 while the child runs. Once it has been reaped, pid_ is cleared,
  // so that Signal() and Kill() cannot hit a later process given the same number.
  if (waitpid(pid_, &status_, WNOHANG) != pid_) return false;
  pid_ = -1;
  return true;
}

bool Child::WaitForEnd(Clock::duration bound) {
  const auto until = Clock::now() + bound;
  while (!Ended()) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

void Child::Signal(int signal) {
  if (pid_ > 0) kill(pid_, signal);
}

// The wait after SIGKILL reaps the child and keeps its status, which FlyUntilKilled inspects.
// After an end already seen this does nothing, so the destructor may call it again.
void Child::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, &status_, 0);
  pid_ = -1;
}

int Child::ExitCode() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }

Picture ReadPng(const fs::path& file) {
  Picture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // Both early returns leave width at 0, which the tests catch by asserting a width of 240.
  if (!png_image_begin_read_from_file(&image, file.c_str())) return picture;
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return picture;
  picture.width = int(image.width);
  picture.height = int(image.height);
  // Three bytes make one value: C0, C0, C0 becomes 0xC0C0C0.
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) picture.pixels.push_back(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  return picture;
}

fs::path MakeScratchFolder(const std::string& name) {
  // The process id keeps test processes running at the same time apart; a leftover folder of the
  // same name is emptied first.
  const fs::path scratch = fs::temp_directory_path() / ("sorvane_e2e_" + name + "_" + std::to_string(getpid()));
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  return scratch;
}

void LayOutDemoDevice(const fs::path& scratch, const fs::path& device) {
  fs::create_directories(device);
  Child layout({SORVANE_DEMO_DATA, device.string()}, scratch / "demo-data.txt");
  ASSERT_TRUE(layout.Started());
  ASSERT_TRUE(layout.WaitForEnd(kExitWait));
  ASSERT_EQ(layout.ExitCode(), 0) << layout.Output();
  // The generator must have made qv_Prog by now, since copy_file creates no folders.
  fs::copy_file(fs::path(SORVANE_SOURCE_DIR) / "samples" / "pSorvane.ini.txt", device / "qv_Prog" / "pSorvane.ini.txt");
}

std::string FlyUntilKilled(const fs::path& device, size_t records, const fs::path& output) {
  const fs::path rec = device / "qv_Prog" / "Rec.txt";
  constexpr auto kRecordingWait = std::chrono::seconds(180);
  Child flying({SORVANE_PROGRAM, "--device", device.string(), "--headless", "--run-seconds", "1000"}, output);
  EXPECT_TRUE(flying.Started());
  const auto until = Clock::now() + kRecordingWait;
  // A recovery file that does not exist yet reads as empty and counts as no records.
  while (BRecords(CompleteLines(ReadFile(rec))).size() < records) {
    if (flying.Ended() || Clock::now() > until) {
      ADD_FAILURE() << "pSorvane did not record " << records << " records:\n" << flying.Output();
      return {};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  flying.Kill();
  // Had the program ended by itself between the last poll and the kill, its status would show that
  // instead of SIGKILL.
  EXPECT_TRUE(WIFSIGNALED(flying.Status()) && WTERMSIG(flying.Status()) == SIGKILL);
  return ReadFile(rec);
}

std::vector<fs::path> IgcFilesIn(const fs::path& device) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(device))
    if (entry.is_regular_file() && entry.path().extension() == ".igc") files.push_back(entry.path());
  return files;
}

namespace {

// MD5 of `bytes` as 32 upper-case hex digits, from md5sum.
std::string Md5Of(const std::string& bytes) {
  char name[] = "/tmp/sorvane_e2e_md5_XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return {};
  close(fd);
  WriteFile(name, bytes);
  std::string digest;
  if (FILE* p = popen((std::string("md5sum ") + name).c_str(), "r")) {
    char out[64] = {};
    // md5sum prints the digest first, then the file name; the first 32 characters are the digest.
    if (fgets(out, sizeof out, p) != nullptr) digest.assign(out, 32);
    pclose(p);
  }
  unlink(name);
  for (char& c : digest) c = char(std::toupper(static_cast<unsigned char>(c)));
  return digest;
}

}  // namespace

// Faults are collected rather than stopping at the first, and line numbers in them count from 0.
std::string IgcFileFaults(const std::string& text) {
  std::ostringstream faults;
  if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) faults << "the last line is not whole\n";
  const std::vector<std::string> lines = CompleteLines(text);
  std::vector<std::string> digests, gRecords;
  std::string block;
  int inBlock = 0, lRecords = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const char kind = line.empty() ? ' ' : line[0];
    // The text was split at CR LF, so a CR or LF still inside a line stands alone.
    if (line.find('\r') != std::string::npos || line.find('\n') != std::string::npos)
      faults << "line " << i << " holds a lone line end\n";
    if (kind == 'L') {
      ++lRecords;
    } else if (kind == 'G') {
      gRecords.push_back(line.substr(1));
    } else if (kind == 'A' || kind == 'H' || kind == 'C' || kind == 'B') {
      if (lRecords > 0) faults << "line " << i << " follows the L record: " << line << "\n";
      if (kind == 'B' && line.size() != 41 && line.size() != 47) faults << "line " << i << " is no B record: " << line << "\n";
      // Lines enter the digest without their CR LF. With 1200 such lines the blocks are 500, 500
      // and 200, hence three G records.
      block += line;
      if (++inBlock == 500) {
        digests.push_back(Md5Of(block));
        block.clear();
        inBlock = 0;
      }
    } else {
      faults << "line " << i << " is no record: " << line << "\n";
    }
  }
  // After an exact multiple of 500 nothing is left over, and no digest of an empty block is added.
  if (inBlock > 0) digests.push_back(Md5Of(block));
  if (lRecords != 1) faults << lRecords << " L records\n";
  // Comparing the whole lists also catches a missing, surplus or misplaced G record.
  if (gRecords != digests) {
    faults << "G records do not check:";
    for (const std::string& g : gRecords) faults << " " << g;
    faults << " instead of";
    for (const std::string& d : digests) faults << " " << d;
    faults << "\n";
  }
  return faults.str();
}

namespace {

// The glider stands for a minute before the tow: the stream starts at the first second
// with some speed.
std::string FromTakeOff(const std::string& nmea) {
  std::istringstream in(nmea);
  std::string line, kept;
  bool moving = false;
  while (std::getline(in, line)) {
    // Once moving is set it stays set, so later slow fixes are kept too. Sentences ahead of the
    // first fast enough GPRMC are dropped, even those of the same second.
    if (!moving && line.rfind("$GPRMC,", 0) == 0) {
      std::vector<std::string> fields;
      std::istringstream f(line);
      for (std::string field; std::getline(f, field, ',');) fields.push_back(field);
      // Field 0 is "$GPRMC" itself, and field 7 is the speed over ground in knots.
      moving = fields.size() > 7 && std::stod(fields[7]) >= 5.0;
    }
    if (moving) kept += line + "\n";  // getline left the CR in place
  }
  return kept;
}

}  // namespace

void PutFlightAsGpsInput(const fs::path& scratch, const fs::path& device) {
  Child nmea({SORVANE_DEMO_DATA, "--nmea", (scratch / "flight.nmea").string()}, scratch / "demo-nmea.txt");
  ASSERT_TRUE(nmea.Started());
  ASSERT_TRUE(nmea.WaitForEnd(kExitWait));
  ASSERT_EQ(nmea.ExitCode(), 0) << nmea.Output();
  WriteFile(device / "NMEA.txt", FromTakeOff(ReadFile(scratch / "flight.nmea")));
}

}  // namespace e2e
