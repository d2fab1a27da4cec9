#include "scenario_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

namespace scenario {

using namespace e2e;

std::string NmeaSentence(const std::string& body) {
  unsigned sum = 0;
  for (unsigned char c : body) sum ^= c;
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum & 0xFF);
  return "$" + body + tail;
}

namespace {

// Degrees and decimal minutes run together, then the hemisphere.
std::string NmeaAngle(double degrees, bool latitude) {
  const double a = std::fabs(degrees);
  int whole = int(a);
  double minutes = std::round((a - whole) * 60 * 10000) / 10000;
  if (minutes >= 60) {
    minutes -= 60;
    ++whole;
  }
  char text[32];
  std::snprintf(text, sizeof text, latitude ? "%02d%07.4f,%c" : "%03d%07.4f,%c", whole, minutes,
                latitude ? (degrees < 0 ? 'S' : 'N') : (degrees < 0 ? 'W' : 'E'));
  return text;
}

}  // namespace

std::string GpsSecond(int second, double lat, double lon, double knots, double track, double altitude) {
  const int t = (12 * 3600 + second) % 86400;
  char time[16];
  std::snprintf(time, sizeof time, "%02d%02d%02d.00", t / 3600, t / 60 % 60, t % 60);
  const std::string position = NmeaAngle(lat, true) + "," + NmeaAngle(lon, false);
  char rmc[128], gga[128];
  std::snprintf(rmc, sizeof rmc, "GPRMC,%s,A,%s,%.1f,%.1f,170626,,,A", time, position.c_str(), knots, track);
  std::snprintf(gga, sizeof gga, "GPGGA,%s,%s,1,08,1.0,%.1f,M,47.0,M,,", time, position.c_str(), altitude);
  return NmeaSentence(rmc) + NmeaSentence(gga);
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

bool ScenarioRun::Run(int seconds, int shotEvery) {
  std::vector<std::string> command{SORVANE_PROGRAM, "--device", device_.string(), "--headless", "--answer-yes",
                                   "--run-seconds", std::to_string(seconds), "--shot-every", std::to_string(shotEvery),
                                   "--screenshots", shotFolder_.string()};
  if (replay_)
    command.insert(command.end(),
                   {"--replay", "\\qv_Data\\demo-flight.igc", "--replay-speed", std::to_string(replaySpeed_)});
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

std::vector<HeardSound> ScenarioRun::Sounds() const {
  std::istringstream in(ReadFile(shotFolder_ / "sounds.txt"));
  std::vector<HeardSound> sounds;
  double seconds = 0;
  std::string name;
  while (in >> seconds >> name) sounds.push_back({seconds, name});
  return sounds;
}

}  // namespace scenario
