// Chooses and starts the host for a program: the SDL2 window, or the headless backend when
// asked for (--headless) or when a script is given. Without a usable display the window
// cannot open and the start fails with the reason: a program never falls back silently to
// a headless run that nobody asked for.
//
//   option              meaning
//   --headless          no window
//   --script FILE       headless, input from FILE (see input_script.h)
//   --screenshots DIR   where relative screenshot names go (default: the working folder)
//   --scale N           window pixels per screen pixel (1 to 8, default 2)
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "host/program_options.h"

namespace platform::host {

struct HostOptions {
  bool headless = false;
  std::filesystem::path script;
  std::filesystem::path screenshots = ".";
  int scale = 2;
  // A script's waits pass in real time rather than on the virtual clock: for programs whose
  // worker threads must get the time the script gives them.
  bool realClock = false;
};

// Adds the host options to a program's own, so that one parser knows them all.
void AddHostOptions(ProgramOptions& options);
// The host options out of a parsed command line.
HostOptions HostOptionsFrom(const ProgramOptions& options);
// Makes the screenshot folder (and its parents) when it is missing. False, with `error` set,
// when it cannot be made or is not a folder: a program then exits with 2, before a run
// whose pictures would go nowhere.
bool PrepareScreenshotFolder(const HostOptions& options, std::string* error);

class Host {
 public:
  // Starts on the calling thread, which becomes the UI thread. Null with `error` set when
  // the window cannot open or the script cannot be read.
  static std::unique_ptr<Host> Start(const HostOptions& options, std::string* error);
  virtual ~Host() = default;
  virtual bool IsHeadless() const = 0;
};

}  // namespace platform::host
