// Runs an external console program and waits for it; CConvertConsoleApp specialises it for
// the flight-file converters, which turn a flight file into an IGC file next to it.
//
// The program is started directly with an argument list (no command interpreter), so a
// file name can never become a command. Each run works in a private folder of its own below
// the user's temp folder: the converter gets a copy of the flight file there, reads its
// prepared standard input from a file there and leaves "<name>.igc" there. A converter that
// overruns its time is ended, and a result left from an earlier run is removed first, so
// only a result of this run counts.
#pragma once

#include <string>
#include <vector>

// What one run starts: the program (a desktop path), its arguments, the file read as its
// standard input (empty: none) and its working folder (empty: the private folder).
struct ConsoleLaunch {
  std::string program;
  std::vector<std::string> arguments;
  std::string standardInput;
  std::string workingFolder;
};

class CConsoleApp {
 public:
  CConsoleApp(const std::string& command, const std::string& source, const std::string& arguments);
  virtual ~CConsoleApp();
  CConsoleApp(const CConsoleApp&) = delete;
  CConsoleApp& operator=(const CConsoleApp&) = delete;

  // True when the program ran and the result hook accepted it. showFlag non-zero lets the
  // program's output through to our standard error. Never throws.
  bool Exec(int timeoutMs, int showFlag);

  // Fills the launch; false stops the run. The base form runs the command with the source
  // and the arguments.
  virtual bool BuildCmdFile(ConsoleLaunch& launch);
  // Accepts or refuses the finished run by its exit code; the base form accepts every run.
  virtual bool CheckResult(int exitCode);

  void SetSource(const std::string& source) { source_ = source; }

  // The run's private folder (desktop path with a trailing backslash), created on first
  // use; empty when it cannot be made.
  std::string EnsurePrivateFolder();

 protected:

  std::string source_;
  std::string arguments_;
  std::string command_;
  std::string folder_;  // desktop path with trailing backslash, or empty
};

class CConvertConsoleApp : public CConsoleApp {
 public:
  CConvertConsoleApp(const std::string& command, const std::string& source, const std::string& arguments);
  ~CConvertConsoleApp() override;

  bool BuildCmdFile(ConsoleLaunch& launch) override;
  // Accepts when the result file exists, whatever the exit code.
  bool CheckResult(int exitCode) override;
  std::string GetResultPath() const;

  void SetInputText(const std::string& text) { inputText_ = text; }
  void SetRemoveResult(bool remove) { removeResult_ = remove; }

 private:
  std::string inputText_;
  std::string tempInput_;
  std::string tempCopy_;
  bool removeCopy_ = true;
  bool removeResult_ = true;
};

// Where the converter programs are looked for: "bin\" below the running program's folder,
// then that folder itself; a full path ("C:\...") is taken as it stands, and a name with
// other folder parts is refused.
std::string FindConverter(const std::string& command);
