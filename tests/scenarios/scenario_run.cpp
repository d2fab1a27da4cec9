/*
 * Runs the program on a demo device in a scratch folder and reads back the files it leaves there.
 * The constructor lays out the device. The setters only store choices, which Run and RunUntil turn
 * into command-line options, so they must be called before the run they are meant for. Both start
 * a child process whose output goes to files, and on success count the numbered pictures into
 * shots_. Readers such as Boxes open their files afresh on each call, so they also work while
 * RunUntil is still polling. The free functions build replay records and input scripts, and
 * recognise a screen by its colours.
 */
#include "scenario_run.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <thread>

#include "tools/demo-data/demo_nmea.h"

namespace scenario {

using namespace e2e;

// The offset is added to noon as a second of the day: 90 gives 43290, which is 12:01:30.
std::string GpsSecond(int second, double lat, double lon, double knots, double track, double altitude) {
  return demo::GpsSecond(12 * 3600 + second, lat, lon, knots, track, altitude, "170626");
}

// Works in thousandths of a minute, 60000 to the degree, and rounds before splitting, so the
// minutes never come out as 60000: 46.9999999 becomes 2820000 and is written as 47 degrees 00000.
// The hemisphere letters are fixed, so latitude and longitude must not be negative.
std::string IgcFix(int secondOfDay, double lat, double lon, int altitude) {
  const long latMilli = std::lround(lat * 60000), lonMilli = std::lround(lon * 60000);
  // A flight that runs past midnight goes on from 00:00:00.
  const int t = secondOfDay % 86400;
  char line[80];  // room for any long and int the compiler cannot rule out
  std::snprintf(line, sizeof line, "B%02d%02d%02d%02ld%05ldN%03ld%05ldEA%05d%05d\r\n", t / 3600, t / 60 % 60, t % 60,
                latMilli / 60000, latMilli % 60000, lonMilli / 60000, lonMilli % 60000, altitude, altitude);
  return line;
}

// Counts exact colour matches in the middle half of the rows, at full width. In a 240 by 320
// picture that is 38400 pixels, of which more than 9600 must match. A picture without pixels gives
// false.
bool ShowsTheCirclingScreen(const e2e::Picture& picture) {
  size_t rings = 0, all = 0;
  for (int y = picture.height / 4; y < picture.height * 3 / 4; ++y)
    for (int x = 0; x < picture.width; ++x, ++all) {
      const uint32_t c = picture.At(x, y);
      rings += c == 0xFF0000 || c == 0xFFFF00 || c == 0x00FF00;
    }
  return all > 0 && rings > all / 4;
}

// Consecutive taps can hit the same spot on different pages, so each waitwindow has to come before
// the next tap. `whenTicked` is pasted in between whole lines and must end with a newline of its
// own unless it is empty.
std::string AutomaticCircleModeOn(const std::string& whenTicked) {
  return std::string(kStartUpOver) +
         "tap 236 4\nwaitwindow 60000 Menu #1\n"                // main menu #1
         "tap 40 298\nwaitwindow 60000 Menu #2\n"               // ">>>": menu #2
         "tap 40 298\nwaitwindow 60000 Menu #3\n"               // ">>>": menu #3
         "tap 40 127\nwaitwindow 60000 Automatic circle mode\n" // "Settings"
         "tap 12 19\n"                                          // "Automatic circle mode"
         + whenTicked +
         "tap 70 45\n"                                          // its target list
         "tap 40 70\nwaitwindow 60000 Climb\n"                  // "Climb" (the level stays yellow: two circles)
         "tap 200 297\n";                                       // OK
}

// The number is padded to at least three digits, so 7 gives screen-007.png. Boxes builds the same
// name with .txt, and the two patterns must stay in step.
std::string ScreenshotName(int shot) {
  char name[32];
  std::snprintf(name, sizeof name, "screen-%03d.png", shot);
  return name;
}

ScenarioRun::ScenarioRun(const std::string& name) {
  scratch_ = MakeScratchFolder("Scenario" + name);
  device_ = scratch_ / "device";
  shotFolder_ = scratch_ / "shots";
  LayOutDemoDevice(scratch_, device_);
  // The sounds the program plays, as the run command puts them on the demo device.
  for (const auto& entry : fs::directory_iterator(fs::path(SORVANE_SOURCE_DIR) / "samples" / "sounds"))
    fs::copy_file(entry.path(), device_ / "qv_Prog" / entry.path().filename(), fs::copy_options::overwrite_existing);
  // The initial replayFile_ names this copy, so a run without ReplayOwnFlight depends on it.
  fs::copy_file(fs::path(SORVANE_SOURCE_DIR) / "samples" / "demo-flight.igc", Data() / "demo-flight.igc",
                fs::copy_options::overwrite_existing);
}

ScenarioRun::~ScenarioRun() {
  std::error_code ec;
  // After a failed test the folder stays for inspection. The error code keeps a failed removal
  // from throwing out of the destructor.
  if (!::testing::Test::HasFailure()) fs::remove_all(scratch_, ec);
}

// Also sets the pace, so a SetReplaySpeed meant to slow this flight has to come after this call.
void ScenarioRun::ReplayOwnFlight(const std::string& name, const std::string& igc) {
  WriteFile(Data() / name, igc);
  replayFile_ = "\\qv_Data\\" + name;
  replaySpeed_ = 9;
}

// Overwrites the file instead of deleting it, so the device still has an airspace.txt.
void ScenarioRun::RemoveAirspaces() { WriteFile(Data() / "airspace.txt", "* no airspaces\r\n"); }

bool ScenarioRun::Run(int seconds, int shotEvery) {
  std::vector<std::string> command{SORVANE_PROGRAM, "--device", device_.string(), "--headless", "--answer-yes",
                                   "--run-seconds", std::to_string(seconds), "--shot-every", std::to_string(shotEvery),
                                   "--screenshots", shotFolder_.string()};
  if (replay_)
    command.insert(command.end(),
                   {"--replay", replayFile_, "--replay-speed", std::to_string(replaySpeed_)});
  if (!script_.empty()) {
    WriteFile(scratch_ / "script.txt", script_);
    command.insert(command.end(), {"--script", (scratch_ / "script.txt").string()});
  }
  Child program(command, scratch_ / "run.txt", scratch_ / "errors.txt");
  if (!program.Started()) {
    ADD_FAILURE() << "pSorvane did not start";
    return false;
  }
  // The run's own time, then the bound of a start-up and an end on a loaded machine.
  if (!program.WaitForEnd(std::chrono::seconds(seconds) + kExitWait)) {
    ADD_FAILURE() << "pSorvane did not end:\n" << program.Output();
    return false;
  }
  // This run ends by its own time limit or script, so only exit code 0 counts as success. On
  // failure shots_ keeps its earlier value.
  if (program.ExitCode() != 0) {
    ADD_FAILURE() << "pSorvane ended with " << program.ExitCode() << ":\n" << program.Output() << program.Errors();
    return false;
  }
  // A script may end the run before the clock's last picture.
  shots_ = PicturesTaken();
  return true;
}

// Counts up from 1 and stops at the first gap: with pictures 1, 2 and 4 present the result is 2.
int ScenarioRun::PicturesTaken() const {
  int n = 0;
  while (fs::exists(shotFolder_ / ScreenshotName(n + 1))) ++n;
  return n;
}

// `done` must cope with 0 pictures, and should use the count it is given, not Shots(), because
// shots_ is set only when the run is over. A script set beforehand must end with a newline, or the
// wait added here would join its last line.
bool ScenarioRun::RunUntil(int shotEvery, const std::function<bool(int shots)>& done, int bound) {
  std::vector<std::string> command{SORVANE_PROGRAM, "--device", device_.string(), "--headless", "--shot-every",
                                   std::to_string(shotEvery), "--screenshots", shotFolder_.string()};
  // A run with a time limit prints its messages and answers them itself.
  if (!showMessages_) command.insert(command.end(), {"--answer-yes", "--run-seconds", std::to_string(bound)});
  if (replay_)
    command.insert(command.end(), {"--replay", replayFile_, "--replay-speed", std::to_string(replaySpeed_)});
  // The end of a script ends the run: this one lasts beyond the bound, so `done` ends it.
  WriteFile(scratch_ / "script.txt", script_ + "wait " + std::to_string(bound * 1000) + "\n");
  command.insert(command.end(), {"--script", (scratch_ / "script.txt").string()});
  Child program(command, scratch_ / "run.txt", scratch_ / "errors.txt");
  if (!program.Started()) {
    ADD_FAILURE() << "pSorvane did not start";
    return false;
  }
  // A picture's files are complete once the next picture has begun.
  const auto complete = [&] { return std::max(PicturesTaken() - 1, 0); };
  // Checked only when messages are shown, since that run gets no --run-seconds. Otherwise the
  // program stops itself at the bound and the loop reports the early end.
  const auto until = Clock::now() + std::chrono::seconds(bound);
  // No count equals -1, so `done` is asked once at the start, then only when the count changes.
  int asked = -1;
  for (;;) {
    const int shots = complete();
    if (shots != asked) {
      asked = shots;
      if (done(shots)) break;
    }
    if (showMessages_ && Clock::now() > until) {
      program.Signal(SIGTERM);
      program.WaitForEnd(kExitWait);
      ADD_FAILURE() << "the run was not done within " << bound << " s:\n" << program.Output() << program.Errors();
      shots_ = PicturesTaken();
      return false;
    }
    // Even an end with exit code 0 is a failure here, because `done` has not yet held.
    if (program.Ended()) {
      ADD_FAILURE() << "pSorvane ended (" << program.ExitCode() << ") before the run was done:\n"
                    << program.Output() << program.Errors();
      shots_ = PicturesTaken();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  program.Signal(SIGTERM);
  if (!program.WaitForEnd(kExitWait)) {
    ADD_FAILURE() << "pSorvane did not end on SIGTERM:\n" << program.Output();
    return false;
  }
  // SIGTERM is 15, so the expected code is 143; an exit with 0 is reported as a failure too.
  if (program.ExitCode() != 128 + SIGTERM) {
    ADD_FAILURE() << "pSorvane ended with " << program.ExitCode() << ":\n" << program.Output() << program.Errors();
    return false;
  }
  // Counted after the end, so it includes the picture held back while polling and can exceed the
  // last count `done` was given.
  shots_ = PicturesTaken();
  return true;
}

namespace {

std::vector<std::string> LinesOf(const fs::path& file) {
  std::istringstream in(ReadFile(file));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

// The last extension is replaced, so "wind.png" leads to wind.txt. The sibling readers differ only
// in the suffix, such as wind.window.txt.
std::vector<std::string> ScenarioRun::ScriptPictureBoxes(const std::string& name) const {
  return LinesOf((shotFolder_ / name).replace_extension(".txt"));
}

std::vector<std::string> ScenarioRun::ScriptPictureWindow(const std::string& name) const {
  return LinesOf((shotFolder_ / name).replace_extension(".window.txt"));
}

std::vector<std::string> ScenarioRun::ScriptPictureSight(const std::string& name) const {
  return LinesOf((shotFolder_ / name).replace_extension(".seen.txt"));
}

std::vector<std::string> ScenarioRun::ScriptPictureMap(const std::string& name) const {
  return LinesOf((shotFolder_ / name).replace_extension(".map.txt"));
}

std::vector<std::string> ScenarioRun::Boxes(int shot) const {
  char name[32];
  std::snprintf(name, sizeof name, "screen-%03d.txt", shot);
  std::istringstream in(ReadFile(shotFolder_ / name));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The match must start the line and include the separator, so a title that merely begins with the
// same letters is not taken.
std::string ScenarioRun::Box(int shot, const std::string& title) const {
  for (const std::string& line : Boxes(shot))
    if (line.rfind(title + " | ", 0) == 0) return line;
  return {};
}

std::string ScenarioRun::Output() const { return ReadFile(scratch_ / "run.txt"); }

std::string ScenarioRun::Log() const { return ReadFile(device_ / "qv_Prog" / "Log.txt"); }

// Reads pairs split at white space and stops at the first that does not parse, keeping those
// before it.
std::vector<HeardSound> ScenarioRun::Sounds() const {
  std::istringstream in(ReadFile(shotFolder_ / "sounds.txt"));
  std::vector<HeardSound> sounds;
  double seconds = 0;
  std::string name;
  while (in >> seconds >> name) sounds.push_back({seconds, name});
  return sounds;
}

// Ends with a newline, so calls can be joined directly: Tap(12, 19) gives "tap 12 19" and "wait
// 400" on two lines.
std::string Tap(int x, int y, int waitMs) {
  return "tap " + std::to_string(x) + " " + std::to_string(y) + "\nwait " + std::to_string(waitMs) + "\n";
}

// The fixed pause comes after the window has appeared or gone, and so delays whatever script line
// follows.
std::string TapFor(int x, int y, const std::string& window, bool opens) {
  return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n" + (opens ? "waitfor " : "waitgone ") + window +
         "\nwait 300\n";
}

}  // namespace scenario
