// The installer's program tests' helpers: scratch folders, running the program or the
// run-wizard script, and reading what a run left behind.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {  // one copy per test file

int RunCommand(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

fs::path Scratch(const char* name) {
  const fs::path folder = fs::temp_directory_path() / (std::string("tessaro_program_") + name + "_" +
                                                       std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// The pages a headless run showed, in order, by the last words of their captions.
std::vector<std::string> PagesShown(const std::string& output) {
  static const std::pair<const char*, const char*> kPages[] = {
      {"Setup: Willkommen", "welcome"},         {"Setup: Lizenzvertrag", "agreement"},
      {"das Verzeichnis", "folder"},            {"Setup: Installation starten", "install PC"},
      {"Installation PDA starten", "install device"}, {"Installation abschlie", "finish"},
  };
  std::vector<std::string> pages;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("Tessaro: page: ", 0) != 0) continue;
    std::string page = "? " + line;
    for (const auto& [words, name] : kPages)
      if (line.find(words) != std::string::npos) page = name;
    pages.push_back(page);
  }
  return pages;
}

// One run of the run-wizard script; `settings` are its environment settings.
struct WizardRun {
  fs::path out;
  int exitCode = -1;
  std::string output;  // what the program printed
  std::string log;     // Tessaro.log
  std::string errors;  // what the program wrote to standard error

  WizardRun(const char* name, const std::string& settings, const std::string& script = "") {
    out = Scratch(name);
    const std::string scriptArg = script.empty() ? "" : " " + std::string(WIZARD_SCRIPTS) + "/" + script;
    exitCode = RunCommand(settings + " " + RUN_WIZARD + " " + TESSARO_PROGRAM + " " + out.string() + scriptArg +
                          " >/dev/null");
    output = ReadAll(out / "out.txt");
    log = ReadAll(out / "Tessaro.log");
    errors = ReadAll(out / "err.txt");
  }
  ~WizardRun() { fs::remove_all(out); }
  fs::path Pc() const { return out / "desk" / "drive_c"; }
  fs::path Device() const { return out / "device"; }
  void ExpectShots(std::initializer_list<const char*> shots) const {
    for (const char* shot : shots) EXPECT_TRUE(fs::exists(out / "shots" / shot)) << shot;
  }
  void ExpectOneStartAndFinish() const {
    EXPECT_EQ(Count(log, "Tessaro start installation"), 1);
    EXPECT_EQ(Count(log, "Installset Sorvane (5.0 build 5112)"), 1);
    EXPECT_EQ(Count(log, "Tessaro finish installation, return code 12325"), 1);
  }
};

}  // namespace
