// qv_conn run as a program on a scratch device folder: the fixture its tests share (start,
// wait for a log line, send SIGTERM, read its UTF-16 files).
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "base/codepage.h"

namespace qvprogram {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::wstring ReadUtf16(const fs::path& file) {
  const std::string bytes = ReadBytes(file);
  if (bytes.size() < 2 || bytes.compare(0, 2, "\xFF\xFE") != 0) return {};
  return platform::DecodeUtf16Le(bytes.data() + 2, bytes.size() - 2);
}

struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    root_ = fs::temp_directory_path() / ("qv_program_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(root_);
    fs::create_directories(root_ / "qv_Prog");
    fs::create_directories(root_ / "qv_Data");
    script_ = root_ / "script.txt";
    std::ofstream(script_) << "wait 100\n";
    Install("qv_conn");
  }
  void TearDown() override { fs::remove_all(root_); }
  void Install(const std::string& name) {
    fs::copy_file(QV_CONN_PROGRAM, root_ / "qv_Prog" / name, fs::copy_options::overwrite_existing);
  }
  // Runs the program with `args`; with `stopWhen` it sends SIGTERM once that file holds the text.
  Outcome Run(const std::string& program, std::vector<std::string> args, const char* stopWhen = nullptr) {
    if (!stopWhen) return Run(program, std::move(args), std::function<bool()>());
    const std::wstring text(stopWhen, stopWhen + strlen(stopWhen));
    const fs::path log = root_ / "qv_Prog" / (program + ".log");
    return Run(program, std::move(args), [log, text] { return ReadUtf16(log).find(text) != std::wstring::npos; });
  }
  // Runs the program with `args`; with `stopWhen` it sends `signal` once that is true (the
  // program is up, a question is open), however long that takes.
  Outcome Run(const std::string& program, std::vector<std::string> args, const std::function<bool()>& stopWhen,
              int signal = SIGTERM) {
    const fs::path out = root_ / "out.txt", err = root_ / "err.txt";
    args.insert(args.begin(), (root_ / "qv_Prog" / program).string());
    const pid_t pid = fork();
    if (pid == 0) {
      std::freopen(out.c_str(), "w", stdout);
      std::freopen(err.c_str(), "w", stderr);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      execv(argv[0], argv.data());
      _exit(127);
    }
    if (stopWhen) {
      while (!stopWhen()) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return {WEXITSTATUS(status), ReadBytes(out), ReadBytes(err)};
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      kill(pid, signal);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), ReadBytes(out), ReadBytes(err)};
  }
  fs::path root_;
  fs::path script_;
};

}  // namespace qvprogram
