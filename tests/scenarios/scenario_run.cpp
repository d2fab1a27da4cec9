#include "scenario_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>

#include "tools/demo-data/demo_nmea.h"

namespace scenario {

using namespace e2e;

std::string GpsSecond(int second, double lat, double lon, double knots, double track, double altitude) {
  return demo::GpsSecond(12 * 3600 + second, lat, lon, knots, track, altitude, "170626");
}

std::string IgcFix(int secondOfDay, double lat, double lon, int altitude) {
  const long latMilli = std::lround(lat * 60000), lonMilli = std::lround(lon * 60000);
  const int t = secondOfDay % 86400;
  char line[64];
  std::snprintf(line, sizeof line, "B%02d%02d%02d%02ld%05ldN%03ld%05ldEA%05d%05d\r\n", t / 3600, t / 60 % 60, t % 60,
                latMilli / 60000, latMilli % 60000, lonMilli / 60000, lonMilli % 60000, altitude, altitude);
  return line;
}

bool ShowsTheCirclingScreen(const e2e::Picture& picture) {
  size_t rings = 0, all = 0;
  for (int y = picture.height / 4; y < picture.height * 3 / 4; ++y)
    for (int x = 0; x < picture.width; ++x, ++all) {
      const uint32_t c = picture.At(x, y);
      rings += c == 0xFF0000 || c == 0xFFFF00 || c == 0x00FF00;
    }
  return all > 0 && rings > all / 4;
}

std::string AutomaticCircleModeOn(const std::string& whenTicked) {
  return "wait 6000\n"             // the start-up
         "tap 236 4\nwait 800\n"   // main menu #1
         "tap 40 298\nwait 600\n"  // ">>>": menu #2
         "tap 40 298\nwait 600\n"  // ">>>": menu #3
         "tap 40 127\nwait 1000\n" // "Settings"
         "tap 12 19\nwait 300\n"   // "Automatic circle mode"
         + whenTicked +
         "tap 70 45\nwait 500\n"   // its target list
         "tap 40 70\nwait 500\n"   // "Climb" (the level stays yellow: two circles)
         "tap 200 297\n";          // OK
}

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
  fs::copy_file(fs::path(SORVANE_SOURCE_DIR) / "samples" / "demo-flight.igc", Data() / "demo-flight.igc",
                fs::copy_options::overwrite_existing);
}

ScenarioRun::~ScenarioRun() {
  std::error_code ec;
  if (!::testing::Test::HasFailure()) fs::remove_all(scratch_, ec);
}

void ScenarioRun::ReplayOwnFlight(const std::string& name, const std::string& igc) {
  WriteFile(Data() / name, igc);
  replayFile_ = "\\qv_Data\\" + name;
  replaySpeed_ = 9;
}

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
  if (!program.WaitForEnd(kExitWait)) {
    ADD_FAILURE() << "pSorvane did not end:\n" << program.Output();
    return false;
  }
  if (program.ExitCode() != 0) {
    ADD_FAILURE() << "pSorvane ended with " << program.ExitCode() << ":\n" << program.Output() << program.Errors();
    return false;
  }
  shots_ = seconds / shotEvery;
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

std::string ScenarioRun::Box(int shot, const std::string& title) const {
  for (const std::string& line : Boxes(shot))
    if (line.rfind(title + " | ", 0) == 0) return line;
  return {};
}

std::string ScenarioRun::Output() const { return ReadFile(scratch_ / "run.txt"); }

std::string ScenarioRun::Log() const { return ReadFile(device_ / "qv_Prog" / "Log.txt"); }

std::vector<HeardSound> ScenarioRun::Sounds() const {
  std::istringstream in(ReadFile(shotFolder_ / "sounds.txt"));
  std::vector<HeardSound> sounds;
  double seconds = 0;
  std::string name;
  while (in >> seconds >> name) sounds.push_back({seconds, name});
  return sounds;
}

}  // namespace scenario
